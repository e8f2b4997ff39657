#pragma once

namespace offroad {

// Seconds rounded to hundredths, single precision: the hundredfold rounded to the
// nearest whole number (an exact half to the even neighbour), divided by 100.
// 0.125 s -> 0.12, 0.135 s -> 0.14, -0.004 s -> 0 (not yet below zero).
float roundToHundredths(float seconds);

// The countdown label at `secondsSinceLoad` (scaled seconds since the scene
// finished loading): "3", "2", "1" and "GO!!!" for one second each from 1 s on,
// every interval open at both ends; nullptr outside them (also at exactly 2, 3, 4 s).
const char* countdownLabel(float secondsSinceLoad);

// True while the countdown says "GO!!!" (4 s < t < 5 s): the moment the player
// gets control of the jeep.
bool isGoTime(float secondsSinceLoad);

} // namespace offroad
