#pragma once

#include "game/locations/biome_look.h"
#include "game/locations/location_design.h"

#include "platform/render/mesh_renderer.h"

#include <array>
#include <memory>
#include <vector>

namespace eng {
class Mesh;
}

namespace offroad {

// Coarser terrain from some distance on: every `step`-th sample, drawn from
// `distance` metres (to the chunk's bounds, times the quality's LOD bias).
struct TerrainLodStep {
    int step;
    float distance;
};
inline constexpr TerrainLodStep kTerrainLods[] = {{2, 70}, {4, 160}, {8, 340}};

// One chunk: the mesh at every sample and its coarser versions, far to farther.
struct TerrainChunkMeshes {
    std::shared_ptr<eng::Mesh> full; // empty when it is made on demand
    eng::MeshMaker makeFull;         // makes it (upload-only), when it is made on demand
    eng::Bounds fullBounds;
    std::vector<eng::MeshLod> lods;
    bool usesFifthGrain = false; // some vertex has weight in the layout's fifth slot
    int farGroup = -1;           // the far group that stands in for it at its coarsest
};

// A square of chunks at their coarsest step as one mesh: one call instead of up to
// sixteen, most of the ground in view being far away. It takes over from its chunks
// once the whole square is `TerrainMeshes::farDistance` away.
struct TerrainFarGroup {
    std::shared_ptr<eng::Mesh> mesh; // the coarsest step over the whole square, with skirts
    eng::Bounds bounds;              // its chunks' ground, in the terrain's frame
    bool usesFifthGrain = false;
};

struct TerrainMeshes {
    std::vector<TerrainChunkMeshes> chunks;
    std::vector<TerrainFarGroup> farGroups;
    float farDistance = 0; // of the coarsest step
};

// Which detail slots a location's ground grain texture holds, a channel each:
// channel 0 is the location's commonest ground and takes the weight the other three
// leave. A location that uses all five slots draws the fifth from a texture of its
// own (one more lookup on every ground pixel); most use four or fewer.
struct GrainLayout {
    std::array<TerrainSlot, 4> channels{kSlotGrass, kSlotMud, kSlotSnow, kSlotRock};
    int fifth = kSlotSand; // slot of the separate texture, or -1 when there is none
};
GrainLayout grainLayoutOf(const GeneratedLocation& location, const BiomeLook& look);

// The terrain's render meshes, one per square chunk of `cellsPerChunk` cells (so
// the camera's culling skips what is behind it), in the terrain's own frame:
// sample (0, 0) at the origin. Vertex colours carry the ground's tint (blended
// between materials, with patches of lighter and darker ground), the texture
// coordinates the detail weights the terrain material expects: uv channels 1 and 2,
// uv2 channel 3 and the fifth slot. Squares of `chunksPerGroup` chunks a side hand
// their coarsest step over to a far group (0: no groups). With `onDemand` the chunks'
// full meshes and their finest coarser ones are not kept but made when wanted, by
// `makeFull` and the level's `make` (which share a copy of the grid and the look).
TerrainMeshes buildTerrainMeshes(const GeneratedLocation& location, const BiomeLook& look,
                                 uint32_t seed, const GrainLayout& layout = {},
                                 int cellsPerChunk = 32, int chunksPerGroup = 4,
                                 bool onDemand = false);

} // namespace offroad
