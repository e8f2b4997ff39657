#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// A trigger volume that travels with a car and shows the car while anything
// touches it: every contact that begins shows `car`, every one that ends hides
// it (so the first of two colliders to leave hides it). The volume must not lie
// inside the car's hierarchy, or hiding the car would hide the trigger too.
class visibleTriggerScript : public eng::Component {
public:
    static void describe(eng::Fields<visibleTriggerScript>& f);

    eng::Ref<eng::Object> car; // the car shown and hidden

    void onPhysicsStep() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;
};

} // namespace offroad
