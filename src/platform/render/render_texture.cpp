/*
 * Holds the size, depth and format of render targets and counts the changes that call for new GPU
 * objects. The setters touch no GPU state themselves: they raise version_, and only when a value
 * really differs.
 */
#include "platform/render/render_texture.h"

#include <map>

namespace eng {

const char* formatName(RenderTextureFormat f) {
    switch (f) {
    case RenderTextureFormat::Default:
        return "Default";
    case RenderTextureFormat::ARGB32:
        return "ARGB32";
    case RenderTextureFormat::ARGBHalf:
        return "ARGBHalf";
    }
    return "?";
}

// Sizes are raised to at least 1, and depth is either 24 bits or none, so asking for 16 gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : TextureBase(Kind::RenderTexture2D), width_(std::max(width, 1)), height_(std::max(height, 1)),
      depthBits_(depthBits > 0 ? 24 : 0), format_(format) {}

// The registry holds weak pointers, so a named texture lives only as long as its users. Once the
// last lets go, the next call makes a new one at 256x256 and replaces the dead entry.
std::shared_ptr<RenderTexture> RenderTexture::named(const std::string& name) {
    static std::map<std::string, std::weak_ptr<RenderTexture>> registry;
    if (auto it = registry.find(name); it != registry.end())
        if (auto rt = it->second.lock()) return rt;
    auto rt = std::make_shared<RenderTexture>(256, 256);
    rt->setName(name);
    registry[name] = rt;
    return rt;
}

void RenderTexture::setSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    ++version_;
}

void RenderTexture::setDepthBits(int bits) {
    bits = bits > 0 ? 24 : 0;
    if (bits == depthBits_) return;
    depthBits_ = bits;
    ++version_;
}

void RenderTexture::setFormat(RenderTextureFormat f) {
    if (f == format_) return;
    format_ = f;
    ++version_;
}

CubeRenderTexture::CubeRenderTexture(int size, int depthBits, RenderTextureFormat format)
    : TextureBase(Kind::RenderTextureCube), size_(std::max(size, 1)),
      depthBits_(depthBits > 0 ? 24 : 0), format_(format) {}

} // namespace eng
