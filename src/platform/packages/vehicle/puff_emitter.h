#pragma once

#include "platform/core/engine.h"
#include "platform/math/color.h"

#include <memory>
#include <vector>

namespace eng {

template <class C>
class Fields;
class Texture;
class MeshRenderer;

// A small stream of puffs (smoke, flames) rising from its object while it is
// active: camera-facing quads with a soft particle texture that grow, drift up
// and fade over their life. A stand-in for a particle system, cheap enough for
// the jeep's damage effects. Hidden and shown again within one frame, it goes on
// as if nothing happened; shown later, its stream starts afresh.
class PuffEmitter : public Component {
public:
    static void describe(Fields<PuffEmitter>& f);

    std::shared_ptr<Texture> texture; // null: images/particle_smoke.png
    Color startColor{0.45f, 0.45f, 0.45f, 0.7f};
    Color endColor{0.6f, 0.6f, 0.6f, 0};
    int count = 8;           // puffs alive at once
    float lifetime = 1.6f;   // seconds a puff lives
    float riseSpeed = 1.2f;  // m/s upwards
    float startSize = 0.35f; // metres across when born
    float endSize = 1.3f;    // metres across when it fades out
    float spread = 0.25f;    // metres of random sideways offset at birth
    bool additive = false;   // glowing (flames) instead of covering (smoke)

    void onEnable() override;
    void onDisable() override;
    void onLateFrame() override;

private:
    struct Puff {
        Transform* transform = nullptr;
        MeshRenderer* renderer = nullptr;
        float age = 0;
        Vec3 offset; // from the emitter at birth, world metres
        Vec3 origin; // world position at birth
    };
    void build();
    void respawn(Puff& p);

    std::vector<Puff> puffs_;
    long hiddenInFrame_ = -1; // frame count when last hidden
};

} // namespace eng
