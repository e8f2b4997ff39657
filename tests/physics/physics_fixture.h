/*
 * Builds small physics scenes on an engine owned by the test and advances them by hand in fixed
 * slices, so a test decides exactly how much simulated time passes. The builders add colliders and
 * bodies to objects of that engine and hand back plain pointers, which the engine's objects stay
 * behind. Tests change the scene, run some frames, then read transforms, bodies or the events an
 * EventLog has gathered. The vehicle builder works on the same engine but leaves stepping to the
 * caller, so brakes and friction can be set before the first frame.
 */
#pragma once

// A bare engine with the physics world installed, and builders for test scenes.
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace physics_test {

using eng::Object;
using eng::Quat;
using eng::Vec3;

// Writes down every physics event its object hears.
class EventLog : public eng::Component {
public:
    std::vector<std::string> events; // "begin Other", "end Other", "hit Other"
    std::vector<eng::Collision> collisions;
    // Runs after the event is written down, so a handler that makes the overlap end still leaves
    // the begin ahead of the end in the list.
    std::function<void(eng::Collider&)> onBegin; // extra work inside a begin, if set

    void onTriggerBegin(eng::Collider& other) override {
        events.push_back("begin " + other.object().name());
        if (onBegin) onBegin(other);
    }
    void onTriggerEnd(eng::Collider& other) override {
        events.push_back("end " + other.object().name());
    }
    // Each hit adds one entry to both lists, and collisions holds the details in the order of the
    // hit lines in events.
    void onCollisionBegin(const eng::Collision& c) override {
        events.push_back("hit " + c.collider->object().name());
        collisions.push_back(c);
    }
    // Matches the whole string, so "begin Car" does not count "begin Carrier". Gives 0 when
    // nothing matches.
    int count(const std::string& e) const {
        int n = 0;
        for (auto& x : events)
            n += x == e;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // The engine member is already built when this body runs, and a derived fixture's constructor
    // runs later still, so it can create physics objects straight away.
    PhysicsTest() { eng::installPhysics(engine); }

    eng::PhysicsWorld& world() { return *engine.service<eng::PhysicsWorld>(); }
    // Frames of one physics step each.
    void steps(int n) {
        // 0.02 s a frame: 50 steps make one second, and a speed of 5 m/s moves a body 0.1 m a
        // step.
        for (int i = 0; i < n; ++i)
            engine.frame(0.02f);
    }
    // Rounds to the nearest step, since a float quotient that lands just under a whole number
    // would lose a step if it were cut off. 0.5 s gives 25 steps.
    void seconds(float s) { steps(static_cast<int>(std::lround(s / 0.02f))); }

    Object* object(const std::string& name, Vec3 position, Object* parent = nullptr) {
        Object* o = engine.createObject(name, parent ? &parent->transform() : nullptr);
        // Set after parenting and not through setLocalPosition: callers give a child its place in
        // the world, such as {-5, 0, 0} for a part of a car that stands at x = -5.
        o->transform().setPosition(position);
        return o;
    }
    eng::BoxCollider* addBox(Object* o, Vec3 size, Vec3 center = {}) {
        auto* b = o->addComponent<eng::BoxCollider>();
        b->size = size;
        b->center = center;
        return b;
    }
    // A box body of `mass` kg.
    Object* dynamicBox(const std::string& name, Vec3 position, Vec3 size, float mass = 1) {
        Object* o = object(name, position);
        addBox(o, size);
        o->addComponent<eng::RigidBody>()->mass = mass;
        return o;
    }
    // Static because it gets a collider and no RigidBody.
    Object* staticBox(const std::string& name, Vec3 position, Vec3 size) {
        Object* o = object(name, position);
        addBox(o, size);
        return o;
    }
    Object* triggerBox(const std::string& name, Vec3 position, Vec3 size) {
        Object* o = object(name, position);
        addBox(o, size)->isTrigger = true;
        return o;
    }
    // A square terrain `samples` x `samples`, its corner at `corner`, heights from a function
    // of the local (x, z) in metres.
    Object* terrain(Vec3 corner, int samples, float cell,
                    const std::function<float(float, float)>& h,
                    const std::string& name = "Terrain") {
        // The side is (samples - 1) * cell long: 51 samples 2 m apart span 100 m.
        Object* o = object(name, corner);
        auto* t = o->addComponent<eng::TerrainCollider>();
        eng::HeightGrid g;
        g.width = g.depth = samples;
        g.cellSize = cell;
        // Heights go in row by row with x running fastest, so sample (x, z) lands at index z *
        // samples + x. The function sees distances from the corner, not world positions.
        for (int z = 0; z < samples; ++z)
            for (int x = 0; x < samples; ++x)
                g.heights.push_back(h(x * cell, z * cell));
        t->setGrid(std::move(g));
        return o;
    }

    eng::Engine engine;
};

// A four-wheel test vehicle of 1,500 kg: a 1.8 x 0.6 x 4 m body on wheels of 0.4 m
// radius at (±0.8, 0, ±1.3), facing +z.
struct TestVehicle {
    // These pointers do not own anything: once the root is destroyed, the body and wheels must not
    // be used.
    Object* root = nullptr;
    eng::RigidBody* body = nullptr;
    eng::WheelCollider* wheels[4] = {}; // front left, front right, rear left, rear right

    static TestVehicle build(eng::Engine& e, Vec3 position, Quat rotation = Quat::identity(),
                             const std::string& name = "Car") {
        TestVehicle v;
        v.root = e.createObject(name);
        v.root->transform().setPosition(position);
        v.root->transform().setRotation(rotation);
        auto* box = v.root->addComponent<eng::BoxCollider>();
        box->size = {1.8f, 0.6f, 4.0f};
        box->center = {0, 0.4f, 0};
        v.body = v.root->addComponent<eng::RigidBody>();
        v.body->mass = 1500;
        v.body->angularDrag = 0.05f;
        // Put at the root's origin, midway between the wheel mounts, and not at the box's centre
        // 0.4 m higher. The four wheels then carry equal shares of the weight on level ground.
        v.body->setCenterOfMass({0, 0, 0});
        // The order must match that of wheels, because steer() turns entries 0 and 1 as the front
        // pair.
        const Vec3 mounts[4] = {
            {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            Object* w = e.createObject(names[i], &v.root->transform());
            w->transform().setLocalPosition(mounts[i]);
            v.wheels[i] = w->addComponent<eng::WheelCollider>();
            v.wheels[i]->radius = 0.4f;
            v.wheels[i]->suspensionDistance = 0.3f;
        }
        return v;
    }
    // The torque is given to each wheel, so the vehicle gets four times this value in total.
    void motor(float torque) {
        for (auto* w : wheels)
            w->motorTorque = torque;
    }
    void brake(float torque) {
        for (auto* w : wheels)
            w->brakeTorque = torque;
    }
    void steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
    void friction(const eng::WheelFrictionCurve& forward, const eng::WheelFrictionCurve& sideways) {
        for (auto* w : wheels) {
            w->forwardFriction = forward;
            w->sidewaysFriction = sideways;
        }
    }
    Vec3 position() const { return root->transform().position(); }
    Vec3 forward() const { return root->transform().forward(); }
    // Signed: negative while the vehicle rolls backwards.
    float forwardSpeed() const { return body->velocity().dot(forward()); }
};

} // namespace physics_test
