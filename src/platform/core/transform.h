#pragma once

#include "platform/math/mat4.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Object;

// Position, rotation and scale of an object relative to its parent, and the
// hierarchy of objects. World values are computed through the parent chain.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return owner_; }
    std::weak_ptr<char> lifeToken() const;

    // Local values (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        ++version_;
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        ++version_;
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        ++version_;
    }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    // World values.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    // Turns so that forward points at the world point; no change when it is our position.
    void lookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up());
    void lookAt(const Transform& target) { lookAt(target.position()); }
    // Rotates about the local axes by Euler degrees.
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Counts every write of the local placement or the parent (even of the same value),
    // so a watcher that sees the same count knows this transform's own placement is
    // unchanged without comparing it; the parents have counts of their own.
    uint32_t version() const { return version_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world placement when `keepWorld` is true.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[i]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Direct child by object name, or nullptr.
    Transform* find(const std::string& name) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;

private:
    friend class Engine;
    Object& owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
};

} // namespace eng
