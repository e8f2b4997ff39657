#pragma once

#include "platform/core/engine.h"
#include "platform/math/color.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class MeshBuilder;
class WheelCollider;
} // namespace eng

namespace offroad {

// Builds a trailer's look when it is created: a child "Body" with the bed, side
// boards, mudguards and drawbar in one mesh; a "Model" under each wheel collider
// (put on the wheel's pose after every frame), under the support leg and under the
// cargo object. Nothing here collides: the prefab's colliders do.
//
// The trailer's frame: origin at the wheels' centre height on the axle, x right,
// y up, z forward; metres.
class TrailerModel : public eng::Component {
public:
    static void describe(eng::Fields<TrailerModel>& f);

    eng::Color bodyColor{0.2f, 0.36f, 0.62f, 1};
    eng::Color trimColor{0.13f, 0.13f, 0.14f, 1};
    eng::Color rimColor{0.7f, 0.7f, 0.72f, 1};
    eng::Color tyreColor{0.09f, 0.09f, 0.1f, 1};
    eng::Color cargoColor{0.62f, 0.45f, 0.25f, 1}; // crates
    eng::Color tarpColor{0.3f, 0.42f, 0.22f, 1};   // the tarpaulin over the sacks
    float bedFront = 1.2f;                         // z of the bed's front wall
    float bedBack = -1.4f;                         // z of the tailboard
    float bedWidth = 1.34f;                        // between the wheels
    float floorY = 0.0f;                           // top of the bed's floor
    float sideHeight = 0.38f;                      // of the side boards above the floor
    eng::Vec3 coupling{0, 0.13f, 2.3f};            // the coupling head on the drawbar
    float wheelWidth = 0.22f;
    eng::Ref<eng::Object> support; // the support leg, whose foot is at its local y = -footDepth
    float footDepth = 0.5f;
    eng::Ref<eng::Object> cargo; // the load on the bed

    void onCreate() override;
    void onLateFrame() override;

    void buildBody(eng::MeshBuilder& b) const;
    void buildWheel(eng::MeshBuilder& b, float radius, bool leftSide) const;
    void buildLeg(eng::MeshBuilder& b) const;
    void buildCargo(eng::MeshBuilder& b) const;

private:
    std::vector<eng::WheelCollider*> wheels_;
    std::vector<eng::Transform*> models_; // the wheels' models, by wheel
    float wheelRadius_ = 0.33f;
};

} // namespace offroad
