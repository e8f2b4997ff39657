#include "game/locations/location_design.h"

#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace offroad {

using namespace eng;

namespace {

// Smooth gradient noise on a lattice, seeded; values roughly in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) {
        std::mt19937 g(seed);
        for (int i = 0; i < 256; ++i)
            perm_[i] = i;
        std::shuffle(perm_, perm_ + 256, g);
        for (int i = 0; i < 256; ++i)
            perm_[256 + i] = perm_[i];
    }
    float at(float x, float y) const {
        int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
        float xf = x - xi, yf = y - yi;
        auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
        float u = fade(xf), v = fade(yf);
        auto grad = [&](int ix, int iy, float dx, float dy) {
            int h = perm_[(perm_[ix & 255] + iy) & 511] & 7;
            static const float gx[8] = {1, -1, 1, -1, 1.4142f, -1.4142f, 0, 0};
            static const float gy[8] = {1, 1, -1, -1, 0, 0, 1.4142f, -1.4142f};
            return gx[h] * dx + gy[h] * dy;
        };
        float n00 = grad(xi, yi, xf, yf), n10 = grad(xi + 1, yi, xf - 1, yf);
        float n01 = grad(xi, yi + 1, xf, yf - 1), n11 = grad(xi + 1, yi + 1, xf - 1, yf - 1);
        float a = n00 + (n10 - n00) * u, b = n01 + (n11 - n01) * u;
        return (a + (b - a) * v) * 0.7071f;
    }
    // Fractal sum of octaves; `ridged` folds each octave into sharp crests.
    float fbm(float x, float y, int octaves, float gain, float ridged) const {
        float sum = 0, amp = 1, freq = 1, norm = 0;
        for (int o = 0; o < octaves; ++o) {
            float n = at(x * freq + o * 17.3f, y * freq - o * 9.1f);
            float r = 1.0f - 2.0f * std::fabs(n);
            sum += amp * (n * (1 - ridged) + r * ridged);
            norm += amp;
            amp *= gain;
            freq *= 2.03f;
        }
        return sum / norm;
    }

private:
    int perm_[512];
};

struct Generator {
    const LocationDesign& d;
    GeneratedLocation out;
    std::mt19937 rng;
    Noise noise;
    int n;

    explicit Generator(const LocationDesign& design)
        : d(design), rng(design.seed * 7919u + 13u), noise(design.seed * 104729u + 7u),
          n(std::max(design.resolution, 17)) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    float& h(int x, int z) { return out.heights[z * n + x]; }
    Vec3 worldOf(int x, int z) const {
        return {out.origin.x + x * out.cellSize, 0, out.origin.z + z * out.cellSize};
    }

    void baseTerrain() {
        out.resolution = n;
        out.cellSize = d.size / (n - 1);
        out.origin = {-d.size * 0.5f, 0, -d.size * 0.5f};
        out.heights.assign(n * n, 0);
        out.materials.assign(n * n, kGrass);
        const float scale = 1.0f / 140.0f; // metres → noise units: hills about 140 m across
        const int octaves = 3 + static_cast<int>(d.roughness * 4);
        const float gain = 0.35f + d.roughness * 0.25f;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                Vec3 p = worldOf(x, z);
                float v = noise.fbm(p.x * scale, p.z * scale, octaves, gain, d.ridges);
                // Rims rise towards the edges, so the map feels like a valley.
                float ex = std::fabs(p.x) / (d.size * 0.5f), ez = std::fabs(p.z) / (d.size * 0.5f);
                float rim = std::pow(std::max(ex, ez), 6.0f) * 0.8f;
                h(x, z) = (v * 0.5f + 0.5f + rim) * d.hillHeight;
            }
    }

    // A winding centre line across the map, start to finish, a point every 2 m.
    void route() {
        const float half = d.size * 0.5f - 40.0f;
        float angle = uniform(0, 2 * kPi);
        Vec3 start{std::cos(angle) * half * 0.8f, 0, std::sin(angle) * half * 0.8f};
        Vec3 heading = (Vec3{0, 0, 0} - start).normalized();
        std::vector<Vec3> controls{start};
        const float stepLen = 40.0f;
        int steps = std::max(3, static_cast<int>(d.routeLength / stepLen));
        float turn = 0;
        Vec3 p = start;
        for (int i = 0; i < steps; ++i) {
            turn = clamp(turn + uniform(-0.5f, 0.5f) * d.winding, -0.6f, 0.6f);
            float yaw = std::atan2(heading.x, heading.z) + turn;
            heading = {std::sin(yaw), 0, std::cos(yaw)};
            Vec3 next = p + heading * stepLen;
            // Turn back from the rim.
            if (std::fabs(next.x) > half || std::fabs(next.z) > half) {
                Vec3 toCentre = (Vec3{0, 0, 0} - p).normalized();
                heading = (heading + toCentre * 1.5f).normalized();
                next = p + heading * stepLen;
                turn = 0;
            }
            p = next;
            controls.push_back(p);
        }
        // Catmull-Rom through the control points, resampled every 2 m.
        std::vector<Vec3> dense;
        for (size_t i = 0; i + 1 < controls.size(); ++i) {
            Vec3 p0 = controls[i > 0 ? i - 1 : i], p1 = controls[i], p2 = controls[i + 1];
            Vec3 p3 = controls[i + 2 < controls.size() ? i + 2 : i + 1];
            for (int s = 0; s < 20; ++s) {
                float t = s / 20.0f, t2 = t * t, t3 = t2 * t;
                dense.push_back((p1 * 2.0f + (p2 - p0) * t +
                                 (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                                 (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                                0.5f);
            }
        }
        dense.push_back(controls.back());
        out.route.clear();
        out.route.push_back(dense.front());
        float carry = 0;
        for (size_t i = 1; i < dense.size(); ++i) {
            Vec3 a = dense[i - 1], b = dense[i];
            float len = distance(a, b);
            float along = 2.0f - carry;
            while (along <= len) {
                out.route.push_back(lerp(a, b, along / len));
                along += 2.0f;
            }
            carry = len - (along - 2.0f);
        }
        out.routeLength = 2.0f * (out.route.size() - 1);
    }

    float rawHeight(float x, float z) {
        float fx = clamp((x - out.origin.x) / out.cellSize, 0.0f, n - 1.001f);
        float fz = clamp((z - out.origin.z) / out.cellSize, 0.0f, n - 1.001f);
        int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
        float tx = fx - ix, tz = fz - iz;
        float a = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
        float b = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
        return a + (b - a) * tz;
    }

    // The track's height profile: the ground smoothed, its grade held under maxGrade.
    void profile() {
        std::vector<float> y(out.route.size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = rawHeight(out.route[i].x, out.route[i].z);
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<float> s(y.size());
            for (size_t i = 0; i < y.size(); ++i) {
                float sum = 0;
                int cnt = 0;
                for (int k = -6; k <= 6; ++k) {
                    long j = static_cast<long>(i) + k;
                    if (j < 0 || j >= static_cast<long>(y.size())) continue;
                    sum += y[j];
                    ++cnt;
                }
                s[i] = sum / cnt;
            }
            y = s;
        }
        const float maxRise = std::tan(d.maxGrade * kDeg2Rad) * 2.0f; // per 2 m sample
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t i = 1; i < y.size(); ++i)
                y[i] = clamp(y[i], y[i - 1] - maxRise, y[i - 1] + maxRise);
            for (size_t i = y.size() - 1; i > 0; --i)
                y[i - 1] = clamp(y[i - 1], y[i] - maxRise, y[i] + maxRise);
        }
        for (size_t i = 0; i < y.size(); ++i)
            out.route[i].y = y[i];
    }

    // Lays the track into the ground: flat across its width, blending out beyond.
    void carve() {
        const float halfWidth = d.trackWidth * 0.5f + 1.0f, falloff = 14.0f;
        const float reach = halfWidth + falloff;
        std::vector<float> bestDist(n * n, 1e9f), bestY(n * n, 0);
        for (size_t i = 0; i < out.route.size(); ++i) {
            Vec3 r = out.route[i];
            int x0 = std::max(0, static_cast<int>((r.x - reach - out.origin.x) / out.cellSize));
            int x1 =
                std::min(n - 1, static_cast<int>((r.x + reach - out.origin.x) / out.cellSize) + 1);
            int z0 = std::max(0, static_cast<int>((r.z - reach - out.origin.z) / out.cellSize));
            int z1 =
                std::min(n - 1, static_cast<int>((r.z + reach - out.origin.z) / out.cellSize) + 1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    Vec3 p = worldOf(x, z);
                    float dd = std::hypot(p.x - r.x, p.z - r.z);
                    if (dd < bestDist[z * n + x]) {
                        bestDist[z * n + x] = dd;
                        bestY[z * n + x] = r.y;
                    }
                }
        }
        for (int i = 0; i < n * n; ++i) {
            float dd = bestDist[i];
            if (dd > reach) continue;
            float t = dd <= halfWidth ? 1.0f : 1.0f - (dd - halfWidth) / falloff;
            t = t * t * (3 - 2 * t);
            out.heights[i] = out.heights[i] + (bestY[i] - 0.15f - out.heights[i]) * t;
            if (dd <= halfWidth + 0.5f) out.materials[i] = kTrack;
        }
        trackDistance = std::move(bestDist);
    }
    std::vector<float> trackDistance; // metres from each sample to the track

    void paint() {
        for (int z = 1; z < n - 1; ++z)
            for (int x = 1; x < n - 1; ++x) {
                int i = z * n + x;
                if (out.materials[i] == kTrack) continue;
                float dx = (h(x + 1, z) - h(x - 1, z)) / (2 * out.cellSize);
                float dz = (h(x, z + 1) - h(x, z - 1)) / (2 * out.cellSize);
                float slope = std::atan(std::sqrt(dx * dx + dz * dz)) * kRad2Deg;
                Vec3 p = worldOf(x, z);
                float patch = noise.at(p.x / 23.0f + 100, p.z / 23.0f);
                float height01 = h(x, z) / std::max(1.0f, d.hillHeight);
                uint8_t m = kGrass;
                switch (d.biome) {
                case Biome::Desert:
                case Biome::Canyon:
                    m = slope > 28 ? kRock : kSand;
                    break;
                case Biome::SnowyMountains:
                case Biome::FrozenLake:
                    m = slope > 34 ? kRock : kSnow;
                    break;
                case Biome::Swamp:
                    m = patch > 0.15f ? kMud : kGrass;
                    break;
                case Biome::Highland:
                    m = slope > 24 || patch > 0.35f ? kRock : kGrass;
                    break;
                default:
                    m = slope > 32 ? kRock : kGrass;
                    if (height01 > 0.95f && d.biome == Biome::Forest) m = kRock;
                }
                out.materials[i] = m;
            }
    }

    void zones() {
        auto zoneAt = [&](float fraction, const std::string& tag, Vec3 size) {
            size_t i = std::min(out.route.size() - 2,
                                static_cast<size_t>(fraction * (out.route.size() - 1)));
            Vec3 a = out.route[i], b = out.route[i + 1];
            float yaw = std::atan2(b.x - a.x, b.z - a.z) * kRad2Deg;
            Zone zone{tag, a + Vec3{0, size.y * 0.5f - 0.5f, 0}, size, yaw};
            out.zones.push_back(zone);
            return zone;
        };
        // Start a few metres ahead of the spawn point; finish at the end of the track.
        zoneAt(12.0f / out.routeLength, "Start", {d.trackWidth + 10, 6, 4});
        zoneAt(1.0f - 10.0f / out.routeLength, "Finish", {d.trackWidth + 10, 6, 4});
        // Mud and snow take turns along the track, evenly spaced, never overlapping.
        int total = d.mudZones + d.snowZones, muds = d.mudZones, snows = d.snowZones;
        for (int k = 0; k < total; ++k) {
            bool mud = snows == 0 || (muds > 0 && (k % 2 == 0 || muds > snows));
            (mud ? muds : snows)--;
            float f = (k + 1.0f) / (total + 1.0f) + uniform(-0.02f, 0.02f);
            Zone z = zoneAt(clamp(f, 0.1f, 0.9f), mud ? "mud" : "snow",
                            {d.trackWidth + 8, 4, mud ? 18.0f : 24.0f});
            paintZone(z, mud ? kMud : kSnow);
        }
    }

    void paintZone(const Zone& z, uint8_t material) {
        float yaw = z.yaw * kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
        for (int zi = 0; zi < n; ++zi)
            for (int xi = 0; xi < n; ++xi) {
                Vec3 p = worldOf(xi, zi) - z.center;
                float lx = p.x * c - p.z * s, lz = p.x * s + p.z * c;
                float ex = z.size.x * 0.5f, ez = z.size.z * 0.5f;
                if (std::fabs(lx) > ex || std::fabs(lz) > ez) continue;
                float edge =
                    std::min(1.0f, std::min(ex - std::fabs(lx), ez - std::fabs(lz)) / 3.0f);
                out.materials[zi * n + xi] = material;
                if (material == kMud) h(xi, zi) -= 0.35f * edge; // a shallow, soft dip
            }
    }

    void props() {
        auto place = [&](Prop::Kind kind, int count, float minTrack, float maxSlope, float scaleLo,
                         float scaleHi) {
            int placed = 0;
            for (int attempt = 0; attempt < count * 20 && placed < count; ++attempt) {
                float x = uniform(out.origin.x + 4, -out.origin.x - 4);
                float z = uniform(out.origin.z + 4, -out.origin.z - 4);
                int xi = static_cast<int>((x - out.origin.x) / out.cellSize + 0.5f);
                int zi = static_cast<int>((z - out.origin.z) / out.cellSize + 0.5f);
                if (trackDistance[zi * n + xi] < minTrack) continue;
                if (out.normalAt(x, z).y < std::cos(maxSlope * kDeg2Rad)) continue;
                float y = out.heightAt(x, z);
                out.props.push_back({kind, {x, y, z}, uniform(0, 360), uniform(scaleLo, scaleHi)});
                ++placed;
            }
        };
        Prop::Kind tree = Prop::Kind::Broadleaf;
        switch (d.biome) {
        case Biome::Forest:
        case Biome::SnowyMountains:
        case Biome::Highland:
        case Biome::FrozenLake:
            tree = Prop::Kind::Pine;
            break;
        case Biome::Desert:
        case Biome::Canyon:
            tree = Prop::Kind::Cactus;
            break;
        case Biome::Swamp:
            tree = Prop::Kind::DeadTree;
            break;
        default:
            break;
        }
        place(tree, d.trees * 2 / 3, d.trackWidth + 5, 30, 0.8f, 1.4f);
        place(d.biome == Biome::Autumn || d.biome == Biome::Meadow ? Prop::Kind::Pine
                                                                   : Prop::Kind::Broadleaf,
              d.trees / 3, d.trackWidth + 5, 30, 0.8f, 1.3f);
        place(Prop::Kind::Rock, d.rocks, d.trackWidth + 3, 45, 0.5f, 2.2f);
        // Flags on alternating sides every 24 m and posts every 12 m mark the track.
        for (size_t i = 6; i + 3 < out.route.size(); i += 6) {
            Vec3 a = out.route[i], b = out.route[i + 1];
            Vec3 fwd = (b - a).normalized();
            Vec3 right{fwd.z, 0, -fwd.x};
            int side = (i / 6) % 2 ? 1 : -1;
            Vec3 p = a + right * (side * (d.trackWidth * 0.5f + 1.5f));
            p.y = out.heightAt(p.x, p.z);
            float yaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
            out.props.push_back(
                {(i / 6) % 2 ? Prop::Kind::Flag : Prop::Kind::Post, p, yaw, 1, side});
        }
    }

    void spawn() {
        Vec3 a = out.route[0], b = out.route[3];
        out.spawnPosition = {a.x, out.heightAt(a.x, a.z) + 1.2f, a.z};
        out.spawnYaw = normalizeAngle(std::atan2(b.x - a.x, b.z - a.z) * kRad2Deg);
    }
};

} // namespace

float GeneratedLocation::heightAt(float x, float z) const {
    if (resolution < 2) return 0;
    int n = resolution;
    float fx = clamp((x - origin.x) / cellSize, 0.0f, n - 1.001f);
    float fz = clamp((z - origin.z) / cellSize, 0.0f, n - 1.001f);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = fx - ix, tz = fz - iz;
    auto H = [&](int a, int b) { return heights[b * n + a]; };
    float p = H(ix, iz) + (H(ix + 1, iz) - H(ix, iz)) * tx;
    float q = H(ix, iz + 1) + (H(ix + 1, iz + 1) - H(ix, iz + 1)) * tx;
    return p + (q - p) * tz;
}

Vec3 GeneratedLocation::normalAt(float x, float z) const {
    float e = cellSize;
    float dx = heightAt(x + e, z) - heightAt(x - e, z);
    float dz = heightAt(x, z + e) - heightAt(x, z - e);
    return Vec3{-dx, 2 * e, -dz}.normalized();
}

uint8_t GeneratedLocation::materialAt(float x, float z) const {
    int n = resolution;
    int ix = clamp(static_cast<int>((x - origin.x) / cellSize + 0.5f), 0, n - 1);
    int iz = clamp(static_cast<int>((z - origin.z) / cellSize + 0.5f), 0, n - 1);
    return materials[iz * n + ix];
}

GeneratedLocation generateLocation(const LocationDesign& design) {
    Generator g(design);
    g.baseTerrain();
    g.route();
    g.profile();
    g.carve();
    g.paint();
    g.zones();
    g.props();
    g.spawn();
    return std::move(g.out);
}

} // namespace offroad
