#include "presentation/car_cameras.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "presentation/angle_clamp.h"
#include "presentation/camera_setup.h"

namespace offroad {

namespace {

// Built once, so that reading the axes every frame allocates nothing
// ("Mouse ScrollWheel" is too long for a string's inline buffer).
const std::string kMouseX = "Mouse X";
const std::string kMouseY = "Mouse Y";
const std::string kMouseScrollWheel = "Mouse ScrollWheel";

// Marker children of the jeep models, found by tag or by name.
const std::string kOnBoardMarker = "Main_Camera_OnBoard";
const std::string kWheelRLMarker = "Main_Camera_WheelRL";
const std::string kBottomRightMarker = "Main_Camera_Bottom_Right";

constexpr float kOrbitResetDistance = 5; // metres the orbit falls back to
constexpr float kSpinPitch = 30;         // degrees of the end-of-race spin's pitch
constexpr float kSpinYawPerFrame = 4.9f; // degrees the spin's aim runs ahead, per frame
constexpr float kSpinTimeScale = 0.5f;   // slow motion while the spin runs
constexpr float kScrollDistance = -5;    // metres of orbit distance per wheel step
constexpr float kTowEasing = 1.5f;       // speed factor of the towing framing's easing, 1/s

// An input axis, or 0 while no input back end is installed.
float readAxis(const eng::Engine& engine, const std::string& name) {
    const eng::Input* input = engine.service<eng::Input>();
    return input ? input->axis(name) : 0.0f;
}

} // namespace

void CarCameras::describe(eng::Fields<CarCameras>& f) {
    f.field("Cameras", &CarCameras::Cameras)
        .field("target", &CarCameras::target)
        .field("distance", &CarCameras::distance)
        .field("height", &CarCameras::height)
        .field("yawAngle", &CarCameras::yawAngle)
        .field("pitchAngle", &CarCameras::pitchAngle)
        .field("isGameOver", &CarCameras::isGameOver)
        .field("i", &CarCameras::i)
        .field("targetCentre", &CarCameras::targetCentre)
        .field("towDistance", &CarCameras::towDistance)
        .field("towHeight", &CarCameras::towHeight);
    f.operation("SetCamera", &CarCameras::SetCamera);
}

void CarCameras::onStart() {
    distance = 7;
    height = 1.8f;
    pitchAngle = -2.5f;
    mTransform = &transform();
    mtarget = target;
    // The chase distance is fixed here, once: later modes change `distance` for the orbit only.
    mDistance = distance;
    SetCamera(0);
}

void CarCameras::onLateFrame() {
    // The spin re-enters the orbit every frame, recapturing its angles from the camera.
    if (isGameOver) SetCamera(6);
    easeTowFraming();
    eng::Transform* followedTransform = mtarget.get();
    if (!followedTransform) return;
    if (mouseOrbit)
        placeOrbit(*followedTransform);
    else if (mapCamera)
        placeOnMap(*followedTransform);
    else
        placeChase(*followedTransform);
}

void CarCameras::SetCamera(int index) {
    mapCamera = false;
    mouseOrbit = false;
    if (static_cast<unsigned>(index) > 8u) return; // negative indices are out of range too
    if (!target) return;
    switch (index) {
    case 0: // "external"
        locked = false;
        rotationDamping = 3;
        mtarget = target;
        if (auto* setup = target->object().getComponent<CameraSetup>()) {
            distance = setup->distance;
            height = setup->height;
            yawAngle = 0;
            pitchAngle = -2.5f;
        }
        break;
    case 1: // "onboard"
        useMarker(kOnBoardMarker);
        break;
    case 2: // "flybird"
        locked = false;
        rotationDamping = 3;
        mtarget = target;
        distance = 5;
        height = 1;
        yawAngle = 0;
        pitchAngle = 0;
        break;
    case 3: // "look at the rear left wheel"
        useMarker(kWheelRLMarker);
        break;
    case 4: // "bottom right"
        useMarker(kBottomRightMarker);
        break;
    case 5: // "lateral": keeps the previous mode's yaw damping
        locked = false;
        mtarget = target;
        distance = 5;
        height = 2;
        yawAngle = 90;
        pitchAngle = -2;
        break;
    case 6: // "mouse orbit": keeps a usable distance, else starts from 5
        mtarget = target;
        if (distance < distanceMin || distance > distanceMax) distance = kOrbitResetDistance;
        mouseOrbit = true;
        captureOrbitAngles();
        break;
    case 7: // map placement
        mtarget = target;
        distance = 0;
        height = 0;
        yawAngle = 0;
        pitchAngle = 0;
        mapCamera = true;
        break;
    case 8: // orbit from 5 metres
        mtarget = target;
        distance = kOrbitResetDistance;
        mouseOrbit = true;
        captureOrbitAngles();
        break;
    }
}

float CarCameras::ClampAngle(float angle, float min, float max) {
    return offroad::ClampAngle(angle, min, max);
}

void CarCameras::useMarker(const std::string& markerName) {
    locked = true;
    // Every direct child is looked at: the last one that matches wins. Without a
    // match the camera keeps following what it followed before.
    for (eng::Transform* child : target->children()) {
        const eng::Object& o = child->object();
        if (o.compareTag(markerName) || o.name() == markerName) mtarget.reset(child);
    }
    distance = 0;
    height = 0;
    yawAngle = 0;
    pitchAngle = 0;
}

void CarCameras::captureOrbitAngles() {
    angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
}

void CarCameras::placeOrbit(const eng::Transform& followedTransform) {
    eng::Transform& cam = *mTransform;
    if (isGameOver) {
        // End-of-race spin: slow motion, a fixed pitch, the aim always a step ahead
        // of the camera's own yaw (per frame, not per second); no input is read.
        engine().time().timeScale = kSpinTimeScale;
        y = kSpinPitch;
        x += kSpinYawPerFrame;
    } else {
        x += readAxis(engine(), kMouseX) * xSpeed;
        y -= readAxis(engine(), kMouseY) * ySpeed;
        y = ClampAngle(y, yMinLimit, yMaxLimit);
    }
    eng::Quat rotation =
        eng::slerp(cam.rotation(), eng::Quat::euler(y, x, 0), time().deltaTime * damping);
    if (!isGameOver) {
        distance += readAxis(engine(), kMouseScrollWheel) * kScrollDistance;
        distance = eng::clamp(distance, distanceMin, distanceMax);
    }
    eng::Vec3 position = rotation * eng::Vec3(0, 0, -distance) + followPoint(followedTransform);
    cam.setRotation(rotation);
    cam.setPosition(position);
}

eng::Vec3 CarCameras::followPoint(const eng::Transform& followedTransform) const {
    if (&followedTransform != target.get()) return followedTransform.position();
    return followedTransform.transformPoint(targetCentre);
}

void CarCameras::placeOnMap(const eng::Transform& followedTransform) {
    eng::Transform& cam = *mTransform;
    eng::Vec3 p = followPoint(followedTransform);
    cam.setPosition({p.x, cam.position().y, p.z});
    eng::Vec3 own = cam.eulerAngles();
    cam.setEulerAngles({own.x, followedTransform.eulerAngles().y, own.z});
}

void CarCameras::easeTowFraming() {
    // Exponential easing: about 1.5 s to cover most of a change; exactly 0 when untouched.
    float k = eng::clamp(kTowEasing * time().deltaTime, 0.0f, 1.0f);
    mTowBack += (towDistance - mTowBack) * k;
    mTowUp += (towHeight - mTowUp) * k;
}

void CarCameras::placeChase(const eng::Transform& followedTransform) {
    eng::Transform& cam = *mTransform;
    eng::Vec3 p = followPoint(followedTransform);
    eng::Vec3 e = followedTransform.eulerAngles();
    wantedYawRotationAngle = e.y + yawAngle;
    currentYawRotationAngle = eng::lerpAngle(cam.eulerAngles().y, wantedYawRotationAngle,
                                             rotationDamping * time().deltaTime);
    if (locked) {
        // Glued to the marker, with its orientation.
        cam.setPosition(p);
        cam.setEulerAngles({e.x, e.y + yawAngle, e.z});
    } else {
        // Always mDistance behind along the smoothed heading; the height is not smoothed.
        eng::Vec3 back = eng::Quat::euler(0, currentYawRotationAngle, 0) * eng::Vec3::forward();
        eng::Vec3 position = p - back * (mDistance + mTowBack);
        position.y = p.y + height + mTowUp;
        cam.setPosition(position);
    }
    // In the locked modes the look point is the camera's own position, which leaves
    // the marker's orientation as it is.
    // While towing, the look point rises with the camera, keeping the view's pitch
    // about as flat as without a load so that the road ahead stays in view.
    float lookRise = locked ? 0.0f : mTowUp;
    if (i != 4) cam.lookAt({p.x, p.y + height + pitchAngle + lookRise, p.z});
}

} // namespace offroad
