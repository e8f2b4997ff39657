#pragma once

#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/level_demand.h"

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

    // The mesh is made only while a camera is near (see LevelStreamer); until then
    // `mesh` is a stand-in with `bounds` and nothing to draw, which culling and the
    // renderer's level picks measure to. The made mesh must have those bounds.
    void makeOnDemand(MeshMaker make, const Bounds& bounds);
    // `mesh` is the one to draw (always, unless it is made on demand).
    bool resident() const { return resident_; }
    bool madeOnDemand() const { return static_cast<bool>(make_); }
    const MeshMaker& maker() const { return make_; }
    // Takes the made mesh, or goes back to the stand-in (the mesh is let go).
    void setMade(std::shared_ptr<Mesh> made);
    void letGo();

private:
    MeshMaker make_;
    std::shared_ptr<Mesh> standIn_;
    bool resident_ = true;
};

} // namespace eng
