// Where a program finds its assets: next to an installed program, else in the build tree.
#include "platform/data/assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AssetRoots : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("offroad_roots_" + std::to_string(getpid()));
        fs::create_directories(dir_ / "bin");
        installedData_ = (dir_ / "bin" / OFFROAD_INSTALLED_DATA).lexically_normal();
        unsetenv("OFFROAD_ASSETS");
    }
    void TearDown() override {
        unsetenv("OFFROAD_ASSETS");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void installSceneList() {
        fs::create_directories(installedData_ / "scenes");
        std::ofstream(installedData_ / "scenes/build.json") << R"({"scenes": ["menu"]})";
    }
    std::string programFolder() const { return (dir_ / "bin").string() + "/"; }

    fs::path dir_, installedData_;
    const std::vector<std::string> buildTree_{OFFROAD_ASSETS_DIR, OFFROAD_GENERATED_DIR};
};

TEST_F(AssetRoots, AnInstalledProgramReadsOnlyItsDataFolder) {
    installSceneList();
    EXPECT_EQ(eng::Assets::defaultRoots(programFolder()),
              std::vector<std::string>{installedData_.string()});
    // The folder named in the environment still comes first.
    setenv("OFFROAD_ASSETS", "/tmp/mods", 1);
    EXPECT_EQ(eng::Assets::defaultRoots(programFolder()),
              (std::vector<std::string>{"/tmp/mods", installedData_.string()}));
}

TEST_F(AssetRoots, WithoutAnInstalledSceneListTheBuildTreeIsRead) {
    // A data folder without the scene list is not an installed game (a stray share/offroad).
    fs::create_directories(installedData_ / "images");
    EXPECT_EQ(eng::Assets::defaultRoots(programFolder()), buildTree_);
    EXPECT_EQ(eng::Assets::defaultRoots(""), buildTree_);
}

} // namespace
