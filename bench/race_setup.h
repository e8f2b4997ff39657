// Set-up shared by the rival benchmarks: a headless host that only simulates, and a
// location loaded with a chosen number of rivals.
#pragma once

#include "app/game_host.h"
#include "platform/data/assets.h"

#include <regex>
#include <string>

namespace offroad::bench {

constexpr float kStep = 0.02f; // one physics step a frame

// Headless, nothing drawn, progress kept nowhere, the same random numbers every run.
inline HostOptions headlessSimulation() {
    HostOptions o;
    o.headless = true;
    o.storePath = ":memory:";
    o.seed = 1;
    o.seedGiven = true;
    o.buildViews = false;
    return o;
}

// Loads location `scene` with `rivals` rivals (-1: as many as the scene has) under a
// name of its own and runs its first frame; "" when there is no such scene.
inline std::string loadWithRivals(GameHost& host, const std::string& scene, int rivals) {
    auto text = eng::Assets::readText("scenes/" + scene + ".json");
    if (!text) return "";
    std::string json = *text;
    if (rivals >= 0)
        json = std::regex_replace(json, std::regex("\"rivals\": *[0-9]+"),
                                  "\"rivals\": " + std::to_string(rivals));
    const std::string name = scene + "_r" + std::to_string(rivals);
    host.scenes().addInlineScene(name, json);
    host.engine().loadScene(name);
    host.frame(kStep);
    return name;
}

} // namespace offroad::bench
