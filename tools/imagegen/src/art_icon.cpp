// The program's icon: an olive jeep climbing a hill at sunset on a rounded tile, painted at
// every size the desktop's icon theme asks for so that small ones stay crisp.
#include "art_common.h"
#include "catalog.h"
#include "scenery.h"

#include <algorithm>
#include <string>

namespace imagegen {

namespace {

const Col kBlack{0.0f, 0.0f, 0.0f, 1.0f};

void paintIcon(Image& img) {
    float s = static_cast<float>(img.width());
    // The scene is painted on its own and clipped to the tile, which keeps a thin margin.
    float m = std::max(1.0f, s * 0.04f);
    int inner = img.width() - 2 * static_cast<int>(m);
    float fi = static_cast<float>(inner);
    Image scene(inner, inner);
    skyGradient(scene, {{0.0f, hex(0x3F7FB8)}, {0.55f, hex(0xF6D38C)}, {1.0f, hex(0xF0A457)}});
    sunDisc(scene, {fi * 0.74f, fi * 0.34f}, fi * 0.12f, hex(0xFFE7A0), hex(0xFFD070));
    hillLayer(scene, fi * 0.62f, fi * 0.06f, 3.0f / fi, 21, hex(0x9AA46A), hex(0x76853F), 3);
    // The slope the jeep climbs, rising to the right.
    Sdf slope = [fi](V2 p) { return (fi * 0.88f - (p.x / fi) * fi * 0.16f) - p.y; };
    fill(scene, slope, linear({0, fi * 0.7f}, {0, fi}, pal::mudLight, pal::mudDark));
    drawJeep(scene, {fi * 0.5f, fi * 0.82f}, fi * 0.0072f, pal::olive, 0.16f);
    float radius = fi * 0.2f;
    clipTo(scene, rect(0.0f, 0.0f, fi, fi, radius));

    Sdf tile = rect(m, m, m + fi, m + fi, radius);
    fillSoft(img, translate(tile, {0.0f, m * 0.5f}), kBlack, m, 0.5f);
    fill(img, grow(tile, std::max(0.8f, m * 0.5f)), pal::ink);
    img.draw(scene, static_cast<int>(m), static_cast<int>(m));
}

} // namespace

void addIconArt(std::vector<Art>& out) {
    for (int size : kIconSizes)
        out.push_back({"icon_" + std::to_string(size), size, size, paintIcon});
}

} // namespace imagegen
