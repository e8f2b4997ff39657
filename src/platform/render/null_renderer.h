#pragma once

#include "platform/render/immediate_base.h"
#include "platform/render/renderer.h"

#include <string>
#include <vector>

namespace eng {

// The headless back end: draws nothing and records what it was asked to draw, frame
// by frame, for tests. Its capabilities are whatever the test gives it.
class NullRenderer final : public Renderer {
public:
    // One view as it was asked for.
    struct ViewRecord {
        std::string camera;
        std::string target; // "screen", a render texture's name, or "cube:NAME/FACE"
        int viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
        bool clearColor = false, clearDepth = false, sky = false, shadows = false;
        std::vector<std::string> drawn; // object names, in draw order (opaque, then transparent)
        int shadowCasters = 0;
    };
    struct QuadRecord {
        ImmediateRenderer::Vertex corners[4];
        Color color;
        const Texture* texture = nullptr;
        const Material* material = nullptr; // drawn through this material's pass
        int pass = 0;
        std::string target; // as in ViewRecord
    };
    // One blit as it was asked for.
    struct BlitRecord {
        const TextureBase* source = nullptr;
        std::string target;
        const Material* material = nullptr;
        int pass = -1;
        Rect area;
    };

    explicit NullRenderer(RenderCapabilities caps = {});

    void setCapabilities(const RenderCapabilities& caps) { caps_ = caps; }

    // This frame so far (the last frame once it has ended).
    const std::vector<ViewRecord>& views() const { return views_; }
    const std::vector<QuadRecord>& quads() const { return quads_; }
    int blits() const { return static_cast<int>(blitRecords_.size()); }
    const std::vector<BlitRecord>& blitRecords() const { return blitRecords_; }
    bool screenCleared() const { return screenCleared_; }
    long framesBegun() const { return frames_; }

    const char* backendName() const override { return "null"; }
    const RenderCapabilities& capabilities() const override { return caps_; }
    void beginFrame(int screenWidth, int screenHeight) override;
    void clearScreen(Color) override { screenCleared_ = true; }
    void renderView(const ViewSetup& view) override;
    void bindScreen() override;
    void blit(const TextureBase* source, const RenderTarget& dest, const Material* material,
              int pass, const Rect& area) override;
    bool readRows(const RenderTarget& target, int top, int rows, Image& out) override;
    ImmediateRenderer& immediate() override { return immediate_; }
    void endFrame() override {}
    void setAnisotropy(int) override {}

private:
    class Immediate final : public ImmediateBase {
    public:
        Immediate(NullRenderer& r) : ImmediateBase(r.stats_), r_(r) {}
        void flush() override {}

    protected:
        void emit(const Vertex* corners, size_t n, Color c, const Texture* texture) override;
        void projectionChanging() override {}

    private:
        NullRenderer& r_;
    };

    RenderCapabilities caps_;
    std::vector<ViewRecord> views_;
    std::vector<QuadRecord> quads_;
    int screenW_ = 0, screenH_ = 0;
    std::vector<BlitRecord> blitRecords_;
    std::string immediateTarget_ = "screen";
    bool screenCleared_ = false;
    long frames_ = 0;
    Immediate immediate_{*this};
};

// "screen", a render texture's name, or "cube:NAME/FACE".
std::string describeTarget(const RenderTarget& t);

} // namespace eng
