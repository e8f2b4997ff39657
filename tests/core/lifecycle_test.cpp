/*
 * Checks the order in which the engine creates, starts, steps and destroys things, and how scaled
 * time drives physics and routines. The tests load small scenes from inline JSON, step a number of
 * frames of known length, then read what happened. Most of that comes from Probe components, which
 * add labelled lines to one shared journal and keep counters; small routine components record
 * their own wake-ups. Loading through loadInline already runs one frame of 1/60 s, so several
 * tests clear the journal or note a counter after it.
 */
#include "probe.h"
#include "support/scene_fixture.h"

#include <algorithm>

using namespace offroad::testing;
using eng::Object;

namespace {

class Lifecycle : public SceneFixture {
protected:
    // Probe is registered before a scene can name it as a class. The journal is static and still
    // holds the lines of earlier tests, hence the clear. The build list fixes the scene indices:
    // "first" is 0 and "second" is 1.
    Lifecycle() {
        Probe::registerOnce();
        Probe::journal().clear();
        engine().setBuildList({"first", "second"});
    }
    // Drops each line that contains the word anywhere and returns a copy, leaving the journal as
    // it was.
    std::vector<std::string> journalWithout(const std::string& word) {
        std::vector<std::string> out;
        for (auto& l : Probe::journal())
            if (l.find(word) == std::string::npos) out.push_back(l);
        return out;
    }
    // Gives -1 for a line that is absent, which sorts before every real position, so callers must
    // allow for it when they compare.
    static int indexOf(const std::vector<std::string>& v, const std::string& s) {
        auto it = std::find(v.begin(), v.end(), s);
        return it == v.end() ? -1 : static_cast<int>(it - v.begin());
    }
};

// C sits under B and refers to A by name, which tests a reference across branches of the scene.
// Frame logging is off so that the journal holds the life cycle lines and not the frame ones.
const char* kTwoProbes = R"({"objects": [
  {"name": "A", "components": [{"class": "Probe", "fields": {"label": "a", "logFrames": false}}]},
  {"name": "B", "children": [
     {"name": "C", "components": [{"class": "Probe", "fields": {"label": "c", "logFrames": false, "other": "A"}}]}
  ]}
]})";

} // namespace

TEST_F(Lifecycle, EveryCreationStepOfASceneRunsBeforeAnyStart) {
    loadInline(kTwoProbes, "first");
    auto j = journalWithout("loaded");
    ASSERT_GE(j.size(), 6u);
    int lastCreate = std::max(indexOf(j, "a create"), indexOf(j, "c create"));
    int firstStart = std::min(indexOf(j, "a start"), indexOf(j, "c start"));
    EXPECT_GE(indexOf(j, "a create"), 0);
    // Also fails when a start line is missing: firstStart is then -1, below the position of "a
    // create".
    EXPECT_LT(lastCreate, firstStart);
    // A scene's own components do not hear of the load that created them.
    EXPECT_EQ(indexOf(Probe::journal(), "a loaded 0"), -1);
    // References between objects of one scene are resolved.
    auto* c = find("B/C")->getComponent<Probe>();
    EXPECT_EQ(c->other.get(), find("A"));
}

TEST_F(Lifecycle, FrameRunsPhysicsThenFrameThenLate) {
    loadInline(R"({"objects": [{"name": "P", "components": [{"class": "Probe"}]}]})", "first");
    // Throws away the lines of creation and of the frame that the load ran, leaving just the step
    // below.
    Probe::journal().clear();
    // The frame lasts exactly one physics step of 0.02 s, so one physics line is due, not none or
    // two.
    step(1, 0.02f);
    EXPECT_EQ(Probe::journal(),
              (std::vector<std::string>{"probe physics", "probe frame", "probe late"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowScaledTime) {
    struct Case {
        float timeScale;
        // Steps are frames * dt * timeScale / 0.02: at half speed 60 frames of 1/60 s make 0.5 s,
        // so 25 steps.
        int frames;
        float dt;
        int expectedSteps;
        float expectedDeltaTime;
    };
    const Case cases[] = {
        {1.0f, 60, 1.0f / 60.0f, 50, 1.0f / 60.0f}, // one second: 50 steps of 0.02 s
        {0.5f, 60, 1.0f / 60.0f, 25, 0.5f / 60.0f},
        {0.0f, 60, 1.0f / 60.0f, 0, 0.0f}, // paused: no steps and no frame time
        {1.0f, 10, 0.02f, 10, 0.02f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        loadInline(
            R"({"objects": [{"name": "P", "components": [{"class": "Probe", "fields": {"logFrames": false}}]}]})",
            "first");
        auto* p = find("P")->getComponent<Probe>();
        engine().time().timeScale = c.timeScale;
        // The frame run by the load may have stepped already, so the steps are counted from here.
        int before = p->physicsSteps;
        step(c.frames, c.dt);
        EXPECT_EQ(p->physicsSteps - before, c.expectedSteps);
        EXPECT_NEAR(engine().time().deltaTime, c.expectedDeltaTime, 1e-7f);
        // The cases share one engine, so the scale goes back to 1 before the next one loads its
        // scene.
        engine().time().timeScale = 1;
    }
}

TEST_F(Lifecycle, SlowFramesAreCappedInPhysicsSteps) {
    loadInline(
        R"({"objects": [{"name": "P", "components": [{"class": "Probe", "fields": {"logFrames": false}}]}]})",
        "first");
    auto* p = find("P")->getComponent<Probe>();
    int before = p->physicsSteps;
    // A frame of one second would ask for 50 steps of 0.02 s; the cap must cut that short.
    step(1, 1.0f);
    EXPECT_EQ(p->physicsSteps - before, engine().time().maxPhysicsStepsPerFrame);
}

namespace {
// Notes the scaled time at the start and after each of two waits, then ends, so wokeAt holds three
// entries at most for one start.
class Waiter : public eng::Component {
public:
    std::vector<float> wokeAt;
    void onStart() override { startRoutine(run()); }
    eng::Routine run() {
        wokeAt.push_back(time().time);
        co_await eng::WaitSeconds{0.5f};
        wokeAt.push_back(time().time);
        co_await eng::WaitSeconds{0.5f};
        wokeAt.push_back(time().time);
    }
};
} // namespace

TEST_F(Lifecycle, RoutinesWaitScaledSeconds) {
    loadInline(R"({"objects": [{"name": "W"}]})", "first");
    auto* w = find("W")->addComponent<Waiter>();
    step(1, 0.1f); // starts: first step runs at once
    ASSERT_EQ(w->wokeAt.size(), 1u);
    engine().time().timeScale = 0;
    step(20, 0.1f); // two real seconds paused: no progress
    EXPECT_EQ(w->wokeAt.size(), 1u);
    engine().time().timeScale = 0.5f;
    // At half speed a frame of 0.1 s counts 0.05 s: nine of them give 0.45 s, just short of the
    // 0.5 s wait.
    step(9, 0.1f); // 0.45 scaled seconds
    EXPECT_EQ(w->wokeAt.size(), 1u);
    // The tenth frame lands on 0.5 s, where rounding may go either way; the eleventh reaches 0.55
    // s and settles it.
    step(2, 0.1f);
    ASSERT_EQ(w->wokeAt.size(), 2u);
    // A routine wakes on a frame, so it can be late by one scaled frame of 0.05 s; the rest of the
    // tolerance is rounding.
    EXPECT_NEAR(w->wokeAt[1] - w->wokeAt[0], 0.5f, 0.051f);
    step(12, 0.1f);
    EXPECT_EQ(w->wokeAt.size(), 3u);
}

namespace {
// What a routine did, kept outside the component it runs on.
struct RoutineTrace {
    int wakes = 0;
    bool frameFreed = false;
};
class Ticker : public eng::Component {
public:
    // Must be set between addComponent and the next step, as the routine writes through it as soon
    // as it starts.
    RoutineTrace* trace = nullptr;
    void onStart() override { startRoutine(run(trace)); }
    // The trace comes in as a parameter, so the coroutine frame holds its own copy of the pointer
    // and need not read it from the component, which may be gone when the frame is freed.
    eng::Routine run(RoutineTrace* t) {
        // The loop below has no end, so this local is destroyed just when the suspended coroutine
        // frame itself is, which makes its destructor a sign of that.
        struct OnFree {
            RoutineTrace* t;
            ~OnFree() { t->frameFreed = true; }
        } onFree{t};
        for (;;) {
            ++t->wakes;
            co_await eng::WaitSeconds{0.5f};
        }
    }
};
} // namespace

TEST_F(Lifecycle, RoutinesEndWithTheirComponent) {
    loadInline(R"({"objects": [{"name": "W"}, {"name": "Keep"}]})", "first");
    RoutineTrace gone, kept;
    find("W")->addComponent<Ticker>()->trace = &gone;
    find("Keep")->addComponent<Ticker>()->trace = &kept;
    step(1, 0.1f);
    ASSERT_EQ(gone.wakes, 1);
    engine().destroy(find("W"));
    // 20 frames of 0.1 s are 2 s, or four waits of 0.5 s: with the first wake, kept reaches 5
    // while gone stays at 1.
    step(20, 0.1f); // four wake-ups' worth
    EXPECT_EQ(gone.wakes, 1) << "never resumed after its component went";
    EXPECT_TRUE(gone.frameFreed) << "its frame was freed with the component";
    EXPECT_EQ(kept.wakes, 5) << "the other one ran on";
    EXPECT_FALSE(kept.frameFreed);
    // Before the traces go out of scope: the object goes at the end of a frame, its
    // routines in the next.
    engine().destroy(find("Keep"));
    step(2, 0.1f);
    EXPECT_TRUE(kept.frameFreed);
}

TEST_F(Lifecycle, FindSeesInactiveObjectsOnlyWhenAsked) {
    loadInline(R"({"objects": [
      {"name": "Panel", "active": false, "children": [{"name": "Label"}]},
      {"name": "Hud", "children": [{"name": "Label2"}]}
    ]})",
               "first");
    EXPECT_EQ(engine().find("Panel"), nullptr);
    EXPECT_EQ(engine().find("Label"), nullptr); // active itself, but under an inactive parent
    ASSERT_NE(engine().findIncludingInactive("Panel/Label"), nullptr);
    EXPECT_FALSE(engine().findIncludingInactive("Label")->activeInHierarchy());
    EXPECT_NE(engine().find("Hud/Label2"), nullptr);
    EXPECT_NE(engine().find("Label2"), nullptr);
    EXPECT_EQ(engine().find("Hud/Nothing"), nullptr);
    // Takes effect at once: the label is found on the next line without a step in between.
    engine().findIncludingInactive("Panel")->setActive(true);
    EXPECT_NE(engine().find("Label"), nullptr);
}

TEST_F(Lifecycle, ComponentsOnInactiveObjectsAreCreatedWhenFirstActivated) {
    loadInline(R"({"objects": [{"name": "Off", "active": false,
                   "components": [{"class": "Probe", "fields": {"label": "off", "logFrames": false}}]}]})",
               "first");
    EXPECT_EQ(std::count(Probe::journal().begin(), Probe::journal().end(), "off create"), 0);
    // The fixture's find reaches this inactive object, where engine().find would give null.
    find("Off")->setActive(true);
    step(1);
    // A copy, so that its size can be compared with the live journal after the switch-off, which
    // must add exactly one line without a step.
    auto j = Probe::journal();
    EXPECT_LT(indexOf(j, "off create"), indexOf(j, "off start"));
    find("Off")->setActive(false);
    EXPECT_EQ(j.size() + 1, Probe::journal().size());
    EXPECT_EQ(Probe::journal().back(), "off disable");
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    loadInline(R"({"objects": [{"name": "Doomed", "children": [{"name": "Child"}]},
                               {"name": "Keeper", "components": [{"class": "Probe", "fields": {"other": "Doomed"}}]}]})",
               "first");
    auto* keeper = find("Keeper")->getComponent<Probe>();
    // Kept in a variable because find stops giving the object as soon as it is marked.
    Object* doomed = find("Doomed");
    engine().destroy(doomed);
    EXPECT_EQ(find("Doomed"), nullptr) << "pending objects are no longer found";
    EXPECT_TRUE(keeper->other) << "but stay alive until the frame ends";
    step(1);
    EXPECT_FALSE(keeper->other);
    EXPECT_EQ(find("Child"), nullptr);
}

TEST_F(Lifecycle, PersistentObjectsSurviveLoadsAndHearOfThem) {
    loadInline(
        R"({"objects": [{"name": "Keeper", "components": [{"class": "Probe", "fields": {"logFrames": false}}]},
                               {"name": "Local"}]})",
        "first");
    Object* keeper = find("Keeper");
    engine().dontDestroyOnLoad(keeper);
    auto* probe = keeper->getComponent<Probe>();
    // The probe lives through the load, so its count carries on and is compared with this value.
    int before = probe->sceneLoads;
    loadInline(R"({"objects": [{"name": "Other"}]})", "second");
    EXPECT_EQ(find("Keeper"), keeper);
    EXPECT_EQ(find("Local"), nullptr);
    EXPECT_NE(find("Other"), nullptr);
    EXPECT_EQ(probe->sceneLoads, before + 1);
    EXPECT_EQ(probe->lastLoadedIndex, 1);
    EXPECT_EQ(engine().sceneName(), "second");
    EXPECT_EQ(engine().sceneBuildIndex(), 1);
}

TEST_F(Lifecycle, SceneLoadWaitsForTheNextFrame) {
    loadInline(R"({"objects": [{"name": "One"}]})", "first");
    // Registers the scene without loading it; loadInline would also run the frame whose effect is
    // being tested.
    host().scenes().addInlineScene("second", R"({"objects": [{"name": "Two"}]})");
    engine().loadScene("second");
    EXPECT_NE(find("One"), nullptr);
    step(1);
    EXPECT_EQ(find("One"), nullptr);
    EXPECT_NE(find("Two"), nullptr);
    // A background load takes a few frames before it switches.
    engine().loadSceneAsync("first");
    step(1);
    EXPECT_NE(find("Two"), nullptr);
    step(3);
    EXPECT_NE(find("One"), nullptr);
}

TEST_F(Lifecycle, TimeSinceLevelLoadRestartsWithEachScene) {
    loadInline(R"({"objects": []})", "first");
    step(30, 0.1f);
    // 30 frames of 0.1 s, plus the 1/60 s frame that loadInline ran.
    EXPECT_NEAR(engine().time().timeSinceLevelLoad(), 3.0f + 1.0f / 60.0f, 1e-3f);
    loadInline(R"({"objects": []})", "second");
    EXPECT_NEAR(engine().time().timeSinceLevelLoad(), 1.0f / 60.0f, 1e-4f);
}
