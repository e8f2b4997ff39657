/*
 * Saves a picture of the view to disk and reports the outcome on screen. Share picks the first
 * folder that exists or can be created, builds a file name from the local time that is not yet
 * taken, and has the renderer write the file. It then leaves a message and an end time behind,
 * which onGui reads to draw the label until that time has passed.
 */
#include "platform/packages/share/share_screenshot.h"

#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/gui/gui.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/render/install_render.h"
#include "platform/render/screen.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back as "", so callers need a single test.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The pictures folder named in the desktop's user-dirs.dirs ("$HOME/Pictures"), or "".
std::string userDirsPictures(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty()) config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // Only lines that begin with the key count, which passes over comments and other folders;
        // the first match decides. A missing file simply yields no lines.
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/h", the value "$HOME/Pictures" becomes "/h/Pictures"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        // The desktop's way of saying "no pictures folder": the home folder itself.
        if (value == home || value == home + "/") return {};
        return value;
    }
    return {};
}

bool makeFolder(const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // create_directories returns false for a folder that was already there, so the answer comes
    // from looking at the result. The error code keeps failures from throwing.
    return fs::is_directory(folder, ec);
}

constexpr Rect kMessageRect{0, 292, 480, 24}; // along the bottom of the 480 x 320 canvas

} // namespace

void ShareScreenshot::describe(Fields<ShareScreenshot>& f) {
    f.field("savedText", &ShareScreenshot::savedText)
        .field("failedText", &ShareScreenshot::failedText)
        .field("messageSeconds", &ShareScreenshot::messageSeconds)
        .field("messageStyle", &ShareScreenshot::messageStyle);
    f.operation("Share", &ShareScreenshot::Share);
}

std::string sharePicturesFolder() {
    const std::string home = env("HOME");
    // In order of preference. Entries that cannot be formed stay empty and are refused by
    // makeFolder, and since the loop stops at the first success, later folders are not created
    // needlessly.
    std::string candidates[4] = {env("XDG_PICTURES_DIR"), {}, {}, {}};
    if (!home.empty()) {
        candidates[1] = userDirsPictures(home);
        candidates[2] = home + "/Pictures";
    }
    std::string data = env("XDG_DATA_HOME");
    if (data.empty() && !home.empty()) data = home + "/.local/share";
    if (!data.empty()) candidates[3] = data + "/offroad-studio/offroad";
    for (const std::string& folder : candidates)
        if (makeFolder(folder)) return folder;
    return {};
}

// The name takes 27 characters with a four-digit year, well within the buffer. Share cuts the last
// four off as ".png", so the ending must keep that length.
std::string shareFileName(const std::tm& t) {
    char name[64];
    std::strftime(name, sizeof name, "offroad-%Y%m%d-%H%M%S.png", &t);
    return name;
}

void ShareScreenshot::Share() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills our own struct instead of the C library's shared one.
    localtime_r(&now, &local);
    const std::string folder = sharePicturesFolder();
    std::string path;
    if (!folder.empty()) {
        const std::string name = shareFileName(local);
        const std::string stem = name.substr(0, name.size() - 4); // without ".png"
        path = folder + "/" + name;
        // Two shares within a second keep both pictures.
        std::error_code ec;
        // Tries "-2", "-3" and so on until a name is free. If the check itself fails, exists
        // returns false and the loop ends with the current name.
        for (int n = 2; fs::exists(path, ec); ++n)
            path = folder + "/" + stem + "-" + std::to_string(n) + ".png";
    }
    // With no folder the path is empty and no save is attempted.
    const bool saved = !path.empty() && saveScreenshot(engine(), path);
    if (saved) {
        lastFile_ = path;
        message_ = savedText + path;
        Log::info("share: " + message_);
    } else {
        // lastFile_ is left alone here, so it still names the last picture that was saved.
        message_ = failedText;
        Log::warning("share: no picture saved" + (path.empty() ? "" : " to " + path));
    }
    // Success and failure show equally long, and another share restarts the time. Unscaled time
    // lets the message expire while the game is paused.
    messageUntil_ = time().unscaledTime + messageSeconds;
}

// The text is kept after its time is up, so message() still returns it when this is false.
bool ShareScreenshot::messageShown() const {
    return !message_.empty() && time().unscaledTime < messageUntil_;
}

void ShareScreenshot::onGui() {
    if (!messageShown()) return;
    Gui* gui = Gui::of(engine());
    if (!gui) return;
    const Screen* screen = Screen::of(engine());
    const Rect area = screen ? screen->layoutArea() : Rect(0, 0, 480, 320);
    // Stretches the 480 x 320 canvas over the layout area: at 960 x 640 both scales are 2, and the
    // label's top at 292 lands 584 below the area's top.
    gui->setMatrix(Mat4::trs({0, area.y, 0}, Quat::identity(),
                             {area.width / 480.0f, area.height / 320.0f, 1}));
    gui->label(kMessageRect, message_, messageStyle);
}

} // namespace eng
