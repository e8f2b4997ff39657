/*
 * Measures text for the GUI: breakLines cuts a string into byte ranges with their widths, and the
 * two alignment functions turn a line width or a line count into offsets inside a box. Widths and
 * heights come from the atlas, so one text needs the same atlas throughout.
 */
#include "platform/gui/text_layout.h"

#include "platform/gui/utf8.h"

namespace eng {

void breakLines(GlyphAtlas& atlas, std::string_view text, float wrapWidth,
                std::vector<TextLine>& lines) {
    lines.clear();
    constexpr size_t kNone = static_cast<size_t>(-1);
    const bool wrap = wrapWidth > 0;
    size_t lineStart = 0;
    float x = 0;           // pen position on the current line
    size_t space = kNone;  // last space on the line: where it may break
    float beforeSpace = 0; // line width up to that space
    float afterSpace = 0;  // pen position just after it
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        char32_t cp = decodeUtf8(text, i);
        if (cp == '\n') {
            lines.push_back({lineStart, at, x});
            lineStart = i;
            x = 0;
            prev = 0;
            space = kNone;
            continue;
        }
        if (cp == '\r') continue;
        const Glyph& g = atlas.glyph(cp);
        float advance = g.advance + (prev ? atlas.kerning(prev, cp) : 0.0f);
        // Spaces never wrap but hang over the edge, and at > lineStart gives each wrapped line at
        // least one character, however narrow the box. The 0.01 absorbs rounding.
        if (wrap && cp != ' ' && at > lineStart && x + advance > wrapWidth + 0.01f) {
            if (space != kNone) {
                lines.push_back({lineStart, space, beforeSpace});
                lineStart = space + 1;
                // Carries over the part of the word already measured. With glyphs 10 wide and a
                // limit of 50, "aaa bbb" breaks at the second b: the line is 30 wide and x goes
                // from 50 to 10.
                x -= afterSpace;
            } else {
                lines.push_back({lineStart, at, x});
                lineStart = at;
                x = 0;
                // The character now starts a line, so its kerning with the previous one is
                // dropped.
                advance = g.advance;
            }
            space = kNone;
        }
        if (cp == ' ') {
            space = at;
            beforeSpace = x;
            afterSpace = x + advance;
        }
        x += advance;
        prev = cp;
    }
    // Runs for empty text too, which gives one line of width 0.
    lines.push_back({lineStart, text.size(), x});
}

float lineStartX(TextAnchor a, float boxWidth, float lineWidth) {
    switch (horizontalOf(a)) {
    case 0:
        return 0;
    case 1:
        // Negative when the line is wider than the box, so it sticks out equally on both sides.
        return (boxWidth - lineWidth) * 0.5f;
    default:
        return boxWidth - lineWidth;
    }
}

float firstBaselineY(TextAnchor a, float boxHeight, const GlyphAtlas& atlas, size_t lineCount) {
    float h = blockHeight(atlas, lineCount);
    float top = 0;
    switch (verticalOf(a)) {
    case 0:
        top = 0;
        break;
    case 1:
        top = (boxHeight - h) * 0.5f;
        break;
    default:
        top = boxHeight - h;
        break;
    }
    return top + atlas.ascent();
}

} // namespace eng
