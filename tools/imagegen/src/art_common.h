// Pieces of art shared by several screens: buttons, glyphs, panels, the jeep.
#pragma once

#include "draw.h"

namespace imagegen {

// Domed round button: soft shadow, dark rim, gradient body, bevel and gloss.
void roundButton(Image& img, V2 c, float r, Col base);

// Icon glyph on a button: soft shadow, dark outline and a light gradient face.
void glyph(Image& img, const Sdf& shape, float outline = 2.0f, Col face = pal::cream);

// Rounded rectangular button body spanning the image less `margin` (room for the shadow).
// `pressed` draws it sunken and one step darker.
void boxButton(Image& img, float margin, float radius, Col base, bool pressed);

// Bolt head for panels and plates.
void rivet(Image& img, V2 c, float r);

// Side view of the jeep facing right. `ground` is the point under the middle of the car,
// `scale` its length in pixels divided by 100, `tilt` a nose-up rotation in radians.
void drawJeep(Image& img, V2 ground, float scale, Col body, float tilt = 0.0f);

// Tyre seen from the side: tread blocks, rim and hub.
void drawWheel(Image& img, V2 c, float r, float spin = 0.0f);

// Dark rounded frame for the little location scenes (kept inside the image).
Sdf tileShape(const Image& img, float radius);

} // namespace imagegen
