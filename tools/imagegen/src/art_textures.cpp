// Tileable 256x256 surface textures for the 3D world. Every pattern is periodic over the tile:
// noise uses whole-number periods and scattered details wrap around the edges.
#include "catalog.h"
#include "noise.h"

namespace imagegen {

namespace {

// uv, lightOn and nearestStroke all measure pixels with kSizeF, so the two constants must stay
// equal and the images must be registered at this size.
constexpr int kSize = 256;
constexpr float kSizeF = 256.0f;

// Tile coordinates in [0, 1).
V2 uv(int x, int y) {
    // Pixel 0 maps to 0.5/256 and pixel 255 to 255.5/256, so the step across the seam is one pixel
    // like every other step.
    return {(static_cast<float>(x) + 0.5f) / kSizeF, (static_cast<float>(y) + 0.5f) / kSizeF};
}

// Wrapped difference a - b on the unit torus.
V2 torusDelta(V2 a, V2 b) {
    // Taking off the nearest whole number leaves each component within -0.5 to 0.5: for 0.95 -
    // 0.05 the difference 0.9 becomes -0.1, the short way over the edge.
    V2 d = a - b;
    d.x -= std::round(d.x);
    d.y -= std::round(d.y);
    return d;
}

// The shader returns a colour for a uv position; its alpha is replaced by 1, so the textures are
// opaque.
template <class F>
void eachPixel(Image& img, F shader) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.set(x, y, withAlpha(shader(uv(x, y)), 1.0f));
}

// Diffuse light on a height field h(uv) (h in pixels), lit from the upper left.
template <class H>
float lightOn(H height, V2 p, float strength = 1.0f) {
    const float e = 1.0f / kSizeF;
    // The samples lie one pixel either side of p and can fall outside [0, 1), so the height
    // function must accept such coordinates and repeat there, or the lighting would show a seam.
    float dx = (height(V2{p.x + e, p.y}) - height(V2{p.x - e, p.y})) * strength;
    float dy = (height(V2{p.x, p.y + e}) - height(V2{p.x, p.y - e})) * strength;
    // The differences span two pixels, hence nz = 2 for a normal with true slopes.
    float nx = -dx, ny = -dy, nz = 2.0f;
    float inv = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
    const float lx = -0.45f, ly = -0.55f, lz = 0.7f;
    // Callers subtract 1, so flat ground keeps its colour. The result is not clamped: it peaks
    // near 1.43 on slopes squarely facing the light and can go negative on steep ones facing away.
    return (nx * lx + ny * ly + nz * lz) * inv / lz; // 1 on flat ground
}

// Scaling by the same number that is passed as the period makes one tile span exactly one noise
// period. Adding a constant offset to p only shifts the pattern, so it still tiles.
float fbmT(V2 p, int period, int octaves, uint32_t seed, float gain = 0.5f) {
    return fbm(p * static_cast<float>(period), period, octaves, seed, gain);
}

// Distance (in pixels) from p to the nearest of one capsule per cell on a cells x cells grid;
// `make` gives the capsule of a cell as centre, half-length vector and radius in pixels.
struct Stroke {
    V2 centre; // in tile units
    V2 half;   // pixels
    float radius;
    // Hash of the cell, used by callers to vary the colour or to leave strokes out.
    uint32_t id;
};
// Returns the winning stroke and sets `dist` to its signed distance, negative inside. Only the 3 x
// 3 cells around p are searched, so a stroke is guaranteed to be found no further than one cell
// beyond its own.
template <class Make>
Stroke nearestStroke(V2 p, int cells, Make make, float& dist) {
    int cx = static_cast<int>(std::floor(p.x * static_cast<float>(cells)));
    int cy = static_cast<int>(std::floor(p.y * static_cast<float>(cells)));
    Stroke best{};
    dist = 1e9f;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            // % keeps the sign in C++, hence the second wrap: with 40 cells, index -1 becomes 39.
            // `make` then yields the same stroke as at the opposite edge, and torusDelta brings it
            // back next to p.
            int ix = ((cx + ox) % cells + cells) % cells, iy = ((cy + oy) % cells + cells) % cells;
            Stroke s = make(ix, iy);
            V2 d = torusDelta(p, s.centre) * kSizeF;
            // Distance to a segment from -half to +half.
            float hh = dot(s.half, s.half);
            // t is the position along the stroke, -1 and 1 being its ends. A zero-length stroke
            // would divide by zero, so it is treated as a dot.
            float t = hh > 0.0f ? std::clamp(dot(d, s.half) / hh, -1.0f, 1.0f) : 0.0f;
            float dd = length(d - s.half * t) - s.radius;
            if (dd < dist) {
                dist = dd;
                best = s;
            }
        }
    }
    return best;
}

void grass(Image& img) {
    const int cells = 40;
    auto make = [](int ix, int iy) {
        // Half a turn covers every direction, because a stroke looks the same from both ends.
        float a = hash01(ix, iy, 201) * kPi;
        float len = 3.0f + 3.5f * hash01(ix, iy, 202);
        // The random offset moves the centre anywhere within its cell, which hides the regular
        // grid.
        V2 c{(static_cast<float>(ix) + hash01(ix, iy, 203)) / cells,
             (static_cast<float>(iy) + hash01(ix, iy, 204)) / cells};
        return Stroke{c, V2{std::cos(a), std::sin(a)} * len, 0.9f, hash(ix, iy, 205)};
    };
    eachPixel(img, [&](V2 p) {
        float n = fbmT(p, 4, 5, 206);
        float patches = fbmT(p + V2{0.3f, 0.7f}, 3, 3, 207);
        Col c = mix(hex(0x4E6E1E), hex(0x7A9A2C), clamp01(0.5f + n));
        c = mix(c, hex(0x9A9A3A), smoothstep(0.25f, 0.5f, patches) * 0.5f);
        float d;
        Stroke s = nearestStroke(p, cells, make, d);
        // Coverage is 1 from half a pixel inside the blade, 0.5 on its outline and 0 from half a
        // pixel outside.
        float cov = clamp01(0.5f - d);
        Col blade = mix(hex(0x3E5A14), hex(0xA8C448), static_cast<float>(s.id & 255u) / 255.0f);
        c = mix(c, blade, cov * 0.85f);
        // Darkens the ground close to a blade but not the blade itself. At d = 0.5 the coverage is
        // 0 and the shade about -0.21; by d = 2 it is gone.
        return shade(c, -0.25f * (1.0f - smoothstep(0.0f, 2.0f, d)) * (1.0f - cov));
    });
}

void mud(Image& img) {
    eachPixel(img, [](V2 p) {
        auto height = [](V2 q) { return fbmT(q, 4, 4, 211) * 7.0f; };
        // The same noise as in `height`, so raised ground is also the lighter ground and colour
        // agrees with the lighting.
        float n = fbmT(p, 4, 4, 211);
        float wet = fbmT(p + V2{0.5f, 0.2f}, 3, 4, 212);
        Col c = mix(hex(0x3E2814), hex(0x7A5430), clamp01(0.5f + n * 1.2f));
        c = shade(c, (lightOn(height, p) - 1.0f) * 0.6f);
        // Wet puddles: darker, smoother, with a glint.
        float puddle = smoothstep(0.15f, 0.25f, wet);
        Col water = mix(hex(0x2E1E10), hex(0x5A4430), clamp01(0.5f + n));
        c = mix(c, water, puddle * 0.85f);
        // Glint along the puddle rims, where the wet surface catches the sky.
        float rim = smoothstep(0.15f, 0.2f, wet) * (1.0f - smoothstep(0.2f, 0.26f, wet));
        c = shade(c, 0.12f * rim);
        // Pebbles.
        Cell cell = worley(p * 16.0f, 16, 213);
        // Separate bits of the id drive size, presence and colour, so these vary independently.
        // The radius is 0.12 to 0.24 of a 16-pixel cell, about 2 to 4 pixels.
        float r = 0.12f + 0.12f * static_cast<float>(cell.id & 255u) / 255.0f;
        // Keeps a pebble in about one cell out of four.
        if ((cell.id >> 8) % 4 == 0) {
            float k = 1.0f - smoothstep(r - 0.04f, r, cell.f1);
            Col stone = mix(hex(0x6A5A48), hex(0x8A7A66),
                            static_cast<float>((cell.id >> 16) & 255u) / 255.0f);
            stone = shade(stone, clamp01(cell.toNearest.x + cell.toNearest.y) * 0.6f);
            // The puddle factor hides pebbles under water.
            c = mix(c, stone, k * (1.0f - puddle));
        }
        return c;
    });
}

void snow(Image& img) {
    eachPixel(img, [](V2 p) {
        auto height = [](V2 q) { return fbmT(q, 3, 5, 221) * 14.0f; };
        float light = lightOn(height, p);
        // Flat snow has light 1 and lands at 0.45 * 1.6 = 0.72 of the way to white, which leaves
        // room for both brighter and bluer slopes.
        Col c = mix(hex(0xB8CCE4), hex(0xFAFCFF), clamp01((light - 0.55f) * 1.6f));
        // Truncation recovers the pixel index, so the grain is one value per pixel. The highest
        // values become sparkles and all of them add a faint variation.
        float grain = hash01(static_cast<int>(p.x * kSizeF), static_cast<int>(p.y * kSizeF), 222);
        if (grain > 0.985f) c = mix(c, hex(0xFFFFFF), 0.9f);
        return shade(c, (grain - 0.5f) * 0.04f);
    });
}

void rockTex(Image& img) {
    // Cracks from a domain-warped cell pattern, so they wander instead of forming tiles.
    auto warped = [](V2 q) {
        // The warp repeats with the tile, so moving q by one tile moves the lookup by exactly four
        // cells and the cracks still meet at the edges.
        V2 w{fbmT(q, 3, 3, 234), fbmT(q + V2{0.5f, 0.5f}, 3, 3, 235)};
        return worley((q + w * 0.12f) * 4.0f, 4, 231, 0.9f);
    };
    auto height = [&](V2 q) {
        Cell k = warped(q);
        // f2 - f1 is zero on the border between two cells and grows inwards, so the surface sinks
        // by 5 pixels along the cracks.
        return smoothstep(0.0f, 0.25f, k.f2 - k.f1) * 5.0f + fbmT(q, 6, 5, 232) * 9.0f;
    };
    eachPixel(img, [&](V2 p) {
        Cell cell = warped(p);
        float tone = static_cast<float>(cell.id & 255u) / 255.0f;
        float n = fbmT(p, 6, 5, 232);
        Col c = mix(hex(0x74706A), hex(0x8E8A82), tone);
        c = shade(c, n * 0.25f + (lightOn(height, p) - 1.0f) * 0.7f);
        // The dark line stops at 0.035 while the sloping sides in `height` run to 0.25, giving a
        // thin crack between rounded edges.
        float crack = 1.0f - smoothstep(0.0f, 0.035f, cell.f2 - cell.f1);
        c = mix(c, hex(0x3A3632), crack * 0.7f);
        float lichen = fbmT(p + V2{0.2f, 0.6f}, 5, 3, 233);
        c = mix(c, hex(0x9AA04A), smoothstep(0.35f, 0.5f, lichen) * 0.35f);
        return c;
    });
}

void sand(Image& img) {
    eachPixel(img, [](V2 p) {
        float warp = fbmT(p, 3, 3, 241);
        // Ripples: whole numbers of waves across the tile keep it seamless.
        float phase = (p.y * 9.0f + p.x * 1.0f + warp * 1.2f) * 2.0f * kPi;
        // The second harmonic makes the flanks uneven: the slope is 1.7 where the wave rises
        // through phase 0 but only -0.3 where it falls through half a turn.
        float ripple = std::sin(phase) + 0.35f * std::sin(phase * 2.0f);
        float n = fbmT(p, 8, 3, 242);
        Col c = mix(hex(0xD8B078), hex(0xEFD3A0), clamp01(0.5f + ripple * 0.25f + n * 0.4f));
        float grain = hash01(static_cast<int>(p.x * kSizeF), static_cast<int>(p.y * kSizeF), 243);
        return shade(c, (grain - 0.5f) * 0.12f);
    });
}

// Tread across the tile width (u) and around the tyre (v): chevron blocks with a centre rib.
void tyre(Image& img) {
    auto height = [](V2 p) {
        float across = std::fabs(p.x - 0.5f); // 0 in the middle, 0.5 at the shoulders
        // Mirroring through `across` turns slanted bars into chevrons. One tile down adds 8 whole
        // blocks, so the tread closes around the tyre.
        float v = p.y * 8.0f + across * 1.6f;
        float f = v - std::floor(v);
        // A block fills roughly the part of each step from 0.05 to 0.6; the rest is the gap.
        float block = smoothstep(0.05f, 0.1f, f) * (1.0f - smoothstep(0.55f, 0.6f, f));
        float rib = 1.0f - smoothstep(0.03f, 0.045f, across);
        // Blocks start 0.09 from the middle and the rib ends at 0.045, which leaves a channel
        // about 11 pixels wide on each side of the rib.
        float groove = smoothstep(0.09f, 0.1f, across);
        // Taking the maximum keeps the rib unbroken across the gaps. The result runs from 0 to 6,
        // which the colour mix below relies on.
        return std::max(block * groove, rib) * 6.0f;
    };
    eachPixel(img, [&](V2 p) {
        float hgt = height(p);
        float n = fbmT(p, 16, 3, 251);
        Col c = mix(hex(0x1A1816), hex(0x34302C), hgt / 6.0f);
        c = shade(c, (lightOn(height, p, 1.5f) - 1.0f) * 0.6f + n * 0.08f);
        return c;
    });
}

void bark(Image& img) {
    eachPixel(img, [](V2 p) {
        auto height = [](V2 q) {
            // Ten periods across but two down stretch the noise into vertical ridges. Crests form
            // where the noise crosses zero and squaring sharpens them: noise 0 gives height 10,
            // noise 0.3 gives 4.9.
            float r = 1.0f - std::fabs(fbm(V2{q.x * 10.0f, q.y * 2.0f}, 10, 2, 4, 261));
            return r * r * 10.0f;
        };
        float hgt = height(p);
        float n = fbmT(p, 8, 3, 262);
        Col c = mix(hex(0x2E1E12), hex(0x7A5A3A), clamp01(hgt / 10.0f + n * 0.2f));
        c = shade(c, (lightOn(height, p) - 1.0f) * 0.7f);
        return c;
    });
}

void leaves(Image& img) {
    eachPixel(img, [](V2 p) {
        Col c = hex(0x1E3410);
        // Three layers of leaves, the top layer brightest.
        for (int layer = 0; layer < 3; ++layer) {
            uint32_t seed = 271u + static_cast<uint32_t>(layer) * 10u;
            // Periods of 10, 12 and 14 with separate seeds keep the layers from lining up, and
            // each is a whole number so each layer tiles.
            int period = 10 + layer * 2;
            Cell cell = worley(p * static_cast<float>(period) +
                                   V2{0.37f, 0.71f} * static_cast<float>(layer),
                               period, seed);
            float a = static_cast<float>(cell.id & 1023u) / 1023.0f * kPi;
            // Turns the pixel's offset from the leaf centre into the leaf's own axes: x along the
            // vein, y across it.
            V2 d = rotate(-cell.toNearest, -a);
            // Leaf: pointed ellipse.
            float lx = d.x / 0.48f, ly = d.y / (0.22f * (1.0f - std::fabs(lx) * 0.5f));
            float r = lx * lx + ly * ly;
            float k = 1.0f - smoothstep(0.8f, 1.0f, r);
            float tone = static_cast<float>((cell.id >> 10) & 255u) / 255.0f;
            Col leaf =
                mix(hex(0x3A6A1C), hex(0x8AB83A), tone * 0.6f + 0.2f * static_cast<float>(layer));
            // One side of the vein is darkened and the other lightened, as if the leaf were folded
            // along it.
            leaf = shade(leaf, -0.3f * clamp01(d.y / 0.22f) + 0.15f * clamp01(-d.y / 0.22f));
            // Draws the dark midrib within 0.03 of the axis, fading towards the tips.
            leaf = shade(leaf, -0.25f * (1.0f - smoothstep(0.0f, 0.03f, std::fabs(d.y))) *
                                   (1.0f - std::fabs(lx)));
            c = mix(c, leaf, k);
        }
        return c;
    });
}

void metal(Image& img) {
    eachPixel(img, [](V2 p) {
        // Two periods across against 96 down give long, thin horizontal streaks like brushed
        // metal.
        float streak = fbm(V2{p.x * 2.0f, p.y * 96.0f}, 2, 96, 3, 281);
        float n = fbmT(p, 4, 3, 282);
        Col c = mix(hex(0x7A838C), hex(0xB4BCC4), clamp01(0.5f + streak * 0.6f + n * 0.3f));
        // Sparse scratches.
        float d;
        auto make = [](int ix, int iy) {
            // Angles stay within 0.4 radians of horizontal, so scratches roughly follow the
            // streaks.
            float a = (hash01(ix, iy, 283) - 0.5f) * 0.8f;
            V2 cc{(static_cast<float>(ix) + hash01(ix, iy, 284)) / 6.0f,
                  (static_cast<float>(iy) + hash01(ix, iy, 285)) / 6.0f};
            return Stroke{cc, V2{std::cos(a), std::sin(a)} * (10.0f + 14.0f * hash01(ix, iy, 286)),
                          0.35f, hash(ix, iy, 287)};
        };
        Stroke s = nearestStroke(p, 6, make, d);
        // About half the cells show their scratch. With a radius of 0.35 the coverage peaks at
        // 0.85, so a scratch brightens by at most about 0.26.
        if (s.id % 2 == 0) c = shade(c, 0.3f * clamp01(0.5f - d));
        return c;
    });
}

// Steel tread plate: raised bars alternating at +/-45 degrees, with grime in the low spots.
void garageFloor(Image& img) {
    // Must stay even: the bars alternate by the parity of ix + iy, and an odd count would put two
    // equal directions side by side at the seam.
    const int cells = 8;
    auto height = [](V2 p) {
        float cs = kSizeF / cells;
        float gx = p.x * cells, gy = p.y * cells;
        int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
        V2 local{(gx - static_cast<float>(ix) - 0.5f) * cs,
                 (gy - static_cast<float>(iy) - 0.5f) * cs};
        float a = ((ix + iy) % 2 == 0) ? kPi * 0.25f : -kPi * 0.25f;
        V2 dir{std::cos(a), std::sin(a)};
        // The axis reaches 9.6 pixels each way and the radius is 3.52, so a bar fits inside its
        // 32-pixel cell and neighbouring cells need no test.
        float t = std::clamp(dot(local, dir), -cs * 0.3f, cs * 0.3f);
        float d = length(local - dir * t) - cs * 0.11f;
        // The top is flat from 2.5 pixels inside the outline and slopes to the plate 1 pixel
        // outside it.
        return (1.0f - smoothstep(-2.5f, 1.0f, d)) * 3.0f;
    };
    eachPixel(img, [&](V2 p) {
        float hgt = height(p);
        float n = fbmT(p, 4, 4, 291);
        float grime = smoothstep(0.0f, 0.5f, fbmT(p + V2{0.4f, 0.1f}, 3, 4, 292));
        Col c = mix(hex(0x7C848A), hex(0xA0A8AE), clamp01(0.5f + n * 0.5f));
        c = shade(c, (lightOn(height, p, 0.7f) - 1.0f) * 0.9f);
        c = shade(c, 0.18f * hgt / 3.0f);
        // The grime weight falls to zero at full height, so the tops of the bars stay bright.
        c = mix(c, hex(0x3A342C), grime * 0.45f * (1.0f - hgt / 3.0f));
        return c;
    });
}

// Brick wall in running bond: 4 bricks across, 8 courses down.
void garageWall(Image& img) {
    auto brick = [](V2 p, int& bx, int& by) {
        float fy = p.y * 8.0f;
        by = static_cast<int>(std::floor(fy));
        // Odd courses shift by half a brick. Eight courses is an even number, so the bond carries
        // on from the last course to the first.
        float fx = p.x * 4.0f + ((by % 2 == 0) ? 0.0f : 0.5f);
        bx = static_cast<int>(std::floor(fx));
        // Distance to the nearer end of the brick, scaled to pixels: a brick is 64 wide and 32
        // high.
        float ex =
            std::min(fx - static_cast<float>(bx), 1.0f - (fx - static_cast<float>(bx))) * 64.0f;
        float ey =
            std::min(fy - static_cast<float>(by), 1.0f - (fy - static_cast<float>(by))) * 32.0f;
        return std::min(ex, ey); // pixels to the mortar joint
    };
    auto height = [&](V2 p) {
        int bx, by;
        return smoothstep(1.5f, 3.5f, brick(p, bx, by)) * 3.0f + fbmT(p, 16, 2, 301) * 0.8f;
    };
    eachPixel(img, [&](V2 p) {
        int bx, by;
        float e = brick(p, bx, by);
        // In shifted courses the brick cut by the right edge gets index 4, which wraps to 0 and
        // matches its other half at the left edge, so both halves share one tone.
        bx = ((bx % 4) + 4) % 4;
        float tone = hash01(bx, by, 302);
        float n = fbmT(p, 8, 4, 303);
        Col c = mix(hex(0x8A3E26), hex(0xB0603A), tone);
        c = shade(c, n * 0.2f);
        // Mortar colour holds for 1.5 pixels on either side of a joint, then gives way to brick by
        // 2.5.
        c = mix(hex(0xA89C8C), c, smoothstep(1.5f, 2.5f, e));
        c = shade(c, (lightOn(height, p, 1.5f) - 1.0f) * 0.7f);
        // Grime rising from the floor.
        c = mix(c, hex(0x3A3026), 0.25f * smoothstep(0.6f, 1.0f, p.y) * (0.6f + 0.4f * n));
        return c;
    });
}

} // namespace

void addTextureArt(std::vector<Art>& out) {
    out.push_back({"tex_grass", kSize, kSize, grass});
    out.push_back({"tex_mud", kSize, kSize, mud});
    out.push_back({"tex_snow", kSize, kSize, snow});
    out.push_back({"tex_rock", kSize, kSize, rockTex});
    out.push_back({"tex_sand", kSize, kSize, sand});
    out.push_back({"tex_tyre", kSize, kSize, tyre});
    out.push_back({"tex_bark", kSize, kSize, bark});
    out.push_back({"tex_leaves", kSize, kSize, leaves});
    out.push_back({"tex_metal", kSize, kSize, metal});
    out.push_back({"tex_garage_floor", kSize, kSize, garageFloor});
    out.push_back({"tex_garage_wall", kSize, kSize, garageWall});
}

} // namespace imagegen
