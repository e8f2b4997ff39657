#pragma once

#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"

#include <optional>

namespace eng {

class Engine;

// What the graphics device supports, for gameplay code that picks effects by it.
// Reads the renderer's capabilities; tests override single answers.
class SystemInfo {
public:
    explicit SystemInfo(const Renderer* renderer) : renderer_(renderer) {}
    static SystemInfo* of(const Engine& engine);

    int graphicsShaderLevel() const;
    bool supportsRenderTextures() const;
    bool supportsRenderTextureFormat(RenderTextureFormat f) const;
    const std::string& graphicsDeviceName() const;
    bool isSoftwareRenderer() const;

    void overrideGraphicsShaderLevel(int level) { shaderLevel_ = level; }
    void overrideSupportsRenderTextures(bool on) { renderTextures_ = on; }
    void overrideSupportsHalfFloat(bool on) { halfFloat_ = on; }
    void clearOverrides();

private:
    const RenderCapabilities& caps() const;
    const Renderer* renderer_;
    std::optional<int> shaderLevel_;
    std::optional<bool> renderTextures_;
    std::optional<bool> halfFloat_;
};

} // namespace eng
