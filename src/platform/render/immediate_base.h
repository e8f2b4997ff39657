#pragma once

#include "platform/render/immediate.h"
#include "platform/render/renderer.h"

#include <vector>

namespace eng {

// The part of immediate drawing both back ends share: the matrix stacks, the current
// colour, and turning rectangles into corner quads. Back ends receive finished quads
// (positions already carried by the model matrix, in projection units).
class ImmediateBase : public ImmediateRenderer {
public:
    explicit ImmediateBase(FrameStats& stats) : stats_(stats) {}

    void pushMatrix() override;
    void popMatrix() override;
    void loadOrtho() override;
    void loadPixelMatrix(float width, float height) override;
    void multMatrix(const Mat4& m) override;
    void color(Color c) override { color_ = c; }
    void texturedQuad(const Rect& rect, const Rect& uv, const Texture* texture) override;
    void quads(const std::vector<Vertex>& corners, const Texture* texture) override;
    void setMaterial(const Material* material, int pass) override;

    // A new target (a camera's, or the screen): empty stacks, white, pixel projection,
    // plain quads. `cubeFace`: the target is a face of a cube map (see loadOrtho).
    void reset(int targetWidth, int targetHeight, bool cubeFace = false);
    const Mat4& projection() const { return proj_; }
    const Material* material() const { return material_; }
    int materialPass() const { return pass_; }

protected:
    // `n` corners (a multiple of 4) with one colour.
    virtual void emit(const Vertex* corners, size_t n, Color c, const Texture* texture) = 0;
    // Called before the projection or the material changes, so pending quads draw with
    // the old one.
    virtual void projectionChanging() = 0;

    FrameStats& stats_;

private:
    struct Saved {
        Mat4 proj, model;
        bool yDown;
    };
    Mat4 proj_, model_;
    bool yDown_ = true; // the projection puts y = 0 at the top
    bool cubeFace_ = false;
    const Material* material_ = nullptr;
    int pass_ = 0;
    Color color_ = Color::white();
    std::vector<Saved> stack_;
    std::vector<Vertex> scratch_;
};

} // namespace eng
