/*
 * Stateless helpers that turn seconds into a rounded time or a countdown label; the "GO!!!" label
 * comes from isGoTime, so text and test cannot disagree.
 */
#include "game/race/race_clock.h"

#include "platform/math/mathf.h"

namespace offroad {

float roundToHundredths(float seconds) {
    const float hundredths = seconds * 100.0f;
    return eng::roundHalfEven(hundredths) / 100.0f;
}

const char* countdownLabel(float t) {
    if (t > 1 && t < 2) return "3";
    if (t > 2 && t < 3) return "2";
    if (t > 3 && t < 4) return "1";
    if (isGoTime(t)) return "GO!!!";
    return nullptr;
}

bool isGoTime(float t) {
    return t > 4 && t < 5;
}

} // namespace offroad
