#pragma once

#include "platform/render/gl/gl_api.h"
#include "platform/render/immediate_base.h"

#include <vector>

namespace eng {

class GlRenderer;

// Immediate drawing for the GL back end: quads collect in one buffer and draw together
// until the texture or the projection changes, or flush() is called.
class GlImmediate final : public ImmediateBase {
public:
    explicit GlImmediate(GlRenderer& r);
    ~GlImmediate() override;

    void flush() override;

protected:
    void emit(const Vertex* corners, size_t n, Color c, const Texture* texture) override;
    void projectionChanging() override { flush(); }

private:
    struct GuiVertex {
        float position[3];
        float uv[2];
        uint8_t color[4];
    };
    GlRenderer& r_;
    std::vector<GuiVertex> batch_;
    const Texture* texture_ = nullptr;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t iboQuads_ = 0;
};

} // namespace eng
