// What every jeep prefab carries for the rest of the game, and what the jeep
// model builds from it.
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/data/json.h"
#include "platform/data/object_builder.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/packages/vehicle/puff_emitter.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/camera_setup.h"
#include "support/scene_fixture.h"
#include "vehicles/car_control.h"
#include "vehicles/crash_sounds.h"
#include "vehicles/drag_trigger_script.h"

#include <set>

using namespace offroad;
using namespace offroad::testing;

namespace {

// Looks at a prefab as it comes, without the control that JeepFixture::spawn() hands over. The
// constructor makes the jeep in an otherwise empty scene, and the tests then only read from it.
class JeepPrefab : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    // A prefab that fails to load leaves jeep null instead of stopping here, since a fatal
    // assertion cannot be used in a constructor. Each test must therefore check jeep before using
    // it or calling child() or inModel().
    JeepPrefab() {
        loadInline(R"({"objects": []})");
        const eng::Prefab* p =
            eng::loadPrefab("Cars/carJeep" + std::to_string(GetParam() + 1) + "Prefab");
        if (p) jeep = eng::instantiate(engine(), *p, {0, 5, 0}, eng::Quat::identity());
        // There is no ground, so the jeep is falling by the time the tests look at it. They
        // compare local positions and relative directions, which the fall does not change.
        step(1);
    }
    // Gives null for a missing child, so callers assert on the result before using it.
    eng::Object* child(const std::string& name) const {
        eng::Transform* t = jeep->transform().find(name);
        return t ? &t->object() : nullptr;
    }
    // A point of the jeep's frame in the model's (origin mid-length at the wheel centres).
    eng::Vec3 inModel(eng::Vec3 p) const {
        // Only shifts the point and does not rotate it, so p has to be in the root's local frame
        // already. A point at modelOrigin becomes zero; a negative y then means below the wheel
        // centres, and a positive z means ahead of mid-length.
        return p - jeep->getComponent<eng::JeepModel>()->modelOrigin;
    }
    eng::Object* jeep = nullptr;
};

std::string jeepName(const ::testing::TestParamInfo<int>& info) {
    return "carJeep" + std::to_string(info.param + 1);
}

} // namespace

TEST_P(JeepPrefab, RootCarriesTheGameComponents) {
    ASSERT_NE(jeep, nullptr);
    EXPECT_EQ(jeep->name(), "carJeep" + std::to_string(GetParam() + 1));
    auto* body = jeep->getComponent<eng::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->mass, 1000);
    EXPECT_LE(body->mass, 2500);
    EXPECT_LT(inModel(body->centerOfMass()).y, 0) << "centre of mass below the wheel centres";
    auto* vehicle = jeep->getComponent<eng::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FALSE(vehicle->canControl) << "the race or test drive hands control over";
    EXPECT_EQ(vehicle->wheelCount(), 4);

    auto* sound = jeep->getComponent<eng::AudioSource>();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->clip->assetPath(), "sounds/engine_loop.wav");
    EXPECT_TRUE(sound->loop);

    auto* setup = jeep->getComponent<CameraSetup>();
    ASSERT_NE(setup, nullptr);
    // Measured from the camera rigs' centre, the middle at the wheel centres.
    EXPECT_FLOAT_EQ(setup->distance, 7);
    EXPECT_FLOAT_EQ(setup->height, 1.8f);
    auto* drag = jeep->getComponent<DragTriggerScript>();
    ASSERT_NE(drag, nullptr);
    // Must be this jeep's own body: the reference stored in the prefab has to resolve to the new
    // instance.
    EXPECT_EQ(drag->rb.get(), body);
    // Crashes sound from the obstacles' shells: on the jeep, every zone it entered
    // would sound like one.
    std::vector<crashSounds*> sounds;
    jeep->getComponentsInChildren(sounds, true);
    EXPECT_TRUE(sounds.empty());

    auto* car = jeep->getComponent<CarControl>();
    ASSERT_NE(car, nullptr);
    // Reached through CarControl's own references and not by name, so this also proves that the
    // prefab has them wired up.
    for (eng::Object* effect : {car->fire.get(), car->smoke.get()}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->activeSelf()) << effect->name() << " shows only after damage";
        EXPECT_NE(effect->getComponent<eng::PuffEmitter>(), nullptr);
    }
    EXPECT_EQ(car->fire->name(), "fire");
    EXPECT_EQ(car->smoke->name(), "smoke");
}

TEST_P(JeepPrefab, CollidersAreTaggedPlayerAndTheMarkersSitWhereTheCamerasLook) {
    ASSERT_NE(jeep, nullptr);
    std::vector<eng::Collider*> colliders;
    jeep->getComponentsInChildren(colliders);
    ASSERT_FALSE(colliders.empty());
    // Holds for each collider found, because contact code sees the single collider that was
    // touched and not the jeep's root.
    for (auto* c : colliders) {
        EXPECT_EQ(c->tag(), "Player") << c->object().name();
        EXPECT_FALSE(c->isTrigger);
    }
    const eng::Transform& root = jeep->transform();
    eng::Object* onBoard = child("Main_Camera_OnBoard");
    eng::Object* wheelRL = child("Main_Camera_WheelRL");
    eng::Object* bottomRight = child("Main_Camera_Bottom_Right");
    ASSERT_TRUE(onBoard && wheelRL && bottomRight);
    // Driver's eye: inside the cabin, above the doors, looking ahead.
    eng::Vec3 eye = inModel(onBoard->transform().localPosition());
    EXPECT_LT(std::fabs(eye.x), 0.6f);
    EXPECT_GT(eye.y, 0.8f);
    // Both directions are in world space, so the jeep's own heading cancels out. A dot product
    // above 0.95 means within about 18 degrees of straight ahead; the 0.9 used below allows about
    // 26.
    EXPECT_GT(onBoard->transform().forward().dot(root.forward()), 0.95f);
    // Outside by the rear-left wheel, looking forward along the side.
    eng::Vec3 rl = inModel(wheelRL->transform().localPosition());
    EXPECT_LT(rl.x, -0.9f);
    EXPECT_LT(rl.z, -1.0f);
    EXPECT_GT(wheelRL->transform().forward().dot(root.forward()), 0.9f);
    // Low at the front right, looking back.
    eng::Vec3 br = inModel(bottomRight->transform().localPosition());
    EXPECT_GT(br.x, 0.9f);
    EXPECT_GT(br.z, 1.0f);
    EXPECT_LT(br.y, 0.2f);
    // Negative because this camera faces the rear, again to within about 26 degrees.
    EXPECT_LT(bottomRight->transform().forward().dot(root.forward()), -0.9f);
}

TEST_P(JeepPrefab, ModelBuildsABodyAndAWheelModelOnEveryWheel) {
    ASSERT_NE(jeep, nullptr);
    eng::Object* bodyModel = child("Body");
    ASSERT_NE(bodyModel, nullptr);
    auto* filter = bodyModel->getComponent<eng::MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    EXPECT_GT(filter->mesh->triangleCount(), 500);
    // Trim, lamps, glass, paint, chrome, three paint accents, dials: each with its material.
    ASSERT_EQ(filter->mesh->subMeshCount(), 9);
    auto* renderer = bodyModel->getComponent<eng::MeshRenderer>();
    // Fatal on a mismatch, since the loop below indexes the materials directly.
    ASSERT_EQ(renderer->materials.size(), 9u);
    // In submesh order: trim, lamps, glass, paint, chrome. The order matters, because faces are
    // matched to materials by index alone; the accents and dials that follow are not checked for
    // their shader.
    const char* shaders[] = {"lit", "lit", "car/glass", "car/paint", "car/chrome"};
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(renderer->materials[static_cast<size_t>(s)]->shader()->name(), shaders[s]);
    EXPECT_FALSE(filter->mesh->triangles(3).empty()) << "painted panels";
    EXPECT_FALSE(filter->mesh->triangles(8).empty()) << "dials";
    std::vector<eng::WheelCollider*> wheels;
    jeep->getComponentsInChildren(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (auto* w : wheels) {
        eng::Transform* model = w->transform().find("Model");
        ASSERT_NE(model, nullptr) << w->object().name();
        auto* mf = model->object().getComponent<eng::MeshFilter>();
        ASSERT_TRUE(mf && mf->mesh);
        // Wheel models use the same submesh numbering as the body, where 4 is chrome.
        EXPECT_FALSE(mf->mesh->triangles(4).empty()) << "chrome rim";
        // The tyre is as big as the collider's wheel.
        eng::Vec3 size = mf->mesh->bounds().size();
        // Mesh bounds are in the model's own space, so the wheel's spin does not affect them. The
        // height is the tyre's diameter: a radius of 0.4 m calls for 0.8 m, give or take 3 cm. A
        // larger difference would show as a tyre sunk into the ground or floating above it.
        EXPECT_NEAR(size.y, 2 * w->radius, 0.03f) << w->object().name();
    }
}

INSTANTIATE_TEST_SUITE_P(Jeeps, JeepPrefab, ::testing::Range(0, 5), jeepName);

// The five jeeps differ where a player feels it: 1 light, 2 sturdy, 3 fast,
// 4 heavy and pulling hardest, 5 the all-rounder.
class JeepCharacters : public SceneFixture {};

// Works on the prefabs' JSON alone: no jeep is made or driven. The figures of all five are
// gathered first, because each check compares one jeep with the others.
TEST_F(JeepCharacters, EachJeepHasItsOwnStrength) {
    struct Numbers {
        float mass = 0, torque = 0, topKmh = 0;
    };
    std::vector<Numbers> n;
    for (int i = 1; i <= 5; ++i) {
        const eng::Prefab* p = eng::loadPrefab("Cars/carJeep" + std::to_string(i) + "Prefab");
        ASSERT_NE(p, nullptr);
        const eng::Json& root = *p->root;
        Numbers x;
        // Starting values for fields that are not found. With no wheel collider the radius stays
        // 0, which makes the top speed 0.
        float maxRpm = 0, lowestRatio = 1, radius = 0;
        for (auto& c : root["components"]) {
            if (c["class"] == "Rigidbody") x.mass = c["fields"]["mass"];
            if (c["class"] == "VehicleController") {
                x.torque = c["fields"]["engineSettings"]["peakTorque"];
                maxRpm = c["fields"]["engineSettings"]["maxRpm"];
                auto& g = c["fields"]["gearboxSettings"];
                // The last ratio is taken as the top gear, so the list must run from the lowest
                // gear to the highest. Multiplied by the final drive, it gives engine turns per
                // wheel turn.
                lowestRatio = g["ratios"].back().get<float>() * g["finalDrive"].get<float>();
            }
        }
        // A child may have no components at all, in which case an empty array stands in. Only
        // direct children are searched, and the last wheel found sets the radius, so this relies
        // on wheels of equal size.
        for (auto& ch : root["children"])
            for (auto& c : ch.value("components", eng::Json::array()))
                if (c["class"] == "WheelCollider") radius = c["fields"]["radius"];
        // The speed at which the engine reaches its highest revs in top gear, leaving out drag and
        // lack of power. For example, 5000 rpm at 4 engine turns per wheel turn is 1250 wheel rpm,
        // or 131 rad/s; with a 0.4 m radius that makes 52.4 m/s, or 188 km/h.
        x.topKmh = maxRpm / lowestRatio * 2 * eng::kPi / 60 * radius * 3.6f;
        n.push_back(x);
    }
    // The list counts from 0 and the jeeps from 1, so n[0] is jeep 1 and n[3] is jeep 4.
    EXPECT_LT(n[0].mass, n[1].mass) << "1 light, 2 sturdy";
    for (int i = 0; i < 5; ++i) {
        if (i != 0) {
            EXPECT_LT(n[0].mass, n[i].mass) << "1 is the lightest";
        }
        if (i != 2) {
            EXPECT_GT(n[2].topKmh, n[i].topKmh) << "3 is the fastest";
        }
        // Skips only the comparisons of jeep 4 with itself. It has to stay below the two checks
        // above, which jeep 4 must still pass.
        if (i == 3) continue;
        EXPECT_GT(n[3].mass, n[i].mass) << "4 is the heaviest";
        EXPECT_GT(n[3].torque, n[i].torque) << "4 pulls hardest";
    }
    // The all-rounder: second fastest and second strongest.
    EXPECT_GT(n[4].topKmh, n[0].topKmh);
    // Speed and torque are compared separately: jeep 5 has to outrun the light and the sturdy
    // jeep, and to pull harder than the fast one.
    EXPECT_GT(n[4].topKmh, n[1].topKmh);
    EXPECT_GT(n[4].torque, n[2].torque);
}
