/*
 * Gathers textured quads in a CPU-side batch and draws many of them with one indexed call. emit
 * appends corners to the batch; flush picks a program, sets projection, textures and state through
 * the renderer, uploads the vertices and empties the batch. A new texture, a changing projection
 * or a nearly full batch forces a flush, so quads land in the order they were given. Programs,
 * vertex arrays and blend state are bound through the renderer, because it caches them.
 */
#include "platform/render/gl/gl_immediate.h"

#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cstring>

namespace eng {

using namespace gl;

namespace {
// Adding a half before truncation rounds to the nearest byte: 0.5 gives 128, and 1.0 gives 255.5,
// cut to 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}
} // namespace

GlImmediate::GlImmediate(GlRenderer& r) : ImmediateBase(r.stats_), r_(r) {
    GenVertexArrays(1, &vao_);
    GenBuffers(1, &vbo_);
    GenBuffers(1, &ibo_);
    BindVertexArray(vao_);
    BindBuffer(GL_ARRAY_BUFFER, vbo_);
    BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // The vertex array records this layout and the index buffer binding, so flush has only to bind
    // it. Slots 0, 2 and 3 are the ones buildProgram gives aPosition, aColor and aTexCoord.
    const GLsizei stride = sizeof(GuiVertex);
    EnableVertexAttribArray(0);
    VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GuiVertex, position)));
    EnableVertexAttribArray(2);
    VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GuiVertex, color)));
    EnableVertexAttribArray(3);
    VertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GuiVertex, uv)));
    BindVertexArray(0);
}

GlImmediate::~GlImmediate() {
    DeleteBuffers(1, &vbo_);
    DeleteBuffers(1, &ibo_);
    DeleteVertexArrays(1, &vao_);
}

// Corners must come in whole quads, since flush counts them as batch size / 4.
void GlImmediate::emit(const Vertex* corners, size_t n, Color c, const Texture* texture) {
    if (texture != texture_ && !batch_.empty()) flush();
    texture_ = texture;
    uint8_t col[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (size_t i = 0; i < n; ++i) {
        GuiVertex v;
        v.position[0] = corners[i].position.x;
        v.position[1] = corners[i].position.y;
        v.position[2] = corners[i].position.z;
        v.uv[0] = corners[i].uv.x;
        v.uv[1] = corners[i].uv.y;
        std::memcpy(v.color, col, 4);
        batch_.push_back(v);
    }
    // Index type is 16 bits: draw before the batch outgrows it.
    if (batch_.size() >= 65532) flush();
}

void GlImmediate::flush() {
    if (batch_.empty()) return;
    size_t quads = batch_.size() / 4;
    const Material* mat = material();
    const Shader* shader = nullptr;
    const ShaderPass* pass = nullptr;
    if (mat && mat->shader() && mat->passCount() > 0) {
        shader = mat->shader().get();
        pass = &shader->pass(std::clamp(materialPass(), 0, mat->passCount() - 1));
    } else {
        mat = nullptr;
        static const std::shared_ptr<Shader> gui = Shader::find("gui");
        shader = gui.get();
        pass = gui ? &gui->pass(0) : nullptr;
    }
    GlProgram* p = pass ? r_.program(*pass, 0, *shader) : nullptr;
    // Without a program the quads are dropped, or they would pile up and be retried at each flush.
    if (!p) {
        batch_.clear();
        return;
    }
    // Immediate drawing has no view: its only per-view value is its projection.
    r_.useWithoutView(p);
    if (p->at(Builtin::Proj) >= 0)
        UniformMatrix4fv(p->at(Builtin::Proj), 1, GL_FALSE, projection().data());
    if (mat) {
        r_.applyMaterial(*p, mat, nullptr);
        r_.material_ = nullptr; // its values went to this program only
        BlendMode blend = mat->blendOverride() ? *mat->blendOverride() : pass->blend;
        r_.applyState(blend, false, CompareFunction::Always, CullMode::Off, false);
    } else {
        GLenum target = GL_TEXTURE_2D;
        GLuint name = r_.res_->sampleName(texture_ ? static_cast<const TextureBase&>(*texture_)
                                                   : static_cast<const TextureBase&>(*r_.white_),
                                          target, r_.anisotropy_);
        ActiveTexture(GL_TEXTURE0);
        BindTexture(GL_TEXTURE_2D, name);
        r_.material_ = nullptr; // unit 0 now holds our texture
        r_.applyState(BlendMode::Alpha, false, CompareFunction::Always, CullMode::Off, false);
    }

    // The indices depend only on the quad count, so the buffer is rebuilt just to grow: 10 quads
    // allocate 1024, and a later 3000 allocate 3000.
    if (iboQuads_ < quads) {
        size_t want = std::max<size_t>(quads, 1024);
        want = std::min<size_t>(want, 16383);
        std::vector<uint16_t> idx(want * 6);
        for (size_t q = 0; q < want; ++q) {
            uint16_t b = static_cast<uint16_t>(q * 4);
            // Two triangles per quad, sharing the first and third corners: quad 2 gives 8, 9, 10
            // and 8, 10, 11.
            uint16_t t[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
            std::memcpy(&idx[q * 6], t, sizeof t);
        }
        // The index buffer binding belongs to the bound vertex array, so ours must be current
        // first or another one would be changed.
        r_.bindVertexArray(vao_);
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                   GL_STATIC_DRAW);
        iboQuads_ = want;
    }
    r_.bindVertexArray(vao_);
    BindBuffer(GL_ARRAY_BUFFER, vbo_);
    BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(GuiVertex)),
               batch_.data(), GL_STREAM_DRAW);
    DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(quads * 2);
    batch_.clear();
}

} // namespace eng
