// The share stand-in: which folder pictures go to, their names, and a picture
// actually written by the offscreen GL back end.
#include "app/game_host.h"
#include "platform/packages/share/share_screenshot.h"
#include "platform/render/image.h"
#include "support/scene_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace offroad::testing {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for the life of a test and puts the old ones back.
class Environment {
public:
    void set(const char* name, const std::optional<std::string>& value) {
        // Only the first set() of a name saves the old value. The fixture clears XDG_PICTURES_DIR
        // and a test may then set it again; saving a second time would overwrite the value from
        // before the test.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string, because the text getenv() points to may change once the
            // variable is set. An empty optional means the variable did not exist, which is
            // different from existing with empty text.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // Variables that did not exist before are removed again, not left behind as empty strings.
    ~Environment() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Gives each test a temporary home folder and an environment in which no picture or data folder is
// named. The result then depends on what the test sets up, and the real home folder is left alone.
class ShareFolders : public ::testing::Test {
protected:
    ShareFolders() {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Leftovers under the same id are removed first.
        root = fs::path(::testing::TempDir()) / ("offroad_share_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home");
        env.set("XDG_PICTURES_DIR", std::nullopt);
        env.set("XDG_CONFIG_HOME", std::nullopt);
        env.set("XDG_DATA_HOME", std::nullopt);
        env.set("HOME", (root / "home").string());
    }
    ~ShareFolders() override { fs::remove_all(root); }
    // Writes the desktop's folder list with the given line below a comment, so the reader also has
    // to get past a line that is not a setting.
    void userDirs(const std::string& line) {
        fs::create_directories(root / "home/.config");
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the folder is asked for.
        std::ofstream(root / "home/.config/user-dirs.dirs") << "# written by the desktop\n"
                                                            << line << "\n";
    }
    fs::path root;
    Environment env;
};

TEST_F(ShareFolders, ThePicturesVariableComesFirst) {
    // Both sources name a folder here, so the result shows which one wins.
    userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
    env.set("XDG_PICTURES_DIR", (root / "shots").string());
    EXPECT_EQ(eng::sharePicturesFolder(), (root / "shots").string());
    EXPECT_TRUE(fs::is_directory(root / "shots")) << "made when missing";
}

TEST_F(ShareFolders, ThenTheDesktopsUserDirs) {
    // $HOME is written literally into the file; it has to be replaced by the HOME variable, which
    // points into the temporary folder.
    userDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"");
    EXPECT_EQ(eng::sharePicturesFolder(), (root / "home/Bilder").string());
}

TEST_F(ShareFolders, UserDirsNamingHomeMeansNoneThenPicturesInHome) {
    // A pictures entry that is just the home folder is passed over, so the answer is Pictures
    // inside home and screenshots don't land in home itself.
    userDirs("XDG_PICTURES_DIR=\"$HOME/\"");
    EXPECT_EQ(eng::sharePicturesFolder(), (root / "home/Pictures").string());
}

TEST_F(ShareFolders, TheDataFolderWhenNoPicturesFolderCanBeMade) {
    // A plain file with the folder's name makes creating the folder fail for any user, which
    // taking away permissions would not do for root.
    std::ofstream(root / "home/Pictures") << "a file where the folder would go";
    env.set("XDG_DATA_HOME", (root / "data").string());
    EXPECT_EQ(eng::sharePicturesFolder(), (root / "data/offroad-studio/offroad").string());
}

TEST(ShareFileName, DateAndTimeOfDay) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0. The single-digit values show that each
    // part is padded to two digits.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 0;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(eng::shareFileName(t), "offroad-20260107-090503.png");
}

// A view rendered offscreen through GL, shared twice within a second.
TEST_F(ShareFolders, SavesTheViewAndSaysWhere) {
    env.set("XDG_PICTURES_DIR", (root / "shots").string());
    HostOptions o;
    o.headless = true;
    o.offscreenRendering = true;
    o.storePath = ":memory:";
    o.width = 320;
    o.height = 200;
    GameHost host(o);
    host.scenes().addInlineScene("share", R"({"objects": [
        {"name": "Cam", "components": [{"class": "Camera", "fields": {
            "clearFlags": "SolidColor", "backgroundColor": [0.2, 0.4, 0.8, 1]}}]},
        {"name": "shareBtn", "components": [{"class": "ShareScreenshot"}]}]})");
    host.engine().loadScene("share");
    host.frame(1.0f / 60);
    auto* share = host.engine().find("shareBtn")->getComponent<eng::ShareScreenshot>();
    share->Share();
    // Kept as a copy, because the second Share() changes lastFile(). An empty name means no
    // picture was written, and the test is skipped with the reason from message().
    const std::string first = share->lastFile();
    if (first.empty()) GTEST_SKIP() << "no GL ES 3 here: " << share->message();
    EXPECT_EQ(share->message(), "Saved to " + first);
    EXPECT_TRUE(share->messageShown());
    eng::Image picture = eng::loadImageFile(first);
    ASSERT_EQ(picture.width, 320);
    ASSERT_EQ(picture.height, 200);
    // The scene has nothing but the background, so the average over the whole picture is its
    // colour. With red at 0.2 and blue at 0.8, swapped channels would fail.
    const eng::Color c = picture.average(0, 0, 320, 200);
    EXPECT_NEAR(c.b, 0.8f, 0.05f) << "the camera's background";
    // File names go down to the second, so a quick second share would get the same name unless the
    // clash is noticed.
    share->Share();
    EXPECT_NE(share->lastFile(), first) << "a second picture in the same second keeps the first";
    EXPECT_TRUE(fs::exists(first));
    EXPECT_TRUE(fs::exists(share->lastFile()));
    // 240 frames of 1/60 s make four seconds, one more than the message lasts.
    for (int i = 0; i < 60 * 4; ++i)
        host.frame(1.0f / 60);
    EXPECT_FALSE(share->messageShown()) << "gone after three seconds";
}

} // namespace
} // namespace offroad::testing
