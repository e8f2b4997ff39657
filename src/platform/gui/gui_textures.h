#pragma once

#include <map>
#include <memory>
#include <string>

namespace eng {

class Engine;
class Texture;

// Images the GUI has loaded, one texture per asset path for the engine's life, so
// twenty buttons of one style share one texture (and one upload).
class GuiTextures {
public:
    // The texture of an asset path ("images/button.png") or a "solid:#rrggbb(aa)" description;
    // null when missing or bad.
    std::shared_ptr<Texture> load(const std::string& assetPath);

    // Through the engine's GUI when it has one; otherwise a fresh load.
    static std::shared_ptr<Texture> load(Engine& engine, const std::string& assetPath);

private:
    std::map<std::string, std::shared_ptr<Texture>> byPath_;
};

} // namespace eng
