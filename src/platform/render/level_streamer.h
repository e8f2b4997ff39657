#pragma once

#include <chrono>
#include <vector>

namespace eng {

class MeshRenderer;
class Renderer;

// Builds the levels of detail made on demand that views asked for (nearest first, a few
// a frame), hands them to the device, and lets go of those no view has kept for
// kLevelHoldSeconds, so that the driver frees their memory. On the render thread:
// the makers run there, between frames.
class LevelStreamer {
public:
    // Time spent building in one step, after its first mesh.
    std::chrono::microseconds budget{3000};
    int maxBuildsPerStep = 4;

    void step(const std::vector<MeshRenderer*>& renderers, Renderer& device, float time);

    // Built and let go so far (for tools and tests).
    long built() const { return built_; }
    long letGo() const { return letGo_; }

private:
    struct Ask {
        MeshRenderer* renderer;
        int level; // 0 the MeshFilter's mesh, i + 1 lods[i]
        float distance;
    };
    std::vector<Ask> asks_;
    long built_ = 0, letGo_ = 0;
};

} // namespace eng
