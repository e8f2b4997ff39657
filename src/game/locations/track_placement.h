#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Puts an object on a track of the generated location when the scene is created:
// a distance along the main route or a side track, an offset to its right, a height
// above the ground, facing along the track. Mission zones and parked trailers use it,
// so they stay on their tracks whatever the generator makes of the design.
//
// It must come after the LocationBuilder in the scene, which builds in its own
// creation step.
class PlaceOnTrack : public eng::Component {
public:
    static void describe(eng::Fields<PlaceOnTrack>& f);

    eng::Ref<eng::Object> target; // what is placed; unset: this object
    int track = -1;               // -1 the main route, 0.. the side tracks
    float at = 0;                 // metres along the track from its start; < 0 from its end
    float side = 0;               // metres to the right of the centre line
    float height = 0;             // metres above the ground
    float yaw = 0;                // degrees turned from facing along the track

    void onCreate() override;
};

} // namespace offroad
