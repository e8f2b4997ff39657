/*
 * Reads and averages RGBA8 pixels and moves them to and from PNG. Loading a file passes its bytes
 * to the memory decoder, which checks the header before it decodes, and bad input comes back as an
 * empty image. Pixels are tightly packed, four bytes each, at (y * width + x) * 4.
 */
#include "platform/render/image.h"

#include "platform/core/log.h"
#include "platform/render/png_writer.h"

#include <stb_image.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace eng {

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

Color Image::average(int x, int y, int w, int h) const {
    // Clips to the image: x = -2 with w = 5 leaves columns 0 to 2, and the mean is taken over
    // those alone.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width), y1 = std::min(y + h, height);
    if (x1 <= x0 || y1 <= y0) return Color::clear();
    double sum[4] = {0, 0, 0, 0};
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
            const uint8_t* p = &rgba[(static_cast<size_t>(yy) * width + xx) * 4];
            for (int i = 0; i < 4; ++i)
                sum[i] += p[i];
        }
    // Dividing by 255 times the pixel count turns byte sums into 0..1: two pixels with red 255 and
    // 0 give 255 / 510 = 0.5.
    double n = 255.0 * (x1 - x0) * (y1 - y0);
    return {static_cast<float>(sum[0] / n), static_cast<float>(sum[1] / n),
            static_cast<float>(sum[2] / n), static_cast<float>(sum[3] / n)};
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) {
        Log::error("screenshot " + path + ": nothing to write");
        return false;
    }
    PngWriter png(path, image.width, image.height);
    // Rows stop at the first write error, and finish() below decides the result.
    for (int y = 0; y < image.height && png.ok(); ++y)
        png.row(&image.rgba[static_cast<size_t>(y) * image.width * 4]);
    if (!png.finish()) {
        Log::error("cannot write PNG " + path);
        return false;
    }
    return true;
}

Image decodeImage(const uint8_t* bytes, size_t size) {
    Image img;
    int w = 0, h = 0, n = 0;
    // Only PNG is read (stb's other decoders are not ours to trust with any file), and its
    // header is checked first: a few bytes can claim a picture of gigabytes.
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first, so the signature is not compared past the end of short or empty
    // input; the int limit guards the casts for stb.
    if (size < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes) ||
        size > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n) || w <= 0 || h <= 0 ||
        w > kMaxImageSide || h > kMaxImageSide)
        return img;
    // The final 4 asks stb for four channels whatever the file holds; n receives the file's own
    // count.
    stbi_uc* data =
        stbi_load_from_memory(bytes, static_cast<int>(size), &img.width, &img.height, &n, 4);
    if (!data) {
        // stb may have set the size before failing, so it is zeroed to make empty() true.
        img.width = img.height = 0;
        return img;
    }
    img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

Image loadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return decodeImage(bytes.data(), bytes.size());
}

} // namespace eng
