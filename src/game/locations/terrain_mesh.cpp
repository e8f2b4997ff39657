#include "game/locations/terrain_mesh.h"

#include "game/locations/terrain_noise.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace offroad {

using namespace eng;

namespace {

// The samples of a chunk's mesh: every `step`-th between x0..x1, z0..z1, the last row
// and column always included.
struct Lattice {
    std::vector<int> xs, zs;
    Lattice(int x0, int z0, int x1, int z1, int step) {
        for (int x = x0; x < x1; x += step)
            xs.push_back(x);
        xs.push_back(x1);
        for (int z = z0; z < z1; z += step)
            zs.push_back(z);
        zs.push_back(z1);
    }
};

// What every sample of a lattice gives its vertex, by the sample's place in it.
struct SampleLook {
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv, uv2; // detail weights: channels (1, 2), (3, the fifth slot)
};

// A sample's look depends on the grid alone, so each mesh works out its own samples'
// (nothing the size of the whole grid is held).
SampleLook lookOfSamples(const GeneratedLocation& g, const BiomeLook& look, uint32_t seed,
                         const GrainLayout& layout, const Lattice& lattice) {
    const int n = g.resolution;
    const float cell = g.cellSize;
    TerrainNoise noise(seed * 31u + 5u);
    SampleLook s;
    const size_t count = lattice.xs.size() * lattice.zs.size();
    s.normals.resize(count);
    s.colors.resize(count);
    s.uv.resize(count);
    s.uv2.resize(count);
    auto H = [&](int x, int z) {
        return g.heights[std::clamp(z, 0, n - 1) * n + std::clamp(x, 0, n - 1)];
    };
    size_t i = 0;
    for (int z : lattice.zs)
        for (int x : lattice.xs) {
            s.normals[i] =
                Vec3{H(x - 1, z) - H(x + 1, z), 2 * cell, H(x, z - 1) - H(x, z + 1)}.normalized();
            // Materials blended over the 3 x 3 neighbourhood: soft edges, a few metres wide.
            std::array<float, kMaterialCount> w{};
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = std::clamp(x + dx, 0, n - 1), zz = std::clamp(z + dz, 0, n - 1);
                    float k = (dx == 0 ? 2.0f : 1.0f) * (dz == 0 ? 2.0f : 1.0f) / 16.0f;
                    w[g.materials[zz * n + xx] % kMaterialCount] += k;
                }
            Color c{0, 0, 0, 1};
            std::array<float, kSlotCount> slot{};
            for (int m = 0; m < kMaterialCount; ++m) {
                if (w[m] <= 0) continue;
                c = c + look.ground[m] * w[m];
                slot[look.slot[m]] += w[m];
            }
            // Patches: broad lighter and darker ground, and a finer mottle.
            const float wx = g.origin.x + x * cell, wz = g.origin.z + z * cell;
            float broad = noise.fbm(wx / 55.0f, wz / 55.0f, 3, 0.5f);
            float fine = noise.at(wx / 6.5f + 50, wz / 6.5f);
            float hue = noise.at(wx / 90.0f - 70, wz / 90.0f);
            float bright = 1.0f + look.patchContrast * (broad * 1.2f + fine * 0.5f);
            c = Color{c.r * bright * (1 + 0.06f * hue), c.g * bright,
                      c.b * bright * (1 - 0.05f * hue), 1};
            s.colors[i] = c;
            const auto& ch = layout.channels;
            s.uv[i] = {slot[ch[1]], slot[ch[2]]};
            s.uv2[i] = {slot[ch[3]], layout.fifth >= 0 ? slot[layout.fifth] : 0.0f};
            ++i;
        }
    return s;
}

} // namespace

namespace {

// One chunk's mesh from every `step`-th sample between x0..x1, z0..z1 (the last row
// and column always included). Coarser meshes get skirts: strips hanging `skirt`
// metres down from their edges, both sides drawn, that hide the cracks where they
// meet a finer neighbour.
std::shared_ptr<Mesh> chunkMesh(const GeneratedLocation& g, const BiomeLook& look, uint32_t seed,
                                const GrainLayout& layout, int x0, int z0, int x1, int z1, int step,
                                float skirt, const std::string& name) {
    const int n = g.resolution;
    const Lattice lattice(x0, z0, x1, z1, step);
    const SampleLook s = lookOfSamples(g, look, seed, layout, lattice);
    const std::vector<int>&xs = lattice.xs, &zs = lattice.zs;
    const int w = static_cast<int>(xs.size()), d = static_cast<int>(zs.size());
    std::vector<Vec3> pos, nor;
    std::vector<Color> col;
    std::vector<Vec2> uv, uv2;
    const size_t count = static_cast<size_t>(w) * d + (skirt > 0 ? 2 * (w + d) : 0);
    pos.reserve(count);
    nor.reserve(count);
    col.reserve(count);
    uv.reserve(count);
    uv2.reserve(count);
    // Vertex (i, j) of the lattice: sample (xs[i], zs[j]).
    auto vertex = [&](int i, int j, float drop) {
        const size_t k = static_cast<size_t>(j) * w + i;
        const int x = xs[static_cast<size_t>(i)], z = zs[static_cast<size_t>(j)];
        pos.push_back({x * g.cellSize, g.heights[z * n + x] - drop, z * g.cellSize});
        nor.push_back(s.normals[k]);
        col.push_back(s.colors[k]);
        uv.push_back(s.uv[k]);
        uv2.push_back(s.uv2[k]);
        return static_cast<uint32_t>(pos.size() - 1);
    };
    for (int j = 0; j < d; ++j)
        for (int i = 0; i < w; ++i)
            vertex(i, j, 0);
    std::vector<uint32_t> tris;
    tris.reserve(static_cast<size_t>(w - 1) * (d - 1) * 6 + (skirt > 0 ? 24 * (w + d) : 0));
    for (int z = 0; z + 1 < d; ++z)
        for (int x = 0; x + 1 < w; ++x) {
            uint32_t a = z * w + x, b = a + 1, c = a + w, e = c + 1;
            // Clockwise seen from above, split along the diagonal from (x, z+1)
            // to (x+1, z) like the collision surface, so wheels touch what is drawn.
            tris.insert(tris.end(), {a, c, b, b, c, e});
        }
    if (skirt > 0) {
        // A skirt's top edge is the grid's own border, and each sample below it is
        // made once (corners serve both of their edges): the driver keeps every vertex.
        std::vector<uint32_t> dropped(static_cast<size_t>(w) * d, UINT32_MAX);
        auto below = [&](int i, int j) {
            uint32_t& v = dropped[static_cast<size_t>(j) * w + i];
            if (v == UINT32_MAX) v = vertex(i, j, skirt);
            return v;
        };
        auto edge = [&](auto cellAt, int count) {
            for (int k = 0; k + 1 < count; ++k) {
                auto [ia, ja] = cellAt(k);
                auto [ib, jb] = cellAt(k + 1);
                uint32_t a = static_cast<uint32_t>(ja * w + ia);
                uint32_t b = static_cast<uint32_t>(jb * w + ib);
                uint32_t la = below(ia, ja), lb = below(ib, jb);
                tris.insert(tris.end(), {a, b, la, b, lb, la, a, la, b, b, la, lb});
            }
        };
        edge([&](int k) { return std::make_pair(k, 0); }, w);
        edge([&](int k) { return std::make_pair(k, d - 1); }, w);
        edge([&](int k) { return std::make_pair(0, k); }, d);
        edge([&](int k) { return std::make_pair(w - 1, k); }, d);
    }
    auto mesh = std::make_shared<Mesh>(name);
    mesh->setVertices(std::move(pos));
    mesh->setNormals(std::move(nor));
    mesh->setColors(std::move(col));
    mesh->setUv(std::move(uv));
    mesh->setUv2(std::move(uv2));
    mesh->setTriangles(std::move(tris));
    return mesh;
}

// What the meshes made on demand are made from: the grid and the look, shared by all.
struct GroundSource {
    GeneratedLocation grid;
    BiomeLook look;
    uint32_t seed;
    GrainLayout layout;
};

MeshMaker makerOf(std::shared_ptr<const GroundSource> source, int x0, int z0, int x1, int z1,
                  int step, float skirt, std::string name) {
    return [source = std::move(source), x0, z0, x1, z1, step, skirt, name = std::move(name)] {
        auto mesh = chunkMesh(source->grid, source->look, source->seed, source->layout, x0, z0, x1,
                              z1, step, skirt, name);
        mesh->setUploadOnly(true);
        return mesh;
    };
}

} // namespace

GrainLayout grainLayoutOf(const GeneratedLocation& g, const BiomeLook& look) {
    std::array<size_t, kSlotCount> samples{};
    for (uint8_t m : g.materials)
        ++samples[look.slot[m % kMaterialCount]];
    std::array<TerrainSlot, kSlotCount> order{kSlotGrass, kSlotMud, kSlotSnow, kSlotRock,
                                              kSlotSand};
    // Commonest first; ties keep the slots' own order, so a location's layout is fixed.
    std::stable_sort(order.begin(), order.end(),
                     [&](TerrainSlot a, TerrainSlot b) { return samples[a] > samples[b]; });
    GrainLayout layout;
    for (int c = 0; c < 4; ++c)
        layout.channels[c] = order[c];
    layout.fifth = samples[order[4]] > 0 ? order[4] : -1;
    return layout;
}

TerrainMeshes buildTerrainMeshes(const GeneratedLocation& g, const BiomeLook& look, uint32_t seed,
                                 const GrainLayout& layout, int cellsPerChunk, int chunksPerGroup,
                                 bool onDemand) {
    TerrainMeshes out;
    const int n = g.resolution;
    if (n < 2) return out;
    std::shared_ptr<const GroundSource> source;
    if (onDemand) {
        GeneratedLocation grid;
        grid.resolution = g.resolution;
        grid.cellSize = g.cellSize;
        grid.origin = g.origin;
        grid.heights = g.heights;
        grid.materials = g.materials;
        source =
            std::make_shared<const GroundSource>(GroundSource{std::move(grid), look, seed, layout});
    }
    const int cells = n - 1, per = std::max(1, cellsPerChunk);
    const int chunks = (cells + per - 1) / per;
    // The coarsest step a chunk has is what a far group takes over.
    int levels = 0;
    for (const TerrainLodStep& lod : kTerrainLods)
        if (lod.step < per) ++levels;
    const bool grouped = chunksPerGroup > 1 && levels > 0 && chunks > 1;
    const int groupSide = grouped ? (chunks + chunksPerGroup - 1) / chunksPerGroup : 0;
    const auto skirtOf = [&](int step) { return 1.0f + static_cast<float>(step) * g.cellSize; };
    std::vector<bool> met(static_cast<size_t>(groupSide) * groupSide, false);
    out.farGroups.resize(static_cast<size_t>(groupSide) * groupSide);
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            const int x0 = cx * per, z0 = cz * per;
            const int x1 = std::min(cells, x0 + per), z1 = std::min(cells, z0 + per);
            const std::string name = "terrain_" + std::to_string(cx) + "_" + std::to_string(cz);
            TerrainChunkMeshes chunk;
            chunk.full = chunkMesh(g, look, seed, layout, x0, z0, x1, z1, 1, 0, name);
            const auto& w = chunk.full->uv2();
            chunk.usesFifthGrain =
                std::any_of(w.begin(), w.end(), [](const Vec2& v) { return v.y > 0; });
            chunk.fullBounds = chunk.full->bounds();
            if (source) chunk.makeFull = makerOf(source, x0, z0, x1, z1, 1, 0, name);
            for (int i = 0; i < levels; ++i) {
                const TerrainLodStep& lod = kTerrainLods[i];
                // Deep enough to cover the largest height error of the coarser grid.
                const float skirt = skirtOf(lod.step);
                const std::string lodName = name + "_lod" + std::to_string(lod.step);
                // The finest of them is drawn only a little farther out than the full mesh.
                if (source && i == 0) {
                    chunk.lods.push_back(
                        {nullptr, lod.distance, false,
                         makerOf(source, x0, z0, x1, z1, lod.step, skirt, lodName)});
                    continue;
                }
                chunk.lods.push_back(
                    {chunkMesh(g, look, seed, layout, x0, z0, x1, z1, lod.step, skirt, lodName),
                     lod.distance});
            }
            if (grouped) {
                chunk.farGroup = (cz / chunksPerGroup) * groupSide + cx / chunksPerGroup;
                const size_t gi = static_cast<size_t>(chunk.farGroup);
                TerrainFarGroup& group = out.farGroups[gi];
                if (!met[gi]) group.bounds = chunk.fullBounds;
                met[gi] = true;
                group.bounds.encapsulate(chunk.fullBounds);
                group.usesFifthGrain = group.usesFifthGrain || chunk.usesFifthGrain;
            }
            if (source) chunk.full.reset(); // made again when it is wanted
            out.chunks.push_back(std::move(chunk));
        }
    if (!grouped) return out;
    const int farStep = kTerrainLods[levels - 1].step;
    out.farDistance = kTerrainLods[levels - 1].distance;
    const int side = per * chunksPerGroup;
    for (int gz = 0; gz < groupSide; ++gz)
        for (int gx = 0; gx < groupSide; ++gx) {
            TerrainFarGroup& group = out.farGroups[static_cast<size_t>(gz) * groupSide + gx];
            const int x0 = gx * side, z0 = gz * side;
            const int x1 = std::min(cells, x0 + side), z1 = std::min(cells, z0 + side);
            group.mesh = chunkMesh(g, look, seed, layout, x0, z0, x1, z1, farStep, skirtOf(farStep),
                                   "terrain_far_" + std::to_string(gx) + "_" + std::to_string(gz));
        }
    return out;
}

} // namespace offroad
