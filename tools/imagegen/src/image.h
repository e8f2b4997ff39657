// An RGBA picture held as premultiplied floats while we paint, written out as 8-bit PNG.
#pragma once

#include "paint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

class Image {
public:
    Image() = default;
    Image(int width, int height, Col fill = {0.0f, 0.0f, 0.0f, 0.0f});

    int width() const { return w_; }
    int height() const { return h_; }

    // Premultiplied pixel.
    Col& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
    const Col& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }

    // Source-over of a straight-alpha colour scaled by coverage 0..1.
    void blend(int x, int y, Col c, float coverage);
    // Straight-alpha pixel write, replacing what was there.
    void set(int x, int y, Col c);
    // Straight-alpha read.
    Col get(int x, int y) const;
    // Straight-alpha read with wrap-around (for tileable textures).
    Col getWrapped(int x, int y) const;

    // Composite `src` over this image with its top-left at (x, y).
    void draw(const Image& src, int x, int y);
    // Box-filtered resize (used for the contact sheet).
    Image resized(int width, int height) const;

    // 8-bit straight-alpha RGBA, rows top to bottom.
    std::vector<uint8_t> toRgba8() const;
    std::vector<uint8_t> encodePng() const;
    bool savePng(const std::string& path) const;

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<Col> px_;
};

} // namespace imagegen
