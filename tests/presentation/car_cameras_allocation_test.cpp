// Counts every allocation of this test program, to show that the rig's
// placement allocates nothing once it runs in steady state.
#include "camera_scene.h"

#include "allocation_counter.h"

using namespace offroad;
using namespace offroad::testing;

namespace {

class CarCamerasAllocation : public CameraFixture {
protected:
    // Allocations made by `frames` placements called one after another.
    long placementAllocations(int frames) {
        long before = allocationCount();
        for (int f = 0; f < frames; ++f)
            rig().onLateFrame();
        return allocationCount() - before;
    }
};

} // namespace

TEST_F(CarCamerasAllocation, PlacementAllocatesNothingInAnyMode) {
    struct Case {
        const char* what;
        int mode;
    };
    // Chase (free and locked), map, manual orbit with every axis moving.
    const Case cases[] = {{"external", 0}, {"onboard", 1}, {"lateral", 5},
                          {"map", 7},      {"orbit", 6},   {"orbit from 5", 8}};
    load();
    input.mouseX = 0.3f;
    input.mouseY = -0.2f;
    input.scrollWheel = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rig().SetCamera(c.mode);
        step(3); // warm-up through whole frames
        EXPECT_EQ(placementAllocations(1000), 0);
    }
}

TEST_F(CarCamerasAllocation, EndOfRaceSpinAllocatesNothing) {
    CameraSceneOptions o;
    o.rigFields = {{"isGameOver", true}};
    load(o);
    step(3);
    EXPECT_EQ(placementAllocations(1000), 0);
    EXPECT_TRUE(rig().isMouseOrbit()); // the spin really ran
}

TEST(AllocationCounter, SeesAnAllocation) {
    static int* volatile sink = nullptr; // keeps the compiler from folding new and delete away
    long before = allocationCount();
    sink = new int(3);
    EXPECT_GT(allocationCount(), before);
    delete sink;
}
