// The vehicle package's engine and gearbox on their own, and its settings data.
#include "platform/core/log.h"
#include "platform/packages/vehicle/automatic_gearbox.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/packages/vehicle/vehicle_engine.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Round figures, so the expected values below can be worked out by hand. The curve holds pairs of
// rpm and share of peakTorque: 0.5 at 1000 rpm is 100 of the 200. Changing a figure here shifts
// the sums in the engine tests.
EngineSettings testEngine() {
    EngineSettings e;
    e.idleRpm = 1000;
    e.maxRpm = 5000;
    e.limiterBand = 500;
    e.peakTorque = 200;
    e.torqueCurve = {{1000, 0.5f}, {3000, 1.0f}, {5000, 0.6f}};
    e.clutchRpm = 2000;
    e.engineBrakeTorque = 50;
    return e;
}

// With the final drive of 4 the forward gears multiply wheel rpm by 12, 8 and 4. The gearbox tests
// choose their wheel speeds from these products and the shift points 4000 and 1500.
GearboxSettings testGearbox() {
    GearboxSettings g;
    g.ratios = {3, 2, 1};
    g.reverseRatio = 3;
    g.finalDrive = 4;
    g.shiftUpRpm = 4000;
    g.shiftDownRpm = 1500;
    g.shiftTime = 0.2f;
    g.minShiftInterval = 0.5f;
    return g;
}

// Runs the gearbox for `seconds` in 0.02 s steps at a fixed wheel rpm.
void advance(AutomaticGearbox& box, float wheelRpm, float seconds, bool mayShiftUp = true,
             float lowRange = 1, const GearboxSettings& settings = testGearbox()) {
    // The 1e-4 margin keeps rounding in the summed t from adding a step: 0.02 s is exactly one
    // update and 0.2 s is ten. Several tests check the state right after a single update, so an
    // extra one would matter.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f)
        box.update(wheelRpm, lowRange, 0.02f, settings, mayShiftUp);
}

} // namespace

TEST(VehicleEngine, TorqueCurveIsPiecewiseLinearAndFlatBeyondItsEnds) {
    const EngineSettings e = testEngine();
    // Between two points the share is interpolated: 2000 rpm lies halfway from 0.5 to 1.0, so 0.75
    // x 200 = 150. Below 1000 and above 5000 the end shares hold, giving 100 and 120.
    struct Case {
        float rpm, torque;
    } cases[] = {{500, 100}, {1000, 100}, {2000, 150}, {3000, 200}, {4000, 160}, {6000, 120}};
    for (auto c : cases)
        EXPECT_FLOAT_EQ(VehicleEngine::curveTorque(e, c.rpm), c.torque) << c.rpm << " rpm";
}

TEST(VehicleEngine, LimiterFadesTheTorqueToNothingAtMaxRpm) {
    const EngineSettings e = testEngine();
    // The fade covers the last limiterBand below maxRpm, here 4500 to 5000, so 4750 is halfway.
    // Past maxRpm the factor stays at 0 and does not go negative, which would turn drive into
    // braking.
    EXPECT_FLOAT_EQ(VehicleEngine::limiterFactor(e, 4500), 1);
    EXPECT_FLOAT_EQ(VehicleEngine::limiterFactor(e, 4750), 0.5f);
    EXPECT_FLOAT_EQ(VehicleEngine::limiterFactor(e, 5000), 0);
    EXPECT_FLOAT_EQ(VehicleEngine::limiterFactor(e, 6000), 0);
    // The limiter watches the drivetrain: wheels spinning past the limit cut the power.
    EXPECT_FLOAT_EQ(VehicleEngine::torque(e, 3000, 5200, 1), 0);
}

TEST(VehicleEngine, ClosedThrottleDragsInProportionToTheCrankSpeed) {
    const EngineSettings e = testEngine();
    // Drag is engineBrakeTorque times the share of maxRpm: 50 x 2500 / 5000 = 25, negative because
    // it works against the motion. The next check shows that the third argument sets it: the
    // second alone, at 1000, would give -10.
    EXPECT_FLOAT_EQ(VehicleEngine::torque(e, 2500, 2500, 0), -25);
    EXPECT_FLOAT_EQ(VehicleEngine::torque(e, 1000, 0, 0), 0); // standing: no drag
    EXPECT_FLOAT_EQ(VehicleEngine::torque(e, 3000, 3000, 1), 200);
}

TEST(VehicleEngine, SlippingClutchHoldsTheEngineUpWhilePullingAway) {
    const EngineSettings e = testEngine();
    // With the wheels still, throttle raises the rpm from idleRpm towards clutchRpm, so half
    // throttle gives 1000 + 0.5 x 1000 = 1500. Once the drivetrain turns faster than that, its own
    // speed is the result.
    EXPECT_FLOAT_EQ(VehicleEngine::runningRpm(e, 0, 0), 1000);
    EXPECT_FLOAT_EQ(VehicleEngine::runningRpm(e, 0, 1), 2000);
    EXPECT_FLOAT_EQ(VehicleEngine::runningRpm(e, 0, 0.5f), 1500);
    EXPECT_FLOAT_EQ(VehicleEngine::runningRpm(e, 3500, 1), 3500); // clutch closed
}

TEST(AutomaticGearbox, ShiftsUpThroughNeutralAtTheShiftPoint) {
    AutomaticGearbox box;
    box.reset(1);
    // First gear: 3 x 4 = 12, so 320 wheel rpm is 3840 engine rpm: below the shift point.
    advance(box, 320, 1);
    EXPECT_EQ(box.gear(), 1);
    // A single update is enough to start the change. From then on gear() reads 0 until shiftTime
    // has passed, while selectedGear() already names the target.
    advance(box, 340, 0.02f); // 4080 rpm
    EXPECT_EQ(box.gear(), 0) << "neutral while the gear changes";
    EXPECT_EQ(box.selectedGear(), 2);
    advance(box, 340, 0.2f);
    EXPECT_EQ(box.gear(), 2);
}

TEST(AutomaticGearbox, WaitsBetweenChangesAndHoldsAGearTheNextCannotPull) {
    AutomaticGearbox box;
    box.reset(1);
    advance(box, 400, 0.02f); // 4800 rpm in first
    ASSERT_EQ(box.selectedGear(), 2);
    // Only 0.42 s have passed since the change began, less than minShiftInterval, so 4800 rpm must
    // not bring third yet. The further 0.2 s passes that limit.
    advance(box, 600, 0.4f); // 4800 rpm in second, but too soon after the last change
    EXPECT_EQ(box.selectedGear(), 2);
    advance(box, 600, 0.2f);
    EXPECT_EQ(box.selectedGear(), 3);

    box.reset(1);
    // 4800 rpm stays above the up-shift point for the full 2 s, so only the mayShiftUp flag can be
    // what holds first gear.
    advance(box, 400, 2, /*mayShiftUp=*/false);
    EXPECT_EQ(box.gear(), 1);
}

TEST(AutomaticGearbox, ShiftsDownBelowTheShiftPointUnlessTheGearBelowWouldOverRev) {
    AutomaticGearbox box;
    box.reset(3);
    advance(box, 1200, 1); // 4800 rpm in third (ratio 4): stays, top gear
    EXPECT_EQ(box.gear(), 3);
    advance(box, 360, 0.02f); // 1440 rpm: second would turn 2880
    EXPECT_EQ(box.selectedGear(), 2);

    // A wide gap: 350 wheel rpm is 1400 in second, but first would turn 8400.
    GearboxSettings wide = testGearbox();
    // Times the final drive these are 24 and 4. The settings go in with every update, so each call
    // on this box has to pass wide, or the default ratios would be used.
    wide.ratios = {6, 1};
    box.reset(2);
    advance(box, 350, 1, true, 1, wide);
    EXPECT_EQ(box.selectedGear(), 2);
    advance(box, 120, 0.02f, true, 1, wide); // 480 in second, 2880 in first
    EXPECT_EQ(box.selectedGear(), 1);
}

TEST(AutomaticGearbox, LowRangeMultipliesEveryRatio) {
    GearboxSettings g = testGearbox();
    EXPECT_FLOAT_EQ(AutomaticGearbox::totalRatio(1, 1, g), 12);
    EXPECT_FLOAT_EQ(AutomaticGearbox::totalRatio(1, 2, g), 24);
    // The ratio for reverse is positive, 3 x 2 x 4 = 24. The sign of travel comes from direction()
    // instead.
    EXPECT_FLOAT_EQ(AutomaticGearbox::totalRatio(-1, 2, g), 24);
    EXPECT_FLOAT_EQ(AutomaticGearbox::totalRatio(0, 1, g), 0);
    // Low range reaches the up-shift point at half the wheel speed.
    AutomaticGearbox box;
    box.reset(1);
    advance(box, 170, 0.02f, true, 2); // 4080 rpm
    EXPECT_EQ(box.selectedGear(), 2);
}

TEST(AutomaticGearbox, ReverseGoesInThroughNeutralAndNeverShiftsByItself) {
    AutomaticGearbox box;
    box.reset(1);
    // The request takes effect without an update: the box is in neutral at once, yet direction()
    // already reports the gear on its way in.
    box.shiftTo(-1, testGearbox());
    EXPECT_EQ(box.gear(), 0);
    EXPECT_EQ(box.direction(), -1);
    // 2000 wheel rpm through 3 x 4 is 24000 engine rpm, far above the up-shift point, and the box
    // still stays in reverse. The second also outlasts the 0.2 s change.
    advance(box, 2000, 1);
    EXPECT_EQ(box.gear(), -1);
}

// ---------------------------------------------------------------- settings data

class VehicleSettingsData : public offroad::testing::SceneFixture {};

TEST_F(VehicleSettingsData, BlocksReadByNameAndKeepDefaultsForMissingMembers) {
    loadInline(R"({"objects": [{"name": "Jeep", "components": [{"class": "VehicleController",
        "fields": {"engineSettings": {"peakTorque": 410, "torqueCurve": [[900, 0.5], [4000, 1]]},
                   "gearboxSettings": {"ratios": [4, 2], "finalDrive": 6}}}]}]})");
    auto* v = find("Jeep")->getComponent<VehicleController>();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->engineSettings.peakTorque, 410);
    EXPECT_EQ(v->engineSettings.torqueCurve.size(), 2u);
    // Compared with a default-constructed block rather than a number, so the test still holds when
    // the defaults change.
    EXPECT_FLOAT_EQ(v->engineSettings.maxRpm, EngineSettings{}.maxRpm);
    EXPECT_EQ(v->gearboxSettings.ratios, (std::vector<float>{4, 2}));
    EXPECT_FLOAT_EQ(v->gearboxSettings.finalDrive, 6);
    EXPECT_FLOAT_EQ(v->gearboxSettings.shiftTime, GearboxSettings{}.shiftTime);
}

TEST_F(VehicleSettingsData, BadBlocksAreErrorsNamingTheValue) {
    struct Case {
        const char* fields;
        const char* named;
    } cases[] = {
        {R"({"engineSettings": {"peakTorqe": 300}})", "peakTorqe"},
        {R"({"engineSettings": {"torqueCurve": [[3000, 1], [1000, 0.5]]}})", "rising rpm"},
        {R"({"engineSettings": {"idleRpm": 6000, "maxRpm": 5000}})", "maxRpm above idleRpm"},
        {R"({"gearboxSettings": {"ratios": []}})", "at least one forward gear"},
        {R"({"gearboxSettings": {"shiftUpRpm": 2000, "shiftDownRpm": 2500}})", "shiftDownRpm"},
        {R"({"gearboxSettings": 4})", "gearbox settings"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // Made anew for each case and before the load, so a message from an earlier case cannot
        // satisfy this one.
        LogCapture log;
        loadInline(
            std::string(
                R"({"objects": [{"name": "Jeep", "components": [{"class": "VehicleController", "fields": )") +
            c.fields + "}]}]}");
        EXPECT_TRUE(engine().lastLoadFailed());
        // One Error line containing the expected text is enough; the same text at another level
        // does not count.
        bool named = false;
        for (auto& line : log.lines())
            named |= line.level == LogLevel::Error && line.text.find(c.named) != std::string::npos;
        EXPECT_TRUE(named);
    }
}
