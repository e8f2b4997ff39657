/*
 * Makes 2D textures from image files, single colours or short text descriptions, and reads and
 * writes their pixels in memory. The text kept in source_ lets restorePixels find the image file
 * again after releasePixels has emptied the buffer, so pixel access restores first. Writes also
 * raise version_, which tells the renderer to upload again.
 */
#include "platform/render/texture.h"

#include "platform/core/log.h"
#include "platform/data/assets.h"
#include "platform/render/image.h"

#include <cstdio>
#include <map>

namespace eng {

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5 + 0.5 = 128.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f);
}

// Loaded textures by asset path, shared while anyone holds them.
std::map<std::string, std::weak_ptr<Texture>>& loadedTextures() {
    static std::map<std::string, std::weak_ptr<Texture>> m;
    return m;
}

} // namespace

// Sizes below 1 become 1, and the fill of 255 starts every pixel opaque white. The buffer's size
// is computed from width_, height_ and format_, so they must stay declared before pixels_.
Texture::Texture(int width, int height, Format format)
    : TextureBase(Kind::Texture2D), width_(std::max(width, 1)), height_(std::max(height, 1)),
      format_(format), pixels_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 255) {}

std::shared_ptr<Texture> Texture::load(const std::string& assetPath) {
    auto& cache = loadedTextures();
    // The entry of a texture that has died fails to lock; the file is then read again and the new
    // texture replaces the entry.
    if (auto it = cache.find(assetPath); it != cache.end())
        if (auto t = it->second.lock()) return t;
    auto file = Assets::resolve(assetPath);
    if (!file) {
        Log::error("texture not found: " + assetPath);
        return nullptr;
    }
    Image img = loadImageFile(*file);
    if (img.empty()) {
        Log::error("texture " + *file + " is not a readable image");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(img.width, img.height);
    t->pixels_ = std::move(img.rgba);
    t->setName(assetPath);
    t->source_ = assetPath;
    t->uploadOnly_ = true;
    cache[assetPath] = t;
    return t;
}

std::shared_ptr<Texture> Texture::solid(Color c, int size) {
    auto t = std::make_shared<Texture>(size, size);
    uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (size_t i = 0; i < t->pixels_.size(); ++i)
        t->pixels_[i] = px[i % 4];
    t->mipmaps = false;
    t->filter = Filter::Bilinear;
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", px[0], px[1], px[2], px[3]);
    // Written in the form fromSource parses; the prefix also keeps restorePixels from looking for
    // a file of that name.
    t->source_ = std::string("solid:") + buf;
    t->setName(t->source_);
    return t;
}

std::shared_ptr<Texture> Texture::fromSource(const std::string& source) {
    if (source.rfind("solid:", 0) == 0) {
        std::string hex = source.substr(6);
        // Alpha stays 255 when six digits are given: #ff8000 has 7 characters and gives 255, 128,
        // 0, 255.
        unsigned r = 0, g = 0, b = 0, a = 255;
        bool ok =
            !hex.empty() && hex[0] == '#' &&
            ((hex.size() == 7 && std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
             (hex.size() == 9 &&
              std::sscanf(hex.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4));
        if (!ok) {
            Log::error("bad solid texture description '" + source + "' (expected solid:#rrggbb)");
            return nullptr;
        }
        return solid(Color::rgb8(r, g, b, a));
    }
    return load(source);
}

void Texture::releasePixels() {
    // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

void Texture::restorePixels() const {
    if (!released_) return;
    released_ = false;
    const size_t size = static_cast<size_t>(width_) * height_ * bytesPerPixel();
    if (format_ == Format::RGBA8 && !source_.empty() && source_.rfind("solid:", 0) != 0)
        if (auto file = Assets::resolve(source_)) {
            Image img = loadImageFile(*file);
            // An image of another size is refused, since pixel offsets are worked out from width_
            // and height_.
            if (img.width == width_ && img.height == height_) {
                pixels_ = std::move(img.rgba);
                return;
            }
        }
    pixels_.assign(size, 0);
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Must come before the write: a released buffer is empty, and indexing it would be out of
    // bounds.
    restorePixels();
    ++version_;
    if (format_ == Format::Alpha8) {
        pixels_[static_cast<size_t>(y) * width_ + x] = toByte(c.a);
        return;
    }
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    // Reads outside the image take the nearest edge pixel, whereas setPixel ignores such
    // positions.
    x = clamp(x, 0, width_ - 1);
    y = clamp(y, 0, height_ - 1);
    restorePixels();
    if (format_ == Format::Alpha8)
        return Color::rgb8(255, 255, 255, pixels_[static_cast<size_t>(y) * width_ + x]);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

} // namespace eng
