#pragma once

#include <string>

namespace eng {

class Engine;

// Builds a scene's objects into the engine; the data layer reads them from files.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // Creates the objects of the named scene; false (after logging why) when it
    // cannot. Creation steps are run by the engine afterwards.
    virtual bool loadScene(Engine& engine, const std::string& name) = 0;
};

} // namespace eng
