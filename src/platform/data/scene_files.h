#pragma once

#include "platform/core/scene_loader.h"

#include <string>
#include <vector>

namespace eng {

// Loads scenes from assets/scenes/NAME.json; the build list is assets/scenes/build.json.
class SceneFiles : public SceneLoader {
public:
    bool loadScene(Engine& engine, const std::string& name) override;
    // Scene names in build order; empty (after logging) when the list is bad.
    static std::vector<std::string> readBuildList();
    // Every data error met so far (the app exits with status 2 when there are any).
    int errorCount() const { return errors_; }

    // Scenes given as JSON text instead of files (tests).
    void addInlineScene(const std::string& name, const std::string& json);

private:
    int errors_ = 0;
    std::vector<std::pair<std::string, std::string>> inline_;
};

} // namespace eng
