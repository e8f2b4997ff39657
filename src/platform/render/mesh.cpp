/*
 * Keeps triangle geometry on the CPU and records when it changes. Calls that replace or edit
 * geometry raise version_, and those that touch positions also set boundsDirty_, so bounds()
 * measures the vertices again the next time it is asked. releaseCpuData() frees the arrays but
 * first stores the counts and bounds, so those queries still have answers afterwards.
 */
#include "platform/render/mesh.h"

#include <stdexcept>

namespace eng {

// gpu, primitive_ and version_ are left out, so a copy starts with no GPU buffers, an empty
// primitive name and version 1.
Mesh::Mesh(const Mesh& o)
    : name_(o.name_), vertices_(o.vertices_), normals_(o.normals_), colors_(o.colors_), uv_(o.uv_),
      uv2_(o.uv2_), submeshes_(o.submeshes_), bounds_(o.bounds_), boundsDirty_(o.boundsDirty_),
      uploadOnly_(o.uploadOnly_), released_(o.released_),
      releasedVertexCount_(o.releasedVertexCount_),
      releasedTriangleCounts_(o.releasedTriangleCounts_) {}

void Mesh::releaseCpuData() {
    if (released_) return;
    bounds(); // worked out while the positions are here
    releasedVertexCount_ = static_cast<int>(vertices_.size());
    releasedTriangleCounts_.clear();
    for (auto& t : submeshes_)
        releasedTriangleCounts_.push_back(static_cast<int>(t.size() / 3));
    // Swapping with a temporary gives the memory back, where clear() would keep the capacity.
    std::vector<Vec3>().swap(vertices_);
    std::vector<Vec3>().swap(normals_);
    std::vector<Color>().swap(colors_);
    std::vector<Vec2>().swap(uv_);
    std::vector<Vec2>().swap(uv2_);
    // The lists are emptied but stay in place, so subMeshCount() is unchanged.
    for (auto& t : submeshes_)
        std::vector<uint32_t>().swap(t);
    released_ = true;
}

void Mesh::setVertices(std::vector<Vec3> v) {
    released_ = false;
    vertices_ = std::move(v);
    markChanged();
}
void Mesh::setNormals(std::vector<Vec3> n) {
    normals_ = std::move(n);
    ++version_;
}
void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}
void Mesh::setUv(std::vector<Vec2> uv) {
    uv_ = std::move(uv);
    ++version_;
}
void Mesh::setUv2(std::vector<Vec2> uv) {
    uv2_ = std::move(uv);
    ++version_;
}

void Mesh::setSubMeshCount(int n) {
    submeshes_.resize(static_cast<size_t>(std::max(n, 1)));
    ++version_;
}

void Mesh::setTriangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0) throw std::out_of_range("negative submesh index");
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    released_ = false;
    submeshes_[submesh] = std::move(indices);
    ++version_;
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    return submeshes_.at(static_cast<size_t>(submesh));
}

int Mesh::triangleCount() const {
    if (released_) {
        int t = 0;
        for (int c : releasedTriangleCounts_)
            t += c;
        return t;
    }
    size_t n = 0;
    // Each submesh is divided on its own, so leftover indices don't combine: lists of 4 and 5
    // indices give 1 + 1 = 2 triangles, not 3.
    for (auto& s : submeshes_)
        n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::triangleCount(int submesh) const {
    if (released_) return releasedTriangleCounts_.at(static_cast<size_t>(submesh));
    return static_cast<int>(triangles(submesh).size() / 3);
}

// The change is recorded at the call, before the caller writes. Writing through the reference
// after bounds() or an upload has run needs markChanged() again.
std::vector<Vec3>& Mesh::editVertices() {
    released_ = false;
    markChanged();
    return vertices_;
}

std::vector<uint32_t>& Mesh::editTriangles(int submesh) {
    released_ = false;
    if (submesh >= subMeshCount()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    ++version_;
    // A negative index skips the resize and ends here in std::out_of_range.
    return submeshes_.at(static_cast<size_t>(submesh));
}

void Mesh::clear() {
    released_ = false;
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    uv2_.clear();
    submeshes_.assign(1, {});
    markChanged();
}

// Corners that share an index get one smooth normal; vertices that only share a position don't
// mix, which keeps hard edges. Triangles with an index out of range are skipped.
void Mesh::recalculateNormals() {
    std::vector<Vec3> n(vertices_.size());
    for (auto& sub : submeshes_)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out;
            // its length is twice the area, which weights the average.
            Vec3 f = (vertices_[b] - vertices_[a]).cross(vertices_[c] - vertices_[a]);
            n[a] += f;
            n[b] += f;
            n[c] += f;
        }
    // Unused vertices and those whose faces cancel out sum to zero and have no direction, so they
    // point up.
    for (auto& v : n)
        v = v.sqrMagnitude() > 0 ? v.normalized() : Vec3::up();
    normals_ = std::move(n);
    ++version_;
}

void Mesh::recalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        Vec3 lo = vertices_[0], hi = vertices_[0];
        for (const Vec3& v : vertices_) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        bounds_ = Bounds::fromMinMax(lo, hi);
    }
    boundsDirty_ = false;
}

const Bounds& Mesh::bounds() const {
    if (boundsDirty_) const_cast<Mesh*>(this)->recalculateBounds();
    return bounds_;
}

} // namespace eng
