// Main menu: quick race and career buttons, exit button, background landscape, loading overlay.
#include "art_common.h"
#include "catalog.h"
#include "noise.h"
#include "scenery.h"

namespace imagegen {

namespace {

// Paints the menu's buttons and background and the loading overlay, and registers each with a
// name, a size and its painter. The two big buttons take their body from menuSlab and lay pictures
// on top; the race scene and the map are painted on scratch images and clipped before they are
// copied in. The background is built from the sky forward, and one Track value placed on the
// field's ridge steers both the mud and the tufts beside it. Painters read their size from the
// image, yet many offsets are plain pixels that fit the registered sizes.
const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Big menu button body: outlined rounded slab with bevel and a gloss over the top part.
Sdf menuSlab(Image& img, Sdf body, float top, float bottom, Col base) {
    // Works from the bottom up: a shadow 5 pixels lower, an ink shape 3 pixels larger whose rim
    // stays visible, then the coloured body and its bevel.
    fillSoft(img, translate(body, {0.0f, 5.0f}), kBlack, 5.0f, 0.55f);
    fill(img, grow(body, 3.0f), pal::ink);
    // top and bottom should match the body's extent, because they place the gradient. For the
    // quick race button, 4 to 208, the plain base colour falls at about 116.
    fill(img, body,
         linear({0, top}, {0, bottom},
                {{0.0f, shade(base, 0.3f)}, {0.55f, base}, {1.0f, shade(base, -0.3f)}}));
    bevel(img, body, 8.0f, 0.5f);
    return body;
}

// Right-pointing arrow for "go".
Sdf goArrow(V2 c, float s) {
    // The arrow spans -0.55 to 0.65 of s, so its visual middle lies 0.05 * s right of c.
    return polygon({{c.x - s * 0.55f, c.y - s * 0.28f},
                    {c.x + s * 0.05f, c.y - s * 0.28f},
                    {c.x + s * 0.05f, c.y - s * 0.6f},
                    {c.x + s * 0.65f, c.y},
                    {c.x + s * 0.05f, c.y + s * 0.6f},
                    {c.x + s * 0.05f, c.y + s * 0.28f},
                    {c.x - s * 0.55f, c.y + s * 0.28f}});
}

// Jeep leaping over a mud bump at sunset, to sit inside the quick race button.
Image jumpScene(int w, int h) {
    Image s(w, h);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    skyGradient(s, {{0.0f, hex(0x4C8CC0)}, {0.5f, hex(0xF6D38C)}, {1.0f, hex(0xF0A457)}});
    sunDisc(s, {fw * 0.78f, fh * 0.38f}, fh * 0.1f, hex(0xFFE7A0), hex(0xFFD070));
    cloud(s, {fw * 0.25f, fh * 0.22f}, fw * 0.28f, withAlpha(pal::cream, 0.8f), 3);
    hillLayer(s, fh * 0.62f, fh * 0.08f, 0.025f, 11, hex(0x9AA46A), hex(0x76853F));
    hillLayer(s, fh * 0.78f, fh * 0.06f, 0.03f, 12, hex(0x6F8032), hex(0x4B5A1E));
    // Mud ramp in the foreground.
    Sdf ramp = [=](V2 p) {
        // The ground is a bell-shaped bump: 0.72 of the height at its peak, 0.18 across, and
        // sinking towards 0.86 away from it. Smaller y is higher, so the bump is subtracted.
        float u = p.x / fw;
        float y = fh * (0.86f - 0.14f * std::exp(-(u - 0.18f) * (u - 0.18f) * 18.0f)) +
                  2.0f * fbm1(p.x * 0.08f, 3, 5);
        return y - p.y;
    };
    fill(s, ramp, linear({0, fh * 0.7f}, {0, fh}, pal::mudLight, pal::mudDark));
    // The second shape holds only where the depth below the surface is under 2 pixels, so the
    // intersection is a thin lit rim along the ramp.
    fill(s, intersect(ramp, [ramp](V2 p) { return -ramp(p) - 2.0f; }),
         withAlpha(shade(pal::mudLight, 0.3f), 0.7f));
    // Speed streaks and flying mud behind the jeep.
    for (int i = 0; i < 4; ++i) {
        float y = fh * (0.38f + 0.09f * static_cast<float>(i));
        float x0 = fw * (0.02f + 0.05f * static_cast<float>(i % 2));
        fill(s, capsule({x0, y}, {x0 + fw * 0.2f, y}, 1.6f), withAlpha(pal::cream, 0.75f));
    }
    for (int i = 0; i < 7; ++i) {
        // The clods stay within 0.2 to 0.32 of the width and are painted before the jeep, which
        // covers any that overlap it.
        V2 c{fw * (0.2f + 0.12f * hash01(i, 0, 9)), fh * (0.55f + 0.22f * hash01(i, 1, 9))};
        fill(s, circle(c, 1.5f + 2.5f * hash01(i, 2, 9)), pal::mud);
    }
    drawJeep(s, {fw * 0.56f, fh * 0.66f}, fw * 0.0062f, pal::olive, 0.18f);
    return s;
}

void paintQuickRace(Image& img) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    // The larger margin at the bottom holds the slab's shadow, which is moved down 5 pixels and
    // blurred by 5 more.
    Sdf body = rect(6.0f, 4.0f, w - 6.0f, h - 12.0f, 24.0f);
    menuSlab(img, body, 4.0f, h - 12.0f, pal::orange);
    // The half-plane keeps what lies above 0.3 * h, so the gloss stops there and stays 6 pixels
    // inside the edge.
    gloss(img, intersect(grow(body, -6.0f), halfPlane({0, h * 0.3f}, {0, 1})), 6.0f, h * 0.3f,
          0.3f);
    // Recessed window with the scene.
    float wx0 = 18.0f, wy0 = 16.0f, wx1 = w - 18.0f, wy1 = h * 0.66f;
    // On the 180 by 220 button the window is 144 by 129.2 and the scene 144 by 129, as the cast
    // drops the fraction.
    Image scene = jumpScene(static_cast<int>(wx1 - wx0), static_cast<int>(wy1 - wy0));
    // Clip with the window's own radius before drawing, or the scene's square corners would cover
    // the frame.
    clipTo(scene, rect(0.0f, 0.0f, wx1 - wx0, wy1 - wy0, 14.0f));
    Sdf window = rect(wx0, wy0, wx1, wy1, 14.0f);
    fill(img, grow(window, 3.0f), withAlpha(pal::ink, 0.9f));
    img.draw(scene, static_cast<int>(wx0), static_cast<int>(wy0));
    // The shadow must follow the scene, since it falls on the picture and makes the window look
    // sunken.
    innerShadow(img, window, {0.0f, 4.0f}, 4.0f, withAlpha(kBlack, 0.5f));
    // Lower lip highlight where the caption goes.
    fill(img, capsule({30.0f, wy1 + 10.0f}, {w - 30.0f, wy1 + 10.0f}, 1.2f),
         withAlpha(shade(pal::orangeLight, 0.4f), 0.5f));
    // Green "go" badge overlapping the window corner.
    V2 bc{w - 40.0f, wy1 - 6.0f};
    roundButton(img, bc, 25.0f, pal::green);
    // Moving the arrow 1 pixel left makes up for its off-centre shape, 0.05 * 22 or 1.1 pixels.
    glyph(img, goArrow(bc + V2{-1.0f, 0.0f}, 22.0f), 2.0f);
}

// Folded parchment map with forests, a river and a dashed route to an X.
void mapMedallion(Image& img, V2 c, float r) {
    fillSoft(img, circle(c + V2{0, 3}, r), kBlack, 4.0f, 0.5f);
    // Shrinking discs leave rings: with r = 40 the radii are 43 for ink, 41 for steel and 37 for
    // the map, which gives a 2-pixel outline and a 4-pixel metal rim.
    fill(img, circle(c, r + 3.0f), pal::ink);
    fill(img, circle(c, r + 1.0f),
         linear(c - V2{0, r}, c + V2{0, r}, pal::steelLight, pal::steelDark));
    Sdf face = circle(c, r - 3.0f);
    // The map has its own coordinates from 0 to 2 * r, so its centre is (r, r) there and c in img.
    int size = static_cast<int>(r * 2.0f);
    Image m(size, size);
    float fs = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            V2 p{static_cast<float>(x), static_cast<float>(y)};
            float n = fbm(p * 0.08f, 0, 4, 21);
            Col paper = mix(hex(0xF1DDAE), hex(0xD8B97E), clamp01(0.5f + n));
            // Map folds: darker vertical creases.
            float fold = std::fabs(std::fmod(p.x, fs / 3.0f) - fs / 6.0f) / (fs / 6.0f);
            paper = shade(paper, -0.12f * smoothstep(0.85f, 1.0f, fold));
            m.set(x, y, paper);
        }
    }
    fill(m, blob({fs * 0.3f, fs * 0.3f}, {fs * 0.16f, fs * 0.12f}, 4), withAlpha(pal::olive, 0.8f));
    fill(m, blob({fs * 0.72f, fs * 0.62f}, {fs * 0.14f, fs * 0.1f}, 6),
         withAlpha(pal::olive, 0.8f));
    fill(m,
         stroke({{0, fs * 0.75f}, {fs * 0.3f, fs * 0.65f}, {fs * 0.5f, fs * 0.8f}, {fs, fs * 0.7f}},
                2.0f),
         hex(0x4C8FC0));
    std::vector<V2> route{{fs * 0.2f, fs * 0.55f},
                          {fs * 0.4f, fs * 0.45f},
                          {fs * 0.55f, fs * 0.3f},
                          {fs * 0.75f, fs * 0.3f}};
    for (size_t i = 1; i < route.size(); ++i) {
        for (int k = 0; k < 3; ++k) {
            // Each leg is cut into thirds and a dash fills the first half of each: 0 to 1/6, 1/3
            // to 1/2 and 2/3 to 5/6. The loop starts at 1 because a leg needs the point before it.
            V2 a = lerp(route[i - 1], route[i], static_cast<float>(k) / 3.0f);
            V2 b = lerp(route[i - 1], route[i], (static_cast<float>(k) + 0.5f) / 3.0f);
            fill(m, capsule(a, b, 1.4f), pal::red);
        }
    }
    V2 x = route.back();
    fill(m,
         unite({capsule(x - V2{5, 5}, x + V2{5, 5}, 2.0f),
                capsule(x - V2{5, -5}, x + V2{5, -5}, 2.0f)}),
         pal::redDark);
    // This is the face circle in the map's coordinates. The radii must agree, or the inner shadow
    // drawn later misses the map's edge.
    clipTo(m, circle({r, r}, r - 3.0f));
    img.draw(m, static_cast<int>(c.x - r), static_cast<int>(c.y - r));
    innerShadow(img, face, {0.0f, 3.0f}, 3.0f, withAlpha(kBlack, 0.45f));
}

// Golden cup on a two-step plinth; `c` is the middle of the bowl.
void trophy(Image& img, V2 c, float s) {
    // The half-plane cuts the ellipse flat at 0.3 * s above c, and the lip spans 0.36 to 0.26
    // above, hiding the cut.
    Sdf bowl =
        intersect(ellipse(c, {s * 0.36f, s * 0.42f}), halfPlane(c - V2{0, s * 0.3f}, {0, -1}));
    Sdf lip = rect(c.x - s * 0.38f, c.y - s * 0.36f, c.x + s * 0.38f, c.y - s * 0.26f, s * 0.04f);
    Sdf handles =
        unite({arc(c + V2{-s * 0.36f, -s * 0.08f}, s * 0.16f, s * 0.045f, kPi * 0.5f, kPi * 1.5f),
               arc(c + V2{s * 0.36f, -s * 0.08f}, s * 0.16f, s * 0.045f, -kPi * 0.5f, kPi * 0.5f)});
    // The parts overlap on purpose: the stem starts above the bowl's bottom at 0.42 * s and ends
    // just below the top of the first step at 0.54 * s, so no gap shows.
    Sdf stem = polygon({{c.x - s * 0.06f, c.y + s * 0.35f},
                        {c.x + s * 0.06f, c.y + s * 0.35f},
                        {c.x + s * 0.12f, c.y + s * 0.55f},
                        {c.x - s * 0.12f, c.y + s * 0.55f}});
    Sdf base1 = rect(c.x - s * 0.24f, c.y + s * 0.54f, c.x + s * 0.24f, c.y + s * 0.64f, s * 0.02f);
    Sdf base2 = rect(c.x - s * 0.3f, c.y + s * 0.63f, c.x + s * 0.3f, c.y + s * 0.76f, s * 0.03f);
    Sdf cup = unite({bowl, lip, handles, stem});
    Sdf plinth = unite({base1, base2});
    // The shadow and outline use the union so that no ink line parts cup from plinth. The two stay
    // separate for their own colours, and only the cup is bevelled.
    Sdf all = unite({cup, plinth});
    fillSoft(img, translate(all, {2.0f, 3.0f}), kBlack, 3.0f, 0.45f);
    fill(img, grow(all, 2.0f), pal::ink);
    fill(img, plinth,
         linear(c + V2{0, s * 0.5f}, c + V2{0, s * 0.8f}, hex(0x6B4A2B), hex(0x3A2716)));
    fill(img, cup,
         linear(c - V2{s * 0.4f, s * 0.3f}, c + V2{s * 0.4f, s * 0.3f},
                {{0.0f, hex(0xFFF0A0)}, {0.35f, pal::gold}, {1.0f, pal::goldDark}}));
    bevel(img, cup, s * 0.07f, 0.4f);
    fill(img, star(c + V2{0, -s * 0.02f}, 5, s * 0.07f, s * 0.17f), withAlpha(hex(0xFFF6C8), 0.9f));
    gloss(img, intersect(bowl, ellipse(c - V2{s * 0.15f, s * 0.1f}, {s * 0.08f, s * 0.2f})),
          c.y - s * 0.3f, c.y + s * 0.1f, 0.8f);
}

void paintCareer(Image& img) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    Sdf body = rect(6.0f, 4.0f, w - 6.0f, h - 10.0f, 22.0f);
    menuSlab(img, body, 4.0f, h - 10.0f, pal::olive);
    gloss(img, intersect(grow(body, -6.0f), halfPlane({0, h * 0.42f}, {0, 1})), 6.0f, h * 0.42f,
          0.3f);
    // Faint topographic lines on the free part of the button.
    for (int i = 0; i < 3; ++i) {
        // The rings have radii 30, 46 and 62 around a point near the lower right; the intersection
        // keeps them from running off the button.
        float r = 30.0f + 16.0f * static_cast<float>(i);
        fill(img, intersect(body, ring({w * 0.78f, h * 0.75f}, r, 1.0f)),
             withAlpha(shade(pal::oliveLight, 0.2f), 0.25f));
    }
    mapMedallion(img, {64.0f, h * 0.47f}, 40.0f);
    // The trophy comes second because it overlaps the medallion's right side and should stand in
    // front of it.
    trophy(img, {110.0f, h * 0.36f}, 66.0f);
}

void paintExit(Image& img) {
    float w = static_cast<float>(img.width());
    // Both coordinates come from the width, so the button is placed correctly only on a square
    // image; at 80 pixels the centre is (40, 38.4).
    V2 c{w * 0.5f, w * 0.48f};
    float r = w * 0.45f;
    roundButton(img, c, r, pal::red);
    float gr = r * 0.42f, t = r * 0.09f;
    // The arc starts 0.65 radians past the top and stops 0.65 short of it. The capsule stands in
    // that gap of 1.3 radians, forming the power symbol.
    Sdf power = unite({arc(c + V2{0, r * 0.04f}, gr, t, -kPi * 0.5f + 0.65f, kPi * 1.5f - 0.65f),
                       capsule(c - V2{0, gr * 1.15f}, c - V2{0, gr * 0.2f}, t)});
    glyph(img, power, 2.0f);
}

// Mud track from the bottom of the screen winding up to a crest at (crest, horizonY).
struct Track {
    float horizonY;
    float bottomY;
    float crestX;
    float center(float y) const {
        // u runs from 0 at the crest to 1 at the bottom, and the clamp holds the end values beyond
        // them. bottomY must differ from horizonY, or this divides by zero.
        float u = clamp01((y - horizonY) / (bottomY - horizonY));
        // The line starts at crestX, is only about 27 pixels to its left halfway down, then swings
        // to about 270 left at the bottom.
        return crestX - 230.0f * u + 90.0f * std::sin(u * 3.6f);
    }
    float halfWidth(float y) const {
        float u = clamp01((y - horizonY) / (bottomY - horizonY));
        // Half the width goes from 4 pixels at the crest to 304 at the bottom. The exponent keeps
        // the middle narrower, about 130 rather than 154.
        return 4.0f + 300.0f * std::pow(u, 1.25f);
    }
    Sdf shape() const {
        // The returned function holds a copy, so it stays valid after this Track is gone.
        Track t = *this;
        return [t](V2 p) {
            float d = std::fabs(p.x - t.center(p.y)) - t.halfWidth(p.y);
            // max intersects the strip with everything below the crest. The factor 0.7 allows for
            // slanted edges, where the sideways gap overstates the true distance.
            return std::max(d * 0.7f, t.horizonY - p.y);
        };
    }
};

void paintTrack(Image& img, const Track& t) {
    Sdf shape = t.shape();
    Paint mud = [&t](V2 p) {
        float u = clamp01((p.y - t.horizonY) / (t.bottomY - t.horizonY));
        // across is -1 and 1 at the edges and 0 in the middle, so ruts and puddles follow the
        // bends and shrink with distance.
        float across = (p.x - t.center(p.y)) / std::max(t.halfWidth(p.y), 1.0f);
        // The square root uses up half of the noise range in the first quarter of u, which
        // squeezes the texture together towards the crest.
        V2 q{across * 6.0f, std::pow(u, 0.5f) * 30.0f};
        float n = fbm(q, 0, 4, 31);
        Col c = mix(hex(0x8C6238), hex(0x5A3B20), clamp01(0.4f + n * 0.8f + u * 0.3f));
        // Two ruts worn by tyres.
        for (float rx : {-0.45f, 0.45f}) {
            // k is the distance from a rut's centre in half-widths: fully dark up to 0.06, faded
            // out at 0.16, with a lighter ridge of pushed-up mud that peaks at 0.17 and ends at
            // 0.24.
            float k = std::fabs(across - rx);
            c = shade(c, -0.3f * (1.0f - smoothstep(0.06f, 0.16f, k)));
            c = shade(c, 0.12f * (smoothstep(0.12f, 0.17f, k) - smoothstep(0.17f, 0.24f, k)));
        }
        // Puddles reflect the sky.
        float w = fbm(V2{across * 3.0f, u * 9.0f} + V2{3.1f, 0.7f}, 0, 3, 37);
        // Water needs noise above 0.22 and some nearness: there is none at the far end up to u =
        // 0.05, and the full amount is allowed from 0.2.
        float puddle = smoothstep(0.22f, 0.26f, w) * smoothstep(0.05f, 0.2f, u);
        Col water = mix(hex(0xF6CF8E), hex(0x5E90BC), clamp01(u * 1.1f + w * 0.5f));
        c = mix(c, water, puddle * 0.9f);
        // The difference of the two steps peaks at 0.22, where the water begins, so it draws a
        // dark wet rim around puddles.
        c = shade(c, -0.35f * (smoothstep(0.18f, 0.22f, w) - smoothstep(0.22f, 0.26f, w)));
        return c;
    };
    fill(img, grow(shape, 2.5f), withAlpha(hex(0x3A2716), 0.6f));
    fill(img, shape, mud);
}

void paintBackground(Image& img) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    skyGradient(img, {{0.0f, hex(0x3D7AAE)},
                      {0.35f, hex(0x86B7D3)},
                      {0.55f, hex(0xF5D9A0)},
                      {0.7f, hex(0xF2B169)},
                      {1.0f, hex(0xE89A50)}});
    sunDisc(img, {w * 0.72f, h * 0.42f}, 46.0f, hex(0xFFE9A8), hex(0xFFCF6E));
    cloud(img, {w * 0.18f, h * 0.16f}, 220.0f, hex(0xFFFFFF, 0.92f), 1);
    cloud(img, {w * 0.55f, h * 0.1f}, 160.0f, hex(0xFFFFFF, 0.8f), 2);
    cloud(img, {w * 0.9f, h * 0.24f}, 190.0f, hex(0xFFFFFF, 0.85f), 3);
    // Far mountains fade into the haze.
    Sdf range = peaks(h * 0.56f, 130.0f, 0.004f, 41);
    fill(img, range, linear({0, h * 0.36f}, {0, h * 0.56f}, hex(0x9C9CBC), hex(0xC8B8A8)));
    // Snow on the highest peaks, lit from the sun side.
    fill(img,
         intersect(range, [](V2 p) { return p.y - 262.0f - 10.0f * fbm1(p.x * 0.05f, 3, 40); }),
         linear({0, h * 0.36f}, {0, h * 0.44f}, hex(0xF4F2FA, 0.9f), hex(0xD8D4E8, 0.7f)));
    hillLayer(img, peaks(h * 0.6f, 70.0f, 0.006f, 49), h * 0.48f, hex(0x9AA08A), hex(0xB9B08A));
    hillLayer(img, h * 0.58f, 40.0f, 0.008f, 42, hex(0x98A170), hex(0x7E8C4A), 4);
    for (int i = 0; i < 14; ++i) {
        float x = w * hash01(i, 0, 43);
        // These numbers repeat those of the hill layer just painted, so the pines stand on its
        // ridge, rooted 14 pixels below the crest. Keep both calls in step; the next loop pairs
        // with its own hill in the same way.
        float y = ridgeY(x, h * 0.58f, 40.0f, 0.008f, 42) + 14.0f;
        pine(img, {x, y}, 26.0f + 16.0f * hash01(i, 1, 43), hex(0x53632A));
    }
    hillLayer(img, h * 0.68f, 40.0f, 0.005f, 44, hex(0x7F9436), hex(0x5E6F24), 4);
    for (int i = 0; i < 10; ++i) {
        float x = w * hash01(i, 0, 45);
        float y = ridgeY(x, h * 0.68f, 40.0f, 0.005f, 44) + 18.0f;
        // Keeps the 120 pixels around 0.6 * w, where the track's crest sits, free of trees. Hashes
        // depend only on i, so skipping one tree doesn't move the others.
        if (std::fabs(x - w * 0.6f) < 60.0f) continue;
        pine(img, {x, y}, 48.0f + 28.0f * hash01(i, 1, 45), hex(0x3F4E1C));
    }
    // Foreground field with grass patches.
    Sdf field = ridge(h * 0.77f, 22.0f, 0.0035f, 46, 3);
    Paint grass = [h](V2 p) {
        float n = fbm(V2{p.x * 0.02f, p.y * 0.05f}, 0, 4, 47);
        float u = clamp01((p.y - h * 0.74f) / (h * 0.26f));
        float stripes = fbm(V2{p.x * 0.006f, p.y * 0.04f}, 0, 3, 52);
        Col c = mix(hex(0x94A83E), hex(0x48581A), u);
        c = mix(c, hex(0xB0A848), smoothstep(0.2f, 0.5f, stripes) * 0.35f);
        return shade(c, n * 0.25f);
    };
    fill(img, field, grass);
    // As on the ramp in jumpScene, this selects a band at the surface, here the top 2.5 pixels of
    // the field.
    fill(img, intersect(field, [field](V2 p) { return -field(p) - 2.5f; }),
         withAlpha(hex(0xC3D46A), 0.6f));
    // The crest takes the field's ridge height at the same x, plus 2 pixels, so the track begins
    // on the ground and not in the sky. The field's numbers must match here and for the bushes.
    Track track{ridgeY(w * 0.6f, h * 0.77f, 22.0f, 0.0035f, 46, 3) + 2.0f, h, w * 0.6f};
    paintTrack(img, track);
    // Bushes and boulders frame the foreground.
    for (int i = 0; i < 6; ++i) {
        // Three bushes stand between 0.03 and 0.23 of the width and three between 0.72 and 0.94,
        // leaving the middle open.
        float x = w * (i < 3 ? 0.03f + 0.1f * static_cast<float>(i)
                             : 0.72f + 0.11f * static_cast<float>(i - 3));
        float y = ridgeY(x, h * 0.77f, 22.0f, 0.0035f, 46, 3) + 10.0f + 8.0f * hash01(i, 1, 50);
        roundTree(img, {x, y}, 34.0f + 14.0f * hash01(i, 2, 50), hex(0x5C7424),
                  50u + static_cast<uint32_t>(i));
    }
    rock(img, {w * 0.06f, h * 0.93f}, 40.0f, hex(0x8A8272), 51);
    rock(img, {w * 0.13f, h * 0.96f}, 24.0f, hex(0x7E7668), 52);
    rock(img, {w * 0.93f, h * 0.9f}, 46.0f, hex(0x8A8272), 53);
    // Grass tufts along the track edges and across the field.
    for (int i = 0; i < 240; ++i) {
        // The square root crowds tufts towards the viewer: a hash of 0.25 already lands halfway
        // down.
        float y = mixf(track.horizonY + 10.0f, h, std::sqrt(hash01(i, 0, 48)));
        float u = (y - track.horizonY) / (h - track.horizonY);
        float side = hash01(i, 1, 48) < 0.5f ? -1.0f : 1.0f;
        // Tufts sit around the track's edge, from 48 * u pixels inside it to 112 * u outside, so
        // the spread narrows with distance.
        float x =
            track.center(y) + side * (track.halfWidth(y) + (hash01(i, 2, 48) - 0.3f) * 160.0f * u);
        float bh = 4.0f + 20.0f * u * (0.6f + 0.4f * hash01(i, 3, 48));
        Col c = mix(hex(0xA8BE48), hex(0x55681E), hash01(i, 4, 48));
        for (int b = -1; b <= 1; ++b) {
            float lean = static_cast<float>(b) * 0.35f + (hash01(i, 5, 48) - 0.5f) * 0.4f;
            V2 base{x + static_cast<float>(b) * bh * 0.15f, y};
            // A lean of 0 points straight up, since y grows downwards. The three blades differ by
            // 0.35 radians and share a random tilt of up to 0.2 either way.
            V2 tip = base + V2{std::sin(lean) * bh, -std::cos(lean) * bh};
            fill(img, polygon({base - V2{bh * 0.09f, 0}, tip, base + V2{bh * 0.09f, 0}}), c);
        }
    }
    // Gentle vignette keeps the eye in the middle where the menu sits.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The factor 1.6 puts the middle of each side at length 0.8 and the corners at about
            // 1.13. Nothing darkens below 0.55, and corners get about 0.34 of black.
            V2 q{(static_cast<float>(x) / w - 0.5f) * 1.6f,
                 (static_cast<float>(y) / h - 0.5f) * 1.6f};
            img.blend(x, y, kBlack, 0.35f * smoothstep(0.55f, 1.2f, length(q)));
        }
    }
}

void paintLoadingOverlay(Image& img) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    V2 c{w * 0.5f, h * 0.47f};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            V2 q{(static_cast<float>(x) - c.x) / w, (static_cast<float>(y) - c.y) / h};
            // Opacity rises from 0.62 around the spinner to 0.85 towards the corners, so whatever
            // lies behind still shows faintly.
            float a = mixf(0.62f, 0.85f, smoothstep(0.1f, 0.7f, length(q)));
            img.set(x, y, withAlpha(hex(0x120E0A), a));
        }
    }
    // Spinner: a tyre in the middle with a ring of fading dots chasing around it.
    fillSoft(img, circle(c, 120.0f), hex(0xF2A65A), 60.0f, 0.15f);
    const int dots = 12;
    for (int i = 0; i < dots; ++i) {
        float a = -kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / dots;
        // Dividing by dots - 1 lets the last dot reach exactly 1. Dot 0, at the top, has radius 4
        // and opacity 0.15; going clockwise they grow to radius 9 and full opacity, like a tail.
        float k = static_cast<float>(i) / (dots - 1);
        V2 p = c + V2{std::cos(a), std::sin(a)} * 92.0f;
        float r = mixf(4.0f, 9.0f, k);
        fillSoft(img, circle(p, r), pal::orangeLight, 1.0f, mixf(0.15f, 1.0f, k));
    }
    // The wheel's radius of 62 stays clear of the dots, whose inner edges come no nearer than 83
    // pixels to the centre.
    drawWheel(img, c, 62.0f, 0.2f);
    // Thin track for a progress bar under the spinner.
    Sdf bar = capsule({c.x - 150.0f, c.y + 150.0f}, {c.x + 150.0f, c.y + 150.0f}, 6.0f);
    fill(img, grow(bar, 2.0f), withAlpha(pal::ink, 0.8f));
    fill(img, bar, withAlpha(pal::steelDark, 0.9f));
    innerShadow(img, bar, {0.0f, 2.0f}, 2.0f, withAlpha(kBlack, 0.6f));
}

} // namespace

void addMenuArt(std::vector<Art>& out) {
    // The sizes belong to the painters' pixel offsets, so changing one here means checking the
    // matching painter.
    out.push_back({"menu_quick_race", 180, 220, paintQuickRace});
    out.push_back({"menu_career", 240, 120, paintCareer});
    out.push_back({"menu_exit", 80, 80, paintExit});
    out.push_back({"menu_background", 960, 640, paintBackground});
    out.push_back({"loading_overlay", 960, 640, paintLoadingOverlay});
}

} // namespace imagegen
