/*
 * Converts GUI styles and their parts between JSON and the structs. Reading a style walks the keys
 * present and changes just those fields, so the others keep what the caller put in; an unknown key
 * is an error. Textures are loaded by path on reading and written back as a name. The readers rely
 * on ctx.fail not returning, since the code after a failed check uses the value as if it had
 * passed.
 */
#include "platform/gui/gui_style_codec.h"

#include "platform/data/json.h"
#include "platform/gui/gui_textures.h"
#include "platform/render/texture.h"

#include <iterator>

namespace eng {

namespace {

// Indexed by the enum's value, so the order must match TextAnchor.
const char* const kAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

// A JSON null is valid and yields no texture, which lets scene data clear a background set
// earlier. A path that does not load is an error, not an empty result.
std::shared_ptr<Texture> readTexture(const Json& j, LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ctx.fail("an image path or \"solid:#rrggbb\" (string), or null", j);
    std::string path = j.get<std::string>();
    std::shared_ptr<Texture> t = GuiTextures::load(ctx.engine(), path);
    if (!t) ctx.fail("an image that exists", "\"" + path + "\", which is missing or not an image");
    return t;
}

Json textureName(const std::shared_ptr<Texture>& t) {
    if (!t) return nullptr;
    // A texture without a source is written by its name instead.
    return t->source().empty() ? t->name() : t->source();
}

void readState(const Json& j, GuiStyleState& s, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("an object with background and/or textColor", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        if (it.key() == "background") {
            s.background = readTexture(it.value(), ctx);
        } else if (it.key() == "textColor") {
            // Read into a local first because textColor is an optional; it becomes set only once
            // the colour has been read.
            Color c;
            readValue(it.value(), c, ctx);
            s.textColor = c;
        } else {
            ctx.fail("background or textColor", "\"" + it.key() + "\"");
        }
    }
}

// Leaves out whatever is unset, so that the state still uses its fallbacks after being read back
// into a fresh style.
Json writeState(const GuiStyleState& s) {
    Json out = Json::object();
    if (s.background) out["background"] = textureName(s.background);
    if (s.textColor) writeValue(*s.textColor, out["textColor"]);
    return out;
}

} // namespace

const char* textAnchorName(TextAnchor a) {
    int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? kAnchorNames[i] : "UpperLeft";
}

// Takes an integer from 0 to 8 or an exact, case-sensitive name: both 4 and "MiddleCenter" give
// MiddleCenter. Anything else, such as 9 or 4.0, reaches the fail at the end.
void readValue(const Json& j, TextAnchor& v, LoadContext& ctx) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < 9) {
        v = static_cast<TextAnchor>(j.get<int>());
        return;
    }
    if (j.is_string())
        for (int i = 0; i < 9; ++i)
            if (j.get<std::string>() == kAnchorNames[i]) {
                v = static_cast<TextAnchor>(i);
                return;
            }
    ctx.fail("an alignment (UpperLeft, MiddleCenter, LowerRight, ...)", j);
}

void writeValue(const TextAnchor& v, Json& out) {
    out = textAnchorName(v);
}

void readValue(const Json& j, FontStyle& v, LoadContext& ctx) {
    // A value that is not a string equals neither name, so it ends in the same error as an unknown
    // name.
    if (j == "Normal")
        v = FontStyle::Normal;
    else if (j == "Bold")
        v = FontStyle::Bold;
    else
        ctx.fail("a font style (Normal or Bold)", j);
}

void writeValue(const FontStyle& v, Json& out) {
    out = v == FontStyle::Bold ? "Bold" : "Normal";
}

void readValue(const Json& j, RectOffset& v, LoadContext& ctx) {
    if (j.is_number()) {
        float f = j.get<float>();
        v = {f, f, f, f};
        return;
    }
    if (!j.is_array() || j.size() != 4) ctx.fail("[left, right, top, bottom] or a number", j);
    float f[4];
    for (size_t i = 0; i < 4; ++i) {
        PathScope p(ctx, i);
        readValue(j[i], f[i], ctx);
    }
    // The order is left, right, top, bottom: [6, 6, 4, 4] puts 6 at the sides and 4 above and
    // below. v is assigned only after all four numbers have been read.
    v = {f[0], f[1], f[2], f[3]};
}

void writeValue(const RectOffset& v, Json& out) {
    out = Json::array({v.left, v.right, v.top, v.bottom});
}

// "background" and "textColor" write to the same fields as the "normal" object. If both forms are
// given, the one visited later wins.
void readValue(const Json& j, GuiStyle& v, LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("a GUI style (an object)", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& x = it.value();
        PathScope p(ctx, k);
        if (k == "background") {
            v.normal.background = readTexture(x, ctx);
        } else if (k == "textColor") {
            Color c;
            readValue(x, c, ctx);
            v.normal.textColor = c;
        } else if (k == "normal") {
            readState(x, v.normal, ctx);
        } else if (k == "hover") {
            readState(x, v.hover, ctx);
        } else if (k == "active") {
            readState(x, v.active, ctx);
        } else if (k == "onNormal") {
            readState(x, v.onNormal, ctx);
        } else if (k == "fontSize") {
            readValue(x, v.fontSize, ctx);
            // Zero is allowed because Gui::format replaces it with the skin's size.
            if (v.fontSize < 0) ctx.fail("a font size of 0 (the skin's) or more", x);
        } else if (k == "fontStyle") {
            readValue(x, v.fontStyle, ctx);
        } else if (k == "alignment") {
            readValue(x, v.alignment, ctx);
        } else if (k == "padding") {
            readValue(x, v.padding, ctx);
        } else if (k == "border") {
            readValue(x, v.border, ctx);
        } else if (k == "wordWrap") {
            readValue(x, v.wordWrap, ctx);
        } else if (k == "textShadow") {
            Color c;
            readValue(x, c, ctx);
            v.textShadow = c;
        } else {
            ctx.fail("a style key (background, textColor, fontSize, fontStyle, alignment, "
                     "padding, border, wordWrap, textShadow, normal, hover, active, onNormal)",
                     "\"" + k + "\"");
        }
    }
}

// The normal state is written even where it is unset: a missing background becomes null and a
// missing text colour becomes white. A missing shadow is left out, so it stays unset when read
// into a fresh style.
void writeValue(const GuiStyle& v, Json& out) {
    out = Json::object();
    out["background"] = textureName(v.normal.background);
    writeValue(v.normal.textColor.value_or(Color::white()), out["textColor"]);
    out["fontSize"] = v.fontSize;
    writeValue(v.fontStyle, out["fontStyle"]);
    writeValue(v.alignment, out["alignment"]);
    writeValue(v.padding, out["padding"]);
    writeValue(v.border, out["border"]);
    out["wordWrap"] = v.wordWrap;
    if (v.textShadow) writeValue(*v.textShadow, out["textShadow"]);
    // Normal is not in this table because its values are already at the top level. A state with
    // neither value set is skipped entirely.
    const std::pair<const char*, const GuiStyleState*> states[] = {
        {"hover", &v.hover}, {"active", &v.active}, {"onNormal", &v.onNormal}};
    for (auto [name, s] : states)
        if (s->background || s->textColor) out[name] = writeState(*s);
}

void readValue(const Json& j, Sprite& v, LoadContext& ctx) {
    v.texture = readTexture(j, ctx);
}

void writeValue(const Sprite& v, Json& out) {
    out = textureName(v.texture);
}

} // namespace eng
