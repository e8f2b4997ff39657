// Garage screen: arrows, language flags, text buttons, message box, toggles, effect buttons,
// padlock overlay and the dark panel.
#include "art_common.h"
#include "catalog.h"
#include "noise.h"

namespace imagegen {

namespace {

// Builds each sprite by filling distance shapes back to front: typically a soft shadow, a dark ink
// rim, a gradient body, a bevel, then marks and gloss. Later fills cover earlier ones, so the
// order of the calls is part of the picture. The painters share no changing state and work only
// from the image they are given and their own arguments. addGarageArt pairs each painter with a
// name and a size. Coordinates mix fractions of that size with fixed pixel offsets, so a size and
// the numbers in its painter have to be changed together.
const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Returns a float so that sizes can go straight into braced V2 values, where a plain int variable
// would be a narrowing error.
float fw(const Image& img) {
    return static_cast<float>(img.width());
}
float fh(const Image& img) {
    return static_cast<float>(img.height());
}

// Chunky arrow pointing along +x (dir = 1) or -x (dir = -1), centred in the image.
void paintArrow(Image& img, float dir) {
    float w = fw(img), h = fh(img);
    // Sits slightly above the middle, which leaves room below for the shadow's 3 px drop. At 64 px
    // the centre is (32, 30.08) and the tip lies at x = 51.2 for dir = 1 or 12.8 for dir = -1,
    // before the 3 px of rounding.
    V2 c{w * 0.5f, h * 0.47f};
    auto P = [&](float x, float y) { return V2{c.x + x * dir * w, c.y + y * h}; };
    // Mirroring by `dir` flips the winding, which the polygon distance does not mind.
    Sdf arrow = grow(polygon({P(-0.32f, -0.13f), P(0.0f, -0.13f), P(0.0f, -0.3f), P(0.3f, 0.0f),
                              P(0.0f, 0.3f), P(0.0f, 0.13f), P(-0.32f, 0.13f)}),
                     3.0f);
    Style st;
    // The gradient runs vertically and dir changes only x, so both arrows are lit from above in
    // the same way.
    st.fill = linear({0, c.y - h * 0.3f}, {0, c.y + h * 0.3f},
                     {{0.0f, pal::orangeLight}, {0.5f, pal::orange}, {1.0f, pal::orangeDark}});
    st.outline = 2.5f;
    st.shadowBlur = 2.5f;
    st.shadowOffset = {0.0f, 3.0f};
    st.bevel = 5.0f;
    drawStyled(img, arrow, st);
    // Shrinking by 3 undoes the earlier grow, which keeps the shine off the rounded rim; the half
    // plane then limits it to the part above the centre line.
    gloss(img, intersect(grow(arrow, -3.0f), halfPlane(c, {0, 1})), c.y - h * 0.3f, c.y, 0.45f);
}

// Flag button: the design is painted by `design` into the flag area, then framed.
template <class F>
void paintFlag(Image& img, F design) {
    float w = fw(img), h = fh(img);
    Sdf frame = rect(2.0f, 1.5f, w - 2.0f, h - 3.0f, 5.0f);
    fillSoft(img, translate(frame, {0.0f, 1.5f}), kBlack, 1.5f, 0.5f);
    fill(img, grow(frame, 1.5f), pal::ink);
    // The design goes on a layer of the same size, so it can use the button's own coordinates and
    // run past the frame. It must be clipped before it is drawn back, or its square corners would
    // cover the ink rim and the shadow. Bevel and gloss come last so that they shade the flag too.
    Image flag(img.width(), img.height());
    design(flag, w, h);
    clipTo(flag, frame);
    img.draw(flag, 0, 0);
    bevel(img, frame, 3.0f, 0.35f);
    gloss(img, intersect(grow(frame, -1.5f), halfPlane({0, h * 0.45f}, {0, 1})), 2.0f, h * 0.45f,
          0.4f);
}

// Works by overpainting: each white stroke is laid first and a narrower red one on top leaves the
// white borders. On the diagonals, radius 3.6 under 1.3 leaves 2.3 px of white on either side.
void paintLangEn(Image& img) {
    paintFlag(img, [](Image& f, float w, float h) {
        Col blue = hex(0x1F3E84), red = hex(0xC8202F), white = hex(0xF8F8F4);
        fill(f, rect(0, 0, w, h), blue);
        V2 a{0, 0}, b{w, h}, c{w, 0}, d{0, h};
        fill(f, unite({capsule(a, b, 3.6f), capsule(c, d, 3.6f)}), white);
        fill(f, unite({capsule(a, b, 1.3f), capsule(c, d, 1.3f)}), red);
        // The upright cross has to follow both diagonal passes, because its white band covers the
        // place where they meet.
        fill(f,
             unite({rect(w * 0.5f - 5.5f, 0, w * 0.5f + 5.5f, h),
                    rect(0, h * 0.5f - 5.0f, w, h * 0.5f + 5.0f)}),
             white);
        fill(f,
             unite({rect(w * 0.5f - 3.2f, 0, w * 0.5f + 3.2f, h),
                    rect(0, h * 0.5f - 2.8f, w, h * 0.5f + 2.8f)}),
             red);
    });
}

// Splits the visible frame, not the image, into three equal bands. The frame runs from y = 1.5 to
// h - 3, so for h = 30 each band is 8.5 px and the joins fall at 10 and 18.5. The outer bands run
// on to the image edge, and paintFlag clips the excess.
void paintLangRu(Image& img) {
    paintFlag(img, [](Image& f, float w, float h) {
        float t = (h - 4.5f) / 3.0f;
        fill(f, rect(0, 0, w, 1.5f + t), hex(0xF8F8F4));
        fill(f, rect(0, 1.5f + t, w, 1.5f + 2.0f * t), hex(0x1C50A8));
        fill(f, rect(0, 1.5f + 2.0f * t, w, h), hex(0xD2281E));
    });
}

// Uses the same margin, radius and colour as the pressed version, so swapping the two images does
// not move or resize the button.
void paintButton(Image& img) {
    boxButton(img, 5.0f, 12.0f, pal::orange, false);
}
void paintButtonPressed(Image& img) {
    boxButton(img, 5.0f, 12.0f, pal::orange, true);
}

// Nests two rounded rectangles: the inner one is inset 10 px from the outer on all four sides, and
// the strip between them stays visible as the steel frame.
void paintMessageBox(Image& img) {
    float w = fw(img), h = fh(img);
    Sdf outer = rect(3.0f, 2.0f, w - 3.0f, h - 6.0f, 18.0f);
    fillSoft(img, translate(outer, {0.0f, 4.0f}), kBlack, 4.0f, 0.6f);
    fill(img, grow(outer, 2.0f), pal::ink);
    // Steel frame.
    fill(img, outer,
         linear({0, 2}, {0, h - 6},
                {{0.0f, pal::steelLight}, {0.5f, pal::steel}, {1.0f, pal::steelDark}}));
    bevel(img, outer, 4.0f, 0.5f);
    // Dark leathery inner panel.
    Sdf inner = rect(13.0f, 12.0f, w - 13.0f, h - 16.0f, 10.0f);
    fill(img, grow(inner, 1.5f), pal::ink);
    // Maps a pixel position to a colour: a vertical gradient from light to dark brown, made
    // lighter or darker by up-scaled noise. The factor 0.09 stretches one noise unit over about 11
    // px, which gives broad mottling instead of grain.
    Paint leather = [h](V2 p) {
        float n = fbm(V2{p.x * 0.09f, p.y * 0.09f}, 0, 3, 61);
        Col c = mix(hex(0x4A3826), hex(0x2A1F15), clamp01(p.y / h));
        return shade(c, n * 0.12f);
    };
    fill(img, inner, leather);
    innerShadow(img, inner, {0.0f, 4.0f}, 4.0f, withAlpha(kBlack, 0.6f));
    fill(img, intersect(inner, shell(grow(inner, 4.0f), 0.6f)), withAlpha(pal::mudLight, 0.35f));
    for (V2 r : {V2{8.5f, 8.0f}, V2{w - 8.5f, 8.0f}, V2{8.5f, h - 12.0f}, V2{w - 8.5f, h - 12.0f}})
        rivet(img, r, 3.2f);
}

// Takes both centre coordinates from the width, so it expects a square image. At 50 px the centre
// is (25, 24) and the radius 22, leaving 2 px above the button and 4 px below for its shadow.
void paintExitButton(Image& img) {
    float w = fw(img);
    V2 c{w * 0.5f, w * 0.48f};
    float r = w * 0.44f;
    roundButton(img, c, r, pal::red);
    float k = r * 0.36f;
    glyph(img,
          unite({capsule(c - V2{k, k}, c + V2{k, k}, r * 0.12f),
                 capsule(c + V2{-k, k}, c + V2{k, -k}, r * 0.12f)}),
          1.8f);
}

// Covers the whole image with a translucent dark tile, thinner in the middle than towards the
// corners, so whatever lies beneath still shows through. The lock is then sized from s, half the
// width.
void paintPadlock(Image& img) {
    float w = fw(img), h = fh(img);
    Sdf tile = rect(0.0f, 0.0f, w, h, 12.0f);
    fill(img, tile,
         radial({w * 0.5f, h * 0.5f}, w * 0.75f, withAlpha(hex(0x14100C), 0.55f),
                withAlpha(hex(0x0A0806), 0.8f)));
    fill(img, shell(grow(tile, -1.0f), 1.0f), withAlpha(pal::ink, 0.9f));
    V2 c{w * 0.5f, h * 0.56f};
    float s = w * 0.5f;
    // Steel shackle behind the body.
    Sdf shackle = unite({arc(c - V2{0, s * 0.28f}, s * 0.3f, s * 0.08f, kPi, 2.0f * kPi),
                         capsule(c + V2{-s * 0.3f, -s * 0.28f}, c + V2{-s * 0.3f, 0}, s * 0.08f),
                         capsule(c + V2{s * 0.3f, -s * 0.28f}, c + V2{s * 0.3f, 0}, s * 0.08f)});
    Style steel;
    steel.fill = linear(c - V2{s * 0.4f, 0}, c + V2{s * 0.4f, 0},
                        {{0.0f, pal::steelDark}, {0.35f, pal::steelLight}, {1.0f, pal::steelDark}});
    steel.outline = 2.0f;
    steel.shadowBlur = 3.0f;
    steel.bevel = 2.0f;
    drawStyled(img, shackle, steel);
    Sdf body = rect(c.x - s * 0.48f, c.y - s * 0.08f, c.x + s * 0.48f, c.y + s * 0.62f, s * 0.1f);
    Style brass;
    brass.fill = linear({0, c.y - s * 0.08f}, {0, c.y + s * 0.62f},
                        {{0.0f, hex(0xFFE08A)}, {0.4f, pal::gold}, {1.0f, pal::goldDark}});
    brass.outline = 2.5f;
    brass.shadowBlur = 4.0f;
    brass.shadowOffset = {0.0f, 4.0f};
    brass.bevel = s * 0.1f;
    drawStyled(img, body, brass);
    // The slot starts inside the circle, at 0.22 s against a circle that reaches down to 0.3 s, so
    // the two join into one keyhole without a gap.
    Sdf hole = unite({circle(c + V2{0, s * 0.2f}, s * 0.1f),
                      polygon({c + V2{-s * 0.05f, s * 0.22f}, c + V2{s * 0.05f, s * 0.22f},
                               c + V2{s * 0.08f, s * 0.45f}, c + V2{-s * 0.08f, s * 0.45f}})});
    fill(img, hole, hex(0x2A1A08));
    innerShadow(img, hole, {0.0f, 2.0f}, 1.5f, withAlpha(kBlack, 0.8f));
    gloss(img, intersect(grow(body, -3.0f), halfPlane(c + V2{0, s * 0.2f}, {0, 1})),
          c.y - s * 0.08f, c.y + s * 0.2f, 0.45f);
}

// Pill switch; `on` slides the knob right over a green track.
void paintToggle(Image& img, bool on) {
    float w = fw(img), h = fh(img);
    // Half the track's height, which makes the ends full semicircles: for h = 40 the track runs
    // from y = 2 to 36 and r is 17.
    float r = (h - 6.0f) * 0.5f;
    Sdf track = rect(3.0f, 2.0f, w - 3.0f, h - 4.0f, r);
    fillSoft(img, translate(track, {0.0f, 1.5f}), kBlack, 1.5f, 0.5f);
    fill(img, grow(track, 1.5f), pal::ink);
    Col base = on ? pal::green : hex(0x5A5E62);
    // Darker at the top than at the bottom, the reverse of the knob's gradient, so the track reads
    // as sunk in and the knob as raised.
    fill(img, track, linear({0, 2}, {0, h - 4}, shade(base, -0.35f), shade(base, 0.1f)));
    innerShadow(img, track, {0.0f, 3.0f}, 3.0f, withAlpha(kBlack, 0.6f));
    float cy = 2.0f + r;
    // Mark on the uncovered side: a check when on, a ring when off.
    if (on) {
        V2 m{w * 0.3f, cy};
        glyph(img, stroke({m + V2{-9, 0}, m + V2{-3, 6}, m + V2{9, -6}}, 2.6f), 1.5f);
    } else {
        glyph(img, ring({w * 0.7f, cy}, 7.0f, 2.2f), 1.5f, hex(0xB8BCC0));
    }
    // Centres the knob on the track's end cap, x = 120 when on and 20 when off at 140 px wide. Its
    // radius is 1 px less than the cap's, so a thin line of track stays around it.
    V2 k{on ? w - 3.0f - r : 3.0f + r, cy};
    Sdf knob = circle(k, r - 1.0f);
    fillSoft(img, circle(k + V2{0, 2}, r - 1.0f), kBlack, 2.0f, 0.55f);
    fill(img, grow(knob, 1.5f), pal::ink);
    fill(img, knob, linear(k - V2{0, r}, k + V2{0, r}, hex(0xFAFAF6), hex(0xA8AEB4)));
    bevel(img, knob, 3.0f, 0.4f);
    fill(img, ring(k, r * 0.45f, 0.8f), withAlpha(pal::steelDark, 0.35f));
}

// Effect selector: bright green with a lit lamp when active, dark grey when not.
void paintEffect(Image& img, bool active) {
    float w = fw(img), h = fh(img);
    Sdf body = rect(2.0f, 2.0f, w - 2.0f, h - 5.0f, 10.0f);
    Col base = active ? hex(0x62C22E) : hex(0x4A4E52);
    fillSoft(img, translate(body, {0.0f, 2.0f}), kBlack, 2.0f, 0.5f);
    // The glow spreads from the body's own outline and must come before the ink rim and the body,
    // which cover all of it except the halo outside.
    if (active) fillSoft(img, body, hex(0xB6FF6A), 3.0f, 0.5f);
    fill(img, grow(body, 1.5f), pal::ink);
    fill(img, body,
         linear({0, 2}, {0, h - 5},
                {{0.0f, shade(base, 0.35f)}, {0.5f, base}, {1.0f, shade(base, -0.3f)}}));
    bevel(img, body, 4.0f, 0.4f);
    gloss(img, intersect(grow(body, -2.5f), halfPlane({0, h * 0.45f}, {0, 1})), 3.0f, h * 0.45f,
          active ? 0.4f : 0.15f);
    // The height matches the body's middle: for h = 40 the body spans y = 2 to 35, and the lamp
    // sits at 18.5.
    V2 lamp{16.0f, (h - 3.0f) * 0.5f};
    fill(img, circle(lamp, 7.0f), pal::ink);
    if (active) {
        fillSoft(img, circle(lamp, 6.0f), hex(0xE8FF9A), 4.0f, 0.6f);
        fill(img, circle(lamp, 5.5f),
             radial(lamp - V2{1.5f, 1.5f}, 7.0f, hex(0xFFFFE0), hex(0x9BE830)));
    } else {
        fill(img, circle(lamp, 5.5f),
             radial(lamp - V2{1.5f, 1.5f}, 7.0f, hex(0x6A6E72), hex(0x2A2C2E)));
    }
    // Drawn last so that the dark wash also dulls the lamp, bevel and gloss.
    if (!active) fill(img, body, withAlpha(hex(0x202224), 0.15f));
}

// Body and border lines are translucent, so the backdrop shows through. Both lines are pulled
// inwards from the box edge, and the gloss is a fixed band down to y = 24 that does not grow with
// the panel's height.
void paintPanel(Image& img) {
    float w = fw(img), h = fh(img);
    Sdf box = rect(2.0f, 2.0f, w - 2.0f, h - 2.0f, 14.0f);
    fill(img, box,
         linear({0, 2}, {0, h}, withAlpha(hex(0x2A231C), 0.82f), withAlpha(hex(0x120E0A), 0.86f)));
    fill(img, shell(grow(box, -1.0f), 1.0f), withAlpha(pal::steel, 0.55f));
    fill(img, shell(grow(box, -3.5f), 0.6f), withAlpha(kBlack, 0.5f));
    gloss(img, intersect(grow(box, -3.0f), halfPlane({0, 24.0f}, {0, 1})), 3.0f, 24.0f, 0.12f);
}

} // namespace

// Appends to the list and leaves existing entries alone. Painters that take an extra argument are
// wrapped in lambdas that fix it, and the on and off or active and inactive versions share one
// size so they can replace each other in place.
void addGarageArt(std::vector<Art>& out) {
    out.push_back({"arrow_left", 64, 64, [](Image& i) { paintArrow(i, -1.0f); }});
    out.push_back({"arrow_right", 64, 64, [](Image& i) { paintArrow(i, 1.0f); }});
    out.push_back({"lang_en", 80, 30, paintLangEn});
    out.push_back({"lang_ru", 80, 30, paintLangRu});
    out.push_back({"button", 128, 48, paintButton});
    out.push_back({"button_pressed", 128, 48, paintButtonPressed});
    out.push_back({"message_box", 256, 170, paintMessageBox});
    out.push_back({"exit_button", 50, 50, paintExitButton});
    out.push_back({"padlock", 120, 120, paintPadlock});
    out.push_back({"toggle_on", 140, 40, [](Image& i) { paintToggle(i, true); }});
    out.push_back({"toggle_off", 140, 40, [](Image& i) { paintToggle(i, false); }});
    out.push_back({"effect_active", 130, 40, [](Image& i) { paintEffect(i, true); }});
    out.push_back({"effect_inactive", 130, 40, [](Image& i) { paintEffect(i, false); }});
    out.push_back({"panel", 240, 160, paintPanel});
}

} // namespace imagegen
