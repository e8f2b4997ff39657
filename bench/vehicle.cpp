// The player's jeep per physics step (0.02 s), one jeep circling on flat terrain:
//   BM_JeepPhysicsStep                  controller + the whole world step
//   BM_JeepPhysicsStepWithoutController the world step, wheels on their last inputs
//   BM_BareBodyPhysicsStep              the same body floating, no wheels, no controller
// First minus second is the controller; first minus third is controller plus wheels.
#include "app/game_host.h"
#include "platform/data/object_builder.h"
#include "platform/input/input.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>

namespace {

constexpr float kDt = 0.02f;

// Flat terrain 1 km square around the origin.
std::string groundScene() {
    std::ostringstream o;
    o << R"({"objects": [{"name": "Ground", "position": [-500, 0, -500], "components": [)"
      << R"({"class": "TerrainCollider", "fields": {"grid": {"width": 11, "depth": 11, "cellSize": 100, "heights": [)";
    for (int i = 0; i < 121; ++i)
        o << (i ? ", " : "") << 0;
    o << "]}}}]}]}";
    return o.str();
}

// A headless game with one jeep from its prefab, driving in circles (or, with
// `bare`, floating still with its wheels and controller switched off).
struct JeepWorld {
    explicit JeepWorld(int jeepIndex, bool bare = false) {
        offroad::HostOptions o;
        o.headless = true;
        o.storePath = ":memory:";
        o.seed = 1;
        o.seedGiven = true;
        host = std::make_unique<offroad::GameHost>(o);
        host->scenes().addInlineScene("bench", groundScene());
        engine().loadScene("bench");
        host->frame(kDt);
        const eng::Prefab* p =
            eng::loadPrefab("Cars/carJeep" + std::to_string(jeepIndex + 1) + "Prefab");
        jeep = eng::instantiate(engine(), *p, {0, 0.6f, 0}, eng::Quat::identity());
        vehicle = jeep->getComponent<eng::VehicleController>();
        world = engine().service<eng::PhysicsWorld>();
        host->frame(kDt);
        if (bare) {
            vehicle->setEnabled(false);
            std::vector<eng::WheelCollider*> wheels;
            jeep->getComponentsInChildren(wheels);
            for (auto* w : wheels)
                w->setEnabled(false);
            auto* body = jeep->getComponent<eng::RigidBody>();
            body->useGravity = false;
            body->teleport({0, 3, 0}, eng::Quat::identity());
        } else {
            vehicle->canControl = true;
            eng::Input::of(engine())->overrideAxis("Vertical", 0.7f);
            eng::Input::of(engine())->overrideAxis("Horizontal", 0.6f);
        }
        // Up to speed (or settled) before measuring.
        for (int i = 0; i < 300; ++i)
            host->frame(kDt);
    }
    eng::Engine& engine() { return host->engine(); }
    void physicsStep() {
        if (vehicle->isActiveAndEnabled()) vehicle->onPhysicsStep();
        world->onPhysicsStep(engine(), kDt);
    }

    std::unique_ptr<offroad::GameHost> host;
    eng::Object* jeep = nullptr;
    eng::VehicleController* vehicle = nullptr;
    eng::PhysicsWorld* world = nullptr;
};

void BM_JeepPhysicsStep(benchmark::State& state) {
    JeepWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        w.physicsStep();
    state.counters["km/h"] = w.vehicle->speedKmh();
    state.counters["gear"] = w.vehicle->gear();
}
BENCHMARK(BM_JeepPhysicsStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The world step alone, the wheels keeping the controller's last torques and lock:
// the jeep step minus this is the controller's share.
void BM_JeepPhysicsStepWithoutController(benchmark::State& state) {
    JeepWorld w(static_cast<int>(state.range(0)));
    w.vehicle->setEnabled(false);
    for (auto _ : state)
        w.physicsStep();
    state.counters["km/h"] = w.vehicle->speedKmh();
}
BENCHMARK(BM_JeepPhysicsStepWithoutController)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The same body and colliders without wheels or controller: the world's own share.
void BM_BareBodyPhysicsStep(benchmark::State& state) {
    JeepWorld w(static_cast<int>(state.range(0)), /*bare=*/true);
    for (auto _ : state)
        w.physicsStep();
}
BENCHMARK(BM_BareBodyPhysicsStep)->Arg(4)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
