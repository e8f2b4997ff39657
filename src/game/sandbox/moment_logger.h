#pragma once

#include "platform/core/engine.h"

namespace eng {
template <class C>
class Fields;
}

namespace offroad {

// Writes a log line at each moment the engine calls it, so the order of a frame
// can be watched in the sandbox scene (`offroad --scene sandbox`).
class MomentLogger : public eng::Component {
public:
    static void describe(eng::Fields<MomentLogger>& f);

    std::string label = "logger";
    int frameLines = 3; // frame-step lines to write before going quiet

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onLateFrame() override;
    void onSceneLoaded(int buildIndex) override;
    void onDisable() override;
    void onDestroy() override;

private:
    void line(const std::string& moment);
    int framesLogged_ = 0;
    int stepsLogged_ = 0;
};

// Turns its object about the vertical axis; the sandbox's visible heartbeat.
class Spinner : public eng::Component {
public:
    static void describe(eng::Fields<Spinner>& f);
    float degreesPerSecond = 45;
    void onFrame() override;
};

} // namespace offroad
