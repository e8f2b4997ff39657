#pragma once

#include "platform/core/component.h"
#include "platform/math/vec3.h"

namespace eng {

template <class C>
class Fields;

namespace detail {
struct JointState;
class WorldImpl;
} // namespace detail

// A ball joint with limits between the rigid body of its object (the nearest one on
// it or above) and the rigid body of `connectedBody`: the two anchor points are held
// together, and the connected object may turn against this object by no more than
// `angularLimit` about each of this object's axes (x pitch, y yaw, z roll), counted
// from where the two objects' axes line up. A trailer's coupling on a tow ball, a
// door on its hinge post.
//
// With connectedBody unset, or without a body on either side, there is no joint.
// A joint made while its anchors are apart does not snap them together: it holds
// them where they are and draws them together at closeSpeed. The settings may be
// changed at any time; the world applies them at the start of the next physics step.
class BallJoint : public Component {
public:
    Ref<Object> connectedBody;     // the object of the other side (its body is on it or above)
    Vec3 anchor;                   // the joint point, local to this object, m
    Vec3 connectedAnchor;          // the joint point, local to connectedBody's object, m
    Vec3 angularLimit{45, 45, 45}; // degrees each way about x, y, z (x at most 85, y and z 170)
    bool enableCollision = false;  // whether the two bodies still collide with each other
    float closeSpeed = 1.0f;       // m/s at which anchors that were apart come together

    static void describe(Fields<BallJoint>& f);

    // ---- state
    // A joint holds the two bodies (as of the last physics step).
    bool isJoined() const;
    // World distance between the two anchor points, m (0 without a joint).
    float anchorGap() const;
    // The connected object's turn against this object about x, y, z, degrees.
    Vec3 angles() const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::WorldImpl;
    detail::JointState* state_ = nullptr; // set while registered with a physics world
};

} // namespace eng
