#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style_codec.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class mainSceneScript;

// The results on the HUD's win panel and its two ways on beside share and garage.
// When the race controller on the same object wins the race, it records the
// finish time and stars of this location (the best stored only when beaten) and
// fills the panel: the finish time as the clock counted it, the best time, "New
// best!", one to three stars. "Next" loads the location the win opened, "Restart"
// this one again; neither asks for an advert.
class WinPanel : public eng::Component {
public:
    static void describe(eng::Fields<WinPanel>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    Texts timeText, bestText, newBestText, nextText, restartText;
    eng::Sprite starOn, starOff; // a star earned, and one not earned

    // ---- state (scripts and tests read these)
    float finishTime = 0; // seconds the race took, as the clock counted them
    float bestTime = 0;   // seconds: this location's best
    int stars = 0;        // this race's stars, 1..3; 0 until won
    bool isNewBest = false;
    std::string nextScene; // the location "Next" loads; empty when there is none to go to

    void onStart() override;
    void onLateFrame() override;

    // ---- operations bound to the panel's buttons
    void OnNextClick();
    void OnRestartClick();

private:
    void showResults();
    // The scene of the location the win opens (from the controller's nextTrack),
    // when the build has it and the store says it is open.
    std::string openNextScene() const;
    void setText(const std::string& path, const std::string& text);
    const std::string& text(const Texts& texts) const;

    eng::Ref<mainSceneScript> race_;
    int language_ = 0;
    bool shown_ = false;
};

} // namespace offroad
