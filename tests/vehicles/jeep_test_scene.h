#pragma once

// Scenes and a fixture for driving the five jeeps headless: flat ground, ramps
// and a jeep made from its prefab.
#include "platform/data/object_builder.h"
#include "platform/input/input.h"
#include "platform/math/quat.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "support/scene_fixture.h"

#include <cmath>
#include <sstream>
#include <string>

namespace offroad::testing {

// A static box as a scene object.
inline std::string staticBox(const std::string& name, eng::Vec3 pos, eng::Vec3 size,
                             float pitch = 0, const std::string& extra = "") {
    std::ostringstream o;
    o << R"({"name": ")" << name << R"(", "position": [)" << pos.x << ", " << pos.y << ", " << pos.z
      << R"(], "rotation": [)" << pitch
      << R"(, 0, 0], "components": [{"class": "BoxCollider", "fields": {"size": [)" << size.x
      << ", " << size.y << ", " << size.z << "]" << extra << "}}]}";
    return o.str();
}

// A sloping slab from `from` (on its top face) rising at `degrees` along +z for
// `length` metres, `width` wide.
inline std::string slope(const std::string& name, eng::Vec3 from, float degrees, float length,
                         float width, eng::Vec3* end = nullptr) {
    const float a = degrees * eng::kDeg2Rad, thick = 1.0f;
    eng::Vec3 to = from + eng::Vec3{0, length * std::sin(a), length * std::cos(a)};
    eng::Vec3 normal{0, std::cos(a), -std::sin(a)};
    if (end) *end = to;
    return staticBox(name, (from + to) * 0.5f - normal * (thick * 0.5f), {width, thick, length},
                     -degrees);
}

// A ramp rising along +z at `degrees` from ground level at z = startZ, `length`
// metres along the slope and `width` wide, centred on x; a short slab of half the
// slope eases the crest onto a flat top 10 m long.
inline std::string ramp(const std::string& name, float x, float startZ, float degrees, float length,
                        float width) {
    eng::Vec3 top, crest;
    std::string s = slope(name, {x, -0.01f, startZ}, degrees, length, width, &top);
    s += ",\n" + slope(name + "Crest", top, degrees * 0.5f, 2.0f, width, &crest);
    s += ",\n" +
         staticBox(name + "Top", {x, crest.y - 0.5f, crest.z + 5.0f - 0.05f}, {width, 1, 10});
    return s;
}

// Flat ground from x = -100 to 100 and z = -100 to 3900, top at y = 0: a terrain
// (exact ray casts, where a huge box would not give them).
inline std::string flatGround() {
    std::ostringstream o;
    o << R"({"name": "Ground", "position": [-100, 0, -100], "components": [{"class": "TerrainCollider", "fields": {"grid": {"width": 3, "depth": 41, "cellSize": 100, "heights": [)";
    for (int i = 0; i < 3 * 41; ++i)
        o << (i ? ", " : "") << 0;
    o << "]}}}]}";
    return o.str();
}

inline std::string sceneOf(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

class JeepFixture : public SceneFixture {
protected:
    // Makes jeep `index` (0..4) from its prefab with the middle of its wheels (the
    // model's origin) at a position, turned by yaw and pitch.
    eng::Object* spawn(int index, eng::Vec3 position, float yaw = 0, float pitch = 0) {
        const eng::Prefab* p =
            eng::loadPrefab("Cars/carJeep" + std::to_string(index + 1) + "Prefab");
        if (!p) return nullptr;
        const eng::Quat turn = eng::Quat::euler(pitch, yaw, 0);
        jeep = eng::instantiate(engine(), *p, position, turn);
        if (auto* model = jeep ? jeep->getComponent<eng::JeepModel>() : nullptr)
            jeep->transform().setPosition(position - turn * model->modelOrigin);
        vehicle = jeep ? jeep->getComponent<eng::VehicleController>() : nullptr;
        body = jeep ? jeep->getComponent<eng::RigidBody>() : nullptr;
        if (vehicle) vehicle->canControl = true;
        return jeep;
    }
    eng::Input& input() { return *eng::Input::of(engine()); }
    void pedal(float vertical) { input().overrideAxis("Vertical", vertical); }
    void steer(float horizontal) { input().overrideAxis("Horizontal", horizontal); }
    float speedKmh() const { return body->velocity().magnitude() * 3.6f; }
    // Steps physics-sized frames (0.02 s) for `seconds`.
    void run(float seconds) { stepSeconds(seconds, 0.02f); }
    // Seconds until the speed first reaches `kmh`, or -1 within `limit`.
    float timeTo(float kmh, float limit) {
        for (float t = 0; t < limit; t += 0.02f) {
            if (speedKmh() >= kmh) return t;
            step(1, 0.02f);
        }
        return -1;
    }
    // Highest speed over `seconds`.
    float topSpeed(float seconds) {
        float best = 0;
        for (float t = 0; t < seconds; t += 0.02f) {
            step(1, 0.02f);
            best = std::max(best, speedKmh());
        }
        return best;
    }

    eng::Object* jeep = nullptr;
    eng::VehicleController* vehicle = nullptr;
    eng::RigidBody* body = nullptr;
};

} // namespace offroad::testing
