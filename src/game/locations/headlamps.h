#pragma once

#include "platform/core/engine.h"
#include "platform/math/color.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A jeep's headlamps for night locations: two soft beams in the air ahead, and a
// cone of light on the ground, which the terrain shader draws from the shared
// shader values "_LampPos", "_LampDir", "_LampColor" and "_LampOn".
class Headlamps : public eng::Component {
public:
    static void describe(eng::Fields<Headlamps>& f);

    // The lamps' midpoint on the jeep, metres, in the jeep model's frame (mid-length
    // at the wheel centres) when the jeep has a JeepModel, else in the jeep's own.
    eng::Vec3 offset{0, 0.95f, 2.05f};
    float spacing = 1.2f; // metres between the two lamps
    float range = 45;     // metres the light reaches
    float spread = 26;    // degrees from the beam's axis to its edge
    float pitch = 7;      // degrees the beams look down
    eng::Color color{1.0f, 0.93f, 0.78f, 1};
    float intensity = 1.6f;

    void onStart() override;
    void onLateFrame() override;
    void onDisable() override;

private:
    eng::Vec3 lampsLocal() const; // the midpoint in the jeep's own frame
};

} // namespace offroad
