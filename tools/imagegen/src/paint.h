// Colours (straight alpha, sRGB components 0..1) and paints: colour as a function of position.
#pragma once

#include "geom.h"

#include <cstdint>
#include <vector>

namespace imagegen {

struct Col {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// 0xRRGGBB with an alpha 0..1.
Col hex(uint32_t rgb, float a = 1.0f);
Col mix(Col a, Col b, float t);
// k > 0 blends towards white, k < 0 towards black; alpha is kept.
Col shade(Col c, float k);
Col withAlpha(Col c, float a);

struct Stop {
    float t;
    Col c;
};

using Paint = std::function<Col(V2)>;

Col sampleStops(const std::vector<Stop>& stops, float t);
Paint solid(Col c);
// Gradient along the line from a (t = 0) to b (t = 1).
Paint linear(V2 a, V2 b, std::vector<Stop> stops);
Paint linear(V2 a, V2 b, Col c0, Col c1);
// Gradient from the centre (t = 0) to radius r (t = 1).
Paint radial(V2 c, float r, std::vector<Stop> stops);
Paint radial(V2 c, V2 r, std::vector<Stop> stops);
Paint radial(V2 c, float r, Col c0, Col c1);

// Earthy palette shared by all art so that screens match.
namespace pal {
inline const Col orange = hex(0xE8831E);
inline const Col orangeLight = hex(0xFFB347);
inline const Col orangeDark = hex(0xA44E0C);
inline const Col olive = hex(0x7A8A2E);
inline const Col oliveLight = hex(0xAFC24A);
inline const Col oliveDark = hex(0x46521A);
inline const Col mud = hex(0x6B4A2B);
inline const Col mudDark = hex(0x3A2716);
inline const Col mudLight = hex(0x9C7446);
inline const Col steel = hex(0x8C949C);
inline const Col steelLight = hex(0xD3D9DE);
inline const Col steelDark = hex(0x3E444A);
inline const Col ink = hex(0x1E1712);
inline const Col red = hex(0xD23B2A);
inline const Col redDark = hex(0x7E1A12);
inline const Col green = hex(0x5DBB2E);
inline const Col greenDark = hex(0x2D6A14);
inline const Col cream = hex(0xFFF4DC);
inline const Col gold = hex(0xF4C23A);
inline const Col goldDark = hex(0x9A6A10);
} // namespace pal

} // namespace imagegen
