#pragma once

#include "platform/core/engine.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class AudioClip;
} // namespace eng

namespace offroad {

// Plays a random crash sound when a trigger contact begins on its object.
class crashSounds : public eng::Component {
public:
    static void describe(eng::Fields<crashSounds>& f);

    std::vector<std::shared_ptr<eng::AudioClip>> sounds; // crash clips
    std::string name;                                    // text of a label it draws

    void onTriggerBegin(eng::Collider& other) override;
    void onGui() override;

    // The clip index a contact plays: never the last of two or more; -1 with none.
    static int pickClip(eng::Random& random, int clipCount);
};

} // namespace offroad
