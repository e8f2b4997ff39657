#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/vec3.h"

#include <string>
#include <vector>

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// The race camera rig, on the main camera object. Once the race controller has
// put the player's jeep into `target`, it places and turns the camera after all
// frame updates according to the mode chosen with SetCamera:
//   0 "external", 2 "flybird", 5 "lateral": chase views behind or beside the jeep;
//   1 "onboard", 3 "look at the rear left wheel", 4 "bottom right": glued to marker
//     children of the jeep model;
//   6 "mouse orbit", 8: an orbit around the jeep (mouse axes and wheel);
//   7: keeps the camera's own height and pitch and slides and turns with the jeep.
// Placement allocates nothing; the marker search runs only when a mode is entered.
class CarCameras : public eng::Component {
public:
    static void describe(eng::Fields<CarCameras>& f);

    // ---- designer fields and fields the race controller uses
    // Names of modes 0 to 6; the race controller's camera cycle runs over its length.
    std::vector<std::string> Cameras{
        "external",     "onboard", "flybird",    "look at the rear left wheel",
        "bottom right", "lateral", "mouse orbit"};
    eng::Ref<eng::Transform> target; // root of the player's jeep, set by the race controller
    float distance = 10;             // orbit distance, metres; each mode sets it
    float height = 2.5f;             // metres of the chase camera above the followed object
    float yawAngle = 0;              // yaw offset of the chase view, degrees
    float pitchAngle = -2.5f;        // metres added to `height` for the chase view's look point
    bool isGameOver = false;         // runs the end-of-race spin around the jeep while true
    int i = 0;                       // 4 keeps the chase view from turning towards its look point
    // The point of the jeep the chase, orbit and map placements follow, in the jeep's own
    // frame, metres (the middle of a jeep whose origin sits behind and above it).
    eng::Vec3 targetCentre;
    // Metres the chase views pull back and rise while the followed jeep tows something,
    // so that the view clears the load and shows the road ahead; a trailer's hitch sets
    // them when hitched and clears them when unhitched. The rig eases towards them.
    float towDistance = 0;
    float towHeight = 0;

    // ---- moments
    void onStart() override;
    void onLateFrame() override;

    // ---- public operations
    // Switches to camera mode `index` (0 to 8). Always leaves the orbit and map
    // placements first; other indices, and any index while `target` is missing,
    // change nothing else.
    void SetCamera(int index);

    // ---- read-only view of the rig's own state (tests, tools)
    eng::Transform* followed() const { return mtarget.get(); }
    bool isLocked() const { return locked; }
    bool isMapCamera() const { return mapCamera; }
    bool isMouseOrbit() const { return mouseOrbit; }
    float yawDamping() const { return rotationDamping; }
    float orbitYaw() const { return x; }
    float orbitPitch() const { return y; }
    float chaseDistance() const { return mDistance; }
    // The eased share of towDistance and towHeight placed this frame, metres.
    float towBack() const { return mTowBack; }
    float towUp() const { return mTowUp; }

private:
    static float ClampAngle(float angle, float min, float max);

    void useMarker(const std::string& markerName);
    void captureOrbitAngles();
    void placeOrbit(const eng::Transform& followedTransform);
    void placeOnMap(const eng::Transform& followedTransform);
    void placeChase(const eng::Transform& followedTransform);
    void easeTowFraming();
    // Where the placements measure from: a marker's own position, else targetCentre.
    eng::Vec3 followPoint(const eng::Transform& followedTransform) const;

    eng::Ref<eng::Transform> mtarget;  // what the camera follows: `target` or a marker child of it
    float rotationDamping = 3;         // speed factor of the chase view's yaw smoothing, 1/s
    bool locked = false;               // the camera copies the followed marker's placement exactly
    bool mapCamera = false;            // map placement (mode 7)
    bool mouseOrbit = false;           // orbit placement (modes 6 and 8)
    float xSpeed = 10;                 // orbit yaw, degrees per unit of the "Mouse X" axis
    float ySpeed = 10;                 // orbit pitch, degrees per unit of the "Mouse Y" axis
    float yMinLimit = -20;             // lowest orbit pitch, degrees
    float yMaxLimit = 80;              // highest orbit pitch, degrees
    float distanceMin = 4;             // shortest orbit distance, metres
    float distanceMax = 30;            // longest orbit distance, metres
    float damping = 10;                // speed factor of the orbit's rotation smoothing, 1/s
    eng::Vec3 angles;                  // camera Euler angles captured when an orbit mode is entered
    float x = 0;                       // orbit yaw, degrees
    float y = 0;                       // orbit pitch, degrees
    float currentYawRotationAngle = 0; // chase view: smoothed yaw of this frame, degrees
    float wantedYawRotationAngle = 0;  // chase view: yaw the smoothing heads for, degrees
    float mDistance = 0; // metres of the chase view behind the followed object (7 once started)
    eng::Transform* mTransform = nullptr; // the camera object's own transform, once started
    float mTowBack = 0;                   // metres added to mDistance, easing towards towDistance
    float mTowUp = 0; // metres added to the chase height, easing towards towHeight
};

} // namespace offroad
