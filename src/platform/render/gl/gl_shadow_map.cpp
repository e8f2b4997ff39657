/*
 * Renders the scene's depth as seen from the light into a square 16-bit depth texture that is set
 * up for comparison sampling. A render fits the texture to the requested size, clears it or draws
 * the casters into it, and ends with it bound on kShadowUnit. Programs, vertex arrays, pass state
 * and statistics are shared with the renderer, so a change made here by a direct GL call has to
 * agree with what the renderer has recorded. The context must be current, also on destruction.
 */
#include "platform/render/gl/gl_shadow_map.h"

#include "platform/core/log.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace eng {

using namespace gl;

namespace {

const char* kCasterVertex = R"(
in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)";
const char* kCasterFragment = R"(
precision mediump float;
void main() {}
)";

} // namespace

GlShadowMap::GlShadowMap(GlRenderer& r) : r_(r) {
    ShaderPass pass;
    pass.name = "ShadowCaster";
    pass.vertexSource = kCasterVertex;
    pass.fragmentSource = kCasterFragment;
    casterShader_ = std::make_shared<Shader>("(shadow caster)", std::vector<ShaderPass>{pass});
}

GlShadowMap::~GlShadowMap() {
    if (texture_) DeleteTextures(1, &texture_);
    if (fbo_) DeleteFramebuffers(1, &fbo_);
}

void GlShadowMap::ensure(int size) {
    // The size is compared on every render, so storage is made again just when it changes; the
    // framebuffer object is kept and gets the new texture attached below.
    if (texture_ && size_ == size) return;
    if (texture_) DeleteTextures(1, &texture_);
    if (!fbo_) GenFramebuffers(1, &fbo_);
    GenTextures(1, &texture_);
    ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    BindTexture(GL_TEXTURE_2D, texture_);
    TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a sample returns the result of reference <= stored depth, not the depth
    // itself, and linear filtering can blend neighbouring results into a softer edge. A map
    // cleared to the default depth of 1 therefore passes for references up to 1, which means lit.
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, so colour output and reads are turned off for this
    // framebuffer.
    GLenum none = GL_NONE;
    DrawBuffers(1, &none);
    ReadBuffer(GL_NONE);
    if (CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("shadow map framebuffer is incomplete");
    size_ = size;
}

void GlShadowMap::render(const ShadowSetup& s) {
    r_.timePass(GlRenderer::Pass::Shadow);
    ensure(s.mapSize);
    if (s.casters.empty()) {
        BindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // glClear obeys the depth mask, so writes must be on first; the renderer's cached zWrite
        // is set with it, or a later state change could be skipped as already done.
        DepthMask(GL_TRUE);
        r_.state_.zWrite = 1;
        Clear(GL_DEPTH_BUFFER_BIT);
    } else {
        drawCasters(s);
    }
    bindForSampling();
}

void GlShadowMap::drawCasters(const ShadowSetup& s) {
    // The map must not be sampled while it is drawn into.
    ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    BindTexture(GL_TEXTURE_2D, 0);
    BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Viewport(0, 0, s.mapSize, s.mapSize);
    r_.applyState(BlendMode::Opaque, true, CompareFunction::LessEqual, CullMode::Off, false);
    Clear(GL_DEPTH_BUFFER_BIT);
    Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on slopes, so that a lit surface does not
    // shadow itself through rounding.
    PolygonOffset(1.5f, 4.0f);
    ++r_.viewStamp_;
    const ViewSetup* keep = r_.view_;
    r_.view_ = nullptr;
    r_.viewProj_ = s.lightViewProj;
    // Without a program the draws are skipped, and the map stays cleared while the state below is
    // still restored.
    if (GlProgram* p = r_.program(casterShader_->pass(0), 0, *casterShader_)) {
        r_.use(p);
        const size_t n = s.casters.size();
        for (size_t i = 0; i < n;) {
            const DrawItem& d = s.casters[i];
            GlMesh* m = r_.res_->mesh(*d.mesh);
            if (p->at(Builtin::Model) >= 0)
                UniformMatrix4fv(p->at(Builtin::Model), 1, GL_FALSE, d.model.data());
            r_.bindVertexArray(m->vao);
            // The object's following submeshes lie next in the index buffer: one call.
            const auto& first = m->submeshes[static_cast<size_t>(d.submesh)];
            GLsizei count = first.count;
            size_t next = i + 1;
            // Merging needs the same mesh and object and submesh numbers rising by one in list
            // order. Submeshes 0, 1, 2 with 300, 60 and 90 indices become one call of 450 from the
            // offset of submesh 0; submeshes 0 and 2 alone take two calls.
            while (next < n && s.casters[next].mesh == d.mesh &&
                   s.casters[next].object == d.object &&
                   s.casters[next].submesh == s.casters[next - 1].submesh + 1) {
                count += m->submeshes[static_cast<size_t>(s.casters[next].submesh)].count;
                ++next;
            }
            DrawElements(GL_TRIANGLES, count, m->indexType, reinterpret_cast<void*>(first.offset));
            ++r_.stats_.drawCalls;
            ++r_.stats_.shadowDraws;
            r_.stats_.triangles += count / 3;
            i = next;
        }
    }
    Disable(GL_POLYGON_OFFSET_FILL);
    r_.view_ = keep;
}

void GlShadowMap::bindForSampling() {
    ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    BindTexture(GL_TEXTURE_2D, texture_);
}

} // namespace eng
