#pragma once

#include "platform/core/engine.h"

#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class Mesh;
} // namespace eng

namespace offroad {

// Weather and life in the air around the camera: snowflakes, pollen, falling
// leaves, desert dust or fireflies. The particles fill a box that moves with the
// main camera; each one's place is a function of time (no per-particle state), so
// a box's worth of them is always around the viewer at a fixed cost.
class AmbientParticles : public eng::Component {
public:
    enum class Style { Snow, Pollen, Leaves, Dust, Fireflies };

    static void describe(eng::Fields<AmbientParticles>& f);

    Style style = Style::Pollen;
    int count = 0;   // particles; 0 takes the style's own number
    float area = 36; // metres: side of the box around the camera

    void onStart() override;
    void onLateFrame() override;

private:
    std::shared_ptr<eng::Mesh> mesh_;
    std::vector<eng::Vec3> seeds_; // each particle's place in the box at time 0, metres
    std::vector<float> phases_;    // each particle's wobble phase, radians
    float size_ = 0.1f;            // metres across a particle
};

} // namespace offroad
