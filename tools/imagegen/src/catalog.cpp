/*
 * Builds the art list once, on first use, by calling each group's function in turn; findArt
 * searches it in order and returns pointers that stay valid because the list never changes
 * afterwards.
 */
#include "catalog.h"

namespace imagegen {

Image Art::make() const {
    Image img(width, height);
    paint(img);
    return img;
}

const std::vector<Art>& catalog() {
    static const std::vector<Art> all = [] {
        std::vector<Art> v;
        addMenuArt(v);
        addGarageArt(v);
        addLocationArt(v);
        addHudArt(v);
        addParticleArt(v);
        addDecalArt(v);
        addTextureArt(v);
        addIconArt(v);
        return v;
    }();
    return all;
}

const Art* findArt(const std::string& name) {
    for (const Art& a : catalog())
        if (a.name == name) return &a;
    return nullptr;
}

} // namespace imagegen
