/*
 * Paints landscape pieces such as skies, hills, mountains, trees and rocks into an image. Most
 * functions build a signed-distance shape from simple parts, fill it, and then lay lighter or
 * darker areas over it by intersecting the same shape with a half-plane or a shifted copy. Later
 * fills cover earlier ones, so the order of calls within a function, and between functions,
 * decides what is in front. Variation comes from hashes of a seed, which makes every picture
 * repeatable.
 */
#include "scenery.h"

#include "noise.h"

namespace imagegen {

void skyGradient(Image& img, std::vector<Stop> stops) {
    float h = static_cast<float>(img.height());
    for (int y = 0; y < img.height(); ++y) {
        // Samples at the centre of the row, so an image 100 high runs from t = 0.005 to 0.995.
        Col c = sampleStops(stops, (static_cast<float>(y) + 0.5f) / h);
        for (int x = 0; x < img.width(); ++x)
            img.blend(x, y, c, 1.0f);
    }
}

void sunDisc(Image& img, V2 c, float r, Col core, Col glow) {
    // The two glow layers go down first, wide before narrow, so the solid disc covers their
    // middle.
    fillSoft(img, circle(c, r * 2.2f), glow, r * 2.0f, 0.35f);
    fillSoft(img, circle(c, r * 1.2f), glow, r * 0.5f, 0.5f);
    fill(img, circle(c, r), radial(c - V2{r * 0.3f, r * 0.3f}, r * 1.4f, shade(core, 0.5f), core));
}

void cloud(Image& img, V2 c, float size, Col color, uint32_t seed) {
    std::vector<Sdf> puffs;
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / (n - 1) - 0.5f;
        // Puffs shrink towards both ends: t runs from -0.5 to 0.5, so the outermost ones keep 0.55
        // of their radius. The two middle puffs are enlarged below to give the cloud its hump.
        float r = size * (0.16f + 0.12f * hash01(i, 1, seed)) * (1.0f - std::fabs(t) * 0.9f);
        if (i == 2 || i == 3) r *= 1.35f;
        puffs.push_back(circle(c + V2{t * size, -r * 0.55f}, r));
    }
    float bottom = c.y + size * 0.06f;
    // Cuts the puffs off at a common level to give the cloud a flat base.
    Sdf shape = intersect(unite(std::move(puffs)), halfPlane({0, bottom}, {0, 1}));
    Col under = mix(color, hex(0xD8C4CC, color.a), 0.6f);
    fill(img, grow(shape, 1.0f), linear({0, c.y - size * 0.35f}, {0, bottom}, color, under), 0.5f);
    fill(img, shape, linear({0, c.y - size * 0.35f}, {0, bottom}, color, under));
    // Volume: the puffs' upper-left parts catch the light.
    Sdf lit =
        intersect(shape, translate(grow(shape, -size * 0.04f), {-size * 0.03f, -size * 0.06f}));
    fillSoft(img, lit, withAlpha(hex(0xFFFFFF), 1.0f), size * 0.03f, 0.55f * color.a);
}

void stars(Image& img, uint32_t seed, int count, float maxY) {
    for (int i = 0; i < count; ++i) {
        // The second hash argument selects an independent value per star: 0 for x, 1 for y, 2 for
        // the radius and 3 for the strength.
        V2 p{hash01(i, 0, seed) * static_cast<float>(img.width()), hash01(i, 1, seed) * maxY};
        float r = 0.4f + hash01(i, 2, seed) * 1.0f;
        fillSoft(img, circle(p, r), pal::cream, 0.8f, 0.5f + 0.5f * hash01(i, 3, seed));
    }
}

// Returns the crest height that ridge uses for the same arguments, so things can be placed exactly
// on a drawn hill.
float ridgeY(float x, float baseY, float amp, float freq, uint32_t seed, int octaves) {
    return baseY + amp * fbm1(x * freq, octaves, seed);
}

namespace {

// Ground below a crest line y = crest(x); the vertical gap is divided by the slope factor so
// that it stays close to the true distance near the crest.
template <class F>
Sdf belowCrest(F crest) {
    return [crest](V2 p) {
        float hy = crest(p.x);
        // Estimates the slope over one pixel around p.x. On a slope of 1, a vertical gap of 10
        // becomes 10 / 1.41, about 7.1, which is the distance to a straight crest.
        float slope = crest(p.x + 0.5f) - crest(p.x - 0.5f);
        return (hy - p.y) / std::sqrt(1.0f + slope * slope);
    };
}

} // namespace

Sdf ridge(float baseY, float amp, float freq, uint32_t seed, int octaves) {
    return belowCrest([=](float x) { return ridgeY(x, baseY, amp, freq, seed, octaves); });
}

Sdf peaks(float baseY, float amp, float freq, uint32_t seed) {
    return belowCrest([=](float x) {
        float n = 0.0f, a = 1.0f, f = freq, norm = 0.0f;
        for (int o = 0; o < 5; ++o) {
            // Folding the noise at 0 turns its zero crossings into sharp ridges, and squaring
            // narrows them.
            float r = 1.0f - std::fabs(noise1(x * f, seed + static_cast<uint32_t>(o) * 17u));
            n += r * r * a;
            norm += a;
            a *= 0.38f;
            f *= 2.1f;
        }
        // r stays within 0 to 1, so for a positive amp the crest lies between baseY - amp and
        // baseY.
        return baseY - amp * n / norm;
    });
}

void hillLayer(Image& img, const Sdf& shape, float topY, Col top, Col bottom) {
    float h = static_cast<float>(img.height());
    // The gradient runs down to the bottom of the image rather than the bottom of the shape. The
    // highlight that follows keeps only points less than 2 pixels inside the outline.
    fill(img, shape, linear({0, topY}, {0, h}, top, bottom));
    // Lit crest: a thin band just under the outline.
    fill(img, intersect(shape, [shape](V2 p) { return -shape(p) - 2.0f; }),
         withAlpha(shade(top, 0.25f), 0.6f));
}

void hillLayer(Image& img, float baseY, float amp, float freq, uint32_t seed, Col top, Col bottom,
               int octaves) {
    // baseY - amp is the highest the ridge can reach, so the gradient starts no lower than the
    // tallest crest.
    hillLayer(img, ridge(baseY, amp, freq, seed, octaves), baseY - amp, top, bottom);
}

void mountain(Image& img, V2 peak, float baseY, float halfWidth, Col rock, float snowDepth,
              uint32_t seed) {
    float hgt = baseY - peak.y;
    // Shifts a vertex up or down by at most 6 % of the mountain's height, with a fixed value per
    // index.
    auto j = [&](int i) { return (hash01(i, 0, seed) - 0.5f) * hgt * 0.12f; };
    // Runs from the left foot over the peak to the right foot; polygon closes it along baseY. The
    // peak and both feet are not jittered, so the caller's measurements hold.
    std::vector<V2> outline{{peak.x - halfWidth, baseY},
                            {peak.x - halfWidth * 0.6f, peak.y + hgt * 0.55f + j(1)},
                            {peak.x - halfWidth * 0.45f, peak.y + hgt * 0.45f + j(2)},
                            {peak.x - halfWidth * 0.2f, peak.y + hgt * 0.18f + j(3)},
                            peak,
                            {peak.x + halfWidth * 0.25f, peak.y + hgt * 0.28f + j(4)},
                            {peak.x + halfWidth * 0.4f, peak.y + hgt * 0.3f + j(5)},
                            {peak.x + halfWidth * 0.65f, peak.y + hgt * 0.6f + j(6)},
                            {peak.x + halfWidth, baseY}};
    Sdf body = polygon(outline);
    fill(img, body, linear(peak, {peak.x, baseY}, shade(rock, 0.15f), shade(rock, -0.1f)));
    // The face away from the light, split along a line from the peak to the foot.
    V2 foot{peak.x + halfWidth * 0.12f, baseY};
    V2 along = foot - peak;
    Sdf lee = intersect(body, halfPlane(peak, {along.y, -along.x}));
    fill(img, lee, withAlpha(shade(rock, -0.4f), 0.55f));
    // Without snow the mountain is finished here as bare rock.
    if (snowDepth <= 0.0f) return;
    Sdf capLine = [=](V2 p) {
        // A triangle wave between 0 and 1 that repeats every 8 pixels and gives the snow a jagged
        // edge. At the peak it is 1, so the snow reaches 1.1 * snowDepth down; 4 pixels to the
        // side it is 0, giving 0.6 * snowDepth + 0.6.
        float saw = std::fabs(std::fmod(std::fabs(p.x - peak.x) * 0.25f + 10.0f, 2.0f) - 1.0f);
        return p.y - (peak.y + snowDepth * (0.6f + 0.5f * saw) + 0.15f * std::fabs(p.x - peak.x));
    };
    // capLine only tells above from below by vertical distance, so the body has to bound the snow
    // at the sides.
    Sdf cap = intersect(body, capLine);
    fill(img, cap, hex(0xFAFCFF));
    fill(img, intersect(cap, halfPlane(peak, {along.y, -along.x})), hex(0xB8CAE0));
}

void pine(Image& img, V2 base, float h, Col color) {
    float w = h * 0.42f;
    fill(img, rect(base.x - h * 0.035f, base.y - h * 0.25f, base.x + h * 0.035f, base.y),
         hex(0x4A3020));
    std::vector<Sdf> tiers;
    for (int i = 0; i < 3; ++i) {
        // The tiers start at 0.15, 0.42 and 0.69 of h and are 0.45, 0.40 and 0.35 of h tall, so
        // each overlaps the next and the tip ends at 1.04 * h. Changing the step or the heights
        // can open gaps in the crown.
        float y0 = base.y - h * (0.15f + 0.27f * static_cast<float>(i));
        float tw = w * (1.0f - 0.25f * static_cast<float>(i));
        tiers.push_back(polygon({{base.x - tw * 0.5f, y0},
                                 {base.x, y0 - h * (0.45f - 0.05f * static_cast<float>(i))},
                                 {base.x + tw * 0.5f, y0}}));
    }
    Sdf crown = unite(std::move(tiers));
    fill(img, crown, color);
    // Shade the right half so the tree reads as a cone lit from the left.
    fill(img, intersect(crown, halfPlane({base.x, 0}, {-1, 0})),
         withAlpha(shade(color, -0.3f), 0.6f));
}

void roundTree(Image& img, V2 base, float h, Col leaves, uint32_t seed) {
    fill(img,
         polygon({{base.x - h * 0.05f, base.y},
                  {base.x - h * 0.025f, base.y - h * 0.55f},
                  {base.x + h * 0.025f, base.y - h * 0.55f},
                  {base.x + h * 0.05f, base.y}}),
         hex(0x4A3020));
    // The central disc reaches down to 0.36 * h above the base while the trunk ends at 0.55 * h,
    // so the crown, filled later, hides the top of the trunk.
    V2 c = base - V2{0, h * 0.62f};
    std::vector<Sdf> puffs{circle(c, h * 0.26f)};
    for (int i = 0; i < 5; ++i) {
        // The puffs are 72 degrees apart, and each is turned by up to one radian, about 57
        // degrees, so they keep their order around the crown.
        float a = 2.0f * kPi * static_cast<float>(i) / 5.0f + hash01(i, 0, seed);
        puffs.push_back(circle(c + V2{std::cos(a) * h * 0.17f, std::sin(a) * h * 0.13f},
                               h * (0.15f + 0.06f * hash01(i, 1, seed))));
    }
    Sdf crown = unite(std::move(puffs));
    fill(img, crown,
         radial(c - V2{h * 0.12f, h * 0.15f}, h * 0.45f, shade(leaves, 0.2f),
                shade(leaves, -0.35f)));
}

void bareTree(Image& img, V2 base, float h, Col color) {
    // The minimum keeps small trees visible: at h = 20 the formula gives 0.7, so 0.8 is used.
    float t = std::max(0.8f, h * 0.035f);
    std::vector<Sdf> parts{capsule(base, base - V2{0, h * 0.7f}, t * 1.4f),
                           capsule(base - V2{0, h * 0.35f}, base + V2{-h * 0.25f, -h * 0.7f}, t),
                           capsule(base - V2{0, h * 0.5f}, base + V2{h * 0.22f, -h * 0.85f}, t),
                           capsule(base - V2{0, h * 0.7f}, base + V2{-h * 0.05f, -h}, t * 0.8f)};
    fill(img, unite(std::move(parts)), color);
}

Sdf blob(V2 c, V2 r, uint32_t seed, int points, float wobble) {
    std::vector<V2> v;
    for (int i = 0; i < points; ++i) {
        // The offset is below a third of a step, so the angles keep increasing and the outline
        // does not cross itself.
        float a = 2.0f * kPi * (static_cast<float>(i) + 0.3f * hash01(i, 0, seed)) /
                  static_cast<float>(points);
        // Scales the radius between 1 - wobble and 1 + wobble, so 0.2 gives 0.8 to 1.2. A wobble
        // below 1 keeps it positive.
        float k = 1.0f - wobble + wobble * 2.0f * hash01(i, 1, seed);
        v.push_back(c + V2{std::cos(a) * r.x * k, std::sin(a) * r.y * k});
    }
    return polygon(std::move(v));
}

void rock(Image& img, V2 c, float r, Col color, uint32_t seed) {
    // The half-plane cuts the blob half a radius below its centre, so the rock sits flat on the
    // ground.
    Sdf shape =
        intersect(blob(c, {r, r * 0.8f}, seed, 8, 0.2f), halfPlane(c + V2{0, r * 0.5f}, {0, 1}));
    // The shadow is centred on the cut edge and painted before the rock, which then covers its
    // upper part.
    fillSoft(img, ellipse(c + V2{r * 0.2f, r * 0.5f}, {r * 1.1f, r * 0.2f}), {0, 0, 0, 1},
             r * 0.15f, 0.35f);
    fill(img, shape, linear(c - V2{r, r}, c + V2{r, r}, shade(color, 0.25f), shade(color, -0.35f)));
    bevel(img, shape, std::max(1.0f, r * 0.25f), 0.35f);
}

} // namespace imagegen
