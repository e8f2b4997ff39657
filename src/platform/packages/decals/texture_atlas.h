#pragma once

#include "platform/math/rect.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

class Material;

// A named sheet of decal sprites: the material every decal drawn from it shares, and
// the sprites' rectangles in texture coordinates (0..1).
struct TextureAtlas {
    std::string name;
    std::shared_ptr<Material> material;
    std::vector<Rect> sprites;

    // An atlas of `columns` x `rows` equal sprites, numbered row by row from the top.
    static std::shared_ptr<TextureAtlas> grid(std::string name, std::shared_ptr<Material> material,
                                              int columns, int rows);
    // The sprite's rectangle; the whole sheet for a number out of range.
    Rect sprite(int index) const;
};

} // namespace eng
