/*
 * Arranges images in a grid, left to right and then down, each centred on its own checkerboard
 * cell and scaled by a single factor that keeps its proportions.
 */
#include "sheet.h"

namespace imagegen {

Image contactSheet(const std::vector<Image>& images, int cell, int columns, bool zoom) {
    const int gap = 6;
    int count = static_cast<int>(images.size());
    // Rounds up so a partly filled last row still gets space: 10 images in 9 columns give 18 / 9 =
    // 2 rows. columns must not be zero.
    int rows = (count + columns - 1) / columns;
    int width = columns * (cell + gap) + gap;
    int height = rows * (cell + gap) + gap;
    Image sheet(width, height, hex(0x202428));
    for (int i = 0; i < count; ++i) {
        int cx = gap + (i % columns) * (cell + gap);
        int cy = gap + (i / columns) * (cell + gap);
        // Checkerboard so that transparency shows.
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x)
                sheet.set(cx + x, cy + y, ((x / 10 + y / 10) % 2) ? hex(0x9A9A9A) : hex(0x6E6E6E));
        const Image& img = images[i];
        float fit =
            static_cast<float>(cell) / static_cast<float>(std::max(img.width(), img.height()));
        // With a 160 pixel cell, a 64 pixel image has fit 2.5: zoom draws it at 2x, otherwise it
        // stays 1x.
        float s = fit < 1.0f ? fit : (zoom ? std::floor(fit) : 1.0f);
        int w = std::max(1, static_cast<int>(static_cast<float>(img.width()) * s));
        int h = std::max(1, static_cast<int>(static_cast<float>(img.height()) * s));
        Image small = (w == img.width() && h == img.height()) ? img : img.resized(w, h);
        sheet.draw(small, cx + (cell - w) / 2, cy + (cell - h) / 2);
    }
    return sheet;
}

} // namespace imagegen
