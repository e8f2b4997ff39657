// The ground surface table: the default in code, every other surface from data.
#include "platform/core/engine.h"
#include "platform/data/data_error.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

namespace {

TEST(GroundSurfaces, WithoutDataOnlyTheDefaultDrives) {
    eng::SurfaceTable t;
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.at(0).name, "default");
    EXPECT_FLOAT_EQ(t.at(0).grip, 1.0f);
    EXPECT_FLOAT_EQ(t.at(0).rollingDrag, 0.015f);
    // resolve gives the index of a usable row even for a missing name, so its result can go
    // straight into at().
    EXPECT_EQ(t.resolve("mud"), 0) << "an unknown name falls back to the default";
    EXPECT_EQ(t.resolve(""), 0);
}

TEST(GroundSurfaces, TheShippedFileGivesEverySurfaceOnce) {
    eng::Engine engine;
    eng::installPhysics(engine);
    const eng::SurfaceTable& t = engine.service<eng::PhysicsWorld>()->surfaces();
    // The default and the six names below make seven, so an extra or doubled row would change the
    // count.
    EXPECT_EQ(t.size(), 7);
    EXPECT_EQ(t.indexOf("default"), 0);
    // Index 0 belongs to the default, so an index above 0 shows that the name has a row of its
    // own.
    for (const char* name : {"asphalt", "rock", "grass", "sand", "mud", "snow"})
        EXPECT_GT(t.indexOf(name), 0) << name;
    EXPECT_LT(t.at(t.indexOf("snow")).grip, t.at(t.indexOf("asphalt")).grip);
}

TEST(GroundSurfaces, LoadingAddsNewNamesAndReplacesKnownOnes) {
    eng::SurfaceTable t;
    t.loadJson(R"({"surfaces": [{"name": "ice", "grip": 0.1},
                                {"name": "default", "rollingDrag": 0.02}]})",
               "s.json");
    // The new name is appended at index 1 and the known one is changed in place at index 0, so two
    // entries give two rows, not three.
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.resolve("ice"), 1);
    EXPECT_FLOAT_EQ(t.at(1).grip, 0.1f);
    EXPECT_FLOAT_EQ(t.at(1).rollingDrag, 0.015f) << "an unset value keeps its default";
    EXPECT_FLOAT_EQ(t.at(0).rollingDrag, 0.02f);
}

TEST(GroundSurfaces, BadDataNamesTheFileAndThePathAndChangesNothing) {
    // Each case pairs a broken text with the place the error must point at, where "/" stands for
    // the whole document. In turn: cut-off JSON, no surfaces key, an entry without a name, a
    // negative grip and an unknown key.
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {"{\"surfaces\": [", "/"},
        {"{\"surface\": []}", "/"},
        {"{\"surfaces\": [{\"grip\": 1}]}", "/surfaces/0"},
        {"{\"surfaces\": [{\"name\": \"a\"}, {\"name\": \"b\", \"grip\": -1}]}",
         "/surfaces/1/grip"},
        {"{\"surfaces\": [{\"name\": \"a\", \"grips\": 1}]}", "/surfaces/0/grips"},
    };
    for (const Case& c : cases) {
        // A new table for each case, so the size check at the end sees the effect of one text
        // alone.
        eng::SurfaceTable t;
        try {
            t.loadJson(c.text, "s.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "s.json") << c.text;
            // An error about the whole document may carry an empty path, which is treated here as
            // "/".
            EXPECT_EQ(e.path().empty() ? "/" : e.path(), std::string(c.path)) << c.text;
        }
        // In the fourth case "a" is valid and comes before the bad "b", so a loader that added
        // rows as it read them would leave two.
        EXPECT_EQ(t.size(), 1) << "nothing of a bad file is kept: " << c.text;
    }
}

} // namespace
