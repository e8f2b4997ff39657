#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Pauses the race of the controller on the same object when the player leaves the
// game (the window loses the focus, the app goes to the background), so that the
// clock does not run out meanwhile. A race that is over (won, lost, wrecked) or
// already paused is left alone; coming back does not resume: the player does, with
// the pause button or the panel's resume button.
class FocusPause : public eng::Component {
public:
    static void describe(eng::Fields<FocusPause>& f);

    void onFocusChanged(bool hasFocus) override;
};

} // namespace offroad
