// Every picture the tool makes: its file name, size and painter.
#pragma once

#include "image.h"

#include <string>
#include <vector>

namespace imagegen {

struct Art {
    std::string name; // file name without ".png"
    int width = 0;
    int height = 0;
    std::function<void(Image&)> paint; // paints into a transparent image of that size

    Image make() const;
};

// All art in a fixed order (the contact sheet follows it).
const std::vector<Art>& catalog();
const Art* findArt(const std::string& name);

// Each group of art adds its entries.
void addMenuArt(std::vector<Art>& out);
void addGarageArt(std::vector<Art>& out);
void addLocationArt(std::vector<Art>& out);
void addHudArt(std::vector<Art>& out);
void addParticleArt(std::vector<Art>& out);
// Ground decal atlases: 2 x 2 sprites each.
void addDecalArt(std::vector<Art>& out);
void addTextureArt(std::vector<Art>& out);
// The program icon, icon_N for each size N (pixels, square) of the desktop's icon theme.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
void addIconArt(std::vector<Art>& out);

} // namespace imagegen
