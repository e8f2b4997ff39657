/*
 * Maps track numbers 1 and 2 to their pieces; other numbers get sunnyRally.
 */
#include "music_tracks.h"
#include "sounds.h"

namespace soundgen {

Audio makeMusic(int track) {
    switch (track) {
    case 1:
        return music::drivingRock();
    case 2:
        return music::ambientDrift();
    default:
        return music::sunnyRally();
    }
}

} // namespace soundgen
