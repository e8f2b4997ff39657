/*
 * Holds a triangle mesh and signals its replacement through a version number in the shape key.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/physics/detail/codecs.h"

namespace eng {

void MeshCollider::describe(Fields<MeshCollider>& f) {
    detail::describeCollider(f);
    f.field("convex", &MeshCollider::convex)
        .field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices);
}

void MeshCollider::setMesh(std::vector<Vec3> newVertices, std::vector<int> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ++version_;
    refresh();
}

detail::ShapeKey MeshCollider::shapeKey() const {
    // The key holds no vertices or indices: only setMesh() raises version_, so editing the arrays
    // directly leaves the key equal.
    return {{}, {}, 0, isTrigger, convex, version_};
}

} // namespace eng
