/*
 * Answers capability questions from an override where one is set, otherwise from the renderer, or
 * from a default-constructed RenderCapabilities when there is no renderer.
 */
#include "platform/render/system_info.h"

#include "platform/core/engine.h"

namespace eng {

SystemInfo* SystemInfo::of(const Engine& engine) {
    return engine.service<SystemInfo>();
}

const RenderCapabilities& SystemInfo::caps() const {
    // Static because the function returns a reference, and graphicsDeviceName passes on a
    // reference to a string inside it.
    static const RenderCapabilities none;
    return renderer_ ? renderer_->capabilities() : none;
}

int SystemInfo::graphicsShaderLevel() const {
    return shaderLevel_ ? *shaderLevel_ : caps().graphicsShaderLevel;
}

bool SystemInfo::supportsRenderTextures() const {
    return renderTextures_ ? *renderTextures_ : caps().supportsRenderTextures;
}

bool SystemInfo::supportsRenderTextureFormat(RenderTextureFormat f) const {
    // Comes before the format check, so overriding halfFloat_ to true has no effect while render
    // textures are off.
    if (!supportsRenderTextures()) return false;
    switch (f) {
    case RenderTextureFormat::Default:
    case RenderTextureFormat::ARGB32:
        return true;
    case RenderTextureFormat::ARGBHalf:
        return halfFloat_ ? *halfFloat_ : caps().supportsHalfFloatTargets;
    }
    return false;
}

const std::string& SystemInfo::graphicsDeviceName() const {
    return caps().deviceName;
}

bool SystemInfo::isSoftwareRenderer() const {
    return caps().softwareRenderer;
}

void SystemInfo::clearOverrides() {
    shaderLevel_.reset();
    renderTextures_.reset();
    halfFloat_.reset();
}

} // namespace eng
