// Wheel vehicles on a 257 x 257 heightfield: our wheel colliders against Bullet's own
// btRaycastVehicle, side by side, plus the floor both stand on (four ray casts per
// vehicle and a bare world step). Prints a summary table with the ratios at the end.
#include "platform/physics/physics.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain_collider.h"
#include "platform/physics/wheel_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <vector>

// ---------------------------------------------------------------- allocation counting

// Two counts: C++ `new` (our code, and a little of Bullet's) and Bullet's own allocator.
static std::atomic<long> gAllocations{0};
// Counted only by countedAlloc, which main hands to Bullet; it goes straight to malloc, so no
// allocation lands in both counts.
static std::atomic<long> gBulletAllocations{0};

// The replacements below pair malloc with free; GCC cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

static void* countedAlloc(size_t n) {
    ++gBulletAllocations;
    return std::malloc(n);
}
static void countedFree(void* p) {
    std::free(p);
}

namespace {

// 257 samples bound 256 cells: 256 x 2 m gives the 512 m side.
constexpr int kSamples = 257;
constexpr float kCell = 2.0f; // 512 m square
constexpr float kDt = 0.02f;
// With the 2.6 m wheelbase of kMounts: 2.6 / tan(12°) is about 12.2 m.
constexpr float kSteer = 12.0f;     // degrees: the vehicles drive circles of about 12 m radius
constexpr float kMotorTorque = 250; // N·m per wheel (625 N of push on 0.4 m wheels)
constexpr float kCruise = 8;        // m/s: the drivers hold this speed

// Ground height at any point, at most 2.3 m from zero. Vehicles and rocks are placed with it too,
// so they fit the sampled terrain without asking the physics world.
float hill(float x, float z) {
    return 2.0f * std::sin(x * 0.021f) * std::cos(z * 0.017f) +
           0.3f * std::sin(x * 0.13f + z * 0.09f);
}

// Row by row with x running fastest: sample (x, z) is at z * kSamples + x. Both terrains are built
// from this order.
std::vector<float> heights() {
    std::vector<float> h;
    h.reserve(kSamples * kSamples);
    for (int z = 0; z < kSamples; ++z)
        for (int x = 0; x < kSamples; ++x)
            h.push_back(hill(x * kCell, z * kCell));
    return h;
}

// Vehicle i starts on a grid 24 m apart, near the middle of the terrain (corner at 0, 0).
btVector3 startOf(int i) {
    // Eight to a row: vehicle 10 is in column 2 of row 1, at x = 148, z = 124.
    float x = 100 + (i % 8) * 24.0f, z = 100 + (i / 8) * 24.0f;
    // 0.7 m is wheel radius plus suspension travel (0.4 + 0.3), so fully extended wheels just
    // reach the ground under the start point.
    return {x, hill(x, z) + 0.7f, z};
}

// Wheel positions relative to the body. The two at positive z come first because both scenes steer
// the wheels with k < 2.
const btVector3 kMounts[4] = {
    {-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};

// Mean step time of the best run of each benchmark, µs, by (kind, vehicles).
std::map<std::pair<int, int>, double> gStepMicros;
// Unlike the step times, these two keep the latest run of a case, not the best one.
std::map<std::pair<int, int>, double> gAllocsPerStep;       // operator new
std::map<std::pair<int, int>, double> gBulletAllocsPerStep; // Bullet's allocator
enum Kind { kOurs, kBullet, kFloor, kOursRocks };

// ---------------------------------------------------------------- ours

struct OurScene {
    eng::Engine engine;
    eng::PhysicsWorld* world = nullptr;
    std::vector<eng::RigidBody*> bodies;
    // Wheel k of vehicle i is at i * 4 + k; step() relies on this order.
    std::vector<eng::WheelCollider*> wheels; // four per body

    // Builds the whole scene and drives it for 100 steps, so run() starts its clock on vehicles
    // already moving.
    explicit OurScene(int vehicles, int rocks = 0) {
        eng::installPhysics(engine);
        // Static props as a location has them: spheres under a few shared parents.
        eng::Object* props = engine.createObject("Props");
        eng::Object* obstacles = engine.createObject("Obstacles", &props->transform());
        for (int i = 0; i < rocks; ++i) {
            // Away from where the vehicles drive: their cost per step, not their contacts.
            float x = 320 + (i % 20) * 8.0f, z = 20 + (i / 20) * 4.5f;
            // With 2000 rocks the rows reach from x = 320 to 472 and z = 20 to 465.5, inside the
            // terrain. Vehicles start no farther than x = 268. Each centre is at ground height, so
            // the spheres are half sunk.
            eng::Object* rock = engine.createObject("Rock", &obstacles->transform());
            rock->transform().setPosition({x, hill(x, z), z});
            rock->addComponent<eng::SphereCollider>()->radius = 0.8f;
        }
        world = engine.service<eng::PhysicsWorld>();
        eng::Object* ground = engine.createObject("Terrain");
        eng::HeightGrid g;
        g.width = g.depth = kSamples;
        g.cellSize = kCell;
        g.heights = heights();
        ground->addComponent<eng::TerrainCollider>()->setGrid(std::move(g));
        for (int i = 0; i < vehicles; ++i) {
            btVector3 p = startOf(i);
            eng::Object* car = engine.createObject("Car" + std::to_string(i));
            car->transform().setPosition({p.x(), p.y(), p.z()});
            auto* box = car->addComponent<eng::BoxCollider>();
            // Full edge lengths here; Bullet's chassisBox has the same box as half extents (0.9,
            // 0.3, 2.0).
            box->size = {1.8f, 0.6f, 4.0f};
            box->center = {0, 0.4f, 0};
            auto* rb = car->addComponent<eng::RigidBody>();
            rb->mass = 1500;
            // Puts the centre of mass at the body's origin, 0.4 m under the box centre and level
            // with the wheel mounts, as in the Bullet chassis.
            rb->setCenterOfMass({0, 0, 0});
            bodies.push_back(rb);
            for (int k = 0; k < 4; ++k) {
                eng::Object* w = engine.createObject("Wheel", &car->transform());
                w->transform().setLocalPosition({kMounts[k].x(), kMounts[k].y(), kMounts[k].z()});
                auto* wc = w->addComponent<eng::WheelCollider>();
                wc->radius = 0.4f;
                wc->suspensionDistance = 0.3f;
                wc->motorTorque = kMotorTorque;
                // Steering is set once and stays; step() changes only the torque.
                if (k < 2) wc->steerAngle = kSteer;
                wheels.push_back(wc);
            }
        }
        for (int i = 0; i < 100; ++i)
            step(); // settle and get going
    }
    // Steps the physics world directly instead of through engine.frame, so the timing holds the
    // driver loop and physics but no other frame work.
    void step() {
        // The driver: throttle up to the cruising speed.
        for (size_t i = 0; i < bodies.size(); ++i) {
            // Compares squares to spare a root: full torque below 64 (8 m/s squared), none from
            // there on.
            float torque =
                bodies[i]->velocity().sqrMagnitude() < kCruise * kCruise ? kMotorTorque : 0;
            for (int k = 0; k < 4; ++k)
                wheels[i * 4 + k]->motorTorque = torque;
        }
        world->onPhysicsStep(engine, kDt);
    }
};

// ---------------------------------------------------------------- Bullet

struct BulletWorld {
    // Member order matters: the world holds pointers to the four objects above it, and the bodies
    // to the shapes above them. Destruction runs in reverse, so users go before what they use.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // The heightfield shape reads these samples in place and makes no copy, so the vector must
    // outlive it and must not be resized.
    std::vector<float> data = heights();
    std::unique_ptr<btHeightfieldTerrainShape> terrainShape;
    std::unique_ptr<btRigidBody> terrain; // a static body: Bullet's vehicle ray caster needs one
    btBoxShape chassisBox{btVector3(0.9f, 0.3f, 2.0f)};
    btCompoundShape chassisShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BulletWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The shape needs its lowest and highest sample: they set its bounds and the height it is
        // centred on.
        float lo = data[0], hi = data[0];
        for (float h : data)
            lo = std::min(lo, h), hi = std::max(hi, h);
        // The 1 makes y the up axis, so the grid's columns run along x and its rows along z.
        terrainShape = std::make_unique<btHeightfieldTerrainShape>(kSamples, kSamples, data.data(),
                                                                   lo, hi, 1, false);
        // The shape's samples are one unit apart; this spreads them to 2 m and leaves the heights
        // as they are.
        terrainShape->setLocalScaling(btVector3(kCell, 1, kCell));
        // Groups the height ranges into blocks so that ray casts can pass over empty stretches. It
        // would have to be built again if the heights changed.
        terrainShape->buildAccelerator();
        terrain = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(0, nullptr, terrainShape.get()));
        // Bullet centres a heightfield on its origin. Moving the body by half the side (256 x 2 x
        // 0.5 = 256 m) and by the middle height puts the corner at (0, 0) and the surface back at
        // hill().
        float half = (kSamples - 1) * kCell * 0.5f;
        terrain->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(half, (lo + hi) * 0.5f, half)));
        world.addRigidBody(terrain.get());
        chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)),
                                   &chassisBox);
    }
    // The returned pointer stays valid as more bodies are added, since the vector moves only the
    // owning pointers. The world borrows the body and the destructor takes it out again.
    btRigidBody* addChassis(const btVector3& at, bool gravity) {
        btVector3 inertia;
        chassisBox.calculateLocalInertia(1500, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1500, nullptr, &chassisShape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Keeps the body from falling asleep, which would make later steps cheaper than a driving
        // vehicle's.
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b);
        // Must follow addRigidBody, which gives the body the world's gravity and would overwrite
        // an earlier zero.
        if (!gravity) b->setGravity(btVector3(0, 0, 0));
        return b;
    }
    // Bodies are destroyed before the world, so they are taken out first; otherwise the world
    // would be left with dangling pointers.
    ~BulletWorld() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(terrain.get());
    }
};

struct BulletScene : BulletWorld {
    btDefaultVehicleRaycaster raycaster{&world};
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BulletScene(int n) {
        tuning.m_suspensionStiffness = 20;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_frictionSlip = 1.0f;
        // Well above the load: 1500 kg weighs about 14,700 N, or 3,700 N a wheel.
        tuning.m_maxSuspensionForce = 50000;
        for (int i = 0; i < n; ++i) {
            btRigidBody* chassis = addChassis(startOf(i), true);
            auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
            // Axis indices for right, up and forward: x, y, z.
            v->setCoordinateSystem(0, 1, 2);
            for (int k = 0; k < 4; ++k)
                v->addWheel(kMounts[k], btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.4f,
                            tuning, k < 2);
            // Bullet takes a force at the wheel's rim, not a torque: 250 / 0.4 = 625 N.
            for (int k = 0; k < 4; ++k)
                v->applyEngineForce(kMotorTorque / 0.4f, k);
            v->setSteeringValue(kSteer * SIMD_RADS_PER_DEG, 0);
            v->setSteeringValue(kSteer * SIMD_RADS_PER_DEG, 1);
            // As an action the vehicle is updated inside stepSimulation, so step() needs no
            // separate call for it.
            world.addAction(v.get());
            vehicles.push_back(std::move(v));
        }
        for (int i = 0; i < 100; ++i)
            step();
    }
    // Runs before the vehicles and the base class are destroyed, so the world never keeps an
    // action whose vehicle is gone.
    ~BulletScene() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
    }
    void step() {
        for (auto& v : vehicles) {
            // Bullet's speed is negative in reverse, hence fabs; the limit is 8 x 3.6 = 28.8 km/h.
            float force =
                std::fabs(v->getCurrentSpeedKmHour()) < kCruise * 3.6f ? kMotorTorque / 0.4f : 0;
            for (int k = 0; k < 4; ++k)
                v->applyEngineForce(force, k);
        }
        // Zero substeps makes Bullet take exactly one step of kDt, with no time accumulated
        // between calls.
        world.stepSimulation(kDt, 0, kDt);
    }
};

// A closest-hit ray that skips one body, as wheel rays must skip their own chassis.
struct SkipOneRay : btCollisionWorld::ClosestRayResultCallback {
    SkipOneRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Refusing the body at the broadphase proxy means its shape is never tested, so the
        // chassis cannot hide the ground behind it.
        return proxy->m_clientObject != skip && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* skip;
};

// The floor: the same chassis bodies, carried round circles just above the ground
// (moved by hand each step, no gravity), four ray casts each, and a bare world step.
struct FloorScene : BulletWorld {
    std::vector<btRigidBody*> chassis;
    std::vector<btVector3> centres;
    float time = 0;
    explicit FloorScene(int n) {
        for (int i = 0; i < n; ++i) {
            centres.push_back(startOf(i));
            chassis.push_back(addChassis(startOf(i), false));
        }
    }
    // Returns the summed hit fractions so that the ray casts have a used result and cannot be
    // optimised away.
    float step() {
        time += kDt;
        float hits = 0;
        for (size_t i = 0; i < chassis.size(); ++i) {
            btRigidBody* b = chassis[i];
            // Speed over radius gives the angle: 8 / 12 is 0.67 rad/s, or 0.16 m of travel a step.
            // All vehicles share it, so they keep their 24 m spacing.
            float a = time * kCruise / 12.0f;
            btVector3 p = centres[i] + btVector3(12 * std::sin(a), 0, 12 * std::cos(a));
            p.setY(hill(p.x(), p.z()) + 0.55f);
            b->setWorldTransform(
                btTransform(btQuaternion(btVector3(0, 1, 0), a + SIMD_HALF_PI), p));
            // The derivative of the circle position above. The quarter turn added to the yaw
            // points the body's z axis the same way.
            b->setLinearVelocity(btVector3(std::cos(a), 0, -std::sin(a)) * kCruise);
            const btTransform& t = b->getWorldTransform();
            for (const btVector3& m : kMounts) {
                // Column 1 is the body's up axis. The ray is 0.7 m long and starts about 0.55 m
                // above ground, so on level ground it hits at a fraction near 0.79; a miss counts
                // as 1.
                btVector3 from = t * m, to = from - t.getBasis().getColumn(1) * 0.7f;
                SkipOneRay cb(from, to, b);
                world.rayTest(from, to, cb);
                hits += cb.m_closestHitFraction;
            }
        }
        world.stepSimulation(kDt, 0, kDt);
        return hits;
    }
};

// Times one scene type at one vehicle count and files the result under (kind, n) for main's table.
// Scene needs a constructor from the count and a step() that returns a value.
template <class Scene>
void run(benchmark::State& state, Kind kind) {
    int n = static_cast<int>(state.range(0));
    Scene scene(n);
    // Read after the scene is built, so set-up and warm-up allocations stay out of the per-step
    // figures.
    long allocsBefore = gAllocations.load();
    long bulletBefore = gBulletAllocations.load();
    long steps = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.step());
        ++steps;
    }
    double micros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // The summary keeps the best run (benchmark runs each case several times): other
    // processes on the machine only ever make a run slower.
    double perStep = micros / std::max(1L, steps);
    // The first run is stored whatever its length, so the case has an entry; later ones can lower
    // it only with more than 100 steps behind them.
    auto [it, fresh] = gStepMicros.try_emplace({kind, n}, perStep);
    if (!fresh && steps > 100) it->second = std::min(it->second, perStep);
    gAllocsPerStep[{kind, n}] = double(gAllocations.load() - allocsBefore) / std::max(1L, steps);
    gBulletAllocsPerStep[{kind, n}] =
        double(gBulletAllocations.load() - bulletBefore) / std::max(1L, steps);
    state.counters["us_per_vehicle"] = benchmark::Counter(perStep / n);
    state.counters["new_per_step"] = gAllocsPerStep[{kind, n}];
    state.counters["bullet_allocs_per_step"] = gBulletAllocsPerStep[{kind, n}];
}

// step() returning void cannot go through DoNotOptimize; wrap it.
struct Ours : OurScene {
    using OurScene::OurScene;
    // Hides the base step() rather than overriding it: run() calls this one, while the base
    // constructor's warm-up calls its own.
    int step() {
        OurScene::step();
        return 0;
    }
};
struct Theirs : BulletScene {
    using BulletScene::BulletScene;
    int step() {
        BulletScene::step();
        return 0;
    }
};

void BM_OurWheelColliders(benchmark::State& s) {
    run<Ours>(s, kOurs);
}
void BM_BulletRaycastVehicle(benchmark::State& s) {
    run<Theirs>(s, kBullet);
}
void BM_FloorRaysAndStep(benchmark::State& s) {
    run<FloorScene>(s, kFloor);
}

// Vehicles among 2000 static rocks: what a location's props add to a step.
struct OursAmongRocks : Ours {
    explicit OursAmongRocks(int n) : Ours(n, 2000) {}
};
void BM_OurWheelCollidersAmong2000Rocks(benchmark::State& s) {
    run<OursAmongRocks>(s, kOursRocks);
}

// The counts must match the list in main, which looks the results up by them.
BENCHMARK(BM_OurWheelColliders)->Arg(1)->Arg(10)->Arg(11)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletRaycastVehicle)
    ->Arg(1)
    ->Arg(10)
    ->Arg(11)
    ->Arg(50)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorRaysAndStep)->Arg(1)->Arg(10)->Arg(11)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurWheelCollidersAmong2000Rocks)->Arg(11)->Unit(benchmark::kMicrosecond);

} // namespace

// Written out instead of BENCHMARK_MAIN because the table needs all results. The allocator hook
// goes in before any scene exists, so Bullet's blocks are allocated and freed by the same pair.
int main(int argc, char** argv) {
    // Bullet's own allocations are counted too.
    btAlignedAllocSetCustom(countedAlloc, countedFree);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf(
        "\nvehicles | ours us/veh | bullet us/veh | ours/bullet | floor us/veh | ours/floor | "
        "ours ms/step | ours new/step | ours Bullet allocs/step\n");
    for (int n : {1, 10, 11, 50}) {
        // Gives 0 for a case that did not run, for example when a filter left it out.
        auto get = [&](Kind k) {
            auto it = gStepMicros.find({k, n});
            return it == gStepMicros.end() ? 0.0 : it->second;
        };
        double ours = get(kOurs), theirs = get(kBullet), floor = get(kFloor);
        // Without our own time the row has nothing to compare. A missing Bullet or floor time only
        // prints zeros, as the ratios are guarded against dividing by it.
        if (ours == 0) continue;
        std::printf("%8d | %11.2f | %13.2f | %11.2f | %12.2f | %10.2f | %12.3f | %13g | %g\n", n,
                    ours / n, theirs / n, theirs > 0 ? ours / theirs : 0.0, floor / n,
                    floor > 0 ? ours / floor : 0.0, ours / 1000, gAllocsPerStep[{kOurs, n}],
                    gBulletAllocsPerStep[{kOurs, n}]);
    }
    // Only 11 vehicles are run among rocks. If the case without rocks was filtered out, the map
    // lookup yields 0 for it.
    if (auto it = gStepMicros.find({kOursRocks, 11}); it != gStepMicros.end())
        std::printf("\n11 vehicles among 2000 static rocks: %.3f ms per step (%.3f without them)\n",
                    it->second / 1000, gStepMicros[{kOurs, 11}] / 1000);
    return 0;
}
