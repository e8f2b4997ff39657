#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
class RigidBody;
} // namespace eng

namespace offroad {

// Raises a vehicle's drag while it is in a mud or snow zone.
class DragTriggerScript : public eng::Component {
public:
    static void describe(eng::Fields<DragTriggerScript>& f);

    eng::Ref<eng::RigidBody> rb; // the body whose drag changes

    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;
};

} // namespace offroad
