#pragma once

#include "game/locations/biome_look.h"
#include "game/locations/location_design.h"

#include <memory>
#include <vector>

namespace eng {
class Mesh;
}

namespace offroad {

// The terrain's render meshes, one per square chunk of `cellsPerChunk` cells (so
// the camera's culling skips what is behind it), in the terrain's own frame:
// sample (0, 0) at the origin. Vertex colours carry the ground's tint (blended
// between materials, with patches of lighter and darker ground), the texture
// coordinates the detail weights the terrain material expects.
std::vector<std::shared_ptr<eng::Mesh>> buildTerrainMeshes(const GeneratedLocation& location,
                                                           const BiomeLook& look, uint32_t seed,
                                                           int cellsPerChunk = 32);

} // namespace offroad
