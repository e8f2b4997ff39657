#pragma once

#include "platform/render/gl/gl_api.h"
#include "platform/render/shader.h"

#include <memory>

namespace eng {

class GlRenderer;
struct ShadowSetup;

// The sun's shadow map for the GL back end: a depth texture drawn from the light
// before a view's geometry, then left bound on kShadowUnit for the surfaces to sample.
class GlShadowMap {
public:
    explicit GlShadowMap(GlRenderer& r);
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // Draws the setup's casters into the map (an empty map, every sample lit, when
    // nothing casts) and binds it for sampling.
    void render(const ShadowSetup& s);

private:
    // Makes the texture and framebuffer, or remakes them at a new size (pixels a side).
    void ensure(int size);
    void drawCasters(const ShadowSetup& s);
    void bindForSampling();

    GlRenderer& r_;
    std::shared_ptr<Shader> casterShader_;
    GLuint texture_ = 0, fbo_ = 0;
    int size_ = 0;
};

} // namespace eng
