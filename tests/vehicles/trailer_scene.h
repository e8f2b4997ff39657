#pragma once

// A jeep with the loaded cargo trailer behind it, coupling on the tow ball.
#include "jeep_test_scene.h"

#include "platform/physics/ball_joint.h"
#include "vehicles/tow_hitch.h"
#include "vehicles/trailer_control.h"

namespace offroad::testing {

class TrailerFixture : public JeepFixture {
protected:
    // The trailer prefab with its body's origin at `position`, turned by yaw.
    eng::Object* placeTrailer(eng::Vec3 position, eng::Quat rotation) {
        const eng::Prefab* p = eng::loadPrefab("Trailers/cargoTrailer");
        if (!p) return nullptr;
        trailer = eng::instantiate(engine(), *p, position, rotation);
        if (!trailer) return nullptr;
        control = trailer->getComponent<TrailerControl>();
        trailerBody = trailer->getComponent<eng::RigidBody>();
        eng::Transform* c = trailer->transform().find("Coupling");
        hitch = c ? c->object().getComponent<TrailerHitch>() : nullptr;
        joint = c ? c->object().getComponent<eng::BallJoint>() : nullptr;
        return trailer;
    }
    eng::Transform* towBall() const { return jeep ? jeep->transform().find("TowBall") : nullptr; }
    // The trailer in line behind the standing jeep, its coupling `gap` metres behind the ball.
    eng::Object* placeTrailerBehind(float gap = 0) {
        eng::Transform* ball = towBall();
        if (!ball) return nullptr;
        eng::Quat q = jeep->transform().rotation();
        return placeTrailer(ball->position() - q * eng::Vec3{0, 0.12f, 2.3f + gap}, q);
    }
    // Jeep `index` standing at `at` on level ground facing yaw, the trailer hitched behind it.
    bool hitchedPair(int index, eng::Vec3 at, float yaw = 0) {
        if (!spawn(index, at, yaw)) return false;
        run(1.0f);
        if (!placeTrailerBehind() || !hitch) return false;
        run(0.5f);
        hitch->Hitch();
        run(0.5f);
        return hitch->isHitched();
    }
    // The trailer's turn against the jeep about the vertical, degrees.
    float hitchYaw() const {
        eng::Vec3 a = jeep->transform().forward(), b = trailer->transform().forward();
        float d = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
        while (d > eng::kPi)
            d -= 2 * eng::kPi;
        while (d < -eng::kPi)
            d += 2 * eng::kPi;
        return d * eng::kRad2Deg;
    }

    eng::Object* trailer = nullptr;
    TrailerControl* control = nullptr;
    eng::RigidBody* trailerBody = nullptr;
    TrailerHitch* hitch = nullptr;
    eng::BallJoint* joint = nullptr;
};

} // namespace offroad::testing
