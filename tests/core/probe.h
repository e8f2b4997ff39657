/*
 * A component for tests that writes a line such as "a start" to one static journal when the engine
 * calls it, and counts physics steps and scene loads. Because all probes share the journal, it
 * shows the order of calls across objects.
 */
#pragma once

#include "platform/core/engine.h"
#include "platform/data/fields.h"

#include <string>
#include <vector>

namespace offroad::testing {

// Records every moment it is called at, with its label, into one shared list.
class Probe : public eng::Component {
public:
    static std::vector<std::string>& journal();
    static void describe(eng::Fields<Probe>& f);
    static void registerOnce();

    std::string label = "probe";
    // Silences only the per-frame lines; physicsSteps still counts.
    bool logFrames = true;
    eng::Ref<eng::Object> other;
    std::vector<int> numbers;
    float speed = 0;
    int physicsSteps = 0;
    int sceneLoads = 0;
    // Stays -1 until a scene load is reported.
    int lastLoadedIndex = -1;

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override {
        ++physicsSteps;
        if (logFrames) note("physics");
    }
    void onFrame() override {
        if (logFrames) note("frame");
    }
    void onLateFrame() override {
        if (logFrames) note("late");
    }
    void onSceneLoaded(int index) override {
        ++sceneLoads;
        lastLoadedIndex = index;
        note("loaded " + std::to_string(index));
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    void Poke() { note("poke"); }
    void Add(int n) { numbers.push_back(n); }

private:
    // Callers match the exact text, label, one space, then the moment.
    void note(const std::string& what) { journal().push_back(label + " " + what); }
};

} // namespace offroad::testing
