#pragma once

#include "platform/math/color.h"
#include "platform/math/vec2.h"
#include "platform/render/bounds.h"
#include "platform/render/gpu_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Triangle geometry built at run time: positions with optional normals, colours and
// two sets of texture coordinates, and one or more submeshes of triangle indices
// (each drawn with its own material). Front faces wind clockwise seen from outside.
// Uploaded to the GPU when first drawn and again after any change.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    // A shared built-in shape: "cube" (1 m), "sphere" (1 m across), "cylinder" (1 m across,
    // 2 m tall), "plane" (10 m, facing up), "quad" (1 m, facing -z). nullptr when unknown.
    static std::shared_ptr<Mesh> primitive(const std::string& name);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    // The primitive's name when this is one, else empty.
    const std::string& primitiveName() const { return primitive_; }

    // Setting positions recomputes the bounds; other arrays are empty or one entry a vertex.
    void setVertices(std::vector<Vec3> v);
    void setNormals(std::vector<Vec3> n);
    void setColors(std::vector<Color> c);
    void setUv(std::vector<Vec2> uv);
    void setUv2(std::vector<Vec2> uv);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec2>& uv2() const { return uv2_; }
    int vertexCount() const {
        return released_ ? releasedVertexCount_ : static_cast<int>(vertices_.size());
    }

    // Static scenery: once the renderer has uploaded the mesh it drops the CPU arrays
    // (the driver keeps its own copy). Counts and bounds stay; the arrays read empty.
    void setUploadOnly(bool on) { uploadOnly_ = on; }
    bool uploadOnly() const { return uploadOnly_; }
    // Frees the arrays, keeping vertex and triangle counts and the bounds. Setting
    // new data makes the mesh whole again.
    void releaseCpuData();
    bool released() const { return released_; }

    // Submeshes: triangle index lists (three indices a triangle).
    void setSubMeshCount(int n);
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void setTriangles(std::vector<uint32_t> indices, int submesh = 0);
    const std::vector<uint32_t>& triangles(int submesh = 0) const;
    int triangleCount() const;
    int triangleCount(int submesh) const;

    // Everything at once, by index (for builders); bounds follow.
    std::vector<Vec3>& editVertices();
    std::vector<uint32_t>& editTriangles(int submesh = 0);

    void clear();
    // Smooth normals from the triangles (area weighted).
    void recalculateNormals();
    void recalculateBounds();
    const Bounds& bounds() const;

    // Bumped on every change, so the renderer knows to upload again.
    uint64_t version() const { return version_; }
    void markChanged() {
        ++version_;
        boundsDirty_ = true;
    }

    // Renderer-private GPU buffers.
    mutable std::shared_ptr<GpuData> gpu;

private:
    friend std::shared_ptr<Mesh> makePrimitive(const std::string& name);
    std::string name_;
    std::string primitive_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uv_, uv2_;
    std::vector<std::vector<uint32_t>> submeshes_{1};
    mutable Bounds bounds_;
    mutable bool boundsDirty_ = true;
    uint64_t version_ = 1;
    bool uploadOnly_ = false, released_ = false;
    int releasedVertexCount_ = 0;
    std::vector<int> releasedTriangleCounts_; // a submesh's triangles, once released
};

} // namespace eng
