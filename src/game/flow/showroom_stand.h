#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
class Transform;
} // namespace eng

namespace offroad {

// The showroom's stand, on the root beside the paint editor: before the first
// frame it puts the jeep chosen in the garage (the stored "carIndex") on its top
// and hands the editor that jeep's shared materials (paint, three accents, lamps,
// dashboard), so what is painted here shows in the races of the same run. Its
// "Back" button (top right, screen pixels) returns to the garage's jeep screen
// with the same jeep. It takes down the banner left up by the garage, which would
// cover the editor's labels on a small screen.
class ShowroomStand : public eng::Component {
public:
    static void describe(eng::Fields<ShowroomStand>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian
    Texts back{"Back", "Назад"};            // caption of the back button
    eng::Ref<eng::Transform> standTop;      // where the jeep's origin goes; empty: here

    void onStart() override;
    void onGui() override;

    // Returns to the garage's jeep screen.
    void Back();

    int jeepIndex() const { return jeep_; }

private:
    int jeep_ = 0;
};

// The jeep a return from the showroom asks the garage to show, once; -1 when none.
// Held for the run only, never stored.
int takeShowroomReturnJeep();

} // namespace offroad
