/*
 * Registers the marker components' fields by name, so that the references and numbers set in a
 * scene have somewhere to go; the classes have no other behaviour here.
 */
#include "vehicles/scene_markers.h"

#include "platform/data/fields.h"

namespace offroad {

void checkPointScript::describe(eng::Fields<checkPointScript>& f) {
    f.field("checkPoints", &checkPointScript::checkPoints);
}

void targetsScript::describe(eng::Fields<targetsScript>& f) {
    f.field("targets", &targetsScript::targets);
}

void carParentScript::describe(eng::Fields<carParentScript>& f) {
    f.field("target", &carParentScript::target);
}

void TerrainRand::describe(eng::Fields<TerrainRand>& f) {
    f.field("prefab", &TerrainRand::prefab)
        .field("count", &TerrainRand::count)
        .field("randomRotationX", &TerrainRand::randomRotationX)
        .field("randomRotationY", &TerrainRand::randomRotationY)
        .field("randomRotationZ", &TerrainRand::randomRotationZ);
}

// This class and buttonControl have no fields to register: being on an object is all they express.
void waterScript::describe(eng::Fields<waterScript>&) {}

void buttonControl::describe(eng::Fields<buttonControl>&) {}

} // namespace offroad
