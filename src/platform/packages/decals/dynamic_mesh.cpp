/*
 * Collects decal geometry in parallel arrays and turns it into an engine mesh. Entry i of the
 * positions, normals and texture coordinates describes one vertex, so they must grow and empty
 * together, while triangles hold indices into them.
 */
#include "platform/packages/decals/dynamic_mesh.h"

#include "platform/render/mesh.h"

namespace eng {

void DynamicMesh::Add(const DynamicMesh& other, const Mat4& sourceLocalToWorld,
                      const Mat4& targetWorldToLocal) {
    const Mat4 m = targetWorldToLocal * sourceLocalToWorld;
    // Normals go through the inverse transpose, so a stretched decal keeps them square.
    const Mat4 n = m.inverse().transposed();
    // Taken before anything is appended, so the copied indices can be shifted past the existing
    // vertices: with 4 present, index 2 becomes 6. `other` must be a different mesh, as its size
    // is read while this one grows.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.reserve(vertices_.size() + other.vertices_.size());
    for (size_t i = 0; i < other.vertices_.size(); ++i) {
        vertices_.push_back(m.multiplyPoint3x4(other.vertices_[i]));
        normals_.push_back(n.multiplyVector(other.normals_[i]).normalized());
        uvs_.push_back(other.uvs_[i]);
    }
    triangles_.reserve(triangles_.size() + other.triangles_.size());
    for (uint32_t t : other.triangles_)
        triangles_.push_back(base + t);
}

uint32_t DynamicMesh::addVertex(Vec3 position, Vec3 normal, Vec2 uv) {
    vertices_.push_back(position);
    normals_.push_back(normal);
    uvs_.push_back(uv);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// Indices are not checked; they should come from addVertex since the last Clear.
void DynamicMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    triangles_.insert(triangles_.end(), {a, b, c});
}

void DynamicMesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    triangles_.clear();
}

std::shared_ptr<Mesh> DynamicMesh::ConvertToMesh(std::shared_ptr<Mesh> mesh,
                                                 bool forceRecreation) const {
    // Only vertex counts are compared, so a mesh with the same number of vertices but other
    // triangles is still refilled in place, and everything sharing it sees the change.
    const bool fresh =
        !mesh || forceRecreation || mode_ == RecreationMode::Always ||
        (mode_ == RecreationMode::OnSizeChange && mesh->vertexCount() != vertexCount());
    if (fresh) mesh = std::make_shared<Mesh>("DecalMesh");
    mesh->clear();
    mesh->setVertices(vertices_);
    mesh->setNormals(normals_);
    mesh->setUv(uvs_);
    mesh->setTriangles(triangles_);
    return mesh;
}

} // namespace eng
