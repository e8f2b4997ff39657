// Race HUD: pause, camera, share and map buttons, transfer-case lever, compass needle, pedals,
// steering buttons, the win panel and its stars.
#include "art_common.h"
#include "catalog.h"
#include "noise.h"

namespace imagegen {

namespace {

// Draws the race controls and the win screen pieces, and lists them with their names and sizes in
// addHudArt. The round buttons take their centre and radius from hudCentre and hudRadius, lay down
// a roundButton body, then put an icon on it as one merged shape, so its outline follows the whole
// icon and not each stroke. Lever, needle, pedals, win panel and guide arrow layer shadow, ink,
// body and highlights themselves. Two-state pieces use one painter with a flag, which keeps the
// parts common to both states aligned.
const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};
// Dark gunmetal for HUD buttons: reads against sky, mud and snow alike.
const Col kHudBase = hex(0x4C5862);

// The garage painters define helpers of the same names; the unnamed namespace keeps each set
// private to its own source file.
float fw(const Image& img) {
    return static_cast<float>(img.width());
}
float fh(const Image& img) {
    return static_cast<float>(img.height());
}

// Slightly above the middle to leave space for the shadow. At 64 px the button spans y = 1.9 to
// 59.5, so about 4.5 px remain below it.
V2 hudCentre(const Image& img) {
    return {fw(img) * 0.5f, fh(img) * 0.48f};
}
// Depends on the width alone, so an image wider than it is tall would cut the button off at the
// top and bottom.
float hudRadius(const Image& img) {
    return fw(img) * 0.45f;
}

// The bars' centres are 0.4 r apart and each bar is 0.2 r wide, so the gap between them equals one
// bar.
void paintPause(Image& img) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float bx = r * 0.2f, by = r * 0.34f, t = r * 0.1f;
    glyph(img, unite({capsule(c + V2{-bx, -by}, c + V2{-bx, by}, t),
                      capsule(c + V2{bx, -by}, c + V2{bx, by}, t)}));
}

void paintCamera(Image& img) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float s = r * 0.5f;
    Sdf body = rect(c.x - s, c.y - s * 0.5f, c.x + s, c.y + s * 0.72f, s * 0.2f);
    Sdf hump = rect(c.x - s * 0.4f, c.y - s * 0.8f, c.x + s * 0.25f, c.y - s * 0.3f, s * 0.15f);
    Sdf lens = circle(c + V2{0, s * 0.12f}, s * 0.4f);
    // The hump reaches 0.2 s down into the body so the two merge. The ring cuts a groove around
    // the lens, and the lens colour is then filled over the disc left inside it.
    Sdf cam = subtract(unite({body, hump}), ring(c + V2{0, s * 0.12f}, s * 0.48f, s * 0.08f));
    glyph(img, cam, 1.8f);
    // Lens, highlight and lamp follow the glyph because it paints its whole shape with one face
    // colour and would cover them.
    fill(img, lens, radial(c + V2{-s * 0.12f, 0}, s * 0.45f, hex(0x8FB8D0), hex(0x22323E)));
    fill(img, circle(c + V2{-s * 0.12f, 0.0f}, s * 0.09f), withAlpha(pal::cream, 0.8f));
    fill(img, circle(c + V2{s * 0.68f, -s * 0.25f}, s * 0.08f), pal::orange);
}

// Both lines end at the centre of the left dot b, so the dots hide the line ends and the union has
// no visible joints.
void paintShare(Image& img) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float s = r * 0.36f;
    V2 a = c + V2{s * 0.75f, -s * 0.8f}, b = c + V2{-s * 0.8f, 0.0f},
       d = c + V2{s * 0.75f, s * 0.8f};
    float dot = r * 0.15f, line = r * 0.065f;
    glyph(img,
          unite({circle(a, dot), circle(b, dot), circle(d, dot), capsule(a, b, line),
                 capsule(b, d, line)}),
          1.8f);
}

// A garage: a roof over a wall with a slatted door.
void paintGarage(Image& img) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float s = r * 0.5f, line = r * 0.08f;
    Sdf roof = unite({capsule(c + V2{-s, -s * 0.1f}, c + V2{0, -s * 0.85f}, line),
                      capsule(c + V2{0, -s * 0.85f}, c + V2{s, -s * 0.1f}, line)});
    // The door cut-out runs to c.y + s, past the wall's foot at 0.8 s, so the opening is clear at
    // the bottom with no thin strip left across it.
    Sdf wall = subtract(rect(c.x - s * 0.72f, c.y - s * 0.2f, c.x + s * 0.72f, c.y + s * 0.8f, 0),
                        rect(c.x - s * 0.46f, c.y + s * 0.12f, c.x + s * 0.46f, c.y + s, 0));
    // Half as long as 0.72 s plus rounded ends, each slat just fits the opening: at 64 px it
    // reaches 6.6 px from the centre, the same as the door's edge.
    Sdf slats =
        unite({capsule(c + V2{-s * 0.36f, s * 0.32f}, c + V2{s * 0.36f, s * 0.32f}, line * 0.6f),
               capsule(c + V2{-s * 0.36f, s * 0.56f}, c + V2{s * 0.36f, s * 0.56f}, line * 0.6f)});
    glyph(img, unite({roof, wall, slats}), 1.8f);
}

// A folded paper map: three panels, their folds, and a red pin.
void paintMap(Image& img) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float s = r * 0.5f, t = r * 0.06f;
    // Top and bottom edges zigzag at the folds; the panels' corners, left to right.
    V2 top[4] = {c + V2{-s, -s * 0.7f}, c + V2{-s / 3, -s * 0.9f}, c + V2{s / 3, -s * 0.7f},
                 c + V2{s, -s * 0.9f}};
    V2 bottom[4] = {c + V2{-s, s * 0.9f}, c + V2{-s / 3, s * 0.7f}, c + V2{s / 3, s * 0.9f},
                    c + V2{s, s * 0.7f}};
    // Collects ten strokes: three along the top, three along the bottom and four uprights. Top and
    // bottom corners shift together by 0.2 s from one fold to the next, so every upright is 1.6 s
    // long and the panels look slanted, not squeezed.
    std::vector<Sdf> strokes;
    for (int i = 0; i < 3; ++i) {
        strokes.push_back(capsule(top[i], top[i + 1], t));
        strokes.push_back(capsule(bottom[i], bottom[i + 1], t));
    }
    for (int i = 0; i < 4; ++i)
        strokes.push_back(capsule(top[i], bottom[i], t));
    glyph(img, unite(strokes), 1.8f);
    fill(img, circle(c + V2{s * 0.05f, -s * 0.05f}, s * 0.22f), pal::orange);
}

// Letters drawn as strokes, `s` is the letter height in pixels.
Sdf letterH(V2 c, float s, float t) {
    // Extents are measured to the stroke centres, so the rounded ends add t at both top and
    // bottom: s = 10 with t = 1.6 covers 13.2 px.
    float hx = s * 0.3f, hy = s * 0.5f;
    return unite({capsule(c + V2{-hx, -hy}, c + V2{-hx, hy}, t),
                  capsule(c + V2{hx, -hy}, c + V2{hx, hy}, t),
                  capsule(c + V2{-hx, 0}, c + V2{hx, 0}, t)});
}

// Both strokes share the lower left corner, where their round ends form the join; y points down,
// so +hy is the foot.
Sdf letterL(V2 c, float s, float t) {
    float hx = s * 0.28f, hy = s * 0.5f;
    return unite({capsule(c + V2{-hx, -hy}, c + V2{-hx, hy}, t),
                  capsule(c + V2{-hx, hy}, c + V2{hx, hy}, t)});
}

// The stem stands right of the centre at 0.4 hx. The diagonal drops from its top to the left end
// of the crossbar, and the bar carries on past the stem to hx.
Sdf digit4(V2 c, float s, float t) {
    float hx = s * 0.3f, hy = s * 0.5f;
    return unite({capsule(c + V2{hx * 0.4f, -hy}, c + V2{hx * 0.4f, hy}, t),
                  capsule(c + V2{hx * 0.4f, -hy}, c + V2{-hx, hy * 0.35f}, t),
                  capsule(c + V2{-hx, hy * 0.35f}, c + V2{hx, hy * 0.35f}, t)});
}

// Transfer-case lever on a gate plate: knob up in high range, down in low range.
void paintLever(Image& img, bool low) {
    float w = fw(img), h = fh(img);
    Sdf plate = rect(4.0f, 3.0f, w - 4.0f, h - 6.0f, 10.0f);
    fillSoft(img, translate(plate, {0.0f, 3.0f}), kBlack, 3.0f, 0.55f);
    fill(img, grow(plate, 1.8f), pal::ink);
    // Noise varies thirty times faster across than down (0.6 against 0.02), which draws it out
    // into vertical streaks like brushed metal.
    Paint brushed = [h](V2 p) {
        float n = fbm(V2{p.x * 0.6f, p.y * 0.02f}, 0, 3, 71);
        Col c = mix(hex(0x6A737C), hex(0x3A4046), clamp01(p.y / h));
        return shade(c, n * 0.12f);
    };
    fill(img, plate, brushed);
    bevel(img, plate, 4.0f, 0.45f);
    for (V2 r : {V2{11, 10}, V2{w - 11, 10}, V2{11, h - 13}, V2{w - 11, h - 13}})
        rivet(img, r, 2.6f);
    // Gate slot.
    float sx = w * 0.38f;
    // The slot's ends are also the two knob positions and the heights of the H and L marks, so
    // moving one of these values moves all three together. At 96 px they are y = 22 and 68.
    float top = 22.0f, bottom = h - 28.0f;
    Sdf slot = capsule({sx, top}, {sx, bottom}, 4.5f);
    fill(img, grow(slot, 1.0f), withAlpha(pal::steelLight, 0.4f));
    fill(img, slot, hex(0x121416));
    innerShadow(img, slot, {0.0f, 2.0f}, 2.0f, withAlpha(kBlack, 0.8f));
    // Range marks: the engaged one glows.
    V2 hMark{w * 0.74f, top}, lMark{w * 0.74f, bottom};
    Col lit = low ? pal::orangeLight : hex(0x9BE830);
    Col dim = hex(0x858D94);
    // The glow goes down before the letters so that it surrounds the engaged mark without tinting
    // its face.
    if (!low) fillSoft(img, circle(hMark, 6.0f), lit, 5.0f, 0.4f);
    if (low) fillSoft(img, circle(lMark, 6.0f), lit, 5.0f, 0.4f);
    glyph(img, letterH(hMark, 10.0f, 1.6f), 1.2f, low ? dim : lit);
    glyph(img, letterL(lMark + V2{1.0f, 0.0f}, 10.0f, 1.6f), 1.2f, low ? lit : dim);
    glyph(img, digit4({w * 0.74f, (top + bottom) * 0.5f}, 10.0f, 1.5f), 1.2f, hex(0xC8CDD2));
    // Shaft and knob.
    V2 knob{sx, low ? bottom : top};
    // The shaft starts halfway along the slot and runs up or down to the knob, so the two states
    // mirror each other about y = 45.
    V2 pivot{sx, (top + bottom) * 0.5f};
    Sdf shaft = capsule(pivot, knob, 3.2f);
    fill(img, grow(shaft, 1.2f), pal::ink);
    fill(img, shaft, linear(pivot - V2{3, 0}, pivot + V2{3, 0}, pal::steelLight, pal::steelDark));
    // The knob's shadow follows the shaft so that it falls on the shaft as well as on the plate.
    fillSoft(img, circle(knob + V2{1.5f, 3.0f}, 11.0f), kBlack, 3.0f, 0.55f);
    Sdf ball = circle(knob, 11.0f);
    fill(img, grow(ball, 1.8f), pal::ink);
    fill(img, ball,
         radial(knob - V2{4, 4}, 15.0f,
                {{0.0f, hex(0xF06A50)}, {0.5f, pal::red}, {1.0f, pal::redDark}}));
    gloss(img, ellipse(knob - V2{2.5f, 5.0f}, {5.5f, 3.5f}), knob.y - 9.0f, knob.y - 1.0f, 0.8f);
}

// Centred exactly in the image, unlike the round buttons, so turning the image about its middle
// turns the needle about its hub. Tip and tail are equally far from the centre, and the tip points
// up at zero rotation.
void paintCompassNeedle(Image& img) {
    float w = fw(img), h = fh(img);
    V2 c{w * 0.5f, h * 0.5f};
    float len = h * 0.45f, half = w * 0.14f;
    V2 tip = c - V2{0, len}, tail = c + V2{0, len}, l = c - V2{half, 0}, r = c + V2{half, 0};
    Sdf needle = polygon({tip, r, tail, l});
    fillSoft(img, translate(needle, {1.5f, 2.0f}), kBlack, 2.0f, 0.5f);
    fill(img, grow(needle, 1.5f), pal::ink);
    // North half red, south half light steel; each split into lit and shaded faces.
    fill(img, polygon({tip, c, l}), hex(0xF05A40));
    // In both halves the left face is the lighter one, which makes a ridge appear along the axis.
    // The four faces meet at c, and the hub covers that point afterwards.
    fill(img, polygon({tip, r, c}), hex(0xA8281A));
    fill(img, polygon({tail, l, c}), hex(0xE6EAEE));
    fill(img, polygon({tail, c, r}), hex(0x9AA2AA));
    fill(img, circle(c, half * 0.55f), pal::ink);
    fill(img, circle(c, half * 0.4f),
         radial(c - V2{1, 1}, half * 0.5f, pal::steelLight, pal::steelDark));
}

// Pedal pad on a hinge: gas is a tall tapered plate with a green rim, brake a wide squat one
// with a red rim. Both have rubber grip ridges.
void paintPedal(Image& img, bool brake) {
    float w = fw(img), h = fh(img);
    // Gas and brake share the bottom edge and the hinge and differ only in top edge and widths, so
    // they line up side by side. At 120 px the pad spans y = 6 to 96 for gas and 26 to 96 for
    // brake.
    float top = brake ? 26.0f : 6.0f, bottom = h - 24.0f;
    float topHalf = brake ? w * 0.42f : w * 0.3f, bottomHalf = brake ? w * 0.45f : w * 0.38f;
    float cx = w * 0.5f;
    // Corners are moved in by 8 px and the shape grown by 8 again, which rounds them while the top
    // and bottom edges land back on the intended lines.
    Sdf pad = grow(polygon({{cx - topHalf + 8, top + 8},
                            {cx + topHalf - 8, top + 8},
                            {cx + bottomHalf - 8, bottom - 8},
                            {cx - bottomHalf + 8, bottom - 8}}),
                   8.0f);
    Col rim = brake ? pal::red : pal::green;
    // Hinge arm and pivot under the pad.
    Sdf arm = rect(cx - 7.0f, bottom - 10.0f, cx + 7.0f, h - 12.0f, 3.0f);
    Sdf pivot = capsule({cx - 22.0f, h - 12.0f}, {cx + 22.0f, h - 12.0f}, 6.0f);
    Style steel;
    steel.fill = linear({0, bottom}, {0, h}, pal::steelLight, pal::steelDark);
    steel.outline = 1.8f;
    steel.shadowBlur = 3.0f;
    steel.bevel = 2.5f;
    drawStyled(img, unite({arm, pivot}), steel);
    fillSoft(img, translate(pad, {0.0f, 4.0f}), kBlack, 4.0f, 0.6f);
    fill(img, grow(pad, 2.0f), pal::ink);
    fill(img, pad, linear({0, top}, {0, bottom}, shade(rim, 0.3f), shade(rim, -0.4f)));
    bevel(img, pad, 3.5f, 0.5f);
    Sdf rubber = grow(pad, -5.0f);
    fill(img, grow(rubber, 1.0f), withAlpha(pal::ink, 0.9f));
    fill(img, rubber, linear({0, top}, {0, bottom}, hex(0x4A4440), hex(0x1E1A18)));
    // One rib every 8 px, as many as fit: y = 20 to 84 gives nine on the gas pedal, y = 40 to 80
    // gives six on the brake.
    std::vector<Sdf> ribs;
    for (float y = top + 14.0f; y <= bottom - 12.0f; y += 8.0f)
        ribs.push_back(capsule({cx - w * 0.4f, y}, {cx + w * 0.4f, y}, 2.2f));
    // The ribs are made wider than the rubber and trimmed here, so their ends follow the pad's
    // taper with a 3 px border. The vector is moved from and must not be used after this.
    Sdf rib = intersect(unite(std::move(ribs)), grow(rubber, -3.0f));
    fill(img, translate(rib, {0.0f, 1.2f}), withAlpha(kBlack, 0.6f));
    fill(img, rib, linear({0, top}, {0, bottom}, hex(0x7A736C), hex(0x403A36)));
    bevel(img, rib, 1.5f, 0.5f);
    gloss(img, intersect(rubber, halfPlane({0, top + (bottom - top) * 0.35f}, {0, 1})), top,
          top + (bottom - top) * 0.35f, 0.18f);
}

// Round steering button with a bold triangle pointing left (dir = -1) or right (dir = 1).
void paintSteer(Image& img, float dir) {
    V2 c = hudCentre(img);
    float r = hudRadius(img);
    roundButton(img, c, r, kHudBase);
    float s = r * 0.42f;
    // Mirrors the points and not the finished image, so the light falls the same way on both
    // buttons. The tip is at s and the base at -0.6 s, which keeps the triangle's centre of area
    // close to the button's centre.
    Sdf tri = grow(polygon({c + V2{dir * s * 1.0f, 0}, c + V2{-dir * s * 0.6f, -s * 0.95f},
                            c + V2{-dir * s * 0.6f, s * 0.95f}}),
                   r * 0.05f);
    glyph(img, tri, 2.2f);
}

// The frame starts 22 px down, leaving a free strip above it within the image.
void paintWinPanel(Image& img) {
    float w = fw(img), h = fh(img);
    Sdf outer = rect(4.0f, 22.0f, w - 4.0f, h - 8.0f, 20.0f);
    fillSoft(img, translate(outer, {0.0f, 5.0f}), kBlack, 5.0f, 0.6f);
    fill(img, grow(outer, 2.0f), pal::ink);
    fill(img, outer,
         linear({0, 22}, {0, h - 8},
                {{0.0f, hex(0xFFE69A)}, {0.45f, pal::gold}, {1.0f, pal::goldDark}}));
    bevel(img, outer, 5.0f, 0.5f);
    Sdf inner = rect(14.0f, 34.0f, w - 14.0f, h - 18.0f, 12.0f);
    fill(img, grow(inner, 1.5f), pal::ink);
    V2 sun{w * 0.5f, 30.0f};
    // The cosine of 16 times the angle gives 16 rays to a full turn, and the narrow smoothstep
    // turns the wave into bands with crisp edges. Straight down the angle is pi / 2 and the cosine
    // is 1, so a ray falls on the middle line and the pattern is symmetric. The origin lies 4 px
    // above the inner panel, so the rays fan out from its top edge.
    Paint rays = [sun, h](V2 p) {
        V2 d = p - sun;
        float a = std::atan2(d.y, d.x);
        float k = 0.5f + 0.5f * std::cos(a * 16.0f);
        Col base = mix(hex(0x5E7A24), hex(0x2E3E10), clamp01((p.y - 34.0f) / (h - 50.0f)));
        return shade(base, 0.12f * smoothstep(0.4f, 0.6f, k));
    };
    fill(img, inner, rays);
    fillSoft(img, circle(sun + V2{0, 20}, 40.0f), hex(0xFFE79A), 50.0f, 0.25f);
    innerShadow(img, inner, {0.0f, 4.0f}, 4.0f, withAlpha(kBlack, 0.55f));
    for (V2 r : {V2{14.0f, h - 18.0f}, V2{w - 14.0f, h - 18.0f}})
        rivet(img, r, 3.5f);
}

// A results star: gold when earned, a dull steel socket when not. The win panel
// shows three over its top edge, the garage small ones under each location.
void paintStar(Image& img, bool earned) {
    float w = fw(img), h = fh(img);
    V2 c{w * 0.5f, h * 0.52f};
    float r = w * 0.44f;
    // Both states use the same outline, shadow and bevel and differ only in fill, so switching
    // images changes the colour without shifting the star.
    Sdf st = grow(star(c, 5, r * 0.46f, r), 1.5f);
    Style style;
    style.fill = earned ? linear(c - V2{0, r}, c + V2{0, r},
                                 {{0.0f, hex(0xFFF6B0)}, {0.5f, pal::gold}, {1.0f, hex(0xD08A10)}})
                        : linear(c - V2{0, r}, c + V2{0, r}, hex(0x7A8288), hex(0x3C4248));
    style.outline = 2.0f;
    style.shadowBlur = 3.0f;
    style.bevel = r * 0.2f;
    drawStyled(img, st, style);
}

// A guidance arrow pointing up: the way back to the track, or at the lever.
void paintGuideArrow(Image& img) {
    float w = fw(img), h = fh(img);
    V2 c{w * 0.5f, h * 0.5f};
    Sdf head = polygon({{c.x, h * 0.08f}, {w * 0.88f, h * 0.52f}, {w * 0.12f, h * 0.52f}});
    // The shaft starts 0.07 h above the head's base, more than its corner radius of 0.05 w in a
    // square image, so its rounded top corners vanish inside the head.
    Sdf shaft = rect(w * 0.36f, h * 0.45f, w * 0.64f, h * 0.9f, w * 0.05f);
    Sdf arrow = grow(unite({head, shaft}), w * 0.02f);
    fillSoft(img, translate(arrow, {1.5f, 2.5f}), kBlack, 2.5f, 0.55f);
    fill(img, grow(arrow, 2.0f), pal::ink);
    fill(img, arrow, linear({0, 0}, {0, h}, pal::orangeLight, pal::orange));
    bevel(img, arrow, 2.5f, 0.45f);
}

} // namespace

// Adds to whatever the list already holds. The sizes are tied to the fixed pixel offsets in the
// lever, pedal and win panel painters, while the round buttons scale freely: the steering pair
// uses the same helpers at 96 px as the others do at 64.
void addHudArt(std::vector<Art>& out) {
    out.push_back({"hud_pause", 64, 64, paintPause});
    out.push_back({"hud_camera", 64, 64, paintCamera});
    out.push_back({"lever_4wd", 64, 96, [](Image& i) { paintLever(i, false); }});
    out.push_back({"lever_4wdL", 64, 96, [](Image& i) { paintLever(i, true); }});
    out.push_back({"hud_share", 64, 64, paintShare});
    out.push_back({"hud_garage", 64, 64, paintGarage});
    out.push_back({"hud_map", 64, 64, paintMap});
    out.push_back({"compass_needle", 64, 64, paintCompassNeedle});
    out.push_back({"pedal_gas", 80, 120, [](Image& i) { paintPedal(i, false); }});
    out.push_back({"pedal_brake", 80, 120, [](Image& i) { paintPedal(i, true); }});
    out.push_back({"steer_left", 96, 96, [](Image& i) { paintSteer(i, -1.0f); }});
    out.push_back({"steer_right", 96, 96, [](Image& i) { paintSteer(i, 1.0f); }});
    out.push_back({"win_panel", 320, 200, paintWinPanel});
    out.push_back({"star_on", 64, 64, [](Image& i) { paintStar(i, true); }});
    out.push_back({"star_off", 64, 64, [](Image& i) { paintStar(i, false); }});
    out.push_back({"track_arrow", 64, 64, paintGuideArrow});
}

} // namespace imagegen
