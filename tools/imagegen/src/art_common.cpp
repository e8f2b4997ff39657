/*
 * Paints shared picture parts, from buttons, glyphs and rivets to wheels and a whole jeep, onto an
 * image the caller owns. Each painter builds shapes as Sdf values and fills them from back to
 * front: soft shadow, ink outline, shaded face, then bevel or gloss. Later fills cover earlier
 * ones, so the order of calls is part of the picture. Coordinates are pixels with y growing
 * downwards, so a highlight sits at a smaller y. The jeep reuses the wheel painter for its spare
 * and both road wheels.
 */
#include "art_common.h"

namespace imagegen {

namespace {

const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};

} // namespace

// All sizes scale with r, as nested discs. For r = 50 the ink is 50, the bezel 46.5, the dark
// groove 42 and the coloured body 40. The shadow reaches 1.05 r below the centre, so the image
// needs room there.
void roundButton(Image& img, V2 c, float r, Col base) {
    fillSoft(img, circle(c + V2{0.0f, r * 0.08f}, r * 0.97f), kBlack, r * 0.1f, 0.5f);
    fill(img, circle(c, r), pal::ink);
    // Steel bezel.
    Sdf bezel = circle(c, r * 0.93f);
    fill(img, bezel, linear(c - V2{0, r}, c + V2{0, r}, pal::steelLight, pal::steelDark));
    Sdf body = circle(c, r * 0.8f);
    fill(img, grow(body, r * 0.04f), withAlpha(pal::ink, 0.8f));
    fill(img, body,
         linear(c - V2{0, r * 0.8f}, c + V2{0, r * 0.8f},
                {{0.0f, shade(base, 0.35f)}, {0.5f, base}, {1.0f, shade(base, -0.35f)}}));
    bevel(img, body, r * 0.16f, 0.45f);
    gloss(img,
          intersect(circle(c, r * 0.72f), ellipse(c - V2{0, r * 0.3f}, {r * 0.68f, r * 0.42f})),
          c.y - r * 0.75f, c.y + r * 0.05f, 0.45f);
}

// The outline lies wholly outside the shape, because the grown copy is painted first and the face
// over it. The shading runs from 20% to 80% of the image height, not of the shape, so a small or
// off-centre glyph shows only part of it.
void glyph(Image& img, const Sdf& shape, float outline, Col face) {
    float h = static_cast<float>(img.height());
    fillSoft(img, translate(grow(shape, outline), {0.0f, 2.0f}), kBlack, 2.0f, 0.35f);
    fill(img, grow(shape, outline), pal::ink);
    fill(img, shape, linear({0, h * 0.2f}, {0, h * 0.8f}, shade(face, 0.3f), shade(face, -0.12f)));
}

void boxButton(Image& img, float margin, float radius, Col base, bool pressed) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    // Pressing moves top and bottom down by the same 2 pixels, so the height stays. With h = 100
    // and margin = 10 the button spans 2 to 90, or 4 to 92 when pressed; the margin must leave
    // room for that and for the shadow.
    float top = 2.0f + (pressed ? 2.0f : 0.0f);
    float bottom = h - margin + (pressed ? 2.0f : 0.0f);
    Sdf body = rect(2.0f, top, w - 2.0f, bottom, radius);
    Col c = pressed ? shade(base, -0.18f) : base;
    if (!pressed) fillSoft(img, translate(body, {0.0f, 2.5f}), kBlack, 2.5f, 0.55f);
    fill(img, body, pal::ink);
    Sdf face = grow(body, -2.0f);
    fill(img, face,
         linear({0, top}, {0, bottom},
                {{0.0f, shade(c, 0.35f)}, {0.5f, c}, {1.0f, shade(c, -0.3f)}}));
    if (pressed) {
        innerShadow(img, face, {0.0f, 4.0f}, 3.0f, withAlpha(kBlack, 0.55f));
    } else {
        bevel(img, face, 5.0f, 0.45f);
        float mid = top + (bottom - top) * 0.48f;
        gloss(img, intersect(grow(face, -3.0f), halfPlane({0, mid}, {0, 1})), top, mid, 0.35f);
    }
}

void rivet(Image& img, V2 c, float r) {
    fillSoft(img, circle(c + V2{0.0f, r * 0.3f}, r), kBlack, r * 0.4f, 0.5f);
    fill(img, circle(c, r), pal::ink);
    // The gradient's centre is up and to the left, as if lit from there. The far edge of the face
    // is about 1.22 r from it, so the darkest steel falls at the lower right.
    fill(img, circle(c, r * 0.8f),
         radial(c - V2{r * 0.3f, r * 0.3f}, r * 1.2f,
                {{0.0f, pal::steelLight}, {0.6f, pal::steel}, {1.0f, pal::steelDark}}));
}

void drawWheel(Image& img, V2 c, float r, float spin) {
    std::vector<Sdf> parts{circle(c, r * 0.88f)};
    const int blocks = 12;
    for (int i = 0; i < blocks; ++i) {
        float a = spin + 2.0f * kPi * static_cast<float>(i) / blocks;
        V2 dir{std::cos(a), std::sin(a)};
        V2 bc = c + dir * (r * 0.9f);
        // The box is built unturned at its own centre and then turned by a about that point, which
        // makes its x side face outwards from the hub.
        parts.push_back(transform(roundBox(bc, {r * 0.12f, r * 0.16f}, r * 0.05f), bc, a));
    }
    Sdf tyre = unite(std::move(parts));
    // Below a radius of about 17 the outline stays at 1 pixel, so small wheels keep a visible
    // edge.
    fill(img, grow(tyre, std::max(1.0f, r * 0.06f)), pal::ink);
    fill(img, tyre,
         radial(c, r, {{0.0f, hex(0x4A4440)}, {0.7f, hex(0x3A3430)}, {1.0f, hex(0x231E1B)}}));
    bevel(img, circle(c, r * 0.85f), r * 0.15f, 0.3f);
    // Rim with bolt holes.
    Sdf rim = circle(c, r * 0.52f);
    fill(img, grow(rim, r * 0.05f), pal::ink);
    fill(img, rim,
         linear(c - V2{0, r * 0.5f}, c + V2{0, r * 0.5f}, pal::steelLight, pal::steelDark));
    bevel(img, rim, r * 0.12f, 0.5f);
    for (int i = 0; i < 5; ++i) {
        // At spin 0 the first hole is at the top, and the others follow every 72 degrees.
        float a = spin - kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / 5.0f;
        fill(img, circle(c + V2{std::cos(a), std::sin(a)} * (r * 0.32f), r * 0.08f),
             withAlpha(pal::ink, 0.85f));
    }
    fill(img, circle(c, r * 0.14f), pal::steelDark);
    fill(img, circle(c - V2{r * 0.03f, r * 0.03f}, r * 0.08f), pal::steelLight);
}

void drawJeep(Image& img, V2 ground, float s, Col body, float tilt) {
    // Maps jeep units to pixels: x runs from about 0 at the tail to 100 at the nose, y is 0 on the
    // ground and negative above it. With ground {200, 300}, s = 2 and no tilt, L(24, -15) is {148,
    // 270}. Tilt turns everything about ground.
    auto L = [&](float x, float y) { return ground + rotate(V2{(x - 50.0f) * s, y * s}, -tilt); };
    auto poly = [&](std::initializer_list<V2> pts) {
        std::vector<V2> v;
        for (V2 q : pts)
            v.push_back(L(q.x, q.y));
        return polygon(std::move(v));
    };
    float line = std::max(1.2f, s * 1.6f);
    V2 rear = L(24, -15), front = L(78, -15);
    // Equal to the height of the wheel centres, so the tyres meet the ground line; change both
    // together.
    float wr = 15.0f * s;

    // Only the centre goes through L, so the shadow stays level when the jeep tilts.
    fillSoft(img, ellipse(L(50, -1), {52.0f * s, 5.0f * s}), kBlack, 4.0f * s, 0.45f);
    // Spare wheel on the tailgate, behind the body.
    drawWheel(img, L(2, -33), 10.0f * s, 0.3f - tilt);

    Sdf lower = poly({{3, -17}, {3, -40}, {60, -41}, {92, -36}, {98, -34}, {99, -19}, {90, -15}});
    Sdf arches = unite({circle(rear, wr * 1.18f), circle(front, wr * 1.18f)});
    Sdf hull = subtract(lower, arches);
    Sdf cage = poly({{9, -40}, {12, -64}, {52, -64}, {62, -40}});
    // Joined so that one outline runs round both, with no ink line where the cage meets the hull.
    Sdf shape = unite({hull, cage});

    fill(img, grow(shape, line), pal::ink);
    fill(img, cage, linear(L(0, -64), L(0, -40), shade(body, -0.2f), shade(body, -0.5f)));
    fill(img, hull,
         linear(L(0, -41), L(0, -15),
                {{0.0f, shade(body, 0.35f)}, {0.45f, body}, {1.0f, shade(body, -0.35f)}}));
    bevel(img, hull, 4.0f * s, 0.4f);
    // Windows: dark glass with a sky reflection streak.
    Sdf glassRear = poly({{16, -44}, {17, -60}, {33, -60}, {33, -44}});
    Sdf glassFront = poly({{37, -44}, {37, -60}, {50, -60}, {57, -44}});
    Sdf glass = unite({glassRear, glassFront});
    fill(img, glass, linear(L(0, -60), L(0, -44), hex(0x9FD0E0), hex(0x2E4756)));
    // The slanted streak starts left of the pane at its foot, x 14 against 16, so it is clipped to
    // the glass.
    fill(img, intersect(glass, poly({{20, -60}, {28, -60}, {22, -44}, {14, -44}})),
         withAlpha(pal::cream, 0.35f));
    fill(img, intersect(glass, poly({{42, -60}, {47, -60}, {41, -44}, {36, -44}})),
         withAlpha(pal::cream, 0.3f));
    // Fender flares, door seam, bumper and headlight.
    fill(img,
         intersect(unite({ring(rear, wr * 1.22f, 2.2f * s), ring(front, wr * 1.22f, 2.2f * s)}),
                   halfPlane(L(0, -17), rotate({0, 1}, -tilt))),
         pal::ink);
    fill(img, capsule(L(36, -39), L(36, -22), 0.6f * s), withAlpha(pal::ink, 0.6f));
    fill(img, capsule(L(40, -33), L(46, -33), 0.9f * s), withAlpha(pal::ink, 0.7f));
    fill(img, capsule(L(90, -19), L(100, -19), 3.2f * s), pal::ink);
    fill(img, capsule(L(90, -19), L(100, -19), 2.0f * s),
         linear(L(0, -21), L(0, -17), pal::steelLight, pal::steelDark));
    fill(img, circle(L(94, -30), 3.2f * s), pal::ink);
    fill(img, circle(L(94, -30), 2.3f * s),
         radial(L(93, -31), 3.0f * s, pal::cream, hex(0xF2C14E)));
    // The road wheels come last to cover the arches and the inner ends of the flares. Taking tilt
    // off their spin turns the tread with the body.
    drawWheel(img, rear, wr, -tilt);
    drawWheel(img, front, wr, 0.5f - tilt);
}

Sdf tileShape(const Image& img, float radius) {
    // Leaves one pixel free on each side: a 64 x 48 image gives 1 to 63 by 1 to 47.
    return rect(1.0f, 1.0f, static_cast<float>(img.width()) - 1.0f,
                static_cast<float>(img.height()) - 1.0f, radius);
}

} // namespace imagegen
