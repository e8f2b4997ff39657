#pragma once

#include "platform/math/color.h"
#include "platform/math/mat4.h"
#include "platform/math/rect.h"
#include "platform/math/vec2.h"
#include "platform/render/image.h"

#include <string>
#include <vector>

namespace eng {

class CubeRenderTexture;
class ImmediateRenderer;
class Material;
class Mesh;
class Object;
class RenderTexture;
class TextureBase;

// What the graphics device can do. The GL back end fills it from the driver; the
// null back end takes it from its options (tests set what they want to see).
struct RenderCapabilities {
    std::string deviceName = "null";
    std::string deviceVersion;
    int graphicsShaderLevel = 30; // 30 for OpenGL ES 3.0, 31 and 32 for later versions
    bool supportsRenderTextures = true;
    bool supportsCubeRenderTextures = true;
    bool supportsHalfFloatTargets = true;
    bool supportsFloatTargets = false;
    bool supportsShadows = true;
    bool supportsAnisotropicFiltering = false;
    float maxAnisotropy = 1;
    int maxTextureSize = 4096;
    // A CPU rasteriser (llvmpipe, softpipe): expensive extras stay off.
    bool softwareRenderer = false;
};

// Counts of one frame's work.
struct FrameStats {
    int camerasRendered = 0; // views rendered (each cube face counts)
    int drawCalls = 0;       // every draw issued: meshes, shadow casters, sky, blits, GUI batches
    int triangles = 0;       // triangles of those draws
    int shadowDraws = 0;     // the part of drawCalls that went into shadow maps
    int immediateQuads = 0;  // quads asked of the immediate renderer
};

// Where a view draws: the screen (nothing set), a 2D render texture or one face of a cube.
struct RenderTarget {
    RenderTexture* texture = nullptr;
    CubeRenderTexture* cube = nullptr;
    int face = 0;
    bool isScreen() const { return !texture && !cube; }
};

// One submesh to draw with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Mat4 model;
    Mat4 normalMatrix; // inverse transpose of the model's 3x3
    const Object* object = nullptr;
    float distance = 0; // metres from the camera, for sorting
    bool receiveShadows = true;
    int order = 0; // place in the scene's order, for sorting ties
};

// The sun, ambient light, fog and sky a view is lit with.
struct LightingSetup {
    Vec3 sunDirection{0, -1, 0}; // the way the light travels
    Color sunColor{0, 0, 0, 1};  // colour x intensity
    Color ambient{0.4f, 0.4f, 0.45f, 1};
    int fogMode = 0; // 0 off, 1 linear, 2 exponential, 3 exponential squared
    float fogDensity = 0.01f, fogStart = 0, fogEnd = 300;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    Color skyTop{0.25f, 0.45f, 0.8f, 1}, skyHorizon{0.7f, 0.8f, 0.9f, 1},
        skyGround{0.35f, 0.33f, 0.3f, 1};
    float sunSize = 0.03f; // radius of the sun disc, radians
};

// The sun's shadow map for one view.
struct ShadowSetup {
    bool enabled = false;
    bool soft = false;       // four filtered taps instead of one
    int mapSize = 1024;      // texels a side
    Mat4 lightViewProj;      // world to the light's clip space
    float strength = 1;      // 0 no darkening .. 1 full
    float distance = 60;     // metres from the camera where shadows end
    float texelWorld = 0.1f; // metres per shadow texel
    std::vector<DrawItem> casters;
};

// Everything a back end needs to draw one camera's view.
struct ViewSetup {
    std::string cameraName;
    RenderTarget target;
    int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0; // pixels, bottom left
    bool clearColor = true, clearDepth = true;
    Color background;
    bool drawSky = false;
    Mat4 view, proj;
    Vec3 cameraPos;
    Mat4 viewRotInverse; // view space to world directions (3x3 part)
    Vec2 tanHalfFov{1, 1};
    bool invertCulling = false; // a mirrored view (cube faces): front faces wind the other way
    // A cheap capture (a vertex-lit camera, such as a reflection's): shaders that name
    // VERTEX_LIT compile a variant without fine detail.
    bool vertexLit = false;
    LightingSetup lighting;
    ShadowSetup shadows;
    std::vector<DrawItem> opaque;      // sorted for drawing
    std::vector<DrawItem> transparent; // back to front
    float time = 0;
};

// A graphics back end. The render system builds views (culling, sorting, shadow
// fitting) and hands them over; the back end draws them and keeps frame statistics.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual const char* backendName() const = 0;
    virtual const RenderCapabilities& capabilities() const = 0;

    // Starts a frame for a screen of this many pixels.
    virtual void beginFrame(int screenWidth, int screenHeight) = 0;
    // Clears the whole screen (when no camera covers it all).
    virtual void clearScreen(Color c) = 0;
    virtual void renderView(const ViewSetup& view) = 0;
    // Makes the whole screen the target again (for the GUI stage).
    virtual void bindScreen() = 0;
    // Draws `source` over `dest` through a material pass (-1: every pass; no material: a
    // plain copy). Only the pixels inside `area` (fractions of the target, from its bottom
    // left) need be drawn; outside it a filter in place leaves the target undefined.
    virtual void blit(const TextureBase* source, const RenderTarget& dest, const Material* material,
                      int pass, const Rect& area) = 0;
    // Reads a target's pixels (the screen: what has been drawn this frame so far).
    bool readPixels(const RenderTarget& target, Image& out) { return readRows(target, 0, -1, out); }
    // Reads `rows` rows of a target from row `top` on, counted from its top (all of them
    // from there with rows < 0): out is as wide as the target and as tall as the rows
    // that exist there, top first.
    virtual bool readRows(const RenderTarget& target, int top, int rows, Image& out) = 0;
    virtual ImmediateRenderer& immediate() = 0;
    // Draws whatever is pending.
    virtual void endFrame() = 0;
    // Anisotropic filtering level for mipmapped textures (1 = off).
    virtual void setAnisotropy(int level) = 0;
    // Waits until the device has drawn everything asked so far.
    virtual void finish() {}
    // Hands a mesh to the device ahead of its first draw (an upload-only mesh then
    // drops its CPU arrays). Back ends without a device keep it as it is.
    virtual void upload(const Mesh&) {}
    // Ends a frame that is never presented (offscreen): hands it to the device and waits
    // for the frame before it, as a swap chain would, so the next frame's work overlaps
    // this one's drawing while at most one frame is in flight.
    virtual void endUnpresentedFrame() { finish(); }
    // Hands the frame's drawing to the device without waiting for it: a window shows the
    // frame at its swap, which comes once the next frame's game logic has run.
    virtual void submitFrame() {}
    // The swap is next (for the pass timings: what came before is not the swap's).
    virtual void presenting() {}
    // The frame has been shown (or finished, offscreen); for the pass timings.
    virtual void presented() {}

    const FrameStats& frameStats() const { return stats_; }

protected:
    FrameStats stats_;
};

} // namespace eng
