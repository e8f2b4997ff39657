#pragma once

#include "platform/core/engine.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/gui_style_codec.h"
#include "platform/render/render_codecs.h"
#include "platform/render/texture.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The garage: shows the chosen jeep on the turntable and draws the garage's four
// screens on the 480 x 320 GUI canvas — home (language, career, free ride,
// options, exit), jeep (browse, back, next), location (ten location buttons) and
// options (quality, controls, effects, music and sound volumes). Once before its first frame it
// turns the stored progress into open jeeps and locations; what the player picks goes to the
// location scene through the store ("carIndex", "locationIndex").
class changeCarScript : public eng::Component {
public:
    static void describe(eng::Fields<changeCarScript>& f);

    using Texts = std::vector<std::string>; // one text per language: English, Russian

    int scene = 0;              // screen drawn: 0 home, 1 jeep, 2 location, 3 options
    int carsCount = 5;          // number of jeeps
    std::vector<int> carLocked; // per jeep: 1 locked, 0 open (entry 0 is the designer's)
    int language = 0;           // index into every text array
    eng::GuiStyle englishButton;
    eng::GuiStyle russianButton;
    eng::Ref<eng::Object> currentVhicle; // the jeep model on the turntable
    Texts career, freerideLocked, options, next, back;
    Texts freeRide;                        // caption of the home screen's free-ride button
    eng::GuiStyle buttonLeft, buttonRight; // browse arrows
    eng::GuiStyle buttons;                 // text buttons and toggles
    eng::GuiStyle messages;                // message boxes
    eng::GuiStyle exitButton;
    Texts car2Locked, car3Locked, car4Locked, car5Locked; // why jeeps 2 to 5 are locked
    int carIndex = 0;                                     // jeep shown, from 0
    int playerMoney = 0;                                  // stored mission money
    Texts moneyText;              // caption of the money label on the jeep screen, before "500$"
    eng::GuiStyle moneyStyle;     // its style
    eng::Ref<eng::Object> circle; // the turntable under the jeep
    Texts loadingText;
    eng::GuiStyle loadingStyle;
    bool isLoading = false;            // a location scene is loading
    std::vector<eng::GuiStyle> tracks; // location buttons; entry N - 1 is location N
    std::vector<std::shared_ptr<eng::Texture>>
        trackOpenTexture; // background of an open location's button
    std::vector<std::shared_ptr<eng::Texture>>
        trackCloseTexture;       // background of a locked location's button
    bool isFreerideOpen = false; // the "free ride is locked" message is up
    Texts lowText, mediumText, highText, buttonsText, gyroText, decals, particles;
    bool isButtons = true;   // control scheme: on-screen buttons
    bool isGyro = false;     // control scheme: tilt
    bool isParticles = true; // grass and snow particles in races
    bool isDecals = true;    // decals option
    eng::GuiStyle particlesStyle, decalsStyle;
    std::shared_ptr<eng::Texture> activeTexture, inactiveTexture; // effect button on / off
    Texts musicVolumeText, soundVolumeText; // captions of the options screen's volume sliders
    // The stars an open location's button shows of its best race: earned, not earned.
    std::shared_ptr<eng::Texture> starOnTexture, starOffTexture;
    Texts paintText; // caption of the jeep screen's small button into the paint showroom

    void onStart() override;
    void onGui() override;

    // Confirms the jeep shown: on to the location screen, or into free ride.
    void Next();
    // Back to the home screen.
    void Prev();
    // Into the paint showroom with the jeep shown; its back button returns here.
    void OpenShowroom();
    // Turns the turntable and the jeep by 1 degree about their vertical axes.
    void RotateCar();

    float cameraDistance() const { return cameraFar; }
    // The jeep screen's money label: "Money: 1500$" in the language shown.
    std::string moneyCaption() const;

private:
    // Maps the screenWidth x screenHeight canvas onto the whole screen (stretched).
    void AutoResize(float screenWidth, float screenHeight);
    // Replaces the jeep model with the one of `carIndex`.
    void ShowCar();
    void drawHome();
    void drawJeep();
    // False when the pass ends here (the back button).
    bool drawLocations();
    // Three small stars along the bottom of a location button, `earned` of them lit.
    void drawStars(const eng::Rect& button, int earned);
    void drawOptions();
    const std::string& text(const Texts& texts) const;

    float cameraFar = 100; // camera distance setting, stored when options are left
    float musicVolume = 1; // volume sliders, 0..1; stored and applied as they move
    float soundVolume = 1;
};

} // namespace offroad
