// Painting signed-distance shapes into an image: anti-aliased fills, soft shadows and glows,
// outlines, bevels, inner shadows and gloss highlights.
#pragma once

#include "image.h"

namespace imagegen {

// Fill a shape with a one-pixel anti-aliased edge. `margin` (pixels) widens the area that is
// visited, for shapes whose distance is only an estimate (noise-displaced outlines).
void fill(Image& img, const Sdf& shape, const Paint& paint, float opacity = 1.0f,
          float margin = 0.0f);
void fill(Image& img, const Sdf& shape, Col c, float opacity = 1.0f, float margin = 0.0f);

// Blurred fill: full colour `blur` pixels inside the outline fading to nothing `blur` outside.
void fillSoft(Image& img, const Sdf& shape, Col c, float blur, float opacity = 1.0f);

// Shading inside the outline: a raised edge lit from the upper left, `width` pixels wide.
void bevel(Image& img, const Sdf& shape, float width, float strength);

// Darkening along the inside edge facing `offset` (a sunken or pressed look).
void innerShadow(Image& img, const Sdf& shape, V2 offset, float blur, Col c);

// White highlight inside `region`, from `alpha` at y0 fading to zero at y1.
void gloss(Image& img, const Sdf& region, float y0, float y1, float alpha);

// Keep only what lies inside `shape` (anti-aliased), e.g. to clip a scene to a frame.
void clipTo(Image& img, const Sdf& shape);

// The usual look of a game widget: drop shadow, dark outline, filled body, bevel.
struct Style {
    Paint fill;
    float outline = 0.0f; // pixels of outline outside the shape
    Col outlineColor = pal::ink;
    float shadowBlur = 0.0f; // pixels; zero disables the drop shadow
    V2 shadowOffset{0.0f, 3.0f};
    float shadowAlpha = 0.45f;
    float bevel = 0.0f; // pixels of bevelled edge inside the shape
    float bevelStrength = 0.45f;
};
void drawStyled(Image& img, const Sdf& shape, const Style& style);

} // namespace imagegen
