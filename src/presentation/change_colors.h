#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/color.h"

#include <memory>

namespace eng {
template <class C>
class Fields;
class Material;
} // namespace eng

namespace offroad {

class MouseOrbitImproved;

// The paint and illumination editor of the showroom. Three buttons along the
// bottom of the screen cycle the jeep's two-tone paint through six preset pairs,
// switch its lamps and dashboard between two strengths, and start or stop a
// cycle of illumination colours; two labels at the top explain the controls.
// Every frame the materials move a fraction of the way to their targets. The
// materials are shared assets, so what is set here lasts for the whole run;
// nothing is stored. The orbit camera runs while the right button is held (or
// one finger is down on a touch screen).
class ChangeColors : public eng::Component {
public:
    static void describe(eng::Fields<ChangeColors>& f);

    eng::Ref<MouseOrbitImproved> orbitCam;    // enabled while the right button is held
    std::shared_ptr<eng::Material> illumMat;  // lamps: "_IllumAmount", "_IllumColor"
    std::shared_ptr<eng::Material> illumMat2; // dashboard: the same properties
    float min = 1.2f;                         // low illumination strength
    float max = 2;                            // high illumination strength
    eng::Color defColor;                      // illumination colour while the cycle is off
    eng::Color color1, color2, color3, color4, color5, color6; // illumination palette
    std::shared_ptr<eng::Material> carpaint; // "_Color" front, "_BackColor" second colour
    // Follow the paint at 0.3 of its colour ("_Color").
    std::shared_ptr<eng::Material> paint1, paint2, paint3;
    eng::Color front1, back1, front2, back2, front3, back3; // the six paint pairs
    eng::Color front4, back4, front5, back5, front6, back6;

private:
    eng::Color colorPaint;     // target front colour of the paint
    eng::Color backcolorPaint; // target second colour of the paint
    float curIllum = 0;        // target illumination strength
    eng::Color color;          // target colour of `illumMat`
    eng::Color color2nd;       // target colour of `illumMat2`

public:
    bool lerpColors = false; // the illumination colour cycle is running

    void onStart() override;
    void onFrame() override;
    void onGui() override;

    // The targets, for the tests and the automation script.
    eng::Color paintTarget() const { return colorPaint; }
    eng::Color backPaintTarget() const { return backcolorPaint; }
    float illumTarget() const { return curIllum; }
    eng::Color illumColorTarget() const { return color; }
    eng::Color illumColor2Target() const { return color2nd; }

private:
    void chooseIllumTargets();
    void nextPaint();
    bool rightButtonHeld() const;
};

} // namespace offroad
