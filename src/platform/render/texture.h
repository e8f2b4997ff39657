#pragma once

#include "platform/math/color.h"
#include "platform/render/gpu_data.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Anything a material or a blit can sample: a 2D texture, a cube texture, or the
// colour of a render target.
class TextureBase {
public:
    enum class Kind { Texture2D, Cube, RenderTexture2D, RenderTextureCube };
    enum class Filter { Point, Bilinear, Trilinear };
    enum class Wrap { Repeat, Clamp };

    explicit TextureBase(Kind kind) : kind_(kind) {}
    virtual ~TextureBase() = default;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    Kind kind() const { return kind_; }
    bool isCube() const { return kind_ == Kind::Cube || kind_ == Kind::RenderTextureCube; }
    virtual int width() const = 0;
    virtual int height() const = 0;
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    // Renderer-private GPU objects (see gpu_data.h).
    mutable std::shared_ptr<GpuData> gpu;

private:
    Kind kind_;
    std::string name_;
};

// A 2D texture: pixels kept on the CPU (so headless runs and tests can read them) and
// uploaded by the renderer when first drawn or after a change: RGBA8, or one coverage
// byte a pixel for white shapes such as glyphs (a quarter of the memory, here and in
// the driver; sampled as white with that alpha). An
// upload-only texture lets its pixels go once the driver has them; asked for again,
// they come back from its image file, or blank (transparent black) without one.
// Texture coordinates have v up: v = 0 is the bottom row of the image.
class Texture : public TextureBase {
public:
    enum class Format { RGBA8, Alpha8 };

    Texture(int width, int height, Format format = Format::RGBA8);
    // Loads a PNG (or other stb_image format) from an asset path; nullptr when missing/bad.
    // The same path gives the same texture while someone holds it. Upload-only: the
    // file keeps the pixels while the driver draws them.
    static std::shared_ptr<Texture> load(const std::string& assetPath);
    // A texture of one colour (e.g. plain GUI boxes).
    static std::shared_ptr<Texture> solid(Color c, int size = 4);
    // From a scene-data description: an asset path ("images/button.png") or "solid:#rrggbb(aa)".
    // nullptr (after logging) when it names nothing usable.
    static std::shared_ptr<Texture> fromSource(const std::string& source);

    int width() const override { return width_; }
    int height() const override { return height_; }
    Format format() const { return format_; }
    int bytesPerPixel() const { return format_ == Format::Alpha8 ? 1 : 4; }

    // Pixels row by row from the top: 4 bytes each (r, g, b, a), or 1 (a) for Alpha8.
    const std::vector<uint8_t>& pixels() const {
        restorePixels();
        return pixels_;
    }
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    std::vector<uint8_t>& editPixels() {
        restorePixels();
        ++version_;
        return pixels_;
    }

    void setUploadOnly(bool on) { uploadOnly_ = on; }
    bool uploadOnly() const { return uploadOnly_; }
    // Frees the pixels (the size stays); the renderer calls it after uploading an
    // upload-only texture.
    void releasePixels();
    bool released() const { return released_; }
    // Bumped on every change, so the renderer knows to upload again.
    uint64_t version() const { return version_; }

    Filter filter = Filter::Trilinear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;

    // Where it came from: the asset path or description it was made from (empty when made in code).
    const std::string& source() const { return source_; }

private:
    // Brings released pixels back (from the image file, or blank).
    void restorePixels() const;

    int width_, height_;
    Format format_;
    mutable std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    std::string source_;
    bool uploadOnly_ = false;
    mutable bool released_ = false;
};

} // namespace eng
