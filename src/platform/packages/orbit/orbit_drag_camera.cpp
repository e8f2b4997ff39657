/*
 * Turns a camera around a target by easing shown values toward wanted ones. Enabling the component
 * reads the starting angles and distance from the camera's position; after that each late frame
 * applies input to the wanted values, limits them, moves the shown ones part of the way and places
 * the camera from those. Without a target the frame does nothing, and without an input service the
 * camera still follows.
 */
#include "platform/packages/orbit/orbit_drag_camera.h"

#include "platform/data/fields.h"
#include "platform/input/input.h"

#include <cmath>

namespace eng {

void OrbitDragCamera::describe(Fields<OrbitDragCamera>& f) {
    f.field("target", &OrbitDragCamera::target)
        .field("distance", &OrbitDragCamera::distance)
        .field("minDistance", &OrbitDragCamera::minDistance)
        .field("maxDistance", &OrbitDragCamera::maxDistance)
        .field("targetCentre", &OrbitDragCamera::targetCentre)
        .field("targetHeight", &OrbitDragCamera::targetHeight)
        .field("yawPerPixel", &OrbitDragCamera::yawPerPixel)
        .field("pitchPerPixel", &OrbitDragCamera::pitchPerPixel)
        .field("minPitch", &OrbitDragCamera::minPitch)
        .field("maxPitch", &OrbitDragCamera::maxPitch)
        .field("zoomPerStep", &OrbitDragCamera::zoomPerStep)
        .field("smoothing", &OrbitDragCamera::smoothing);
}

void OrbitDragCamera::onEnable() {
    captureFromCamera();
}

// The centre turns and scales with the target, but the height is added along world up, so a
// tilting target does not swing it sideways.
Vec3 OrbitDragCamera::focus(const Transform& t) const {
    return t.transformPoint(targetCentre) + Vec3{0, targetHeight, 0};
}

// Starts from wherever the camera is now, so switching to the orbit never jumps.
void OrbitDragCamera::captureFromCamera() {
    wantedDistance_ = clamp(distance, minDistance, maxDistance);
    Transform* t = target.get();
    if (!t) return;
    Vec3 offset = transform().position() - focus(*t);
    float d = offset.magnitude();
    // This close to the focus there is no direction to read, so the earlier angles stay.
    if (d < 1e-3f) return;
    wantedDistance_ = clamp(d, minDistance, maxDistance);
    distance = wantedDistance_;
    // The camera looks back along the offset, hence the minus signs: an offset of (0, 0, -9) gives
    // yaw 0. Height gives the pitch: 4.5 up at distance 9 is asin(0.5), or 30 degrees.
    yaw_ = std::atan2(-offset.x, -offset.z) * kRad2Deg;
    pitch_ = clamp(std::asin(clamp(offset.y / d, -1.0f, 1.0f)) * kRad2Deg, minPitch, maxPitch);
    shownYaw_ = yaw_;
    shownPitch_ = pitch_;
}

void OrbitDragCamera::onLateFrame() {
    Transform* t = target.get();
    if (!t) return;
    if (Input* in = engine().service<Input>()) {
        const auto& touches = in->touches();
        if (touches.size() >= 2) {
            // Pinch: fingers apart zoom in.
            float spread = (touches[0].position - touches[1].position).length();
            // The first frame of a pinch only records the spread. After that, fingers going from
            // 100 to 140 pixels apart bring the camera 2 metres nearer.
            if (lastPinch_ > 0) wantedDistance_ -= (spread - lastPinch_) * 0.05f;
            lastPinch_ = spread;
        } else {
            lastPinch_ = 0;
            // The first finger also drives the pointer, so one path serves both.
            bool dragging = touches.size() == 1 || in->mouseButton(0);
            Vec2 pointer = in->mousePosition();
            // The frame a drag starts in only stores the pointer, so pressing somewhere new does
            // not turn the view.
            if (dragging && wasDragging_) {
                Vec2 moved = pointer - lastPointer_;
                yaw_ += moved.x * yawPerPixel;
                pitch_ += moved.y * pitchPerPixel;
            }
            wasDragging_ = dragging;
            lastPointer_ = pointer;
        }
        wantedDistance_ -= in->axis("Mouse ScrollWheel") * zoomPerStep;
    }
    // Limiting the wanted values themselves keeps no hidden overshoot, so reversing a gesture at a
    // limit takes effect at once.
    pitch_ = clamp(pitch_, minPitch, maxPitch);
    wantedDistance_ = clamp(wantedDistance_, minDistance, maxDistance);

    // The share of the remaining gap closed this frame: 10 at 1/60 s gives about 0.17, and from
    // 0.1 s on it is capped at 1, so nothing overshoots. Unscaled time keeps the camera moving
    // when game time is slowed or stopped.
    const float k = clamp01(smoothing * time().unscaledDeltaTime);
    // `distance` holds the eased value, so setting it from outside is pulled back toward
    // wantedDistance_.
    distance = lerp(distance, wantedDistance_, k);
    shownYaw_ = lerpAngle(shownYaw_, yaw_, k);
    shownPitch_ = lerp(shownPitch_, pitch_, k);
    Quat rot = Quat::euler(shownPitch_, shownYaw_, 0);
    transform().setRotation(rot);
    transform().setPosition(focus(*t) + rot * Vec3{0, 0, -distance});
}

} // namespace eng
