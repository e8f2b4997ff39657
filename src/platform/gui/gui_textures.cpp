#include "platform/gui/gui_textures.h"

#include "platform/core/engine.h"
#include "platform/render/texture.h"

namespace eng {

std::shared_ptr<Texture> GuiTextures::load(const std::string& assetPath) {
    auto it = byPath_.find(assetPath);
    if (it != byPath_.end()) return it->second;
    std::shared_ptr<Texture> t = Texture::fromSpec(assetPath);
    if (t) {
        if (t->name().empty()) t->setName(assetPath);
        byPath_[assetPath] = t;
    }
    return t;
}

std::shared_ptr<Texture> GuiTextures::load(Engine& engine, const std::string& assetPath) {
    if (GuiTextures* cache = engine.service<GuiTextures>()) return cache->load(assetPath);
    std::shared_ptr<Texture> t = Texture::fromSpec(assetPath);
    if (t && t->name().empty()) t->setName(assetPath);
    return t;
}

} // namespace eng
