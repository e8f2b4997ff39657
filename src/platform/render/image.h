#pragma once

#include "platform/math/color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// RGBA8 pixels read back from a render target or the screen, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    Color pixel(int x, int y) const;
    // Mean colour of a rectangle of pixels (x, y from the top left), clipped to the image.
    Color average(int x, int y, int w, int h) const;
};

// Writes a PNG; false (after logging) when the file cannot be written.
bool savePng(const Image& image, const std::string& path);
// Pixels a side of the largest image read; larger ones are refused as bad.
constexpr int kMaxImageSide = 8192;

// Decodes a PNG held in memory as RGBA8; empty when bad, too large or not a PNG.
Image decodeImage(const uint8_t* bytes, size_t size);
// Reads a PNG file as RGBA8; empty when missing or bad.
Image loadImageFile(const std::string& path);

} // namespace eng
