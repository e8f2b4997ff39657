// Particle sprites: white or lightly tinted so that the game can colour them per effect.
#include "art_common.h"
#include "catalog.h"
#include "noise.h"

namespace imagegen {

namespace {

// Only the width is read, so the painters here treat the image as square and scale both axes by
// the same amount.
float fw(const Image& img) {
    return static_cast<float>(img.width());
}

// Alpha as a function of the position relative to the centre, in units of the half size.
template <class F>
void paintAlpha(Image& img, Col c, F alpha) {
    float half = fw(img) * 0.5f;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The extra 0.5 samples pixel centres: across 64 pixels q runs from -63/64 to 63/64,
            // symmetric about zero.
            V2 q{(static_cast<float>(x) + 0.5f - half) / half,
                 (static_cast<float>(y) + 0.5f - half) / half};
            img.set(x, y, withAlpha(c, clamp01(alpha(q))));
        }
    }
}

void paintSoft(Image& img) {
    paintAlpha(img, {1, 1, 1, 1}, [](V2 q) {
        // At r = 1 the Gaussian alone would still leave an alpha of about 0.05, so the second
        // factor takes it to zero.
        float r = length(q);
        // Gaussian falloff, forced to zero at the edge so no square outline shows.
        return std::exp(-r * r * 3.0f) * (1.0f - smoothstep(0.7f, 1.0f, r));
    });
}

void paintSmoke(Image& img) {
    float half = fw(img) * 0.5f;
    // Overlapping puffs (centre and radius in half-size units) make the billowy outline.
    struct Puff {
        V2 c;
        float r;
    };
    const Puff puffs[] = {{{0.0f, 0.08f}, 0.52f},   {{-0.36f, 0.16f}, 0.36f},
                          {{0.38f, 0.18f}, 0.34f},  {{-0.16f, -0.3f}, 0.4f},
                          {{0.24f, -0.24f}, 0.36f}, {{0.02f, 0.42f}, 0.34f}};
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            V2 q{(static_cast<float>(x) + 0.5f - half) / half,
                 (static_cast<float>(y) + 0.5f - half) / half};
            float n = fbm(q * 2.5f + V2{5.0f, 3.0f}, 0, 4, 81);
            // Puffs merge like overlapping translucent layers; light comes from the upper left.
            float clear = 1.0f;
            // Each factor is 0 in a puff's core and 1 outside it, so the product is the share of
            // background still visible and one core is enough to make it 0. Adding noise to the
            // distance roughens the outlines.
            for (const Puff& p : puffs)
                clear *= smoothstep(p.r * 0.5f, p.r * 1.05f, length(q - p.c) + n * 0.12f);
            float a = 1.0f - clear;
            // y grows downwards, so q.x + q.y is smallest at the upper left. Without noise, (-0.4,
            // -0.4) gives 1.03, clamped to 1, the centre 0.75 and (0.4, 0.4) 0.47.
            float lit = clamp01(0.75f - 0.35f * (q.x + q.y) + n * 0.35f);
            a *= (0.85f + 0.15f * n) * (1.0f - smoothstep(0.9f, 1.0f, length(q)));
            Col c = mix(hex(0xA8A4A0), hex(0xFFFFFF), lit);
            img.set(x, y, withAlpha(c, clamp01(a * 0.9f)));
        }
    }
}

void paintFire(Image& img) {
    float half = fw(img) * 0.5f;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            V2 q{(static_cast<float>(x) + 0.5f - half) / half,
                 (static_cast<float>(y) + 0.5f - half) / half};
            // Teardrop: round at the bottom, narrowing to a flickering tip at the top.
            float up = clamp01((0.45f - q.y) / 1.25f);
            // `up` is 0 for q.y of 0.45 or more and reaches 1 at q.y = -0.8. Halfway, at q.y =
            // -0.175, the width is 0.62 * 0.75 = 0.465 before the sine ripple.
            float width = 0.62f * (1.0f - up * up) * (1.0f + 0.1f * std::sin(q.y * 9.0f));
            float n = fbm(V2{q.x * 3.0f, q.y * 2.0f + 1.0f}, 0, 3, 91);
            // The sideways shift grows with `up`, so the tip sways while the base stays put. The
            // floor of 0.02 prevents a division by zero where the width shrinks to nothing.
            float dx = std::fabs(q.x + n * 0.12f * up) / std::max(width, 0.02f);
            // Above q.y = 0.4 this is zero and only the sideways distance counts; below it the two
            // terms form an ellipse, which rounds the bottom.
            float dy = std::max(q.y - 0.4f, 0.0f) / 0.45f;
            float d = std::sqrt(dx * dx + dy * dy) + n * 0.15f;
            float a = 1.0f - smoothstep(0.55f, 1.0f, d);
            // The last factor ends the flame at up = 0.95, about q.y = -0.74, before the width
            // floor could show as a thin line.
            a *= (1.0f - smoothstep(0.9f, 1.0f, length(q))) * (1.0f - smoothstep(0.55f, 0.95f, up));
            float heat = clamp01(1.0f - d * 1.1f + (q.y * 0.2f));
            Col c = sampleStops({{0.0f, hex(0xB8200C)},
                                 {0.35f, hex(0xF06A12)},
                                 {0.65f, hex(0xFFC030)},
                                 {1.0f, hex(0xFFF8D0)}},
                                heat);
            img.set(x, y, withAlpha(c, clamp01(a)));
        }
    }
}

void paintGrass(Image& img) {
    float s = fw(img);
    struct Blade {
        float x, lean, height, width;
        Col c;
    };
    // Later blades cover earlier ones, so the tall middle blade comes last.
    for (Blade b : {Blade{0.36f, -0.4f, 0.75f, 0.2f, hex(0x5E8A1C)},
                    Blade{0.64f, 0.45f, 0.7f, 0.18f, hex(0x7AA626)},
                    Blade{0.5f, 0.08f, 0.95f, 0.22f, hex(0x96C234)}}) {
        V2 base{s * b.x, s * 0.98f};
        // The midpoint takes 0.3 of the lean at half height, where a straight blade would have
        // 0.375, so the blade curves outwards as it rises.
        V2 mid = base + V2{s * b.lean * 0.3f, -s * b.height * 0.5f};
        V2 tip = base + V2{s * b.lean * 0.75f, -s * b.height};
        float hw = s * b.width * 0.5f;
        Sdf blade = polygon({base - V2{hw, 0}, mid - V2{hw * 0.7f, 0}, tip, mid + V2{hw * 0.7f, 0},
                             base + V2{hw, 0}});
        fill(img, blade, linear(base, tip, shade(b.c, -0.35f), shade(b.c, 0.25f)));
        fill(img, capsule(base, mid, 0.35f), withAlpha(shade(b.c, 0.4f), 0.5f));
    }
}

void paintSnow(Image& img) {
    float s = fw(img);
    V2 c{s * 0.5f, s * 0.5f};
    // The halo fades out at 0.2 + 0.2 = 0.4 of the size, the same distance at which the arms' axes
    // end.
    fillSoft(img, circle(c, s * 0.2f), {1, 1, 1, 1}, s * 0.2f, 0.45f);
    std::vector<Sdf> arms;
    for (int i = 0; i < 6; ++i) {
        float a = -kPi * 0.5f + kPi * static_cast<float>(i) / 3.0f;
        V2 d{std::cos(a), std::sin(a)};
        V2 n{-d.y, d.x};
        arms.push_back(capsule(c, c + d * (s * 0.4f), s * 0.035f));
        V2 k = c + d * (s * 0.26f);
        // d and n are perpendicular unit vectors, so d + n and d - n put the two barbs 45 degrees
        // either side of the arm.
        arms.push_back(capsule(k, k + (d + n) * (s * 0.08f), s * 0.025f));
        arms.push_back(capsule(k, k + (d - n) * (s * 0.08f), s * 0.025f));
    }
    // Joining the arms first gives one coverage value per pixel; separate fills would blend twice
    // where their soft edges overlap.
    fill(img, unite(std::move(arms)), hex(0xF4FAFF));
    fill(img, circle(c, s * 0.08f), {1, 1, 1, 1});
}

} // namespace

void addParticleArt(std::vector<Art>& out) {
    out.push_back({"particle_soft", 64, 64, paintSoft});
    out.push_back({"particle_smoke", 64, 64, paintSmoke});
    out.push_back({"particle_fire", 64, 64, paintFire});
    out.push_back({"particle_grass", 32, 32, paintGrass});
    out.push_back({"particle_snow", 32, 32, paintSnow});
}

} // namespace imagegen
