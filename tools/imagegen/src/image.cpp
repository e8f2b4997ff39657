/*
 * Stores and composites pixels as premultiplied floats and converts them to straight alpha on the
 * way out. Painting goes through blend, set and draw, which all write to the same row-by-row
 * buffer. Saving runs that buffer through toRgba8, then encodePng, then the file stream, with an
 * empty byte vector as the sign that encoding failed.
 */
#include "image.h"

#include <stb/stb_image_write.h>

#include <fstream>

namespace imagegen {

Image::Image(int width, int height, Col fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width) * height) {
    Col p{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
    std::fill(px_.begin(), px_.end(), p);
}

// Composites one pixel with no bounds check, so x and y must lie inside the image. White with
// coverage 0.5 over opaque black gives colour 0.5 and alpha 0.5 + 1 * 0.5 = 1.
void Image::blend(int x, int y, Col c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0.0f) return;
    Col& d = at(x, y);
    float k = 1.0f - a;
    d.r = c.r * a + d.r * k;
    d.g = c.g * a + d.g * k;
    d.b = c.b * a + d.b * k;
    d.a = a + d.a * k;
}

void Image::set(int x, int y, Col c) {
    at(x, y) = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Col Image::get(int x, int y) const {
    const Col& p = at(x, y);
    // Dividing by an alpha near 0 would blow up the colour, so such pixels read as transparent
    // black.
    if (p.a <= 1e-6f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Col Image::getWrapped(int x, int y) const {
    // The remainder of a negative number is negative or zero in C++, hence the second step: with a
    // width of 8, x = -1 becomes 7.
    x = ((x % w_) + w_) % w_;
    y = ((y % h_) + h_) % h_;
    return get(x, y);
}

void Image::draw(const Image& src, int x0, int y0) {
    for (int y = 0; y < src.height(); ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.width(); ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= w_) continue;
            const Col& s = src.at(x, y);
            Col& d = at(tx, ty);
            // The source is already premultiplied, so its colour is added without another
            // multiplication by its alpha.
            float k = 1.0f - s.a;
            d = {s.r + d.r * k, s.g + d.g * k, s.b + d.b * k, s.a + d.a * k};
        }
    }
}

Image Image::resized(int width, int height) const {
    Image out(width, height);
    float sx = static_cast<float>(w_) / static_cast<float>(width);
    float sy = static_cast<float>(h_) / static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        int y0 = static_cast<int>(static_cast<float>(y) * sy);
        // Keeps every box at least one source pixel high, so enlarging repeats pixels rather than
        // averaging nothing. The same rule applies to columns below: shrinking a width of 10 to 4
        // gives boxes that start at 0, 2, 5 and 7.
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<float>(y + 1) * sy));
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(static_cast<float>(x) * sx);
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<float>(x + 1) * sx));
            Col sum{0.0f, 0.0f, 0.0f, 0.0f};
            int n = 0;
            for (int yy = y0; yy < std::min(y1, h_); ++yy) {
                for (int xx = x0; xx < std::min(x1, w_); ++xx) {
                    const Col& p = at(xx, yy);
                    // Summing premultiplied values weights each colour by its alpha, so
                    // transparent pixels do not tint the average.
                    sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
                    ++n;
                }
            }
            float inv = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
            out.at(x, y) = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
        }
    }
    return out;
}

std::vector<uint8_t> Image::toRgba8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); ++i) {
        const Col& p = px_[i];
        float a = clamp01(p.a);
        // Undoes the premultiplication before rounding to bytes. Nearly transparent pixels get
        // black instead of a division by almost zero.
        float inv = a > 1e-6f ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = q(p.r * inv);
        out[i * 4 + 1] = q(p.g * inv);
        out[i * 4 + 2] = q(p.b * inv);
        out[i * 4 + 3] = q(a);
    }
    return out;
}

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> rgba = toRgba8();
    std::vector<uint8_t> png;
    auto append = [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(ctx);
        const auto* bytes = static_cast<const uint8_t*>(data);
        // The encoder may deliver its output in several pieces, so each one is appended to the
        // vector passed as context.
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, w_, h_, 4, rgba.data(), w_ * 4) == 0) png.clear();
    return png;
}

bool Image::savePng(const std::string& path) const {
    std::vector<uint8_t> png = encodePng();
    // Returning before the stream is opened leaves an existing file at this path untouched when
    // encoding fails.
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

} // namespace imagegen
