#pragma once

#include "platform/physics/collider.h"

#include <vector>

namespace eng {

// A triangle mesh in the object's local frame (scale applied). A concave mesh is
// static only; on a rigid body the mesh is used as its convex hull.
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    bool convex = false;        // use the convex hull of the vertices
    std::vector<Vec3> vertices; // local, metres
    std::vector<int> indices;   // three per triangle

    static void describe(Fields<MeshCollider>& f);
    // Replaces the mesh; the world rebuilds the collider at the next step.
    void setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices);
    detail::ShapeKey shapeKey() const override;

private:
    uint32_t version_ = 0;
};

} // namespace eng
