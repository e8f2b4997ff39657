// The three background music tracks; each is a seamless stereo loop of about 70-80 s.
#pragma once

#include "dsp.h"

namespace soundgen::music {

Audio drivingRock();  // E minor, 126 bpm
Audio ambientDrift(); // D major, 72 bpm
Audio sunnyRally();   // G major, 140 bpm

} // namespace soundgen::music
