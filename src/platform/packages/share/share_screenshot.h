#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"

#include <ctime>
#include <string>

namespace eng {

template <class C>
class Fields;

// The share plugin's stand-in on desktop: its Share operation (bound to a share
// button) saves a PNG of the view into the player's pictures folder and shows
// "Saved to <file>" along the bottom of the screen for a few seconds.
class ShareScreenshot : public Component {
public:
    static void describe(Fields<ShareScreenshot>& f);

    std::string savedText = "Saved to ";                       // before the file's path
    std::string failedText = "The picture could not be saved"; // when nothing was written
    float messageSeconds = 3;                                  // real seconds the message shows
    GuiStyle messageStyle;                                     // its look, on the 480 x 320 canvas

    void onGui() override;

    // Saves the picture now (the view as drawn so far this frame) and shows where.
    void Share();

    const std::string& message() const { return message_; }
    bool messageShown() const;
    const std::string& lastFile() const { return lastFile_; }

private:
    std::string message_;
    std::string lastFile_;
    float messageUntil_ = -1; // unscaled time the message goes
};

// Where pictures go: $XDG_PICTURES_DIR, else the pictures folder named in
// ~/.config/user-dirs.dirs, else ~/Pictures, else the game's data folder
// ($XDG_DATA_HOME or ~/.local/share, then offroad-studio/offroad). The folder is
// created when missing; empty when none can be made.
std::string sharePicturesFolder();
// "offroad-YYYYMMDD-HHMMSS.png" for a local time.
std::string shareFileName(const std::tm& localTime);

} // namespace eng
