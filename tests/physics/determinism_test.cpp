/*
 * Plays a fixed drive and reduces the final state to one 64-bit hash, so a difference in a single
 * bit of a hashed float shows. Each run builds its own engine, and nothing in the script depends
 * on real time or chance. One test compares runs with each other, the other compares a run with a
 * stored hash, so the scene, the script and the order of hashing are all part of that stored
 * value.
 */
#include "physics_fixture.h"

#include <cstdint>
#include <cstring>
#include <ios>

using namespace physics_test;

namespace {

// FNV-1a over the exact bits of the floats.
struct StateHash {
    uint64_t h = 1469598103934665603ull;
    void add(float f) {
        uint32_t bits;
        // Copies the bits without converting the number, so even 0.0 and -0.0 give different
        // hashes.
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            // Takes the bytes by shifting, lowest first, which gives the same order on machines
            // that store them differently.
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    void add(Vec3 v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(Quat q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
};

// A scripted drive over hills, through a trigger and into a pile of crates; `steerScale`
// changes the script.
uint64_t scriptedRun(float steerScale, int* triggerEvents = nullptr) {
    eng::Engine engine;
    eng::installPhysics(engine);
    auto hills = [](float x, float z) { return 1.5f * std::sin(x * 0.05f) * std::cos(z * 0.04f); };
    Object* ground = engine.createObject("Terrain");
    ground->transform().setPosition({-100, 0, -100});
    eng::HeightGrid g;
    // 101 samples at 2 m span 200 m, and with the corner at -100 the terrain is centred on the
    // origin. The loops below fill it row by row, with x running fastest.
    g.width = g.depth = 101;
    g.cellSize = 2;
    for (int z = 0; z < 101; ++z)
        for (int x = 0; x < 101; ++x)
            g.heights.push_back(hills(x * 2.0f, z * 2.0f));
    ground->addComponent<eng::TerrainCollider>()->setGrid(g);
    Object* zone = engine.createObject("Zone");
    zone->transform().setPosition({0, 1, 25});
    auto* zoneBox = zone->addComponent<eng::BoxCollider>();
    zoneBox->isTrigger = true;
    zoneBox->size = {20, 4, 4};
    auto* log = zone->addComponent<EventLog>();
    std::vector<eng::RigidBody*> crates;
    for (int i = 0; i < 6; ++i) {
        Object* c = engine.createObject("Crate" + std::to_string(i));
        // i % 3 picks the column at -1.1, 0 or 1.1 and i / 3 the layer at 4.0 or 5.1, so six
        // crates make two layers of three.
        c->transform().setPosition({(i % 3) * 1.1f - 1.1f, 4.0f + (i / 3) * 1.1f, 45});
        c->addComponent<eng::BoxCollider>();
        crates.push_back(c->addComponent<eng::RigidBody>());
        crates.back()->mass = 30;
    }
    TestVehicle v = TestVehicle::build(engine, {0, 3, 0});
    // 600 frames of 0.02 s are 12 s: motor for the first 8, coasting for one, then braking for the
    // last three.
    for (int frame = 0; frame < 600; ++frame) {
        float t = frame * 0.02f;
        v.motor(frame < 400 ? 350.0f : 0.0f);
        v.brake(frame >= 450 ? 1200.0f : 0.0f);
        v.steer(steerScale * 12.0f * std::sin(t * 1.3f));
        engine.frame(0.02f);
    }
    // The order of these calls is part of the hash. Reordering them or adding a value changes the
    // stored hash even if the drive stays the same.
    StateHash h;
    h.add(v.root->transform().position());
    h.add(v.root->transform().rotation());
    h.add(v.body->velocity());
    h.add(v.body->angularVelocity());
    for (auto* w : v.wheels) {
        h.add(w->rpm());
        h.add(w->compression());
    }
    for (auto* c : crates) {
        h.add(c->transform().position());
        h.add(c->transform().rotation());
    }
    if (triggerEvents) *triggerEvents = static_cast<int>(log->events.size());
    return h.h;
}

} // namespace

TEST(Determinism, TheSameScriptGivesBitIdenticalState) {
    int eventsA = 0, eventsB = 0;
    uint64_t a = scriptedRun(1.0f, &eventsA);
    uint64_t b = scriptedRun(1.0f, &eventsB);
    EXPECT_EQ(a, b);
    EXPECT_EQ(eventsA, eventsB);
    // Two runs that both missed the trigger would also agree on their counts, so at least one
    // event is required.
    EXPECT_GT(eventsA, 0) << "the drive passed the trigger";
    // Steering just 1 % harder has to end in another state; otherwise equal hashes would prove
    // nothing.
    EXPECT_NE(scriptedRun(1.01f), a) << "the hash does see the state";
}

TEST(Determinism, TheFixedDriveEndsInTheStoredState) {
    // The state hash of scriptedRun(1.0f) when the simulation was last changed on purpose.
    // A change to physics that alters the drive shows here; if it was meant, store the
    // new hash and say so in the change.
    constexpr uint64_t kGolden = 0xc4c7fb6eefe6ddddull;
    const uint64_t got = scriptedRun(1.0f);
    EXPECT_EQ(got, kGolden) << std::hex << "the drive ended in another state: 0x" << got;
}
