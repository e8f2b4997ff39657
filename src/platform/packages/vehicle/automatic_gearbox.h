#pragma once

#include <vector>

namespace eng {

// An automatic gearbox as data: ratios and when to change.
struct GearboxSettings {
    std::vector<float> ratios{3.8f, 2.3f, 1.55f, 1.15f, 0.9f}; // forward gears, first to top
    float reverseRatio = 3.9f;
    float finalDrive = 5.2f;       // axle ratio, multiplies every gear
    float efficiency = 0.9f;       // share of the crank torque that reaches the wheels
    float shiftUpRpm = 4600;       // engine rpm at which the next gear goes in
    float shiftDownRpm = 2000;     // engine rpm below which the gear below goes in
    float shiftTime = 0.25f;       // seconds of neutral while a gear changes
    float minShiftInterval = 0.8f; // seconds after a change before the next one (no hunting)
};

// The gearbox's state: the gear in and the change under way. Gear numbers: -1
// reverse, 0 neutral, 1 first, 2 second ... While a gear changes, neutral is in
// (no torque passes) for shiftTime seconds, then the new gear.
class AutomaticGearbox {
public:
    // Puts a gear in at once, with no change under way (start, reset).
    void reset(int gear);
    // Starts a change to `gear` unless it is already in or on its way.
    void shiftTo(int gear, const GearboxSettings& s);

    // Advances the change under way and, in a forward gear, picks the next gear by
    // the rpm the engine would turn at: `wheelRpm` is the driven wheels' rpm (positive
    // rolling the way the gear drives) and `lowRange` multiplies every ratio.
    // `mayShiftUp` false holds the gear (the next one could not pull the load).
    void update(float wheelRpm, float lowRange, float dt, const GearboxSettings& s,
                bool mayShiftUp = true);

    // The gear passing torque now: 0 during a change.
    int gear() const { return shifting_ > 0 ? 0 : gear_; }
    // The gear in, or the one a change is heading for.
    int selectedGear() const { return gear_; }
    bool isShifting() const { return shifting_ > 0; }
    // +1 forward gears, -1 reverse (of the selected gear).
    int direction() const { return gear_ < 0 ? -1 : 1; }
    // Wheel-to-crank ratio of a gear, final drive and low range included (positive; 0 in neutral).
    static float totalRatio(int gear, float lowRange, const GearboxSettings& s);

private:
    int gear_ = 1;
    float shifting_ = 0;   // seconds of neutral left
    float sinceShift_ = 0; // seconds since the last change began
};

} // namespace eng
