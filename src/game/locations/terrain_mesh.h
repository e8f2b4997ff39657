#pragma once

#include "game/locations/biome_look.h"
#include "game/locations/location_design.h"

#include "platform/render/mesh_renderer.h"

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
    std::shared_ptr<eng::Mesh> full;
    std::vector<eng::MeshLod> lods;
};

// The terrain's render meshes, one per square chunk of `cellsPerChunk` cells (so
// the camera's culling skips what is behind it), in the terrain's own frame:
// sample (0, 0) at the origin. Vertex colours carry the ground's tint (blended
// between materials, with patches of lighter and darker ground), the texture
// coordinates the detail weights the terrain material expects.
std::vector<TerrainChunkMeshes> buildTerrainMeshes(const GeneratedLocation& location,
                                                   const BiomeLook& look, uint32_t seed,
                                                   int cellsPerChunk = 32);

} // namespace offroad
