/*
 * Builds the triangle geometry of trackside props and of the start and finish arches, and sizes
 * the props' collision shapes. addPropMesh places the builder at the prop, passes it to detailed()
 * or distant() by level of detail, then puts the transform back to identity. What varies between
 * props is computed from `variety` by hashing, and both paths use the same helpers and colour
 * arguments, so a prop keeps its size and colour when its detail changes. A colour or transform
 * given to the builder stays in force until the next one, so the order of calls matters. The rock
 * meshes are the one thing kept between calls.
 */
#include "game/locations/prop_meshes.h"

#include "game/locations/terrain_noise.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace offroad {

using namespace eng;

namespace {

constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Color kSnowCap{0.93f, 0.95f, 1.0f, 1};
constexpr Color kMarkerRed{0.86f, 0.12f, 0.08f, 1};
constexpr Color kMarkerYellow{0.98f, 0.74f, 0.08f, 1};

// A colour a few percent lighter or darker, by a hash of the variety.
Color vary(Color c, uint32_t variety, float amount) {
    // The top byte of the hash, 0 to 255, is mapped to -1 to 1, so the factor stays within 1 ±
    // amount: variety 0 hashes to 0 and with amount 0.12 gives 0.88, the darkest. Channels are not
    // clamped, and alpha is left alone.
    float k = 1.0f + amount * (static_cast<float>((variety * 2654435761u) >> 24) / 127.5f - 1.0f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A repeatable number from 0 to 1, both included. Each `salt` gives the same prop another value,
// so its measurements do not all grow and shrink together.
float unit(uint32_t variety, uint32_t salt) {
    return static_cast<float>(((variety + salt * 7919u) * 2246822519u) >> 24) / 255.0f;
}

// Segments of a round shape at a level of detail: all of them close up, two
// thirds from the middle distance on, half far away (never fewer than `least`).
int seg(int full, int detail, int least = 3) {
    // Integer division rounds down: 9 segments become 6 at detail 1 and 4 at detail 2, while 5
    // become 3 and then 2, which `least` raises back to 3. Spheres pass 2 as `least` for their
    // second count.
    int n = detail == 0 ? full : detail == 1 ? (full * 2 + 1) / 3 : full / 2;
    return std::max(least, n);
}

// A unit icosphere (one subdivision, or none when coarse), bumped by noise, with a
// flat normal per face.
std::shared_ptr<Mesh> makeRock(uint32_t seed, bool coarse) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // The 12 corners of an icosahedron, from the golden ratio `t`; the face table below indexes
    // them by position, so their order must not change.
    std::vector<Vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                           {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                           {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {
        {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
        {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
        {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
    for (auto& p : v)
        p = p.normalized();
    // Remembers the midpoint made for each edge. Two triangles share every edge and must get the
    // same new vertex, or the bumps would be applied to separate copies: 30 edges add 30 vertices
    // to the 12, not 60.
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
        // Ordered, so that edge 5-11 and edge 11-5 find the same entry.
        auto key = std::minmax(a, b);
        if (auto it = mid.find(key); it != mid.end()) return it->second;
        v.push_back(((v[a] + v[b]) * 0.5f).normalized());
        return mid[key] = static_cast<int>(v.size() - 1);
    };
    std::vector<std::array<int, 3>> finer;
    if (coarse) finer = f;
    // A coarse rock loops over an empty list and keeps its 20 faces; otherwise each face becomes
    // four, 80 in all.
    for (auto& tri : coarse ? decltype(f){} : f) {
        int a = midpoint(tri[0], tri[1]), b = midpoint(tri[1], tri[2]),
            c = midpoint(tri[2], tri[0]);
        finer.push_back({tri[0], a, c});
        finer.push_back({tri[1], b, a});
        finer.push_back({tri[2], c, b});
        finer.push_back({a, b, c});
    }
    TerrainNoise noise(seed);
    // Each vertex moves along its own radius while vertices are still shared between faces, so the
    // surface stays closed. The second, finer noise is weaker and sampled at another offset.
    for (auto& p : v) {
        float bump = noise.at3(p.x * 1.6f + 10, p.y * 1.6f, p.z * 1.6f) * 0.28f +
                     noise.at3(p.x * 3.4f, p.y * 3.4f - 7, p.z * 3.4f) * 0.1f;
        p = p * (1.0f + bump);
    }
    std::vector<Vec3> pos, nor;
    std::vector<uint32_t> idx;
    for (auto& tri : finer) {
        Vec3 a = v[tri[0]], b = v[tri[1]], c = v[tri[2]];
        // Computed after the bumps, since they tilt the faces.
        Vec3 nrm = (b - a).cross(c - a).normalized();
        // Keep the winding clockwise seen from outside.
        if (nrm.dot(a + b + c) < 0) {
            // The shape surrounds the origin, so the sum of the corners points outwards; a normal
            // against it means the face is wound the other way. Corners and normal are turned
            // together to keep them in agreement.
            std::swap(b, c);
            nrm = -nrm;
        }
        // Every triangle gets three vertices of its own, because a shared vertex could hold just
        // one normal and the facets would be smoothed away: 80 faces make 240 vertices.
        uint32_t base = static_cast<uint32_t>(pos.size());
        pos.insert(pos.end(), {a, b, c});
        nor.insert(nor.end(), {nrm, nrm, nrm});
        idx.insert(idx.end(), {base, base + 1, base + 2});
    }
    auto m = std::make_shared<Mesh>("rock");
    m->setVertices(std::move(pos));
    m->setNormals(std::move(nor));
    m->setTriangles(std::move(idx));
    return m;
}

const Mesh& rockShape(uint32_t variety, int detail) {
    // Built on the first call and shared by every rock after it. Both lists must keep the same
    // seeds in the same order, as one index serves both and a rock would otherwise change shape
    // with its detail.
    static const std::array<std::shared_ptr<Mesh>, 4> rocks = {
        makeRock(11, false), makeRock(23, false), makeRock(37, false), makeRock(51, false)};
    static const std::array<std::shared_ptr<Mesh>, 4> coarse = {
        makeRock(11, true), makeRock(23, true), makeRock(37, true), makeRock(51, true)};
    return *(detail >= 2 ? coarse : rocks)[variety % rocks.size()];
}

// The shape numbers the detailed and the distant versions of a prop share.
int pineTiers(uint32_t variety) {
    return 3 + static_cast<int>(variety % 2);
}
float cactusHeight(uint32_t variety) {
    return 2.8f + unit(variety, 3) * 1.2f;
}
Color bushLeaves(const BiomeLook& look, uint32_t variety) {
    // One colour further along than a broadleaf of the same variety takes, and darker.
    const Color c = vary(look.foliage[(variety + 1) % 3], variety, 0.12f) * 0.85f;
    // Alpha is set back to 1 whatever the darkening did to it.
    return {c.r, c.g, c.b, 1};
}
// A rock is flattened by this and sunk a third into the ground (0.2 m up from its
// middle), so it sits rather than perches.
Vec3 rockStretch(uint32_t variety) {
    // Applied to a shape of about unit radius, the 0.7 puts it roughly 0.5 m below ground and 0.9
    // m above before the prop's scale.
    return {1.15f + unit(variety, 5) * 0.3f, 0.7f, 0.95f + unit(variety, 6) * 0.3f};
}

void pine(MeshBuilder& b, const BiomeLook& look, uint32_t variety, int detail) {
    b.setColor(look.trunk).cylinder({0, 0.9f, 0}, 0.2f, 1.8f, seg(6, detail), false);
    const int tiers = pineTiers(variety);
    const Color needles = vary(look.needles, variety, 0.12f);
    for (int k = 0; k < tiers; ++k) {
        // Each tier starts below the tip of the one under it, so no gap shows: the first spans 1.2
        // to 3.8 m, the second 2.5 to 4.85 m. distant() works out the top from these same figures,
        // so change them together.
        float base = 1.2f + k * 1.3f, radius = 2.1f - k * 0.45f, height = 2.6f - k * 0.25f;
        b.setColor(vary(needles, variety + k, 0.05f))
            .cone({0, base, 0}, radius, height, seg(8, detail), true);
        // At 0.52 of its height the tier has narrowed to 0.48 of its radius; a cap of half the
        // radius, ending at 1.02 of the height, therefore lies just outside the needles.
        if (look.snowOnTrees)
            b.setColor(kSnowCap).cone({0, base + height * 0.52f, 0}, radius * 0.5f, height * 0.5f,
                                      seg(8, detail), false);
    }
}

void broadleaf(MeshBuilder& b, const BiomeLook& look, uint32_t variety, int detail) {
    // The trunk ends at 3.0 m, inside the main crown, which reaches down to 1.9 m.
    b.setColor(look.trunk).cylinder({0, 1.5f, 0}, 0.22f, 3.0f, seg(6, detail), false);
    const Color leaves = vary(look.foliage[variety % 3], variety, 0.1f);
    b.setColor(leaves).sphere({0, 3.8f, 0}, 1.9f, seg(9, detail), seg(6, detail, 2));
    b.setColor(vary(leaves, variety + 1, 0.07f))
        .sphere({0.9f + unit(variety, 1) * 0.4f, 3.2f, 0.4f}, 1.3f, seg(8, detail),
                seg(5, detail, 2));
    b.setColor(vary(leaves, variety + 2, 0.07f))
        .sphere({-0.8f, 3.4f + unit(variety, 2) * 0.5f, -0.6f}, 1.25f, seg(8, detail),
                seg(5, detail, 2));
}

// Needs `at` because setTransform replaces the builder's transform: each branch has to include the
// prop's placement itself.
void deadTree(MeshBuilder& b, const Mat4& at, const BiomeLook& look, uint32_t variety, int detail) {
    const Color bark = vary(look.trunk, variety, 0.1f);
    b.setColor(bark).cone({0, 0, 0}, 0.3f, 5.5f, seg(6, detail), false);
    for (int k = 0; k < 4; ++k) {
        // Steps of 97 degrees send the four branches round the trunk, and the hash turns each up
        // to 60 degrees further. Higher branches are shorter and more upright: the tilt goes from
        // 55 to 37 degrees.
        float y = 2.0f + k * 0.8f, yaw = k * 97.0f + unit(variety, k) * 60.0f;
        Mat4 branch = at * Mat4::trs({0, y, 0}, Quat::euler(0, yaw, 55.0f - k * 6), Vec3::one());
        b.setTransform(branch).cone({0, 0, 0}, 0.09f, 1.9f - k * 0.3f, seg(5, detail), false);
    }
    // Leaves the builder in the prop's frame, as it was on entry.
    b.setTransform(at);
}

void cactus(MeshBuilder& b, const Mat4& at, const BiomeLook& look, uint32_t variety, int detail) {
    const Color skin = vary(look.cactus, variety, 0.1f);
    const float tall = cactusHeight(variety);
    b.setColor(skin).cylinder({0, tall * 0.5f, 0}, 0.34f, tall, seg(8, detail), false);
    b.sphere({0, tall, 0}, 0.34f, seg(8, detail), seg(4, detail, 2));
    // Arms: out sideways, then up.
    for (int k = 0; k < 2; ++k) {
        // One variety in three has a single arm.
        if (k == 1 && variety % 3 == 0) break;
        // The higher arm ends at 0.55 + 0.35 = 0.9 of the height, so neither outgrows the stem.
        float side = k ? -1.0f : 1.0f, y = tall * (k ? 0.55f : 0.42f), up = tall * 0.35f;
        // Laid on its side, the 0.5 m piece runs from 0.3 m, inside the 0.34 m stem, to 0.8 m, the
        // axis of the upright part.
        Mat4 out = at * Mat4::trs({side * 0.55f, y, 0}, Quat::euler(0, 0, 90), Vec3::one());
        b.setTransform(out).cylinder({0, 0, 0}, 0.2f, 0.5f, seg(6, detail), false);
        // Back to the prop's frame before the upright part; the spheres that round off the tip and
        // the elbow rely on it too.
        b.setTransform(at).cylinder({side * 0.8f, y + up * 0.5f, 0}, 0.2f, up, seg(6, detail),
                                    false);
        b.sphere({side * 0.8f, y + up, 0}, 0.2f, seg(6, detail), seg(3, detail, 2));
        b.sphere({side * 0.8f, y, 0}, 0.2f, seg(6, detail), seg(3, detail, 2));
    }
}

void bush(MeshBuilder& b, const BiomeLook& look, uint32_t variety, int detail) {
    // All three balls reach below ground level, this one by 0.35 m, so the bush shows no gap
    // beneath it on uneven ground.
    b.setColor(bushLeaves(look, variety))
        .sphere({0, 0.45f, 0}, 0.8f, seg(7, detail), seg(4, detail, 2));
    b.sphere({0.6f, 0.35f, 0.2f}, 0.6f, seg(6, detail), seg(4, detail, 2));
    b.sphere({-0.4f, 0.35f, -0.45f}, 0.55f, seg(6, detail), seg(4, detail, 2));
}

void flag(MeshBuilder& b, int side, uint32_t variety, int detail) {
    b.setColor(kWhite).cylinder({0, 1.4f, 0}, 0.05f, 2.8f, seg(6, detail), false);
    // The cloth hangs away from the track, across it, so the driver sees its face.
    const float s = side >= 0 ? 1.0f : -1.0f;
    const Color cloth = variety % 2 ? kMarkerRed : kMarkerYellow;
    // The cloth begins 0.025 m from the pole's axis, inside its 0.05 m radius, so the two join.
    b.setColor(cloth).box({s * 0.45f, 2.45f, 0}, {0.85f, 0.55f, 0.03f});
    // Slightly wider and thicker than the cloth, so that the stripe's faces do not coincide with
    // the cloth's and flicker.
    b.setColor(kWhite).box({s * 0.45f, 2.45f, 0}, {0.86f, 0.12f, 0.035f});
}

void post(MeshBuilder& b, int detail) {
    b.setColor(kWhite).cylinder({0, 0.3f, 0}, 0.08f, 0.6f, seg(6, detail), false);
    b.setColor(kMarkerRed).cylinder({0, 0.8f, 0}, 0.085f, 0.4f, seg(6, detail), false);
    b.setColor(kWhite).cylinder({0, 1.1f, 0}, 0.08f, 0.2f, seg(6, detail), true);
    // Covers the seam at 1.0 m between the red and the upper white band, and stands out beyond
    // both.
    b.setColor(kMarkerYellow).box({0, 1.0f, 0}, {0.2f, 0.08f, 0.2f});
}

// The shape a prop shows from far away, where it is a few pixels across and half
// lost in the fog: its outline in a handful of triangles, in its main colour.
// Track flags and posts, thinner than a pixel there, are left out.
void distant(MeshBuilder& b, const Mat4& at, const Prop& prop, const BiomeLook& look,
             uint32_t variety) {
    switch (prop.kind) {
    case Prop::Kind::Pine: {
        const int tiers = pineTiers(variety);
        // The tip of the highest tier in pine(): 5.9 m with three tiers, 6.95 m with four.
        const float top = 1.2f + (tiers - 1) * 1.3f + 2.6f - (tiers - 1) * 0.25f;
        const float height = top - 0.6f, radius = 2.1f;
        b.setColor(vary(look.needles, variety, 0.12f)).cone({0, 0.6f, 0}, radius, height, 3, false);
        if (look.snowOnTrees) {
            // A white tip standing just proud of the cone, as the tiers' caps show.
            const float cap = 1.6f;
            // radius * cap / height is the cone's own radius 1.6 m below its tip: with three tiers
            // 2.1 * 1.6 / 5.3 = 0.63 m, widened by a tenth to 0.70 m.
            b.setColor(kSnowCap).cone({0, top - cap, 0}, radius * cap / height * 1.1f, cap * 1.04f,
                                      3, false);
        }
        break;
    }
    case Prop::Kind::Broadleaf:
        // Round enough not to read as a diamond where the lowest quality switches nearer.
        b.setColor(look.trunk).cylinder({0, 1.2f, 0}, 0.22f, 2.4f, 3, false);
        // The colour arguments have to match those in broadleaf(), or the crown would change
        // colour at the switch; the same holds for the other kinds here.
        b.setColor(vary(look.foliage[variety % 3], variety, 0.1f)).sphere({0, 3.7f, 0}, 2.1f, 5, 3);
        break;
    case Prop::Kind::DeadTree:
        b.setColor(vary(look.trunk, variety, 0.1f)).cone({0, 0, 0}, 0.4f, 5.5f, 3, false);
        break;
    case Prop::Kind::Cactus: {
        const float tall = cactusHeight(variety);
        b.setColor(vary(look.cactus, variety, 0.1f))
            .cylinder({0, tall * 0.5f, 0}, 0.4f, tall, 3, false);
        break;
    }
    case Prop::Kind::Bush:
        b.setColor(bushLeaves(look, variety)).sphere({0, 0.4f, 0}, 0.9f, 3, 2);
        break;
    case Prop::Kind::Rock:
        // setTransform replaces the placement, so `at` is multiplied in. The builder is left in
        // this frame, and addPropMesh resets it.
        b.setTransform(at * Mat4::trs({0, 0.2f, 0}, Quat::identity(), rockStretch(variety)))
            .setColor(look.snowOnTrees ? kSnowCap : vary(look.stone, variety, 0.1f))
            .sphere({0, 0, 0}, 1.1f, 4, 2);
        break;
    case Prop::Kind::Flag:
    case Prop::Kind::Post:
        break;
    }
}

void detailed(MeshBuilder& b, const Mat4& at, const Prop& prop, const BiomeLook& look,
              uint32_t variety, int detail) {
    switch (prop.kind) {
    case Prop::Kind::Pine:
        pine(b, look, variety, detail);
        break;
    case Prop::Kind::Broadleaf:
        broadleaf(b, look, variety, detail);
        break;
    case Prop::Kind::DeadTree:
        deadTree(b, at, look, variety, detail);
        break;
    case Prop::Kind::Cactus:
        cactus(b, at, look, variety, detail);
        break;
    case Prop::Kind::Bush:
        bush(b, look, variety, detail);
        break;
    case Prop::Kind::Rock: {
        const Vec3 stretch = rockStretch(variety);
        // Relative to the prop, without `at`: the placement comes from the transform already set
        // on the builder.
        const Mat4 m = Mat4::trs({0, 0.2f, 0}, Quat::identity(), stretch);
        b.setColor(vary(look.stone, variety, 0.1f)).append(rockShape(variety, detail), m);
        if (look.snowOnTrees)
            b.setColor(kSnowCap).append(
                rockShape(variety, detail),
                Mat4::trs({0, 0.32f, 0}, Quat::identity(), stretch.scale({0.9f, 0.62f, 0.9f})));
        break;
    }
    case Prop::Kind::Flag:
        flag(b, prop.side, variety, detail);
        break;
    case Prop::Kind::Post:
        post(b, detail);
        break;
    }
}

} // namespace

void addPropMesh(MeshBuilder& b, const Prop& prop, const BiomeLook& look, uint32_t variety,
                 int detail) {
    // Scale applies first, then yaw, then position, so the shapes above can be written in metres
    // around the prop's foot.
    const Mat4 at = Mat4::trs(prop.position, Quat::euler(0, prop.yaw, 0), Vec3::one() * prop.scale);
    b.setTransform(at);
    if (detail >= kDistantDetail)
        distant(b, at, prop, look, variety);
    else
        detailed(b, at, prop, look, variety, detail);
    // Without this, whatever is added to the builder next would land in this prop's frame.
    b.setTransform(Mat4::identity());
}

std::shared_ptr<Mesh> archMesh(float span, bool finish) {
    MeshBuilder b;
    const float half = span * 0.5f, top = 5.0f;
    const Color postColor = finish ? Color{0.15f, 0.15f, 0.17f, 1} : Color{0.1f, 0.45f, 0.18f, 1};
    for (float s : {-1.0f, 1.0f}) {
        b.setColor(postColor).box({s * half, top * 0.5f, 0}, {0.4f, top, 0.4f});
        b.setColor(kWhite).box({s * half, 0.15f, 0}, {0.7f, 0.3f, 0.7f});
    }
    // As wide as the posts' outer sides, which stand 0.2 m beyond `half` at each end; it hangs
    // from 4.8 m down to 3.6 m.
    const float bannerW = span + 0.4f, bannerH = 1.2f, y = top - 0.2f - bannerH * 0.5f;
    b.setColor(finish ? kWhite : Color{0.12f, 0.55f, 0.2f, 1})
        .box({0, y, 0}, {bannerW, bannerH, 0.18f});
    if (finish) {
        // Black squares on both faces: a chequered flag.
        const int cols = static_cast<int>(bannerW / 0.6f), rows = 2;
        const float w = bannerW / cols, hh = bannerH / rows;
        b.setColor(Color{0.05f, 0.05f, 0.06f, 1});
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Squares with an odd sum are left out, and the white banner shows there.
                if ((r + c) % 2) continue;
                Vec3 at{-bannerW * 0.5f + (c + 0.5f) * w, y - bannerH * 0.5f + (r + 0.5f) * hh, 0};
                // At 0.2 m deep against the banner's 0.18 m, one box stands 0.01 m proud on both
                // faces.
                b.box(at, {w, hh, 0.2f});
            }
    } else {
        b.setColor(kWhite).box({0, y + bannerH * 0.32f, 0}, {bannerW + 0.02f, 0.14f, 0.2f});
        b.box({0, y - bannerH * 0.32f, 0}, {bannerW + 0.02f, 0.14f, 0.2f});
    }
    return b.build(finish ? "finish_arch" : "start_arch");
}

// Takes no `variety`, so a kind has one size whatever its shape: cacti drawn 2.8 to 4.0 m tall all
// get a 3 m capsule.
PropCollider propCollider(const Prop& prop) {
    PropCollider c;
    const float s = prop.scale;
    switch (prop.kind) {
    case Prop::Kind::Pine:
    case Prop::Kind::Broadleaf:
    case Prop::Kind::DeadTree:
        c.shape = PropCollider::Shape::Capsule;
        c.radius = 0.28f * s;
        c.height = 4.0f * s;
        // Half the height, so the capsule's lower end stays at the prop's foot at any scale: at
        // 1.5 it is 6 m high around 3 m. Crowns and branches lie outside its radius and do not
        // collide.
        c.center = {0, 2.0f * s, 0};
        break;
    case Prop::Kind::Cactus:
        c.shape = PropCollider::Shape::Capsule;
        c.radius = 0.36f * s;
        c.height = 3.0f * s;
        c.center = {0, 1.5f * s, 0};
        break;
    case Prop::Kind::Rock:
        c.shape = PropCollider::Shape::Sphere;
        c.radius = 0.85f * s;
        c.center = {0, 0.1f * s, 0};
        break;
    // Bushes, flags and posts keep Shape::None, so they have no collision shape.
    default:
        break;
    }
    return c;
}

} // namespace offroad
