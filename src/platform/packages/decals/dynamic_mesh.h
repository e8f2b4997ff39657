#pragma once

#include "platform/math/mat4.h"
#include "platform/math/vec2.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

class DecalBase;
class Mesh;

// Growable decal geometry: positions, normals, texture coordinates and triangles, in
// the space of its parent decal. Turned into an engine mesh to be drawn.
class DynamicMesh {
public:
    // When ConvertToMesh makes a new engine mesh instead of refilling the one given.
    enum class RecreationMode { Always, OnSizeChange, Never };

    DynamicMesh(const DecalBase& parent, RecreationMode mode) : parent_(&parent), mode_(mode) {}

    const DecalBase& parent() const { return *parent_; }
    RecreationMode recreationMode() const { return mode_; }

    // Appends `other`'s geometry, carried from its space to the world by
    // `sourceLocalToWorld` and from there into ours by `targetWorldToLocal`.
    void Add(const DynamicMesh& other, const Mat4& sourceLocalToWorld,
             const Mat4& targetWorldToLocal);
    // Appends a vertex; returns its index.
    uint32_t addVertex(Vec3 position, Vec3 normal, Vec2 uv);
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    void Clear();

    // An engine mesh holding the geometry: `mesh` refilled, or a new one when there is
    // none, when `forceRecreation`, or as the recreation mode asks.
    std::shared_ptr<Mesh> ConvertToMesh(std::shared_ptr<Mesh> mesh,
                                        bool forceRecreation = false) const;

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

private:
    const DecalBase* parent_;
    RecreationMode mode_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> triangles_;
};

} // namespace eng
