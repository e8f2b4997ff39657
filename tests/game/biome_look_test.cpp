// The biome looks of the data file: every biome there, each built on the meadow,
// physics surfaces the physics data knows, and bad data named by file and path.
#include "game/locations/biome_look.h"
#include "platform/data/assets.h"
#include "platform/data/data_error.h"
#include "platform/physics/ground_surface.h"
#include "platform/physics/physics_world.h"
#include "support/scene_fixture.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace offroad;
using offroad::testing::SceneFixture;

namespace {

// Adds nothing to SceneFixture but the suite's name; the tests need its engine, which the reader,
// the cached looks and the physics service are all reached through.
class BiomeLooks : public SceneFixture {};

// Inheritance shows as equality with the meadow's value, an override as a difference: the desert
// keeps the meadow's grass surface but has its own sand colour.
TEST_F(BiomeLooks, EveryBiomeIsTheMeadowWithItsOwnDifferences) {
    auto looks = readBiomeLooks(engine(), kBiomeLooksFile);
    const BiomeLook& meadow = looks[static_cast<size_t>(Biome::Meadow)];
    const BiomeLook& desert = looks[static_cast<size_t>(Biome::Desert)];
    const BiomeLook& frozen = looks[static_cast<size_t>(Biome::FrozenLake)];
    EXPECT_EQ(meadow.particles, "GrassParticles");
    EXPECT_EQ(meadow.slot[kTrack], kSlotSand);
    EXPECT_EQ(desert.surfaces[kTrack], "sand") << "its own";
    EXPECT_EQ(desert.surfaces[kGrass], meadow.surfaces[kGrass]) << "the meadow's";
    EXPECT_EQ(desert.needles, meadow.needles);
    EXPECT_NE(desert.ground[kSand], meadow.ground[kSand]);
    EXPECT_TRUE(frozen.snowOnTrees);
    EXPECT_EQ(frozen.slot[kTrack], kSlotSnow);
    // Compares addresses, not contents: repeated calls must hand out one and the same look, not a
    // fresh one each time.
    EXPECT_EQ(&biomeLook(engine(), Biome::Desert), &biomeLook(engine(), Biome::Desert));
    EXPECT_EQ(biomeLook(engine(), Biome::Desert).ground[kSand], desert.ground[kSand]);
}

// An empty surface name passes; any other must have an index of 0 or more in the physics world's
// table.
TEST_F(BiomeLooks, EveryGroundDrivesOnASurfaceThePhysicsKnows) {
    const eng::SurfaceTable& surfaces = engine().service<eng::PhysicsWorld>()->surfaces();
    for (const BiomeLook& look : readBiomeLooks(engine(), kBiomeLooksFile))
        for (const std::string& name : look.surfaces)
            EXPECT_TRUE(name.empty() || surfaces.indexOf(name) >= 0) << name;
}

TEST_F(BiomeLooks, BadDataNamesTheFileAndPath) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::path(::testing::TempDir()) /
               ("offroad_biomes_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // The roots are shared by the whole process, so they are kept here and put back at the end;
    // later tests would otherwise search a deleted folder.
    auto roots = eng::Assets::roots();
    eng::Assets::setRoots({dir.string()});
    struct Case {
        const char* text;
        const char* path;
    } cases[] = {
        {R"({"Meadow": {}, "Forrest": {}})", "/Forrest"},
        {R"({"Forest": {}})", "/Meadow"}, // the base is missing
        {R"({"Meadow": {}, "Swamp": {"ground": {"bog": "#000000"}}})", "/Swamp/ground/bog"},
        {R"({"Meadow": {"detail": {"track": "gravel"}}})", "/Meadow/detail/track"},
        {R"({"Meadow": {"foliage": ["#000000"]}})", "/Meadow/foliage"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the reader opens it.
        std::ofstream(dir / "looks.json") << c.text;
        try {
            readBiomeLooks(engine(), "looks.json");
            // Records the failure without leaving the test, so the remaining cases and the
            // clean-up still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.path(), c.path) << c.text;
            EXPECT_NE(e.file().find("looks.json"), std::string::npos);
        }
    }
    eng::Assets::setRoots(roots);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

} // namespace
