#pragma once

#include "platform/math/color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A 2D texture: RGBA8 pixels kept on the CPU (so headless runs and tests can read
// them) and uploaded by the renderer when first drawn or after a change.
class Texture {
public:
    Texture(int width, int height);
    // Loads a PNG (or other stb_image format) from an asset path; nullptr when missing/bad.
    static std::shared_ptr<Texture> load(const std::string& assetPath);
    // A texture of one colour (e.g. plain GUI boxes).
    static std::shared_ptr<Texture> solid(Color c, int size = 4);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Pixels row by row from the top, 4 bytes each (r, g, b, a).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    std::vector<uint8_t>& editPixels() { ++version_; return pixels_; }
    // Bumped on every change, so the renderer knows to upload again.
    uint64_t version() const { return version_; }

    enum class Filter { Point, Bilinear, Trilinear };
    enum class Wrap { Repeat, Clamp };
    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;

    // Renderer-private handle (e.g. a GL texture name); 0 until uploaded.
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;

private:
    int width_, height_;
    std::string name_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

} // namespace eng
