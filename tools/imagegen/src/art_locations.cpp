// Location cards: ten small painted scenes in rounded frames, one per location.
#include "art_common.h"
#include "catalog.h"
#include "noise.h"
#include "scenery.h"

namespace imagegen {

namespace {

// Paints ten location scenes and puts each in the same rounded frame. addLocationArt stores one
// entry per scene, whose lambda passes the scene function to card; card lets it paint on a scratch
// image, clips that, copies it over and adds the vignette and rims. Scenes paint from the sky
// forward, so later fills cover earlier ones and the order of calls is part of the picture.
// Positions are mostly fractions of the card, but many sizes are plain pixels, so another card
// size would change the proportions. Literal seeds fix where scattered details land.
const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kCorner = 12.0f; // frame corner radius in pixels, shared with the padlock

using Scene = void (*)(Image&, float w, float h);

// Paint the scene, clip it to the card and frame it.
void card(Image& img, Scene scene) {
    float w = static_cast<float>(img.width()), h = static_cast<float>(img.height());
    // The scene gets its own image so that clipping its corners can't cut into anything already in
    // img.
    Image s(img.width(), img.height());
    scene(s, w, h);
    // Insetting by 1.5 pixels, so a 120-pixel card spans 1.5 to 118.5, leaves room at the border
    // for the outline made from this same shape.
    Sdf tile = rect(1.5f, 1.5f, w - 1.5f, h - 1.5f, kCorner);
    clipTo(s, tile);
    img.draw(s, 0, 0);
    // Soft inner vignette, dark outline and a light inner rim.
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            V2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // The shape is negative inside, so flipping the sign gives the depth below the edge in
            // pixels. Darkening is 0.35 at the edge, 0.175 at 4.5 pixels and nothing from 9 pixels
            // inward; pixels outside the tile are skipped.
            float d = -tile(p);
            if (d > 0.0f) img.blend(x, y, kBlack, 0.35f * (1.0f - smoothstep(0.0f, 9.0f, d)));
        }
    }
    // The rims come after the vignette so that it doesn't darken them. Growing by a negative
    // amount moves the light rim inside the ink one.
    fill(img, shell(tile, 1.2f), pal::ink);
    fill(img, shell(grow(tile, -2.2f), 0.6f), withAlpha(pal::cream, 0.35f));
}

// Scatters small triangular blades with their feet between y0 and y1. The second argument of
// hash01 separates the properties of blade i: 0 places it across, 1 down, 2 sets the lean and 3
// the colour.
void grassDots(Image& s, float y0, float y1, uint32_t seed, int count, Col a, Col b) {
    float w = static_cast<float>(s.width());
    for (int i = 0; i < count; ++i) {
        V2 p{w * hash01(i, 0, seed), mixf(y0, y1, hash01(i, 1, seed))};
        // Blades get taller towards y1 to suggest nearness: 2 pixels at y0, 4 halfway, 6 at y1.
        // The floor of 1 on the divisor avoids dividing by zero when y0 equals y1.
        float bh = mixf(2.0f, 6.0f, (p.y - y0) / std::max(y1 - y0, 1.0f));
        fill(s,
             polygon({p - V2{1.0f, 0}, p + V2{(hash01(i, 2, seed) - 0.5f) * 3.0f, -bh},
                      p + V2{1.0f, 0}}),
             mix(a, b, hash01(i, 3, seed)));
    }
}

void meadow(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x4A90D0)}, {0.6f, hex(0xB8DDF0)}, {1.0f, hex(0xE8F4E0)}});
    sunDisc(s, {w * 0.8f, h * 0.2f}, 9.0f, hex(0xFFF2B0), hex(0xFFE080));
    cloud(s, {w * 0.3f, h * 0.25f}, 46.0f, withAlpha(hex(0xFFFFFF), 0.95f), 5);
    hillLayer(s, h * 0.55f, 10.0f, 0.03f, 101, hex(0x9CC454), hex(0x6C9A2C));
    // The tree goes between the two hill layers, so the nearer hill wins wherever they overlap.
    roundTree(s, {w * 0.75f, h * 0.62f}, 34.0f, hex(0x5C8E24), 102);
    hillLayer(s, h * 0.7f, 8.0f, 0.025f, 103, hex(0x86B83A), hex(0x4E7C1C));
    for (int i = 0; i < 40; ++i) {
        V2 p{w * hash01(i, 0, 104), h * (0.74f + 0.24f * hash01(i, 1, 104))};
        // Colours cycle by index, so the 40 flowers split into 14 whitish, 13 yellow and 13 pink
        // ones.
        Col c = i % 3 == 0 ? hex(0xFFF4F0) : (i % 3 == 1 ? hex(0xF4D03A) : hex(0xE0607A));
        fill(s, circle(p, 1.0f + hash01(i, 2, 104)), c);
    }
    grassDots(s, h * 0.72f, h, 105, 60, hex(0x9CCC40), hex(0x4A7A1A));
}

void forest(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x7FB0C8)}, {1.0f, hex(0xD8E8D0)}});
    for (int layer = 0; layer < 3; ++layer) {
        // Layers go from far to near: on a 120-pixel card their base lines are 66, 86.4 and 106.8,
        // their colour darkens from pale to deep green, and they carry 9, 7 and 5 trees.
        float base = h * (0.55f + 0.17f * static_cast<float>(layer));
        Col c = mix(hex(0x8AA890), hex(0x28401C), static_cast<float>(layer) / 2.0f);
        hillLayer(s, base, 5.0f, 0.04f, 110u + static_cast<uint32_t>(layer), c, shade(c, -0.2f));
        for (int i = 0; i < 9 - layer * 2; ++i) {
            // The width is cut into one slot per tree and the hash moves the tree within its slot,
            // which avoids clumps. With 9 trees and a hash of 0.5, tree 0 lands at 120 * 0.55 / 9
            // - 6, about 1.3.
            float x = w * (static_cast<float>(i) + 0.3f + 0.5f * hash01(i, layer, 111)) /
                          static_cast<float>(9 - layer * 2) -
                      6.0f;
            // The layer factor is 1, 1.5 and 2, so trees of 30 to 44 pixels at the back become 60
            // to 88 in front. The hash ignores the layer, so tree i has the same relative height
            // in each.
            float th =
                (30.0f + 14.0f * hash01(i, 5, 111)) * (1.0f + 0.5f * static_cast<float>(layer));
            pine(s, {x, base + 4.0f}, th, shade(c, 0.05f));
        }
    }
    // Light shafts through the trees.
    for (int i = 0; i < 3; ++i) {
        float x = w * (0.2f + 0.3f * static_cast<float>(i));
        // Each shaft leans right and widens from 8 pixels at the top to 16 at the bottom.
        fill(s, polygon({{x, 0}, {x + 8, 0}, {x + 30, h}, {x + 14, h}}),
             withAlpha(hex(0xFFF6D0), 0.12f));
    }
}

void swamp(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x6C7A6A)}, {0.6f, hex(0xB0B89A)}, {1.0f, hex(0xC8C8A0)}});
    fillSoft(s, circle({w * 0.3f, h * 0.3f}, 10.0f), hex(0xF0ECC8), 10.0f, 0.5f);
    hillLayer(s, h * 0.55f, 4.0f, 0.05f, 121, hex(0x5E6E46), hex(0x46563A));
    bareTree(s, {w * 0.22f, h * 0.6f}, 44.0f, hex(0x3A3226));
    bareTree(s, {w * 0.82f, h * 0.58f}, 34.0f, hex(0x3E3628));
    // Murky water with the sky mirrored in streaks.
    Paint water = [h](V2 p) {
        // Noise is sampled far more slowly across than down (0.02 against 0.25), which stretches
        // its patches sideways into streaks.
        float n = fbm(V2{p.x * 0.02f, p.y * 0.25f}, 0, 3, 122);
        Col c = mix(hex(0x5A6A50), hex(0x2A3424), clamp01((p.y - h * 0.6f) / (h * 0.4f)));
        return shade(c, n * 0.25f);
    };
    fill(s, rect(0, h * 0.62f, w, h), water);
    for (int i = 0; i < 8; ++i) {
        V2 c{w * hash01(i, 0, 123), h * (0.7f + 0.26f * hash01(i, 1, 123))};
        // The wedge reaches 7 pixels right of the centre, past the pad's 6-pixel radius, so the
        // notch cuts right through the rim.
        Sdf pad = subtract(ellipse(c, {6.0f, 2.2f}), polygon({c, c + V2{7, -3}, c + V2{7, 1}}));
        fill(s, pad, hex(0x6E9A36));
        fill(s, ellipse(c - V2{1, 0.6f}, {3.0f, 0.8f}), withAlpha(hex(0xA8D060), 0.6f));
    }
    for (int i = 0; i < 14; ++i) {
        // Reeds stand in two groups of seven, at 0.02 to 0.26 and 0.62 to 0.92 of the width, which
        // keeps the middle of the water open.
        float x = w * (i < 7 ? 0.02f + 0.04f * static_cast<float>(i)
                             : 0.62f + 0.05f * static_cast<float>(i - 7));
        float y = h * (0.66f + 0.3f * hash01(i, 0, 124));
        float rh = 12.0f + 14.0f * hash01(i, 1, 124);
        fill(s, capsule({x, y}, {x + 2.0f, y - rh}, 0.8f), hex(0x6A7A34));
        fill(s, capsule({x + 2.0f, y - rh}, {x + 2.2f, y - rh + 5.0f}, 1.6f), hex(0x5A3A1E));
    }
    // The haze has to come last because it tints everything painted so far.
    fill(s, rect(0, 0, w, h), withAlpha(hex(0xD0D8B8), 0.1f));
}

void desert(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x3C8CC8)}, {0.5f, hex(0xF2D8A0)}, {1.0f, hex(0xF6C07A)}});
    sunDisc(s, {w * 0.3f, h * 0.28f}, 13.0f, hex(0xFFF4C0), hex(0xFFD890));
    auto dune = [&](float base, float amp, float freq, float phase, Col lit, Col dark) {
        Sdf shape = [=](V2 p) {
            // Two sines of unequal frequency keep the crests from looking regular. Together they
            // lift the sand at most 1.4 * amp above base, which is 8.4 pixels for amp 6.
            float y = base - amp * std::sin(p.x * freq + phase) -
                      amp * 0.4f * std::sin(p.x * freq * 2.3f + phase);
            // A vertical gap overstates the distance to a sloping surface, so it is scaled down.
            return (y - p.y) * 0.8f;
        };
        Paint paint = [=](V2 p) {
            // Light falls on the slope facing left; the lee side is darker.
            float slope = std::cos(p.x * freq + phase) + 0.9f * std::cos(p.x * freq * 2.3f + phase);
            // slope follows the derivative of the profile (0.4 * 2.3 is about 0.9) and is positive
            // where the sand rises to the right. Below -0.3 the colour is fully lit, above 0.6
            // fully dark.
            return mix(lit, dark, smoothstep(-0.3f, 0.6f, slope));
        };
        fill(s, shape, paint);
    };
    dune(h * 0.6f, 6.0f, 0.05f, 1.0f, hex(0xF2C27E), hex(0xD8A060));
    dune(h * 0.72f, 8.0f, 0.04f, 3.0f, hex(0xEEB060), hex(0xC88A44));
    // Cactus.
    V2 c{w * 0.74f, h * 0.76f};
    // Each arm is two capsules sharing an elbow point, so it joins without a gap. One united shape
    // lets the outline and the gradient treat trunk and arms as a whole.
    Sdf cactus =
        unite({capsule(c, c - V2{0, 30}, 4.0f), capsule(c - V2{0, 12}, c + V2{-9, -14}, 3.0f),
               capsule(c + V2{-9, -14}, c + V2{-9, -22}, 3.0f),
               capsule(c - V2{0, 16}, c + V2{8, -18}, 3.0f),
               capsule(c + V2{8, -18}, c + V2{8, -26}, 3.0f)});
    fill(s, grow(cactus, 1.0f), hex(0x2E4A1A));
    fill(s, cactus, linear(c - V2{6, 0}, c + V2{6, 0}, hex(0x7AA63A), hex(0x3E6A22)));
    dune(h * 0.88f, 6.0f, 0.035f, 5.0f, hex(0xF0B870), hex(0xC07C3A));
}

void snowyMountains(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x3A78C0)}, {1.0f, hex(0xD0E4F4)}});
    mountain(s, {w * 0.15f, h * 0.3f}, h * 0.75f, 40.0f, hex(0x8A9CB8), 12.0f, 131);
    mountain(s, {w * 0.85f, h * 0.26f}, h * 0.75f, 46.0f, hex(0x8A9CB8), 12.0f, 132);
    // A veil in the sky's horizon colour fades the two far peaks. It must stay before the next
    // three mountains, which would otherwise fade as well.
    fill(s, rect(0, 0, w, h), withAlpha(hex(0xD0E4F4), 0.3f));
    mountain(s, {w * 0.5f, h * 0.16f}, h * 0.8f, 52.0f, hex(0x6A7C98), 18.0f, 133);
    mountain(s, {w * 0.05f, h * 0.5f}, h * 0.85f, 34.0f, hex(0x5E6E88), 9.0f, 134);
    mountain(s, {w * 1.0f, h * 0.46f}, h * 0.85f, 36.0f, hex(0x5E6E88), 9.0f, 135);
    hillLayer(s, h * 0.8f, 4.0f, 0.03f, 136, hex(0xFFFFFF), hex(0xC0D4EA));
    for (int i = 0; i < 6; ++i) {
        float x = w * (0.05f + 0.18f * static_cast<float>(i) + 0.05f * hash01(i, 0, 137));
        float th = 16.0f + 10.0f * hash01(i, 1, 137);
        float y = h * (0.86f + 0.06f * hash01(i, 2, 137));
        pine(s, {x, y}, th, hex(0x2E4A34));
        // The snow cap covers 60 to 90 percent of the tree's height: on a 20-pixel pine it lies 12
        // to 18 pixels above the foot and is 4.8 wide.
        fill(s,
             polygon({{x - th * 0.12f, y - th * 0.6f},
                      {x, y - th * 0.9f},
                      {x + th * 0.12f, y - th * 0.6f}}),
             withAlpha(hex(0xFFFFFF), 0.85f));
    }
}

void night(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x0A1030)}, {0.7f, hex(0x22306A)}, {1.0f, hex(0x3A4A80)}});
    stars(s, 141, 50, h * 0.6f);
    V2 m{w * 0.72f, h * 0.26f};
    fillSoft(s, circle(m, 14.0f), hex(0xC8D8FF), 12.0f, 0.35f);
    // Cutting out a smaller disc shifted right and up leaves a crescent on the lower left, about
    // 6.8 pixels thick at its widest.
    fill(s, subtract(circle(m, 10.0f), circle(m + V2{5, -3}, 9.0f)), hex(0xF4F0D8));
    hillLayer(s, h * 0.62f, 10.0f, 0.03f, 142, hex(0x24305A), hex(0x1A2244));
    for (int i = 0; i < 5; ++i)
        pine(s, {w * (0.1f + 0.2f * static_cast<float>(i)), h * 0.7f},
             20.0f + 8.0f * hash01(i, 0, 143), hex(0x121A34));
    hillLayer(s, h * 0.78f, 6.0f, 0.025f, 144, hex(0x1A2446), hex(0x0C1228));
    // Headlight beams of a jeep cresting the hill.
    V2 lamp{w * 0.3f, h * 0.8f};
    // The beam fades to zero alpha exactly at its far side, 70 pixels from the lamp, so no hard
    // edge shows there.
    fill(s, polygon({lamp, lamp + V2{70, -14}, lamp + V2{70, 16}}),
         linear(lamp, lamp + V2{70, 0}, withAlpha(hex(0xFFF0B0), 0.55f),
                withAlpha(hex(0xFFF0B0), 0.0f)));
    fillSoft(s, circle(lamp, 2.5f), hex(0xFFF8D8), 2.0f, 1.0f);
}

void canyon(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x4890D0)}, {1.0f, hex(0xF4D8B0)}});
    auto mesa = [&](std::vector<V2> pts, Col c, uint32_t seed) {
        Sdf shape = polygon(std::move(pts));
        Paint strata = [c, seed](V2 p) {
            // The sine over y gives a rock band about every 9 pixels, and the noise over x shifts
            // its phase so that the layers waver.
            float band = std::sin(p.y * 0.7f + 2.0f * fbm1(p.x * 0.05f, 2, seed));
            float n = fbm(p * 0.1f, 0, 3, seed);
            return shade(c, 0.12f * band + 0.15f * n);
        };
        fill(s, shape, strata);
        bevel(s, shape, 3.0f, 0.35f);
    };
    // Corners at -5 and 1.05 * w lie beyond the card, which keeps the 3-pixel bevel of those sides
    // out of sight.
    mesa({{-5, h}, {-5, h * 0.42f}, {w * 0.3f, h * 0.4f}, {w * 0.36f, h * 0.5f}, {w * 0.42f, h}},
         hex(0xC8643A), 151);
    mesa({{w * 0.55f, h}, {w * 0.62f, h * 0.35f}, {w * 1.05f, h * 0.33f}, {w * 1.05f, h}},
         hex(0xB85A34), 152);
    mesa({{w * 0.3f, h}, {w * 0.34f, h * 0.58f}, {w * 0.68f, h * 0.56f}, {w * 0.72f, h}},
         hex(0xD8784A), 153);
    // Dusty track along the canyon floor.
    fill(s, rect(0, h * 0.84f, w, h), linear({0, h * 0.84f}, {0, h}, hex(0xE0A070), hex(0xA86440)));
    // Perspective comes from the widths alone: a tenth of the card at the far end and six tenths
    // at the bottom.
    fill(s, polygon({{w * 0.45f, h * 0.84f}, {w * 0.55f, h * 0.84f}, {w * 0.8f, h}, {w * 0.2f, h}}),
         hex(0x9A5A36));
    fill(s, rect(0, h * 0.835f, w, h * 0.85f), withAlpha(hex(0xF0C090), 0.5f));
}

void autumn(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x6AA0C8)}, {0.6f, hex(0xF0D8B0)}, {1.0f, hex(0xF4C890)}});
    hillLayer(s, h * 0.52f, 10.0f, 0.03f, 161, hex(0xC8A050), hex(0xA07C34));
    const Col leaves[] = {hex(0xE8701E), hex(0xD8401E), hex(0xF4B02A), hex(0xB86A1A)};
    for (int i = 0; i < 6; ++i) {
        float x = w * (0.05f + 0.18f * static_cast<float>(i));
        // ridgeY repeats the base, amplitude, frequency and seed of the hill above so that the
        // feet follow its ridge, 10 pixels lower. Change these numbers in both places or the trees
        // leave the slope.
        roundTree(s, {x, ridgeY(x, h * 0.52f, 10.0f, 0.03f, 161) + 10.0f},
                  22.0f + 6.0f * hash01(i, 0, 162), leaves[i % 4], 163u + static_cast<uint32_t>(i));
    }
    hillLayer(s, h * 0.72f, 8.0f, 0.025f, 164, hex(0xB8902E), hex(0x7A5A1E));
    roundTree(s, {w * 0.2f, h * 0.82f}, 46.0f, hex(0xE05A1A), 165);
    roundTree(s, {w * 0.85f, h * 0.86f}, 40.0f, hex(0xF0A226), 166);
    for (int i = 0; i < 30; ++i) {
        V2 p{w * hash01(i, 0, 167), h * (0.6f + 0.4f * hash01(i, 1, 167))};
        // Each leaf turns about its own centre. Half a turn is enough, since an ellipse looks the
        // same after 180 degrees.
        fill(s, transform(ellipse(p, {2.0f, 1.0f}), p, hash01(i, 2, 167) * kPi), leaves[i % 4]);
    }
}

void highland(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x6E90B4)}, {1.0f, hex(0xDCE2E0)}});
    cloud(s, {w * 0.3f, h * 0.2f}, 50.0f, hex(0xF4F6F8, 0.95f), 171);
    mountain(s, {w * 0.75f, h * 0.3f}, h * 0.66f, 50.0f, hex(0x7E8A80), 4.0f, 172);
    mountain(s, {w * 0.2f, h * 0.38f}, h * 0.66f, 40.0f, hex(0x727E72), 0.0f, 179);
    hillLayer(s, h * 0.62f, 6.0f, 0.03f, 173, hex(0x8E9E5A), hex(0x5E6E3A));
    // Heather and grass first, so the boulders sit on top of them.
    for (int i = 0; i < 40; ++i) {
        V2 p{w * hash01(i, 0, 180), h * (0.66f + 0.32f * hash01(i, 1, 180))};
        fill(s, circle(p, 1.0f + 0.8f * hash01(i, 2, 180)), i % 2 ? hex(0x9A6A9A) : hex(0xB07AB0));
    }
    grassDots(s, h * 0.64f, h, 178, 70, hex(0xA8B060), hex(0x5E6A30));
    // The path goes over the heather and grass to clear them from its surface, and widens from
    // 0.06 to 0.34 of the card towards the viewer.
    fill(s,
         polygon({{w * 0.46f, h * 0.64f}, {w * 0.52f, h * 0.64f}, {w * 0.7f, h}, {w * 0.36f, h}}),
         linear({0, h * 0.64f}, {0, h}, hex(0x9A8A6A), hex(0x6A5A40)));
    rock(s, {w * 0.78f, h * 0.72f}, 14.0f, hex(0x9A9890), 174);
    rock(s, {w * 0.2f, h * 0.8f}, 20.0f, hex(0x8A8880), 175);
    rock(s, {w * 0.9f, h * 0.9f}, 12.0f, hex(0x807E78), 176);
    rock(s, {w * 0.6f, h * 0.86f}, 8.0f, hex(0x9A968C), 177);
}

void frozenLake(Image& s, float w, float h) {
    skyGradient(s, {{0.0f, hex(0x90B8D8)}, {1.0f, hex(0xE8F0F8)}});
    hillLayer(s, peaks(h * 0.5f, 18.0f, 0.035f, 181), h * 0.35f, hex(0xE8F0FA), hex(0xB8CCE0));
    for (int i = 0; i < 8; ++i)
        pine(s, {w * (0.04f + 0.13f * static_cast<float>(i)), h * 0.52f},
             12.0f + 6.0f * hash01(i, 0, 182), hex(0x2E4A44));
    // Ice: pale blue with bright streaks and dark cracks.
    Sdf lake = ellipse({w * 0.5f, h * 0.75f}, {w * 0.7f, h * 0.22f});
    fill(s, rect(0, h * 0.52f, w, h), linear({0, h * 0.52f}, {0, h}, hex(0xF4F8FF), hex(0xD0E0F0)));
    fill(s, lake, linear({0, h * 0.55f}, {0, h}, hex(0xA8D4EC), hex(0x5A9AC4)));
    for (int i = 0; i < 4; ++i) {
        float y = h * (0.62f + 0.08f * static_cast<float>(i));
        // Intersecting with the lake keeps streaks off the snowy shore; the cracks below do the
        // same.
        fill(s,
             intersect(lake, capsule({w * (0.1f + 0.1f * static_cast<float>(i)), y},
                                     {w * (0.5f + 0.1f * static_cast<float>(i)), y + 2.0f}, 0.8f)),
             withAlpha(hex(0xFFFFFF), 0.7f));
    }
    std::vector<V2> crack{{w * 0.2f, h * 0.7f},
                          {w * 0.35f, h * 0.76f},
                          {w * 0.42f, h * 0.72f},
                          {w * 0.6f, h * 0.82f},
                          {w * 0.75f, h * 0.78f}};
    fill(s, intersect(lake, stroke(crack, 0.6f)), withAlpha(hex(0x2A5A80), 0.8f));
    // The branch starts at the third point of the main crack, so the two lines meet.
    fill(s, intersect(lake, stroke({{w * 0.42f, h * 0.72f}, {w * 0.46f, h * 0.64f}}, 0.5f)),
         withAlpha(hex(0x2A5A80), 0.7f));
    fill(s, shell(lake, 1.0f), withAlpha(hex(0xFFFFFF), 0.8f));
}

} // namespace

void addLocationArt(std::vector<Art>& out) {
    // The position here decides the public name: meadow becomes location_1 and frozenLake
    // location_10. A new scene also needs the loop bound of 10 raised.
    const Scene scenes[] = {meadow, forest, swamp,  desert,   snowyMountains,
                            night,  canyon, autumn, highland, frozenLake};
    for (int i = 0; i < 10; ++i) {
        // The pointer is captured by value because the lambda may run after this function and its
        // local array are gone.
        Scene scene = scenes[i];
        out.push_back({"location_" + std::to_string(i + 1), 120, 120,
                       [scene](Image& img) { card(img, scene); }});
    }
}

} // namespace imagegen
