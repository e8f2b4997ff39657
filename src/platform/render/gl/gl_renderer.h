#pragma once

#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gl_resources.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"

#include <chrono>
#include <memory>
#include <vector>

namespace eng {

class GlImmediate;
class GlShadowMap;

// The OpenGL ES 3.0 back end. Needs a current context (the Window makes one) for its
// whole life. Draws views with a forward pass: the sun's shadow map first, then
// opaque geometry, the sky where nothing was drawn, then transparent geometry.
class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    // False when the driver lacks an entry point (logged).
    bool ok() const { return ok_; }

    const char* backendName() const override { return "gles3"; }
    const RenderCapabilities& capabilities() const override { return caps_; }
    void beginFrame(int screenWidth, int screenHeight) override;
    void clearScreen(Color c) override;
    void renderView(const ViewSetup& view) override;
    void bindScreen() override;
    void blit(const TextureBase* source, const RenderTarget& dest, const Material* material,
              int pass, const Rect& area) override;
    bool readRows(const RenderTarget& target, int top, int rows, Image& out) override;
    ImmediateRenderer& immediate() override;
    void endFrame() override;
    void setAnisotropy(int level) override;
    void finish() override;
    void endUnpresentedFrame() override;
    void upload(const Mesh& mesh) override;
    void presented() override;
    void submitFrame() override;
    void presenting() override;

    // How much a software rasteriser is handed at a time (see paceSoftwareRasteriser):
    // a flush every `triangles` triangles or `draws` draws, whichever comes first.
    struct SoftwareBatch {
        int triangles = 6000, draws = 16;
    };
    // The default scales with the rasteriser's threads: llvmpipe wakes and gathers every
    // thread for each batch, so with many threads fewer, larger batches win.
    static SoftwareBatch softwareBatchFor(int rasterThreads);
    void setSoftwareBatch(SoftwareBatch b) { batch_ = b; }
    SoftwareBatch softwareBatch() const { return batch_; }

    // What the frame's time goes to, for the frame benchmark: when OFFROAD_PASS_TIMES
    // is set (to the number of warm-up frames left out), every change of pass waits
    // for the driver, and the renderer prints each pass's milliseconds per frame at
    // exit: "submit" on our thread, "drain" the driver's threads finishing the work.
    enum class Pass {
        Shadow,
        Opaque,
        Transparent,
        Particles,
        Reflection,
        Blit,
        Gui,
        Present,
        Count
    };

private:
    friend class GlImmediate;
    struct PassClock {
        bool on = false;
        int warmup = 0, frames = 0;
        long long drawCalls = 0, shadowDraws = 0, triangles = 0;
        Pass current = Pass::Gui;
        std::chrono::steady_clock::time_point mark;
        double submit[static_cast<int>(Pass::Count)] = {};
        double drain[static_cast<int>(Pass::Count)] = {};
        long long passDraws[static_cast<int>(Pass::Count)] = {};
        long long passTriangles[static_cast<int>(Pass::Count)] = {};
        long long markDraws = 0, markTriangles = 0; // the frame's counts at the mark
    };
    // Books the time since the last change to the pass that ran and starts `next`.
    void timePass(Pass next);
    void printPassTimes() const;
    friend class GlShadowMap;
    struct FixedState {
        int blend = -1, zWrite = -1, zTest = -1, cull = -1, frontFace = -1;
    };

    void detectCapabilities();
    // Binds a target; gives its size in pixels.
    void bindTarget(const RenderTarget& target, int& width, int& height);
    GlProgram* program(const ShaderPass& pass, int keywords, const Shader& shader);
    void use(GlProgram* p);
    // Makes a program current without the view's values (immediate drawing).
    void useWithoutView(GlProgram* p);
    void setViewUniforms(GlProgram& p);
    void applyMaterial(GlProgram& p, const Material* m, const TextureBase* mainOverride);
    void applyState(BlendMode blend, bool zWrite, CompareFunction zTest, CullMode cull,
                    bool invertCulling);
    void drawList(const std::vector<DrawItem>& items);
    void paceSoftwareRasteriser(int triangles);
    void drawSky();
    void bindVertexArray(GLuint vao);
    void syncEpoch();
    // A target of the same size and format, to copy one into before filtering it in place.
    RenderTexture* scratchLike(const RenderTexture& rt);

    bool ok_ = false;
    uint64_t id_;
    RenderCapabilities caps_;
    std::shared_ptr<GlDeleteQueue> deletes_;
    std::unique_ptr<GlResources> res_;
    std::unique_ptr<GlImmediate> immediate_;
    int screenW_ = 0, screenH_ = 0;
    int anisotropy_ = 1;

    // What one view draws with.
    const ViewSetup* view_ = nullptr;
    Mat4 viewProj_;
    Mat4 shadowMatrix_;
    uint64_t viewStamp_ = 1;
    int targetW_ = 0, targetH_ = 0;

    // What GL has bound, to skip repeated calls.
    FixedState state_;
    GlProgram* program_ = nullptr;
    const Material* material_ = nullptr;
    uint64_t materialVersion_ = 0, globalsVersion_ = 0;
    GLuint vao_ = 0;
    uint64_t epoch_ = 0;

    GLuint emptyVao_ = 0;
    std::shared_ptr<Texture> white_;
    std::shared_ptr<CubeTexture> whiteCube_;
    std::unique_ptr<GlShadowMap> shadowMap_;
    int pendingTriangles_ = 0, pendingDraws_ = 0; // submitted since the last flush
    SoftwareBatch batch_;
    std::vector<std::shared_ptr<RenderTexture>> scratch_;
    PassClock clock_;
    bool inReflection_ = false;  // the view being drawn goes into a texture (reflection captures)
    GLsync lastFrame_ = nullptr; // the end of the previous unpresented frame
};

} // namespace eng
