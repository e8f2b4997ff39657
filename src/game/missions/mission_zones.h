#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
class Collider;
} // namespace eng

namespace offroad {

class MissionScript;

// The start zone of a mission, on the root's child "Start": a trigger that is
// invisible in play (its mesh renderer is switched off) and tells the mission
// whether a collider tagged "Player" is inside. The flag is a plain boolean: the
// first "Player" collider to leave clears it, even while another is still in.
class MissionStartScript : public eng::Component {
public:
    static void describe(eng::Fields<MissionStartScript>& f);

    eng::Ref<eng::Object> missionParent; // the mission root

    void onStart() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;

private:
    MissionScript* mission() const;
};

// The end marker of a mission, on the root's child "End": a visible trigger,
// active only while its mission runs, with the same plain "Player" flag.
class MissionEndtScript : public eng::Component {
public:
    static void describe(eng::Fields<MissionEndtScript>& f);

    eng::Ref<eng::Object> missionParent; // the mission root

    void onStart() override;
    void onTriggerBegin(eng::Collider& other) override;
    void onTriggerEnd(eng::Collider& other) override;

private:
    MissionScript* mission() const;
};

} // namespace offroad
