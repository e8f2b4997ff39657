#pragma once

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/rect.h"

#include <vector>

namespace eng {

class Engine;
class Material;
class Texture;

// Immediate-mode drawing, for the GUI stage and for hooks after a camera has
// rendered: a matrix stack, a current colour and textured quads. The GL back
// end draws at once (batched); the null back end records what was asked.
class ImmediateRenderer {
public:
    virtual ~ImmediateRenderer() = default;
    static ImmediateRenderer* of(const Engine& engine);

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    // Projection for the following draws: orthographic over [0,1]x[0,1] (GL.LoadOrtho
    // style, origin bottom left), or screen pixels with the origin top left. In a cube
    // face the ortho's bottom left is that of the face seen upright from the cube's
    // centre, as a camera looking along the face's axis sees it (cube maps store their
    // faces with t running down that picture).
    virtual void loadOrtho() = 0;
    virtual void loadPixelMatrix(float width, float height) = 0;
    virtual void multMatrix(const Mat4& m) = 0;
    virtual void color(Color c) = 0;
    // A quad over `rect` (in the current projection's units), texture coordinates
    // `uv` (x, y, width, height; v up), tinted by the current colour. A null texture
    // draws flat colour.
    virtual void texturedQuad(const Rect& rect, const Rect& uv, const Texture* texture) = 0;
    // Arbitrary quads: 4 corners each, with their texture coordinates.
    struct Vertex {
        Vec3 position;
        Vec2 uv;
    };
    virtual void quads(const std::vector<Vertex>& corners, const Texture* texture) = 0;
    // Following quads draw through this pass of the material (its "_MainTex" and other
    // properties; the quads' texture is ignored); nullptr goes back to plain textured
    // quads. A new target goes back to plain quads too. (Recorders that only count
    // quads may leave it alone.)
    virtual void setMaterial(const Material* /*material*/, int /*pass*/) {}
    // Ends the current batch (draws what is pending).
    virtual void flush() = 0;
};

} // namespace eng
