#pragma once

#include "platform/core/component.h"

#include <memory>

namespace eng {

template <class T>
class Fields;
class Mesh;

// Gives its object a mesh for the MeshRenderer to draw. In scene data: a primitive
// name ("cube", "sphere", "cylinder", "plane", "quad"); code may set any mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    static void describe(Fields<MeshFilter>& f);
};

} // namespace eng
