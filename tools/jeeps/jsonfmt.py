import json, re
def dumps(o):
    s = json.dumps(o, indent=2, ensure_ascii=False)
    # Arrays of numbers, strings and small arrays on one line.
    pat = re.compile(r'\[\s*((?:(?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null)\s*,\s*)*(?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null))\s*\]')
    prev = None
    while prev != s:
        prev = s
        s = pat.sub(lambda m: '[' + re.sub(r'\s*,\s*', ', ', m.group(1)) + ']', s)
        s = re.sub(r'\[\s*((?:\[[^\[\]\n]*\]\s*,\s*)*\[[^\[\]\n]*\])\s*\]',
                   lambda m: '[' + re.sub(r'\]\s*,\s*\[', '], [', m.group(1)) + ']' if len(m.group(0)) < 400 else m.group(0), s)
    # Small objects of plain values on one line.
    s = re.sub(r'\{\n\s*((?:"[^"\n]+": (?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null|\[[^\[\]\n]*\]),\n\s*)*"[^"\n]+": (?:-?[\d.eE+-]+|"[^"\n]*"|true|false|null|\[[^\[\]\n]*\]))\n\s*\}',
               lambda m: '{' + re.sub(r',\n\s*', ', ', m.group(1)) + '}' if len(m.group(1)) < 90 else m.group(0), s)
    return s
