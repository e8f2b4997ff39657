#pragma once

#include "platform/core/engine.h"

#include <string>

namespace offroad {

// Tells the player once a session, over whatever scene shows, that progress cannot be
// saved (a read-only store, a full disk): a line at the top of the screen, in the stored
// language, naming the store's file. It goes after a few seconds.
class SaveProblemNotice : public eng::Component {
public:
    static constexpr float kShowSeconds = 8.0f; // unscaled

    // The notice's text in the given language (0 English, 1 Russian).
    static std::string text(int language, const std::string& path);
    // Puts the notice up when the store has a problem and it was not shown yet; true
    // once it has been put up.
    static bool showWhenNeeded(eng::Engine& engine);

    void onStart() override;
    void onFrame() override;
    void onGui() override;

private:
    std::string text_;
    float shownAt_ = 0; // unscaled seconds
};

} // namespace offroad
