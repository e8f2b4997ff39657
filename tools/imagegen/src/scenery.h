// Landscape pieces for painted scenes: skies, hills, trees, rocks, clouds.
#pragma once

#include "draw.h"

#include <cstdint>

namespace imagegen {

// Vertical gradient over the whole image (t = 0 at the top row, 1 at the bottom).
void skyGradient(Image& img, std::vector<Stop> stops);
// Sun or moon: a disc with a wide soft glow.
void sunDisc(Image& img, V2 c, float r, Col core, Col glow);
void cloud(Image& img, V2 c, float size, Col color, uint32_t seed);
void stars(Image& img, uint32_t seed, int count, float maxY);

// Ground below a noisy crest line: inside where y is below baseY + amp * fbm1(x * freq).
Sdf ridge(float baseY, float amp, float freq, uint32_t seed, int octaves = 4);
// Sharper mountain crest (ridged noise) reaching up to baseY - amp.
Sdf peaks(float baseY, float amp, float freq, uint32_t seed);
// Crest height of ridge() at x.
float ridgeY(float x, float baseY, float amp, float freq, uint32_t seed, int octaves = 4);
// Fill a ground layer with a gradient from `top` at y = topY to `bottom` at the image bottom,
// and light its crest.
void hillLayer(Image& img, const Sdf& shape, float topY, Col top, Col bottom);
void hillLayer(Image& img, float baseY, float amp, float freq, uint32_t seed, Col top, Col bottom,
               int octaves = 4);

// Stylised mountain: jagged outline up to `peak`, a lit left face, a shaded right face and a
// snow cap `snowDepth` pixels deep (0 for none).
void mountain(Image& img, V2 peak, float baseY, float halfWidth, Col rock, float snowDepth,
              uint32_t seed);

// Trees stand on `base` and are `h` pixels tall.
void pine(Image& img, V2 base, float h, Col color);
void roundTree(Image& img, V2 base, float h, Col leaves, uint32_t seed);
void bareTree(Image& img, V2 base, float h, Col color);
// Boulder of roughly radius r, sitting with its bottom at c.y + r * 0.5.
void rock(Image& img, V2 c, float r, Col color, uint32_t seed);
// Irregular convex-ish blob outline (for rocks and puddles).
Sdf blob(V2 c, V2 r, uint32_t seed, int points = 9, float wobble = 0.25f);

} // namespace imagegen
