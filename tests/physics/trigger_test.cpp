/*
 * Moves bodies into, through and out of trigger zones and checks that each overlap gives one begin
 * and one end. The fixture sets up a zone with a log, and the tests add bodies, step the world and
 * compare the logged names in order. Overlaps can end by driving out, by the body being switched
 * off or destroyed, or by the zone itself moving away. Some tests depend on the length of a step,
 * since they count steps rather than seconds.
 */
#include "physics_fixture.h"

using namespace physics_test;

namespace {

// Gives each test a 2 m cube trigger at the origin, with faces at -1 and 1 on each axis, and a log
// of what it reports.
class Triggers : public PhysicsTest {
protected:
    Triggers() {
        zone = triggerBox("Zone", {0, 0, 0}, {2, 2, 2});
        zoneLog = zone->addComponent<EventLog>();
    }
    // A body moving along +x through the zone at `speed` m/s, from x = -5.
    Object* mover(const std::string& name, float speed = 5) {
        Object* o = object(name, {-5, 0, 0});
        addBox(o, {1, 1, 1});
        auto* rb = o->addComponent<eng::RigidBody>();
        // With gravity off, the body keeps to the x axis and meets the zone at the height it
        // started from.
        rb->useGravity = false;
        rb->setVelocity({speed, 0, 0});
        return o;
    }
    Object* zone = nullptr;
    EventLog* zoneLog = nullptr;
};

} // namespace

TEST_F(Triggers, OnePassGivesOneBeginAndOneEndOnBothSides) {
    Object* car = mover("Car");
    auto* carLog = car->addComponent<EventLog>();
    // At 5 m/s the car is inside from 0.7 s to 1.3 s, so 40 steps end inside only if a step lasts
    // between 17.5 and 32.5 ms. A different step length needs new counts.
    steps(40); // in after 3.5 m, out after 6.5 m
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Car"}));
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"begin Zone"}));
    steps(60);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Car", "end Car"}));
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"begin Zone", "end Zone"}));
}

TEST_F(Triggers, SeveralCollidersOfOneBodyCountOnce) {
    Object* car = mover("Car");
    // Three colliders: the root's and two children's, all entering at about the same time.
    for (int i = 0; i < 2; ++i) {
        Object* part = object("Part" + std::to_string(i), {-5, 0, 0}, car);
        // The parts sit at y = -0.25 and 0.25, and their front faces are 0.1 m behind the root's,
        // so at 5 m/s they reach the zone 0.02 s after it.
        part->transform().setLocalPosition({0, i * 0.5f - 0.25f, 0.3f});
        addBox(part, {0.8f, 0.4f, 0.4f});
    }
    auto* rootLog = car->addComponent<EventLog>();
    auto* partLog = car->transform().child(0)->object().addComponent<EventLog>();
    steps(100);
    // The zone names whichever collider it reported, and which of the three that is does not
    // matter. The sum over all the names must therefore be one.
    EXPECT_EQ(zoneLog->count("begin Car") + zoneLog->count("begin Part0") +
                  zoneLog->count("begin Part1"),
              1);
    // With one begin counted above, a second event leaves room for a single matching end.
    EXPECT_EQ(zoneLog->events.size(), 2u);
    EXPECT_EQ(rootLog->events, (std::vector<std::string>{"begin Zone", "end Zone"}));
    // The child hears it only if its collider was the one reported; never twice.
    EXPECT_LE(partLog->events.size(), 2u);
}

TEST_F(Triggers, ChildColliderReportsToItsObjectAndItsBodyOnce) {
    Object* car = object("Car", {-5, 0, 0});
    auto* rb = car->addComponent<eng::RigidBody>();
    rb->useGravity = false;
    rb->setVelocity({5, 0, 0});
    Object* shell = object("Shell", {-5, 0, 0}, car);
    addBox(shell, {1, 1, 1});
    auto* carLog = car->addComponent<EventLog>();
    auto* shellLog = shell->addComponent<EventLog>();
    steps(100);
    // The zone names Shell, the owner of the collider, while the object with the body hears about
    // the zone as well.
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Shell", "end Shell"}));
    EXPECT_EQ(carLog->events, (std::vector<std::string>{"begin Zone", "end Zone"}));
    EXPECT_EQ(shellLog->events, (std::vector<std::string>{"begin Zone", "end Zone"}));
}

TEST_F(Triggers, LeavingTheWorldInsideEndsTheOverlap) {
    struct Case {
        const char* what;
        std::function<void(eng::Engine&, Object*)> leave;
    };
    const Case cases[] = {
        {"object deactivated", [](eng::Engine&, Object* o) { o->setActive(false); }},
        {"collider disabled",
         [](eng::Engine&, Object* o) { o->getComponent<eng::Collider>()->setEnabled(false); }},
        {"body disabled",
         [](eng::Engine&, Object* o) { o->getComponent<eng::RigidBody>()->setEnabled(false); }},
        {"object destroyed", [](eng::Engine& e, Object* o) { e.destroy(o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The zone and its log live through all the cases, so events from the one before must be
        // cleared.
        zoneLog->events.clear();
        // At speed 0 and placed in the middle of the zone, the car stays inside until leave()
        // takes it out.
        Object* car = mover("Car", 0);
        // The Ref turns empty when the object is destroyed. The plain pointer would dangle after
        // the last case, so the Ref decides below whether there is still a car to remove.
        eng::Ref<Object> alive(car);
        car->transform().setPosition({0, 0, 0});
        steps(2);
        ASSERT_EQ(zoneLog->events, (std::vector<std::string>{"begin Car"}));
        c.leave(engine, car);
        steps(2);
        EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Car", "end Car"}));
        // In the first three cases the car still exists though its overlap has ended. Destroying
        // it now must not send a second end.
        if (alive) engine.destroyImmediate(car);
        steps(2);
        EXPECT_EQ(zoneLog->events.size(), 2u) << "nothing more once it is gone";
    }
}

TEST_F(Triggers, DeactivatingInsideABeginHandlerEndsRightAway) {
    mover("Car");
    // The body is switched off while its own begin is being delivered. The end must still follow,
    // and neither event may come twice.
    zoneLog->onBegin = [](eng::Collider& other) { other.object().setActive(false); };
    steps(100);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Car", "end Car"}));
}

TEST_F(Triggers, StaticAndKinematicOverlaps) {
    // Two static colliders never report; a kinematic body moved by its transform does.
    staticBox("Rock", {0, 0, 0}, {1, 1, 1});
    Object* lift = object("Lift", {0, 5, 0});
    addBox(lift, {1, 1, 1});
    lift->addComponent<eng::RigidBody>()->isKinematic = true;
    steps(2);
    // By now Rock has been inside the zone for two steps, while the lift is still well above it.
    EXPECT_TRUE(zoneLog->events.empty());
    for (int i = 0; i < 50; ++i) {
        // The lift's underside starts at y = 4.5 and the zone's top is at 1, so it enters after
        // about 35 moves of 0.1 m. After all 50 it is at y = 0, still inside, so no end is
        // expected.
        lift->transform().translate({0, -0.1f, 0});
        steps(1);
    }
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Lift"}));
}

TEST_F(Triggers, ABodyFallingAsleepInsideAZoneStaysInIt) {
    // Static zones sleep like every static collider; a sleeping body in one keeps
    // its overlap, and waking it to drive out ends it.
    staticBox("Floor", {0, -1.5f, 0}, {10, 1, 10});
    // The floor's top is at y = -1, so the crate comes to rest with its centre at -0.75, inside
    // the zone.
    Object* box = dynamicBox("Crate", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    auto* rb = box->getComponent<eng::RigidBody>();
    seconds(4);
    ASSERT_TRUE(rb->isSleeping());
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Crate"}));
    seconds(2);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Crate"}));
    // Setting a velocity wakes the body. It is out once its centre passes x = 1.25, the zone's
    // face plus half the crate's width.
    rb->setVelocity({6, 0, 0});
    seconds(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Crate", "end Crate"}));
}

TEST_F(Triggers, TriggerOnAMovingBodyFollowsIt) {
    Object* car = mover("Car");
    Object* sensor = object("Sensor", {-5, 0, 0}, car);
    sensor->transform().setLocalPosition({0, 0, 0});
    addBox(sensor, {3, 3, 3})->isTrigger = true;
    auto* sensorLog = sensor->addComponent<EventLog>();
    Object* rock = staticBox("Rock", {5, 0, 0}, {1, 1, 1});
    (void)rock;
    // The sensor reaches 1.5 m ahead of the car's centre, so it touches the rock's face at 4.5
    // after 8 m, a metre before the car does.
    steps(100); // the car stops at the rock after 9 m
    EXPECT_EQ(sensorLog->count("begin Rock"), 1);
    // Two triggers can notice each other when one of them rides on a moving body.
    EXPECT_EQ(sensorLog->count("begin Zone"), 1);
    EXPECT_EQ(sensorLog->count("begin Car"), 0) << "never its own body";
}

// A static trigger that is moved, like any static collider, is noticed within eight
// steps the first time and at the next step from then on.
TEST_F(Triggers, AMovedStaticTriggerFindsTheBodiesWhereItIsNow) {
    Object* crate = object("Crate", {10, 0, 0});
    addBox(crate, {1, 1, 1});
    crate->addComponent<eng::RigidBody>()->useGravity = false;
    steps(2);
    ASSERT_TRUE(zoneLog->events.empty());
    zone->transform().setPosition({10, 0, 0});
    steps(8);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Crate"}));
    zone->transform().setPosition({0, 0, 0});
    // This is the zone's second move, so a single step has to be enough both to notice it and to
    // end the overlap.
    steps(1);
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"begin Crate", "end Crate"}));
}
