#pragma once

#include "platform/core/component.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

class CubemapController;

// Sits before a CubemapController on the same object and fits it to the graphics
// quality level: faces per frame and size per level, a size of 0 keeping the
// controller off (the globals then show its blank cube map). Follows level changes
// made while it runs (the garage's quality buttons) by turning the controller off and
// on again with the new values.
class ReflectionQuality : public eng::Component {
public:
    static void describe(eng::Fields<ReflectionQuality>& f);

    // Per quality level, lowest first. Up to "Good" one face a frame: the whole cube ten
    // times a second at 60 fps, which a moving jeep's paint shows no differently from
    // two, at half the reflection's cost (on a software renderer the largest part of
    // the frame's fixed cost: every pass of a face waits for the one before).
    std::vector<int> refreshRates{0, 1, 1, 1, 4, 6};    // faces per frame
    std::vector<int> sizes{0, 128, 128, 256, 256, 512}; // pixels a side; 0 off

    void onCreate() override;
    void onFrame() override;

private:
    void apply(CubemapController& controller, int level);
    int level_ = -1;
};

} // namespace offroad
