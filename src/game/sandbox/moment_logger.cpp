/*
 * Writes labelled log lines from engine callbacks and turns an object a little each frame. The
 * callbacks share one formatter, which stamps the frame count and time; two separate counters cap
 * the physics-step and frame lines.
 */
#include "game/sandbox/moment_logger.h"

#include "platform/core/log.h"
#include "platform/data/fields.h"

namespace offroad {

void MomentLogger::describe(eng::Fields<MomentLogger>& f) {
    f.field("label", &MomentLogger::label).field("frameLines", &MomentLogger::frameLines);
}

void MomentLogger::line(const std::string& moment) {
    eng::Log::info(label + ": " + moment + " (frame " + std::to_string(time().frameCount) + ", t " +
                   std::to_string(time().time) + ")");
}

void MomentLogger::onCreate() {
    line("created");
}
void MomentLogger::onEnable() {
    line("enabled");
}
void MomentLogger::onStart() {
    line("before first frame");
}
void MomentLogger::onPhysicsStep() {
    // The counter rises even after the limit, so with frameLines at 3 steps 1 to 3 are logged and
    // later ones are quiet.
    if (stepsLogged_++ < frameLines) line("physics step");
}
void MomentLogger::onFrame() {
    if (framesLogged_++ < frameLines) line("frame");
}
void MomentLogger::onLateFrame() {
    // onFrame has already counted this frame, hence <= here against < there: with a limit of 3,
    // frame 3 leaves the counter at 3 and still logs, frame 4 makes it 4 and does not.
    if (framesLogged_ <= frameLines) line("after frame updates");
}
void MomentLogger::onSceneLoaded(int buildIndex) {
    line("scene loaded, build index " + std::to_string(buildIndex));
}
void MomentLogger::onDisable() {
    line("disabled");
}
void MomentLogger::onDestroy() {
    line("destroyed");
}

void Spinner::describe(eng::Fields<Spinner>& f) {
    f.field("degreesPerSecond", &Spinner::degreesPerSecond);
}

void Spinner::onFrame() {
    // Scaling by the frame's length keeps the speed independent of frame rate: 45 degrees per
    // second over 0.02 s turns 0.9 degrees.
    transform().rotate({0, degreesPerSecond * time().deltaTime, 0});
}

} // namespace offroad
