#pragma once

#include "game/locations/location_design.h"

#include <vector>

namespace eng {
class Decal;
class Object;
} // namespace eng

namespace offroad {

// Places the location's ground decals as children of `parent` and projects them onto
// the meshes under `ground`: tyre ruts along the track, mud splashes in the mud
// zones, fallen leaves in autumn and forest, snow drifts on snowy ground. All from
// atlases (one per kind, named Mud, Ruts, Leaves and Snow). Returns the decals.
std::vector<eng::Decal*> projectLocationDecals(eng::Object& parent, eng::Object& ground,
                                               const GeneratedLocation& location, Biome biome,
                                               float trackWidth, uint32_t seed);

} // namespace offroad
