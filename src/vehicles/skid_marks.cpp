#include "vehicles/skid_marks.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/math/quat.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/destroy_skidmark.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {

constexpr float kLift = 0.02f; // metres above the ground, so a mark does not flicker into it

} // namespace

void SkidMarks::describe(eng::Fields<SkidMarks>& f) {
    f.field("slipThreshold", &SkidMarks::slipThreshold)
        .field("spacing", &SkidMarks::spacing)
        .field("width", &SkidMarks::width)
        .field("lifeTime", &SkidMarks::lifeTime)
        .field("maxMarks", &SkidMarks::maxMarks)
        .range(0, 10000) // each mark is an object of its own
        .field("color", &SkidMarks::color);
}

void SkidMarks::onStart() {
    std::vector<eng::WheelCollider*> wheels;
    // The wheels are gathered once, so one added to the vehicle later leaves no marks.
    object().getComponentsInChildren(wheels, true);
    for (eng::WheelCollider* w : wheels)
        tracks_.push_back({w, false, {}});
    material_ = eng::Material::create("unlit/transparent");
    if (material_) {
        material_->setColor(color);
        material_->setFloat("_Cull", 0); // seen from either side of the quad
    }
}

void SkidMarks::onPhysicsStep() {
    for (Track& t : tracks_) {
        eng::WheelHit hit;
        const bool grounded =
            t.wheel && t.wheel->isActiveAndEnabled() && t.wheel->getGroundHit(hit);
        // Both slips combine as a vector: 1.5 forward and 2 sideways make 2.5, which just meets
        // the default threshold. A wheel that is off the ground or disabled counts as 0.
        const float slide = grounded ? std::hypot(hit.forwardSlip, hit.sidewaysSlip) : 0.0f;
        if (slide < slipThreshold) {
            t.sliding = false;
            continue;
        }
        const eng::Vec3 at = hit.point + hit.normal * kLift;
        // A mark needs two ends, so the first sliding step only notes where the strip begins.
        if (!t.sliding) {
            t.sliding = true;
            t.last = at;
            continue;
        }
        // The old end stays until the spacing is covered, so short steps add up: at 0.15 m a step
        // in a straight line, the third lays one mark 0.45 m long.
        if ((at - t.last).magnitude() < spacing) continue;
        layMark(t.last, at, hit.normal);
        t.last = at;
    }
}

// Counts live references, not the queue's size, because marks that are already gone stay queued
// until layMark trims them.
int SkidMarks::markCount() const {
    return int(std::count_if(marks_.begin(), marks_.end(),
                             [](const eng::Ref<eng::Object>& m) { return bool(m); }));
}

void SkidMarks::layMark(eng::Vec3 from, eng::Vec3 to, eng::Vec3 normal) {
    // Marks that cleared themselves away leave the front of the queue; past the
    // budget the oldest one still lying goes.
    while (!marks_.empty() && !marks_.front())
        marks_.pop_front();
    // Room is made before the new mark is added, so the queue never ends above the budget. The
    // minimum of 1 matters for a maxMarks of 0 or less: without it the loop would go on to read
    // the front of an empty queue.
    while (int(marks_.size()) >= std::max(maxMarks, 1)) {
        if (eng::Object* oldest = marks_.front().get()) engine().destroy(oldest);
        marks_.pop_front();
    }
    eng::Object* mark = engine().createObject("Skidmark");
    eng::Transform& t = mark->transform();
    const eng::Vec3 along = to - from;
    t.setPosition((from + to) * 0.5f);
    // The quad faces -z: turn that face up and its length along the strip.
    t.setRotation(eng::Quat::lookRotation(-normal, along.normalized()));
    // The extra 0.02 m reaches 1 cm past each end, so neighbouring marks overlap and leave no gap.
    t.setLocalScale({width, along.magnitude() + 0.02f, 1});
    mark->addComponent<eng::MeshFilter>()->mesh = eng::Mesh::primitive("quad");
    auto* renderer = mark->addComponent<eng::MeshRenderer>();
    if (material_) renderer->materials = {material_};
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    mark->addComponent<destroySkidmark>()->lifeTime = lifeTime;
    marks_.emplace_back(mark);
}

} // namespace offroad
