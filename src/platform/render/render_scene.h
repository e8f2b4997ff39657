#pragma once

#include <algorithm>
#include <vector>

namespace eng {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class RenderSettings;

// The render components that are enabled in the engine, kept as they enable and
// disable (so a frame does not search the object tree). A service of the render module.
class RenderScene {
public:
    static RenderScene* of(const Engine& engine);

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;
    std::vector<RenderSettings*> settings;

    template <class T>
    static void add(std::vector<T*>& list, T* c) {
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
    template <class T>
    static void remove(std::vector<T*>& list, T* c) {
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
};

} // namespace eng
