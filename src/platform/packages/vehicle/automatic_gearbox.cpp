/*
 * Chooses forward gears from the rpm the engine would turn at, with a spell of neutral during each
 * change and a minimum time between changes.
 */
#include "platform/packages/vehicle/automatic_gearbox.h"

#include <algorithm>

namespace eng {

void AutomaticGearbox::reset(int gear) {
    gear_ = gear;
    shifting_ = 0;
    // A large value counts the waiting time as over, so the next update may already shift.
    sinceShift_ = 1e6f;
}

void AutomaticGearbox::shiftTo(int gear, const GearboxSettings& s) {
    if (gear == gear_) return;
    gear_ = gear;
    shifting_ = std::max(s.shiftTime, 0.0f);
    sinceShift_ = 0;
}

float AutomaticGearbox::totalRatio(int gear, float lowRange, const GearboxSettings& s) {
    float r = 0;
    if (gear < 0)
        r = s.reverseRatio;
    else if (gear > 0 && !s.ratios.empty())
        r = s.ratios[std::min<size_t>(gear, s.ratios.size()) - 1];
    return r * s.finalDrive * std::max(lowRange, 0.01f);
}

void AutomaticGearbox::update(float wheelRpm, float lowRange, float dt, const GearboxSettings& s,
                              bool mayShiftUp) {
    // Counts during the neutral spell too, so minShiftInterval runs from the start of a change.
    sinceShift_ += dt;
    if (shifting_ > 0) {
        // A few microseconds left over from float steps count as done.
        shifting_ = shifting_ - dt > 1e-4f ? shifting_ - dt : 0.0f;
        return;
    }
    // Neutral and reverse are left only through reset or shiftTo.
    if (gear_ <= 0 || sinceShift_ < s.minShiftInterval) return;
    int top = static_cast<int>(s.ratios.size());
    float rpm = wheelRpm * totalRatio(gear_, lowRange, s);
    // With the default settings, 240 wheel rpm in first is 240 * 3.8 * 5.2, about 4742, so second
    // goes in; there the engine turns at about 2870, above the down-shift point.
    if (gear_ < top && rpm >= s.shiftUpRpm && mayShiftUp) {
        shiftTo(gear_ + 1, s);
    } else if (gear_ > 1 && rpm < s.shiftDownRpm) {
        // Only down when the gear below would not be over the up-shift point at once.
        float below = wheelRpm * totalRatio(gear_ - 1, lowRange, s);
        if (below < s.shiftUpRpm * 0.92f) shiftTo(gear_ - 1, s);
    } else if (gear_ > top) {
        // Reached when the settings now hold fewer gears than the one selected.
        shiftTo(std::max(top, 1), s);
    }
}

} // namespace eng
