#pragma once

#include "platform/render/texture.h"

#include <memory>
#include <string>

namespace eng {

// Colour formats of render targets.
enum class RenderTextureFormat {
    Default,  // 8-bit RGBA, or half float when an HDR camera renders into it and the GPU can
    ARGB32,   // 8 bits per channel
    ARGBHalf, // 16-bit float per channel (needs SystemInfo::supportsRenderTextureFormat)
};
const char* formatName(RenderTextureFormat f);

// A 2D render target: a colour texture and an optional 24-bit depth buffer, any size.
// GPU objects are made when first rendered into and remade after a change of size
// or format. Materials sample its colour with v up (row 0 is the bottom of the view).
class RenderTexture : public TextureBase {
public:
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    // The render texture of that name, shared by every camera and material that names it
    // (made at 256x256, 24-bit depth, when first asked for).
    static std::shared_ptr<RenderTexture> named(const std::string& name);

    int width() const override { return width_; }
    int height() const override { return height_; }
    int depthBits() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    void setSize(int width, int height);
    void setDepthBits(int bits);
    void setFormat(RenderTextureFormat f);
    // Bumped by every change that needs new GPU objects.
    uint64_t version() const { return version_; }
    // Frees the GPU objects (they are made again when next used).
    void release() { gpu.reset(); }
    bool isCreated() const { return gpu != nullptr; }

    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Clamp;
    // Set when an HDR camera renders into a Default-format target.
    bool hdrRequested = false;

private:
    int width_, height_, depthBits_;
    RenderTextureFormat format_;
    uint64_t version_ = 1;
};

// A cube render target: six square colour faces sharing one depth buffer; cameras render
// into chosen faces with Camera::renderToCubemap; shaders sample it as a samplerCube.
class CubeRenderTexture : public TextureBase {
public:
    explicit CubeRenderTexture(int size, int depthBits = 24,
                               RenderTextureFormat format = RenderTextureFormat::Default);

    int width() const override { return size_; }
    int height() const override { return size_; }
    int size() const { return size_; }
    int depthBits() const { return depthBits_; }
    RenderTextureFormat format() const { return format_; }
    uint64_t version() const { return version_; }
    void release() { gpu.reset(); }

    Filter filter = Filter::Bilinear;

private:
    int size_, depthBits_;
    RenderTextureFormat format_;
    uint64_t version_ = 1;
};

} // namespace eng
