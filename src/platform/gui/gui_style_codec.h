#pragma once

#include "platform/data/value_codec.h"
#include "platform/gui/gui_style.h"

#include <memory>

namespace eng {

// Scene data for GUI styles:
//   {"background": "images/button.png", "textColor": "#ffffff", "fontSize": 14,
//    "fontStyle": "Bold", "alignment": "MiddleCenter", "padding": [l, r, t, b],
//    "border": [l, r, t, b], "wordWrap": true,
//    "hover": {"background": ..., "textColor": ...}, "active": {...}, "onNormal": {...}}
// "background"/"textColor" at the top are the normal state's ("normal": {...} works
// too). padding and border also take one number for all four sides.
void readValue(const Json& j, GuiStyle& v, LoadContext& ctx);
void writeValue(const GuiStyle& v, Json& out);

// "UpperLeft" ... "LowerRight" (or 0..8).
void readValue(const Json& j, TextAnchor& v, LoadContext& ctx);
void writeValue(const TextAnchor& v, Json& out);
// "Normal" or "Bold".
void readValue(const Json& j, FontStyle& v, LoadContext& ctx);
void writeValue(const FontStyle& v, Json& out);
// [left, right, top, bottom] or one number.
void readValue(const Json& j, RectOffset& v, LoadContext& ctx);
void writeValue(const RectOffset& v, Json& out);

// An image named by asset path, e.g. a UI image's sprite: "images/pause.png" or null.
struct Sprite {
    std::shared_ptr<Texture> texture;
};
void readValue(const Json& j, Sprite& v, LoadContext& ctx);
void writeValue(const Sprite& v, Json& out);

const char* textAnchorName(TextAnchor a);

} // namespace eng
