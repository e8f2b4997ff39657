#pragma once

#include "game/locations/biome_look.h"
#include "game/locations/location_design.h"

#include <memory>

namespace eng {
class Mesh;
class MeshBuilder;
} // namespace eng

namespace offroad {

// Adds one prop to a builder at the prop's world placement, in the biome's colours:
// pine (a stack of cones on a trunk), broadleaf (round crowns), dead tree, cactus,
// rock (a bumpy, flat-shaded icosphere), bush, track flag or striped post.
// `variety` picks among the kind's shapes and colours; `detail` 0 is the full shape,
// 1 and 2 the same outline with fewer segments for the middle and far distance,
// `kDistantDetail` the outline in a few triangles (track markers left out).
constexpr int kDistantDetail = 3;
void addPropMesh(eng::MeshBuilder& b, const Prop& prop, const BiomeLook& look, uint32_t variety,
                 int detail = 0);

// An arch over the track, in its own frame (x across the track, y up): two posts
// `span` metres apart and a banner, green and white at the start, chequered at the finish.
std::shared_ptr<eng::Mesh> archMesh(float span, bool finish);

// Collision size of a prop: a capsule for tree trunks and cacti, a sphere for rocks.
struct PropCollider {
    enum class Shape { None, Capsule, Sphere } shape = Shape::None;
    eng::Vec3 center; // local to the prop, metres (before its yaw)
    float radius = 0;
    float height = 0; // capsules, end to end
};
PropCollider propCollider(const Prop& prop);

} // namespace offroad
