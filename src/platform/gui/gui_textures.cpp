#include "platform/gui/gui_textures.h"

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace eng {

namespace {

// Interface pictures are drawn near their own size and often 9-sliced and
// squeezed: mipmaps would blur a squeezed middle row into a dark bar, and a
// repeating edge would bleed the far side in. World textures keep their setup.
void setUpForInterface(Texture& t, const std::string& assetPath) {
    if (assetPath.rfind("images/tex_", 0) == 0) return;
    t.mipmaps = false;
    t.filter = Texture::Filter::Bilinear;
    t.wrap = Texture::Wrap::Clamp;
}

} // namespace

std::shared_ptr<Texture> GuiTextures::load(const std::string& assetPath) {
    auto it = byPath_.find(assetPath);
    if (it != byPath_.end()) return it->second;
    std::shared_ptr<Texture> t = Texture::fromSource(assetPath);
    if (t) {
        if (t->name().empty()) t->setName(assetPath);
        setUpForInterface(*t, assetPath);
        byPath_[assetPath] = t;
    }
    return t;
}

std::shared_ptr<Texture> GuiTextures::load(Engine& engine, const std::string& assetPath) {
    if (GuiTextures* cache = engine.service<GuiTextures>()) return cache->load(assetPath);
    std::shared_ptr<Texture> t = Texture::fromSource(assetPath);
    if (t && t->name().empty()) t->setName(assetPath);
    if (t) setUpForInterface(*t, assetPath);
    return t;
}

} // namespace eng
