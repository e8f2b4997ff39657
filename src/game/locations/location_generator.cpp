// The location generator: a LocationDesign becomes heights, ground materials, a
// drivable track, race zones, props and a spawn point. Pure code, deterministic
// for a design (same seed, same location).
#include "game/locations/location_design.h"
#include "game/locations/terrain_noise.h"

#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace offroad {

using namespace eng;

namespace {

constexpr float kControlStep = 40;  // metres between the route's control points
constexpr float kCarveFalloff = 14; // metres beside the track over which the ground blends in
constexpr float kSampleSpacing = 2; // metres between centre-line points

float smoothstep(float a, float b, float x) {
    float t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

float segmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2) : 0;
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

float headingOf(Vec3 d) {
    return std::atan2(d.x, d.z);
}

Vec3 direction(float heading) {
    return {std::sin(heading), 0, std::cos(heading)};
}

struct Generator {
    const LocationDesign& d;
    GeneratedLocation out;
    std::mt19937 rng;
    TerrainNoise noise;
    int n;
    std::vector<std::vector<Vec3>> controlLines; // control polylines of every track so far
    Vec3 lakeCenter;
    float lakeRadius = 0;

    explicit Generator(const LocationDesign& design)
        : d(design), rng(design.seed * 7919u + 13u), noise(design.seed * 104729u + 7u),
          n(std::max(design.resolution, 17)) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    float& h(int x, int z) { return out.heights[z * n + x]; }
    Vec3 worldOf(int x, int z) const {
        return {out.origin.x + x * out.cellSize, 0, out.origin.z + z * out.cellSize};
    }
    float halfWidth() const { return d.trackWidth * 0.5f + 1.0f; }

    // ---------------------------------------------------------------- ground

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

    float rawHeight(float x, float z) {
        float fx = clamp((x - out.origin.x) / out.cellSize, 0.0f, n - 1.001f);
        float fz = clamp((z - out.origin.z) / out.cellSize, 0.0f, n - 1.001f);
        int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
        float tx = fx - ix, tz = fz - iz;
        float a = h(ix, iz) + (h(ix + 1, iz) - h(ix, iz)) * tx;
        float b = h(ix, iz + 1) + (h(ix + 1, iz + 1) - h(ix, iz + 1)) * tx;
        return a + (b - a) * tz;
    }

    // ---------------------------------------------------------------- tracks

    // Metres from p to the nearest control polyline, skipping the newest `skipTail`
    // segments of the line being walked (index `self`) and, when `skipJunction`, the
    // part of the other lines within reach of where this line started.
    float clearance(Vec3 p, size_t self, int skipTail, Vec3 junction, bool skipJunction) const {
        float best = 1e9f;
        for (size_t l = 0; l < controlLines.size(); ++l) {
            const auto& line = controlLines[l];
            size_t end = line.size();
            if (l == self) end = end > static_cast<size_t>(skipTail) ? end - skipTail : 0;
            for (size_t i = 1; i < end; ++i) {
                if (skipJunction && l != self &&
                    std::min(distance(line[i], junction), distance(line[i - 1], junction)) <
                        kControlStep * 2.5f)
                    continue;
                best = std::min(best, segmentDistance(p, line[i - 1], line[i]));
            }
        }
        return best;
    }

    // Bessel's J0: a line whose heading swings by A sin(phase) about a fixed course
    // gains J0(A) metres along the course per metre of line.
    static float besselJ0(float x) {
        float sum = 0, term = 1;
        for (int k = 0; k < 14; ++k) {
            if (k) term *= -(x * x * 0.25f) / static_cast<float>(k * k);
            sum += term;
        }
        return sum;
    }
    // The swing (radians) that makes a line `ratio` times as long as its course; at
    // most 2 rad, short of where such meanders touch themselves.
    static float meanderAmplitude(float ratio) {
        float lo = 0, hi = 2.0f;
        if (ratio <= besselJ0(hi)) return hi;
        for (int i = 0; i < 30; ++i) {
            float mid = (lo + hi) * 0.5f;
            (besselJ0(mid) > ratio ? lo : hi) = mid;
        }
        return lo;
    }

    // Walks a winding line of control points `step` metres apart from `start` along
    // `heading`, keeping away from the map's rim and from every track already laid.
    // With a goal the line meanders towards it like a river (its heading swinging
    // about the course to the goal, just enough to use up its length), so it never
    // doubles back across itself; without one it wanders at random.
    std::vector<Vec3> walk(Vec3 start, float heading, int steps, float step, bool branch,
                           const Vec3* goal) {
        const float half = d.size * 0.5f - 30.0f - kCarveFalloff;
        const float minGap = d.trackWidth + 2 * kCarveFalloff + 12.0f;
        const float minRadius = lerp(80.0f, 24.0f, clamp01(d.winding)); // metres, tightest bend
        const float maxTurn = std::min(step / minRadius, 1.1f);         // radians per step
        controlLines.push_back({start});
        const size_t self = controlLines.size() - 1;
        float turn = 0, phase = uniform(0, 2 * kPi);
        int backtracks = 0;
        Vec3 p = start;
        for (int i = 0; i < steps; ++i) {
            // Near the rim the line is pulled round towards the middle of the map.
            const float pressure =
                smoothstep(half - 50.0f, half - 5.0f, std::max(std::fabs(p.x), std::fabs(p.z)));
            const float toMid =
                deltaAngle(heading * kRad2Deg, headingOf(Vec3{0, 0, 0} - p) * kRad2Deg) * kDeg2Rad;
            float wanted = 0;
            if (goal) {
                float left = std::max((steps - i) * step, step);
                float swing = meanderAmplitude(clamp01(distance(p, *goal) / left));
                // Bends of uneven size and spacing, like a river's.
                float irregular = noise.at(i * 0.09f + 7.1f, 3.3f),
                      bend = noise.at(i * 0.13f, 9.7f);
                swing = std::min(2.0f, swing * (0.85f + 0.5f * bend));
                float wavelength = std::max(2 * kPi * swing * minRadius, step * 6);
                phase += 2 * kPi * step / wavelength * (0.9f + 0.9f * irregular);
                float course = headingOf(*goal - p) + swing * std::sin(phase);
                wanted = deltaAngle(heading * kRad2Deg, course * kRad2Deg) * kDeg2Rad;
            } else {
                turn = clamp(turn * 0.8f + uniform(-0.5f, 0.5f) * std::max(d.winding, 0.15f),
                             -maxTurn, maxTurn);
                wanted = turn;
            }
            float bestScore = -1e9f, bestTurn = 0;
            Vec3 bestNext = p;
            bool found = false;
            for (int attempt = 0; attempt < 14; ++attempt) {
                float limit = maxTurn * (1.0f + attempt * 0.08f + pressure * 0.3f);
                float t = wanted + (attempt ? uniform(-1, 1) * maxTurn * attempt * 0.3f : 0);
                t = clamp(t, -limit, limit);
                t = lerp(t, clamp(toMid, -limit, limit), pressure);
                Vec3 next = p + direction(heading + t) * step;
                float rim = std::max(std::fabs(next.x), std::fabs(next.z)) - half;
                // Along the whole new piece, not just its end: no crossing between points.
                float gap = 1e9f;
                for (float f : {0.5f, 1.0f})
                    gap = std::min(gap, clearance(lerp(p, next, f), self,
                                                  static_cast<int>(minGap / step) + 2, start,
                                                  branch && i * step < 3 * kControlStep));
                float score = std::min(gap, minGap * 2) - 200.0f * std::max(0.0f, rim);
                if (rim <= 0 && gap >= minGap) {
                    bestTurn = t;
                    bestNext = next;
                    found = true;
                    break;
                }
                if (score > bestScore) bestScore = score, bestTurn = t, bestNext = next;
            }
            // Boxed in: take back the last few steps and swing the other way.
            auto& line = controlLines[self];
            if (!found && backtracks < 60 && line.size() > 4) {
                ++backtracks;
                int undo = std::min<int>(4, static_cast<int>(line.size()) - 2);
                line.resize(line.size() - undo);
                i -= undo + 1;
                p = line.back();
                heading = headingOf(line.back() - line[line.size() - 2]);
                phase += kPi * uniform(0.5f, 1.5f);
                continue;
            }
            // Still boxed in: the line ends here, shorter, rather than cross itself.
            if (!found && bestScore < minGap * 0.8f && (line.size() > 4 || branch)) break;
            heading += bestTurn;
            p = bestNext;
            line.push_back(p);
        }
        return controlLines[self];
    }

    // Catmull-Rom through the control points, resampled every 2 m.
    static std::vector<Vec3> resample(const std::vector<Vec3>& controls) {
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
        std::vector<Vec3> line{dense.front()};
        float carry = 0;
        for (size_t i = 1; i < dense.size(); ++i) {
            Vec3 a = dense[i - 1], b = dense[i];
            float len = distance(a, b);
            if (len <= 0) continue;
            float along = kSampleSpacing - carry;
            while (along <= len) {
                line.push_back(lerp(a, b, along / len));
                along += kSampleSpacing;
            }
            carry = len - (along - kSampleSpacing);
        }
        return line;
    }

    void routes() {
        const float half = d.size * 0.5f - 40.0f;
        float angle = uniform(0, 2 * kPi);
        // From one side of the map to the other, so that the finish lies far from the
        // start and no short cut across country skips much of the track.
        auto onSquare = [&](float a, float r) {
            float c = std::cos(a), s = std::sin(a), k = r / std::max(std::fabs(c), std::fabs(s));
            return Vec3{c * k, 0, s * k};
        };
        const float inner = half * 0.72f;
        Vec3 start = onSquare(angle, inner);
        // The goal as far off as the meanders the winding asks for need: then they
        // swing evenly all the way and do not curl up at the end.
        const float swing = lerp(1.0f, 1.75f, clamp01(d.winding));
        const float course = d.routeLength * besselJ0(swing);
        Vec3 goal = start;
        float bestLen = -1;
        for (int k = 0; k < 32; ++k) {
            float a = angle + kPi + uniform(-1.2f, 1.2f);
            Vec3 dir{std::cos(a), 0, std::sin(a)};
            // How far the course may run inside the inner square.
            float reach = 1e9f;
            for (float c : {dir.x, dir.z}) {
                float from = c == dir.x ? start.x : start.z;
                if (std::fabs(c) > 1e-4f)
                    reach = std::min(reach, ((c > 0 ? inner : -inner) - from) / c);
            }
            float len = std::min(course, std::max(reach, 0.0f));
            if (len > bestLen + 1.0f) bestLen = len, goal = start + dir * len;
        }
        float heading = headingOf(Vec3{0, 0, 0} - start) + uniform(-0.6f, 0.6f);
        const float step = kControlStep * 0.5f;
        int steps = std::max(6, static_cast<int>(std::lround(d.routeLength / step)));
        out.route = resample(walk(start, heading, steps, step, false, &goal));
        out.routeLength = kSampleSpacing * (out.route.size() - 1);
        // Side tracks branch off along the route; one that finds no room to run at
        // least 160 m is tried again elsewhere.
        for (int k = 0, tries = 0; k < d.sideTracks && tries < d.sideTracks * 6; ++tries) {
            float f = (k + 1.0f) / (d.sideTracks + 1) + uniform(-0.04f, 0.04f) * (tries % 6);
            size_t at = static_cast<size_t>(clamp(f, 0.02f, 0.98f) * (out.route.size() - 1));
            at = std::min(at, out.route.size() - 2);
            Vec3 a = out.route[at], b = out.route[at + 1];
            float side = (k + tries) % 2 ? 1.0f : -1.0f;
            float branchHeading = headingOf(b - a) + side * uniform(1.0f, 1.6f);
            int branchSteps = static_cast<int>(uniform(8, 18));
            std::vector<Vec3> line =
                walk(a, branchHeading, branchSteps, kControlStep, true, nullptr);
            if (line.size() < 5) {
                controlLines.pop_back();
                continue;
            }
            out.sideTracks.push_back(resample(line));
            ++k;
        }
    }

    // The frozen lake: a flat, low basin around the middle of the route.
    void lake() {
        if (d.biome != Biome::FrozenLake) return;
        lakeCenter = out.route[out.route.size() / 2];
        lakeRadius = clamp(d.size * 0.13f, 40.0f, 90.0f);
        float level = 1e9f;
        for (auto& p : out.route)
            if (distance(p, lakeCenter) < lakeRadius) level = std::min(level, rawHeight(p.x, p.z));
        level -= 1.0f;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                float r = lakeShore(worldOf(x, z));
                if (r > 1.6f) continue;
                float t = 1.0f - smoothstep(1.0f, 1.6f, r);
                h(x, z) += (level - h(x, z)) * t;
            }
        lakeCenter.y = level;
    }
    // Distance from the lake's centre over its (noisy) radius: below 1 is ice.
    float lakeShore(Vec3 p) const {
        float dx = p.x - lakeCenter.x, dz = p.z - lakeCenter.z;
        float a = std::atan2(dz, dx);
        float wobble = 1.0f + 0.22f * noise.at(std::cos(a) * 1.7f + 40, std::sin(a) * 1.7f);
        return std::hypot(dx, dz) / (lakeRadius * wobble);
    }

    // A track's height profile: the ground smoothed, its grade held under maxGrade;
    // `pinned` fixes the first point (a side track joins the route at its height).
    void profile(std::vector<Vec3>& line, const float* pinned) {
        std::vector<float> y(line.size());
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = rawHeight(line[i].x, line[i].z);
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
        if (pinned) y[0] = *pinned;
        const float maxRise = std::tan(d.maxGrade * kDeg2Rad) * kSampleSpacing;
        for (int pass = 0; pass < 4; ++pass) {
            for (size_t i = 1; i < y.size(); ++i)
                y[i] = clamp(y[i], y[i - 1] - maxRise, y[i - 1] + maxRise);
            for (size_t i = y.size() - 1; i > 0; --i)
                y[i - 1] = clamp(y[i - 1], y[i] - maxRise, y[i] + maxRise);
            if (pinned) y[0] = *pinned;
        }
        for (size_t i = 0; i < y.size(); ++i)
            line[i].y = y[i];
    }

    // Lays the tracks into the ground: flat across their width, blending out beyond.
    void carve() {
        const float hw = halfWidth(), reach = hw + kCarveFalloff;
        std::vector<float> bestDist(n * n, 1e9f), bestY(n * n, 0);
        auto lay = [&](const std::vector<Vec3>& line) {
            for (size_t i = 0; i < line.size(); ++i) {
                Vec3 r = line[i];
                int x0 = std::max(0, static_cast<int>((r.x - reach - out.origin.x) / out.cellSize));
                int x1 = std::min(
                    n - 1, static_cast<int>((r.x + reach - out.origin.x) / out.cellSize) + 1);
                int z0 = std::max(0, static_cast<int>((r.z - reach - out.origin.z) / out.cellSize));
                int z1 = std::min(
                    n - 1, static_cast<int>((r.z + reach - out.origin.z) / out.cellSize) + 1);
                for (int z = z0; z <= z1; ++z)
                    for (int x = x0; x <= x1; ++x) {
                        Vec3 p = worldOf(x, z);
                        // Distance to the segment towards the next point: no scallops.
                        Vec3 next = line[std::min(i + 1, line.size() - 1)];
                        float dx = next.x - r.x, dz = next.z - r.z;
                        float len2 = dx * dx + dz * dz;
                        float t =
                            len2 > 0 ? clamp01(((p.x - r.x) * dx + (p.z - r.z) * dz) / len2) : 0;
                        float dd = std::hypot(p.x - r.x - dx * t, p.z - r.z - dz * t);
                        if (dd < bestDist[z * n + x]) {
                            bestDist[z * n + x] = dd;
                            bestY[z * n + x] = r.y + (next.y - r.y) * t;
                        }
                    }
            }
        };
        lay(out.route);
        for (auto& side : out.sideTracks)
            lay(side);
        for (int i = 0; i < n * n; ++i) {
            float dd = bestDist[i];
            if (dd > reach) continue;
            float t = dd <= hw ? 1.0f : 1.0f - (dd - hw) / kCarveFalloff;
            t = t * t * (3 - 2 * t);
            out.heights[i] = out.heights[i] + (bestY[i] - 0.15f - out.heights[i]) * t;
            if (dd <= hw + 0.5f) out.materials[i] = kTrack;
        }
        out.trackDistance = std::move(bestDist);
    }

    // The canyon: walls rise beside the track, a little way off its edge.
    void canyonWalls() {
        if (d.biome != Biome::Canyon) return;
        const float hw = halfWidth();
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                float dd = out.trackDistance[z * n + x];
                Vec3 p = worldOf(x, z);
                float wobble = noise.fbm(p.x / 60.0f + 300, p.z / 60.0f, 3, 0.5f);
                float rise = smoothstep(hw + 5 + 4 * wobble, hw + 24 + 6 * wobble, dd);
                // Layered walls: flat steps every 6 m, like bedded sandstone.
                float wall = d.hillHeight * 1.1f * (0.8f + 0.3f * wobble) * rise;
                float terrace = std::floor(wall / 6.0f) * 6.0f;
                wall = terrace + (wall - terrace) * 0.35f + (wall - terrace) * 0.65f * rise * rise;
                h(x, z) += wall;
            }
    }

    void paint() {
        for (int z = 1; z < n - 1; ++z)
            for (int x = 1; x < n - 1; ++x) {
                int i = z * n + x;
                Vec3 p = worldOf(x, z);
                if (lakeRadius > 0 && lakeShore(p) < 1.0f) {
                    out.materials[i] = kIce;
                    continue;
                }
                if (out.materials[i] == kTrack) continue;
                float dx = (h(x + 1, z) - h(x - 1, z)) / (2 * out.cellSize);
                float dz = (h(x, z + 1) - h(x, z - 1)) / (2 * out.cellSize);
                float slope = std::atan(std::sqrt(dx * dx + dz * dz)) * kRad2Deg;
                float patch = noise.at(p.x / 23.0f + 100, p.z / 23.0f);
                float height01 = h(x, z) / std::max(1.0f, d.hillHeight);
                uint8_t m = kGrass;
                switch (d.biome) {
                case Biome::Desert:
                    m = slope > 30 ? kRock : kSand;
                    break;
                case Biome::Canyon:
                    m = slope > 24 || height01 > 0.9f ? kRock : kSand;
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
                    if (height01 > 1.05f + 0.2f * patch) m = kSnow;
                    break;
                default:
                    m = slope > 32 ? kRock : kGrass;
                    if (height01 > 0.95f && d.biome == Biome::Forest) m = kRock;
                }
                out.materials[i] = m;
            }
    }

    // ---------------------------------------------------------------- race zones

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
                            {d.trackWidth + 8, 4, mud ? 10.0f : 16.0f});
            paintZone(z, mud ? kMud : kSnow);
        }
    }

    void paintZone(const Zone& z, uint8_t material) {
        float yaw = z.yaw * kDeg2Rad, c = std::cos(yaw), s = std::sin(yaw);
        float ex = z.size.x * 0.5f, ez = z.size.z * 0.5f, reach = std::hypot(ex, ez);
        int x0 = std::max(0, static_cast<int>((z.center.x - reach - out.origin.x) / out.cellSize));
        int x1 = std::min(n - 1,
                          static_cast<int>((z.center.x + reach - out.origin.x) / out.cellSize) + 1);
        int z0 = std::max(0, static_cast<int>((z.center.z - reach - out.origin.z) / out.cellSize));
        int z1 = std::min(n - 1,
                          static_cast<int>((z.center.z + reach - out.origin.z) / out.cellSize) + 1);
        for (int zi = z0; zi <= z1; ++zi)
            for (int xi = x0; xi <= x1; ++xi) {
                Vec3 p = worldOf(xi, zi) - z.center;
                float lx = p.x * c - p.z * s, lz = p.x * s + p.z * c;
                if (std::fabs(lx) > ex || std::fabs(lz) > ez) continue;
                if (out.materials[zi * n + xi] == kIce) continue;
                float edge =
                    std::min(1.0f, std::min(ex - std::fabs(lx), ez - std::fabs(lz)) / 3.0f);
                out.materials[zi * n + xi] = material;
                if (material == kMud) h(xi, zi) -= 0.35f * edge; // a shallow, soft dip
            }
    }

    // ---------------------------------------------------------------- props

    Prop::Kind mainTree() const {
        switch (d.biome) {
        case Biome::Forest:
        case Biome::SnowyMountains:
        case Biome::Highland:
        case Biome::FrozenLake:
        case Biome::Night:
            return Prop::Kind::Pine;
        case Biome::Desert:
        case Biome::Canyon:
            return Prop::Kind::Cactus;
        case Biome::Swamp:
            return Prop::Kind::DeadTree;
        default:
            return Prop::Kind::Broadleaf;
        }
    }
    Prop::Kind secondTree() const {
        switch (d.biome) {
        case Biome::Meadow:
        case Biome::Autumn:
        case Biome::Night:
            return Prop::Kind::Pine;
        case Biome::Desert:
        case Biome::Canyon:
        case Biome::Highland:
        case Biome::SnowyMountains:
        case Biome::FrozenLake:
            return Prop::Kind::DeadTree;
        default:
            return Prop::Kind::Broadleaf;
        }
    }

    // `count` props kept `minTrack` metres off every track, on ground no steeper than
    // `maxSlope`; `nearTrack` of them within sight of the route.
    void place(Prop::Kind kind, int count, float minTrack, float maxSlope, float scaleLo,
               float scaleHi, float nearTrack) {
        int placed = 0;
        const float lo = out.origin.x + 4, hi = -out.origin.x - 4;
        for (int attempt = 0; attempt < count * 20 && placed < count; ++attempt) {
            float x, z;
            if (uniform(0, 1) < nearTrack) {
                const Vec3& r = out.route[static_cast<size_t>(uniform(0, out.route.size() - 1))];
                float a = uniform(0, 2 * kPi), dist = minTrack + uniform(0, 45);
                x = r.x + std::cos(a) * dist;
                z = r.z + std::sin(a) * dist;
            } else {
                x = uniform(lo, hi);
                z = uniform(lo, hi);
            }
            if (x < lo || x > hi || z < lo || z > hi) continue;
            int xi = static_cast<int>((x - out.origin.x) / out.cellSize + 0.5f);
            int zi = static_cast<int>((z - out.origin.z) / out.cellSize + 0.5f);
            if (out.trackDistance[zi * n + xi] < minTrack) continue;
            uint8_t m = out.materials[zi * n + xi];
            if (m == kIce || m == kMud) continue;
            if (out.normalAt(x, z).y < std::cos(maxSlope * kDeg2Rad)) continue;
            float y = out.heightAt(x, z);
            out.props.push_back({kind, {x, y, z}, uniform(0, 360), uniform(scaleLo, scaleHi)});
            ++placed;
        }
    }

    void markers(const std::vector<Vec3>& line, size_t every) {
        // Flags on alternating sides and posts between them mark the track.
        for (size_t i = every; i + 3 < line.size(); i += every) {
            Vec3 a = line[i], b = line[i + 1];
            Vec3 fwd = (b - a).normalized();
            Vec3 right{fwd.z, 0, -fwd.x};
            int k = static_cast<int>(i / every);
            int side = k % 2 ? 1 : -1;
            Vec3 p = a + right * (side * (d.trackWidth * 0.5f + 1.5f));
            if (lakeRadius > 0 && lakeShore(p) < 1.0f) {
                // Out on the ice only flags, further apart.
                if (k % 4) continue;
            }
            p.y = out.heightAt(p.x, p.z);
            float yaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
            out.props.push_back({k % 2 ? Prop::Kind::Flag : Prop::Kind::Post, p, yaw, 1, side});
        }
    }

    void props() {
        const float keepOff = d.trackWidth * 0.5f + 4.0f;
        place(mainTree(), d.trees * 2 / 3, keepOff + 2, 30, 0.8f, 1.4f, 0.6f);
        place(secondTree(), d.trees / 3, keepOff + 2, 30, 0.8f, 1.3f, 0.5f);
        if (d.biome != Biome::Desert && d.biome != Biome::Canyon && d.biome != Biome::FrozenLake &&
            d.biome != Biome::SnowyMountains)
            place(Prop::Kind::Bush, d.trees / 2, keepOff, 32, 0.6f, 1.3f, 0.7f);
        place(Prop::Kind::Rock, d.rocks, keepOff, 45, 0.5f, 2.2f, 0.5f);
        markers(out.route, 6);
        for (auto& side : out.sideTracks)
            markers(side, 12);
    }

    void spawn() {
        Vec3 a = out.route[0], b = out.route[3];
        out.spawnPosition = {a.x, out.heightAt(a.x, a.z) + 1.2f, a.z};
        out.spawnYaw = normalizeAngle(std::atan2(b.x - a.x, b.z - a.z) * kRad2Deg);
    }

    void run() {
        baseTerrain();
        routes();
        lake();
        profile(out.route, nullptr);
        for (auto& side : out.sideTracks) {
            // The side track meets the route at the route's height.
            float joint = 1e9f, y = 0;
            for (auto& r : out.route)
                if (float dd = distance(r, side.front()); dd < joint) joint = dd, y = r.y;
            profile(side, &y);
        }
        carve();
        canyonWalls();
        paint();
        zones();
        props();
        spawn();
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
    // The triangles of the collision surface and the render mesh: the diagonal runs
    // from (x, z+1) to (x+1, z).
    float h00 = H(ix, iz), h10 = H(ix + 1, iz), h01 = H(ix, iz + 1), h11 = H(ix + 1, iz + 1);
    if (tx + tz <= 1) return h00 + (h10 - h00) * tx + (h01 - h00) * tz;
    return h11 + (h01 - h11) * (1 - tx) + (h10 - h11) * (1 - tz);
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
    g.run();
    return std::move(g.out);
}

} // namespace offroad
