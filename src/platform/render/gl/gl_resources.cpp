/*
 * Turns the engine's meshes, textures and render targets into GL objects the first time they are
 * asked for, and again when their version number has moved. The result is kept in the asset's own
 * gpu slot, tagged with the owner that made it, so a later call with the same version costs one
 * comparison. Destructors here make no GL calls: they put names on a GlDeleteQueue, and flush()
 * deletes them later with the context current. Uploads rebind GL state, mostly texture unit 0 and
 * the vertex array, and raise epoch so that cached bindings can be recognised as stale.
 */
#include "platform/render/gl/gl_resources.h"

#include "platform/core/log.h"
#include "platform/render/cube_texture.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <cmath>
#include <cstring>

namespace eng {

using namespace gl;

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY_EXT

// A mesh's vertices on the device, one interleaved buffer: position (3 floats), normal
// (10 bits a component, GL_INT_2_10_10_10_REV), colour (4 bytes), then uv and uv2
// (2 floats each) only when the mesh has them: a prop without texture coordinates
// takes 20 bytes a vertex, not 44. A missing uv reads (0, 0), the attribute's
// initial value (nothing here sets generic attribute values). A uv set whose every
// value is a half float exactly (the terrain's blend weights, in sixteenths) goes
// as half floats, 4 bytes, and reads the same.
constexpr size_t kPositionBytes = 12, kNormalBytes = 4, kColorBytes = 4, kUvBytes = 8,
                 kHalfUvBytes = 4;

// The half-float bits of v, when v is zero or a normal half float exactly.
bool halfExactly(float v, uint16_t& half) {
    // Works on the raw bits: a float has 8 exponent bits and 23 of mantissa, a half has 5 and 10.
    // The conversion is exact when the exponent fits and the 13 mantissa bits that would be
    // dropped are zero.
    uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    const uint16_t sign = static_cast<uint16_t>((b >> 16) & 0x8000u);
    // Zero has no normal exponent, so it is handled before the range test. The sign is kept, so -0
    // becomes 0x8000.
    if ((b & 0x7fffffffu) == 0) {
        half = sign;
        return true;
    }
    // Swaps the float's exponent bias of 127 for the half's 15: 1.0 has 127 stored and gives 15,
    // 0.0625 has 123 stored and gives 11.
    const int exponent = static_cast<int>((b >> 23) & 0xffu) - 127 + 15;
    const uint32_t mantissa = b & 0x7fffffu;
    // Refuses values below the smallest normal half, values of 65536 and up, infinities and NaN,
    // then any value that needs more than 10 mantissa bits, such as 0.1.
    if (exponent <= 0 || exponent >= 31 || (mantissa & 0x1fffu) != 0) return false;
    // 1.0 becomes 15 << 10 = 0x3c00, and 0.0625 becomes 11 << 10 = 0x2c00.
    half = static_cast<uint16_t>(sign | (exponent << 10) | (mantissa >> 13));
    return true;
}

// One inexact value sends the whole set as floats, because an attribute has a single type for all
// vertices. The converted bits are thrown away here; putUv works them out again.
bool allHalfExactly(const std::vector<Vec2>& uv) {
    uint16_t h = 0;
    for (const Vec2& t : uv)
        if (!halfExactly(t.x, h) || !halfExactly(t.y, h)) return false;
    return true;
}

// Writes one uv attribute of a vertex, as floats or (when exact) half floats.
uint8_t* putUv(uint8_t* v, Vec2 t, bool half) {
    // Returns the position just past what it wrote, so the caller can chain attributes.
    if (!half) {
        std::memcpy(v, &t, kUvBytes);
        return v + kUvBytes;
    }
    // The results of halfExactly are ignored: half may be true only after allHalfExactly accepted
    // the set, otherwise a value that does not fit would be written as 0.
    uint16_t h[2] = {0, 0};
    halfExactly(t.x, h[0]);
    halfExactly(t.y, h[1]);
    std::memcpy(v, h, kHalfUvBytes);
    return v + kHalfUvBytes;
}

// Each component becomes a signed 10-bit integer, x in the lowest bits; the top two bits, w, stay
// 0. The mask keeps the two's complement form, so -1 gives -511, stored as 0x201. The normal (0,
// 1, 0) packs to 511 << 10 = 0x7fc00.
uint32_t packNormal(Vec3 n) {
    auto bits = [](float v) {
        int i = static_cast<int>(std::lround(clamp(v, -1.0f, 1.0f) * 511.0f));
        return static_cast<uint32_t>(i) & 0x3ffu;
    };
    return bits(n.x) | (bits(n.y) << 10) | (bits(n.z) << 20);
}

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the
// result within 0 to 255, so the cast cannot wrap.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Pass mips as true only for a texture that has its mip chain: with a mipmap filter and no chain,
// GL treats the texture as incomplete and it samples as black. Magnification has no mip variants,
// so magF ignores the flag.
void setFilter(GLenum target, TextureBase::Filter f, bool mips) {
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    switch (f) {
    case TextureBase::Filter::Point:
        minF = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magF = GL_NEAREST;
        break;
    case TextureBase::Filter::Bilinear:
        minF = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        break;
    case TextureBase::Filter::Trilinear:
        minF = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        break;
    }
    TexParameteri(target, GL_TEXTURE_MIN_FILTER, minF);
    TexParameteri(target, GL_TEXTURE_MAG_FILTER, magF);
}

// Anything other than Repeat clamps to the edge.
void setWrap(GLenum target, TextureBase::Wrap w) {
    GLint mode = w == TextureBase::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    TexParameteri(target, GL_TEXTURE_WRAP_S, mode);
    TexParameteri(target, GL_TEXTURE_WRAP_T, mode);
}

} // namespace

// Must run with the context that made these names current. Names of 0 are harmless, since GL
// ignores them when deleting.
void GlDeleteQueue::flush() {
    if (!buffers.empty()) DeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    if (!textures.empty()) DeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    if (!framebuffers.empty())
        DeleteFramebuffers(static_cast<GLsizei>(framebuffers.size()), framebuffers.data());
    if (!renderbuffers.empty())
        DeleteRenderbuffers(static_cast<GLsizei>(renderbuffers.size()), renderbuffers.data());
    if (!vertexArrays.empty())
        DeleteVertexArrays(static_cast<GLsizei>(vertexArrays.size()), vertexArrays.data());
    for (GLuint p : programs)
        DeleteProgram(p);
    // The lists have to be emptied: GL may hand a deleted name out again, and a second flush would
    // then destroy a live object.
    buffers.clear();
    textures.clear();
    framebuffers.clear();
    renderbuffers.clear();
    vertexArrays.clear();
    programs.clear();
}

GlMesh::~GlMesh() {
    // When the queue is already gone the names are simply dropped. The index buffer is not queued
    // here, since other meshes may share it; it queues itself when its last holder lets go.
    if (auto q = queue.lock()) {
        q->vertexArrays.push_back(vao);
        q->buffers.push_back(vbo);
    }
}

GlIndexBuffer::~GlIndexBuffer() {
    if (auto q = queue.lock()) q->buffers.push_back(name);
}

GlTexture::~GlTexture() {
    if (auto q = queue.lock()) q->textures.push_back(name);
}

GlTarget::~GlTarget() {
    if (auto q = queue.lock()) {
        q->framebuffers.push_back(fbo);
        q->textures.push_back(color);
        // Depth is 0 for a target made without a depth buffer.
        if (depth) q->renderbuffers.push_back(depth);
    }
}

template <class T>
T* GlResources::fresh(const std::shared_ptr<GpuData>& slot) const {
    // Data left by another owner counts as absent, because its names mean nothing to this one. The
    // caller then makes new data and replaces the slot. The cast relies on each asset kind storing
    // just one type in its slot.
    if (!slot || slot->owner != owner_) return nullptr;
    return static_cast<T*>(slot.get());
}

GlMesh* GlResources::mesh(const Mesh& m) {
    GlMesh* g = fresh<GlMesh>(m.gpu);
    // Same version means the device copy is current. An older copy is kept and refilled below,
    // under the same vertex array and vertex buffer names.
    if (g && g->version == m.version()) return g;
    if (m.released())
        Log::warning("mesh " + m.name() + " was dropped from memory after its upload; it cannot " +
                     "be uploaded again and draws nothing here");
    if (!g) {
        auto made = std::make_shared<GlMesh>();
        made->owner = owner_;
        made->queue = queue_;
        GenVertexArrays(1, &made->vao);
        GenBuffers(1, &made->vbo);
        m.gpu = made;
        g = made.get();
    }
    const auto& pos = m.vertices();
    const auto& nor = m.normals();
    const auto& col = m.colors();
    const auto& uv = m.uv();
    const auto& uv2 = m.uv2();
    const bool hasUv = !uv.empty(), hasUv2 = !uv2.empty();
    // Short arrays pad with (0, 0), a half float too.
    const bool halfUv = hasUv && allHalfExactly(uv), halfUv2 = hasUv2 && allHalfExactly(uv2);
    const size_t uvBytes = halfUv ? kHalfUvBytes : kUvBytes;
    const size_t uv2Bytes = halfUv2 ? kHalfUvBytes : kUvBytes;
    // Gives 20 bytes with no uv, 24 with one half float set, 28 with one float set and 36 with two
    // float sets.
    const size_t stride = kPositionBytes + kNormalBytes + kColorBytes + (hasUv ? uvBytes : 0) +
                          (hasUv2 ? uv2Bytes : 0);
    std::vector<uint8_t> verts(pos.size() * stride);
    for (size_t i = 0; i < pos.size(); ++i) {
        uint8_t* v = &verts[i * stride];
        std::memcpy(v, &pos[i], kPositionBytes);
        v += kPositionBytes;
        // Positions decide the vertex count. A normal or colour array that is shorter is filled up
        // with an upward normal and white.
        uint32_t n = packNormal(i < nor.size() ? nor[i] : Vec3::up());
        std::memcpy(v, &n, kNormalBytes);
        v += kNormalBytes;
        Color c = i < col.size() ? col[i] : Color::white();
        v[0] = toByte(c.r);
        v[1] = toByte(c.g);
        v[2] = toByte(c.b);
        v[3] = toByte(c.a);
        v += kColorBytes;
        if (hasUv) v = putUv(v, i < uv.size() ? uv[i] : Vec2{}, halfUv);
        if (hasUv2) putUv(v, i < uv2.size() ? uv2[i] : Vec2{}, halfUv2);
    }
    // With at most 65535 vertices the highest index is 65534, which fits 16 bits and stays clear
    // of 0xffff, the value GL ES reserves for primitive restart.
    bool wide = pos.size() > 65535;
    g->indexType = wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    size_t indexSize = wide ? 4 : 2;
    std::vector<uint8_t> indices;
    g->submeshes.clear();
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.triangles(s);
        size_t offset = indices.size();
        // Drops a trailing partial triangle: 7 indices give 2 * 3 = 6.
        size_t count = t.size() / 3 * 3;
        indices.resize(offset + count * indexSize);
        for (size_t i = 0; i < count; ++i) {
            // An index beyond the last vertex is redirected to vertex 0, so a bad triangle list
            // does not make the device read past the vertex buffer.
            uint32_t idx = t[i] < pos.size() ? t[i] : 0;
            if (wide) {
                std::memcpy(&indices[offset + i * 4], &idx, 4);
            } else {
                uint16_t s16 = static_cast<uint16_t>(idx);
                std::memcpy(&indices[offset + i * 2], &s16, 2);
            }
        }
        // The offset is in bytes, the count in indices. A submesh without triangles still gets an
        // entry, so positions in this list match the mesh's submesh numbers.
        g->submeshes.push_back({offset, static_cast<GLsizei>(count)});
    }
    // Index buffers are bound and filled outside any vertex array, so none is changed.
    BindVertexArray(0);
    // An empty list takes the other branch, since sharedIndices compares by mapping the buffer and
    // GL cannot map zero bytes.
    if (m.uploadOnly() && !indices.empty()) {
        // Never changed again, so it can be shared.
        g->ibo = sharedIndices(indices);
    } else {
        // A buffer that another mesh also holds must not be overwritten, or that mesh would draw
        // with these indices; this mesh gets its own instead. The weak entries in sharedIndices_
        // do not count as holders, so a sole holder refills in place even if it is still listed
        // under its old hash.
        if (!g->ibo || g->ibo.use_count() > 1) {
            g->ibo = std::make_shared<GlIndexBuffer>();
            g->ibo->owner = owner_;
            g->ibo->queue = queue_;
            GenBuffers(1, &g->ibo->name);
        }
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo->name);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(),
                   GL_STATIC_DRAW);
        g->ibo->bytes = indices.size();
    }
    // The layout follows the data, so it is set again on every upload.
    BindVertexArray(g->vao);
    // The attribute pointers below record whichever array buffer is bound when they are set, so
    // this comes first. The element buffer binding is itself part of the vertex array.
    BindBuffer(GL_ARRAY_BUFFER, g->vbo);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo->name);
    const GLsizei s = static_cast<GLsizei>(stride);
    size_t at = 0;
    // The offset moves on only for attributes that are present, so these calls must follow the
    // order in which the vertex loop wrote them. With uv2 but no uv, attribute 4 starts at byte
    // 20.
    auto attribute = [&](GLuint index, GLint size, GLenum type, GLboolean normalized, size_t bytes,
                         bool present) {
        if (!present) {
            // The vertex array is reused between uploads, so an attribute the mesh had before and
            // has since lost must be switched off.
            DisableVertexAttribArray(index);
            return;
        }
        EnableVertexAttribArray(index);
        VertexAttribPointer(index, size, type, normalized, s, reinterpret_cast<void*>(at));
        at += bytes;
    };
    attribute(0, 3, GL_FLOAT, GL_FALSE, kPositionBytes, true);
    // The packed type requires four components, although only three carry the normal.
    attribute(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, kNormalBytes, true);
    attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kColorBytes, true);
    attribute(3, 2, halfUv ? GL_HALF_FLOAT : GL_FLOAT, GL_FALSE, uvBytes, hasUv);
    attribute(4, 2, halfUv2 ? GL_HALF_FLOAT : GL_FLOAT, GL_FALSE, uv2Bytes, hasUv2);
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size()), verts.data(),
               GL_STATIC_DRAW);
    // Left bound, this vertex array would take on the next element buffer anyone binds.
    BindVertexArray(0);
    g->version = m.version();
    ++uploads;
    ++epoch;
    // Comes last, since the arrays read above are references into the mesh. From here on a change
    // of version or owner ends in the warning at the top.
    if (m.uploadOnly()) const_cast<Mesh&>(m).releaseCpuData();
    return g;
}

// Finds or makes a buffer with exactly these bytes, so meshes with equal index lists hold one
// copy. It binds the element buffer, so the caller must have unbound any vertex array first.
std::shared_ptr<GlIndexBuffer> GlResources::sharedIndices(const std::vector<uint8_t>& indices) {
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    for (uint8_t b : indices)
        hash = (hash ^ b) * 1099511628211ull;
    auto [first, last] = sharedIndices_.equal_range(hash);
    for (auto it = first; it != last;) {
        std::shared_ptr<GlIndexBuffer> b = it->second.lock();
        // Its last mesh is gone. Expired entries are cleared only when a lookup meets them under
        // the same hash.
        if (!b) {
            it = sharedIndices_.erase(it);
            continue;
        }
        // Comparing sizes first avoids mapping a buffer that cannot match, and keeps memcmp within
        // both.
        if (b->bytes == indices.size()) {
            // The hash only finds it; the contents decide.
            BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
            const void* held = MapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 0,
                                              static_cast<GLsizeiptr>(b->bytes), GL_MAP_READ_BIT);
            // A failed mapping counts as different: the cost is a duplicate buffer, never wrong
            // indices.
            const bool same = held && std::memcmp(held, indices.data(), b->bytes) == 0;
            if (held) UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
            if (same) return b;
        }
        ++it;
    }
    auto b = std::make_shared<GlIndexBuffer>();
    b->owner = owner_;
    b->queue = queue_;
    b->bytes = indices.size();
    GenBuffers(1, &b->name);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b->name);
    BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size()), indices.data(),
               GL_STATIC_DRAW);
    // The map stores a weak reference, so it does not keep the buffer alive. Different lists with
    // the same hash sit side by side.
    sharedIndices_.emplace(hash, b);
    return b;
}

GlTexture* GlResources::texture(const Texture& t, int anisotropy) {
    GlTexture* g = fresh<GlTexture>(t.gpu);
    if (g && g->version == t.version()) {
        // A new anisotropy level is only a sampling parameter, so the pixels are not sent again.
        // Unit 0 has still been rebound, hence the epoch.
        if (g->anisotropy != anisotropy && t.mipmaps) {
            ActiveTexture(GL_TEXTURE0);
            BindTexture(GL_TEXTURE_2D, g->name);
            TexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, static_cast<float>(anisotropy));
            g->anisotropy = anisotropy;
            ++epoch;
        }
        return g;
    }
    if (!g) {
        auto made = std::make_shared<GlTexture>();
        made->owner = owner_;
        made->queue = queue_;
        GenTextures(1, &made->name);
        t.gpu = made;
        g = made.get();
    }
    ActiveTexture(GL_TEXTURE0); // unit 0 is the renderer's to rebind; the shadow unit is not
    // Our pixels run from the top row; GL's first row is the bottom (v = 0).
    const int w = t.width(), h = t.height();
    const size_t row = static_cast<size_t>(w) * t.bytesPerPixel();
    std::vector<uint8_t> flipped(row * h);
    const auto& src = t.pixels();
    // Row 0 of the upload is the last row of the source: with h = 4, y = 0 copies row 3.
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[y * row], &src[(h - 1 - y) * row], row);
    BindTexture(GL_TEXTURE_2D, g->name);
    // Rows are packed with no padding. Under GL's default alignment of 4, a one-channel row 5
    // pixels wide would be read as 8 bytes and the image would shear.
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == Texture::Format::Alpha8) {
        // One channel, read as white with that alpha, as the RGBA form would be.
        TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else {
        TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    }
    // Point filtering reads the base level alone here, so no mip chain is built for it.
    bool mips = t.mipmaps && t.filter != TextureBase::Filter::Point;
    if (mips) GenerateMipmap(GL_TEXTURE_2D);
    setFilter(GL_TEXTURE_2D, t.filter, mips);
    setWrap(GL_TEXTURE_2D, t.wrap);
    g->anisotropy = 1;
    if (mips && anisotropy > 1) {
        TexParameterf(GL_TEXTURE_2D, kMaxAnisotropy, static_cast<float>(anisotropy));
        g->anisotropy = anisotropy;
    }
    g->version = t.version();
    ++uploads;
    ++epoch;
    if (t.uploadOnly()) const_cast<Texture&>(t).releasePixels();
    return g;
}

GlTexture* GlResources::cubeTexture(const CubeTexture& t) {
    GlTexture* g = fresh<GlTexture>(t.gpu);
    if (g && g->version == t.version()) return g;
    if (!g) {
        auto made = std::make_shared<GlTexture>();
        made->owner = owner_;
        made->queue = queue_;
        made->target = GL_TEXTURE_CUBE_MAP;
        GenTextures(1, &made->name);
        t.gpu = made;
        g = made.get();
    }
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_CUBE_MAP, g->name);
    PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The face number is added to the +X target, so CubeFace must run in GL's order: +X, -X, +Y,
    // -Y, +Z, -Z. Faces go up as stored, without the row flip of 2D textures.
    for (int f = 0; f < 6; ++f)
        TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, t.size(), t.size(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, t.face(static_cast<CubeFace>(f)).data());
    setFilter(GL_TEXTURE_CUBE_MAP, t.filter, false);
    TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g->version = t.version();
    ++uploads;
    ++epoch;
    return g;
}

namespace {

// Allocates storage for a 2D texture or one cube face; the null pixel pointer means nothing is
// copied in.
bool makeColor(GLenum target, GLenum faceTarget, int w, int h, bool half) {
    if (half)
        TexImage2D(faceTarget, 0, GL_RGBA16F, w, h, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        TexImage2D(faceTarget, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    (void)target;
    return true;
}

} // namespace

GlTarget* GlResources::renderTexture(RenderTexture& rt) {
    GlTarget* g = fresh<GlTarget>(rt.gpu);
    if (g && g->version == rt.version()) return g;
    // Raised before any work because the steps below rebind texture unit 0.
    ++epoch;
    GLint previous = 0;
    // A target can be created while another is being drawn into, so the caller's framebuffer is
    // remembered and bound again at the end.
    GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // A changed version builds a whole new target instead of resizing the old one, so earlier
    // contents are not carried over.
    auto made = std::make_shared<GlTarget>();
    made->owner = owner_;
    made->queue = queue_;
    made->width = rt.width();
    made->height = rt.height();
    // Half float needs driver support plus either an explicit ARGBHalf format or a Default one
    // with HDR requested. Without support both fall back to 8 bits, and only the explicit request
    // is logged.
    made->halfFloat =
        halfFloat_ && (rt.format() == RenderTextureFormat::ARGBHalf ||
                       (rt.format() == RenderTextureFormat::Default && rt.hdrRequested));
    if (rt.format() == RenderTextureFormat::ARGBHalf && !halfFloat_)
        Log::warning("render texture " + rt.name() +
                     ": half float targets unsupported, using 8 bits");
    GenTextures(1, &made->color);
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_2D, made->color);
    makeColor(GL_TEXTURE_2D, GL_TEXTURE_2D, made->width, made->height, made->halfFloat);
    setFilter(GL_TEXTURE_2D, rt.filter, false);
    setWrap(GL_TEXTURE_2D, rt.wrap);
    GenFramebuffers(1, &made->fbo);
    BindFramebuffer(GL_FRAMEBUFFER, made->fbo);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->color, 0);
    // The requested bit count only decides whether there is a depth buffer; its precision is 24
    // bits either way.
    if (rt.depthBits() > 0) {
        GenRenderbuffers(1, &made->depth);
        BindRenderbuffer(GL_RENDERBUFFER, made->depth);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, made->width, made->height);
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
    }
    GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Failure is logged and the target is still returned. Since the version is recorded below, the
    // message is not repeated on each use.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        Log::error("render texture " + rt.name() + " is incomplete (status " +
                   std::to_string(status) + ")");
    BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    made->version = rt.version();
    rt.gpu = made; // frees the old objects, if any
    return made.get();
}

GlTarget* GlResources::cubeTarget(CubeRenderTexture& rt) {
    GlTarget* g = fresh<GlTarget>(rt.gpu);
    if (g && g->version == rt.version()) return g;
    ++epoch;
    GLint previous = 0;
    GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    auto made = std::make_shared<GlTarget>();
    made->owner = owner_;
    made->queue = queue_;
    made->width = made->height = rt.size();
    made->colorTarget = GL_TEXTURE_CUBE_MAP;
    made->halfFloat = halfFloat_ && rt.format() == RenderTextureFormat::ARGBHalf;
    GenTextures(1, &made->color);
    ActiveTexture(GL_TEXTURE0);
    BindTexture(GL_TEXTURE_CUBE_MAP, made->color);
    for (int f = 0; f < 6; ++f)
        makeColor(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, rt.size(), rt.size(),
                  made->halfFloat);
    setFilter(GL_TEXTURE_CUBE_MAP, rt.filter, false);
    TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GenFramebuffers(1, &made->fbo);
    BindFramebuffer(GL_FRAMEBUFFER, made->fbo);
    // One depth buffer serves all six faces, so it holds the previous face's depth until it is
    // cleared. No colour face is attached here; drawing into one needs it attached to this
    // framebuffer first.
    if (rt.depthBits() > 0) {
        GenRenderbuffers(1, &made->depth);
        BindRenderbuffer(GL_RENDERBUFFER, made->depth);
        RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.size(), rt.size());
        FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
    }
    BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    made->version = rt.version();
    rt.gpu = made;
    return made.get();
}

// Gives the GL name to sample from and sets target to the matching bind point. It may create or
// upload the texture on the way, which rebinds unit 0, so call it before binding anything there.
// Anisotropy applies to plain 2D textures only.
GLuint GlResources::sampleName(const TextureBase& t, GLenum& target, int anisotropy) {
    switch (t.kind()) {
    case TextureBase::Kind::Texture2D:
        target = GL_TEXTURE_2D;
        return texture(static_cast<const Texture&>(t), anisotropy)->name;
    case TextureBase::Kind::Cube:
        target = GL_TEXTURE_CUBE_MAP;
        return cubeTexture(static_cast<const CubeTexture&>(t))->name;
    case TextureBase::Kind::RenderTexture2D: {
        target = GL_TEXTURE_2D;
        // A target never rendered into reads as its cleared (black) self.
        GLuint name =
            renderTexture(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(t)))->color;
        return name;
    }
    case TextureBase::Kind::RenderTextureCube:
        target = GL_TEXTURE_CUBE_MAP;
        return cubeTarget(const_cast<CubeRenderTexture&>(static_cast<const CubeRenderTexture&>(t)))
            ->color;
    }
    // An unknown kind yields 0, GL's "no texture", and leaves target as the caller set it.
    return 0;
}

} // namespace eng
