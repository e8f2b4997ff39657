// The game's sound effects and music, each made from code so the same program always
// writes the same files.
#pragma once

#include "dsp.h"

namespace soundgen {

// Engine loop: rpm the loop is recorded at; the game plays it at pitch rpm / kEngineLoopRpm.
inline constexpr double kEngineLoopRpm = 1500.0;

// Seamless ~1.6 s loop of a four-cylinder engine at kEngineLoopRpm, mono 22050 Hz.
Audio makeEngineLoop();
// Collision sounds: 1 heavy metal crunch, 2 dull body thump, 3 clang with rattling bounces.
Audio makeCrash(int variant);
// Short soft click for buttons.
Audio makeUiClick();
// Seamless loop of a tyre squealing on tarmac.
Audio makeSkidLoop();
// Seamless loop of gusting wind.
Audio makeWindLoop();
// Background music, stereo 22050 Hz, seamless loops: 1 driving rock groove,
// 2 relaxed ambient, 3 upbeat pop.
Audio makeMusic(int track);

} // namespace soundgen
