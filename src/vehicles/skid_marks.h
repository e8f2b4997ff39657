#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"

#include <deque>
#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class Material;
class WheelCollider;
} // namespace eng

namespace offroad {

// Leaves dark marks on the ground behind a vehicle's sliding wheels: while a
// wheel's sliding speed is above `slipThreshold` a strip of marks follows its
// contact point, each mark an object of its own that clears itself away after
// `lifeTime` (destroySkidmark). At most `maxMarks` marks of this vehicle stay
// on the ground; beyond that the oldest goes first, so a long drift cannot
// fill memory.
class SkidMarks : public eng::Component {
public:
    static void describe(eng::Fields<SkidMarks>& f);

    float slipThreshold = 2.5f;                  // m/s of sliding (both directions together)
    float spacing = 0.4f;                        // metres of travel per mark
    float width = 0.22f;                         // metres
    float lifeTime = 12;                         // seconds a mark stays
    int maxMarks = 240;                          // marks of this vehicle on the ground at once
    eng::Color color{0.07f, 0.06f, 0.05f, 0.6f}; // dark, half see-through

    void onStart() override;
    void onPhysicsStep() override;

    // Marks of this vehicle on the ground now.
    int markCount() const;

private:
    struct Track {
        eng::WheelCollider* wheel = nullptr;
        bool sliding = false; // a strip is being laid
        eng::Vec3 last;       // where the strip's last mark ends, world metres
    };
    void layMark(eng::Vec3 from, eng::Vec3 to, eng::Vec3 normal);

    std::vector<Track> tracks_;
    std::deque<eng::Ref<eng::Object>> marks_; // oldest first
    std::shared_ptr<eng::Material> material_;
};

} // namespace offroad
