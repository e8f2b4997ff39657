#pragma once

#include "platform/core/component.h"

#include <memory>
#include <vector>

namespace eng {
template <class C>
class Fields;
class AudioClip;
} // namespace eng

namespace offroad {

// Background music for a scene, on an object with an audio source: a random
// track of `musicClips` starts before the first frame, and another whenever the
// source has stopped playing, so music runs for as long as the scene does. With
// two or more clips the last one is never chosen.
class musicScript : public eng::Component {
public:
    static void describe(eng::Fields<musicScript>& f);

    std::vector<std::shared_ptr<eng::AudioClip>> musicClips; // the tracks to choose from

    void onStart() override;
    void onFrame() override;

private:
    // Starts track k, 0 <= k < n - 1 (k = 0 for a single track), on the source.
    void playRandomTrack();
};

} // namespace offroad
