#include "platform/packages/decals/texture_atlas.h"

namespace eng {

std::shared_ptr<TextureAtlas>
TextureAtlas::grid(std::string name, std::shared_ptr<Material> material, int columns, int rows) {
    auto atlas = std::make_shared<TextureAtlas>();
    atlas->name = std::move(name);
    atlas->material = std::move(material);
    const float w = 1.0f / static_cast<float>(columns), h = 1.0f / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            // Texture rows run bottom up: the top row of the picture is the highest v.
            atlas->sprites.emplace_back(static_cast<float>(c) * w,
                                        1.0f - static_cast<float>(r + 1) * h, w, h);
    return atlas;
}

Rect TextureAtlas::sprite(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return {0, 0, 1, 1};
    return sprites[static_cast<size_t>(index)];
}

} // namespace eng
