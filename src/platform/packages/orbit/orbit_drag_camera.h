#pragma once

#include "platform/core/engine.h"
#include "platform/math/vec2.h"

namespace eng {

template <class C>
class Fields;

// The touch-gesture package's orbit camera: dragging with the mouse or one
// finger turns the view around the target, the scroll wheel or a pinch moves it
// nearer or farther. Both follow the gesture smoothly.
class OrbitDragCamera : public Component {
public:
    static void describe(Fields<OrbitDragCamera>& f);

    Ref<Transform> target;
    float distance = 9; // metres from the target
    float minDistance = 3;
    float maxDistance = 30;
    Vec3 targetCentre;         // the point of the target orbited, in its own frame, metres
    float targetHeight = 1.0f; // metres above that point the camera looks at
    float yawPerPixel = 0.3f;  // degrees of orbit per pixel dragged
    float pitchPerPixel = 0.2f;
    float minPitch = -5; // degrees
    float maxPitch = 80;
    float zoomPerStep = 1.5f; // metres per scroll step
    float smoothing = 10;     // speed factor of the follow smoothing, 1/s

    void onEnable() override;
    void onLateFrame() override;

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    void captureFromCamera();
    Vec3 focus(const Transform& t) const;
    float yaw_ = 0, pitch_ = 20;           // where the gesture wants the view, degrees
    float shownYaw_ = 0, shownPitch_ = 20; // where the view is, following them smoothly
    float wantedDistance_ = 9;
    float lastPinch_ = 0; // pixels between two fingers last frame; 0 none
    bool wasDragging_ = false;
    Vec2 lastPointer_;
};

} // namespace eng
