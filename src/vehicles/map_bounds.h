#pragma once

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/math/vec3.h"

#include <functional>
#include <vector>

namespace eng {
template <class C>
class Fields;
} // namespace eng

namespace offroad {

class carBotScript;

// The part of the world a jeep may be in: a box (centre and size, metres) and, where the
// scene tells the ground height, a floor fallDepth under the ground. Every jeep of the
// scene (the player's VehicleController, each rival's carBotScript) that leaves the box or
// falls through that floor is put back upright and stopped on the nearest point of the
// track, facing along it, or where it was first seen when the scene has no track. A jeep
// off the map is put back before the player could press R, so R never leaves it there.
// Locations set their own bounds, ground and track; other scenes give the box as data.
//
// A rival that has come no nearer to its waypoint for stallSeconds (off the track with
// its wheels spinning, caught on a post) is put back on its route the same way: upright
// and stopped on the waypoint it could not reach, facing the one after it, and drives
// on from there.
class MapBounds : public eng::Component {
public:
    static void describe(eng::Fields<MapBounds>& f);

    eng::Vec3 center;                 // world metres
    eng::Vec3 size{1000, 1000, 1000}; // metres, full extents
    float fallDepth = 30;             // metres under the ground that count as falling off
    float stallSeconds = 15;          // game seconds without progress that put a rival back

    // Set by the scene's builder: the ground height at world x, z; unset: the box alone.
    std::function<float(float x, float z)> groundHeight;
    std::vector<eng::Vec3> track; // world metres, points in driving order

    // Called with each jeep put back, e.g. so a rival's driver plans again from there.
    std::vector<std::function<void(eng::Object& jeep)>> recoveredListeners;
    int recoveries = 0; // jeeps put back since the scene started

    // The bounds of the current scene, or null.
    static MapBounds* of(const eng::Engine& engine);
    bool isOffMap(eng::Vec3 p) const;
    // The jeeps of the scene: objects driven by a VehicleController or a carBotScript.
    std::vector<eng::Object*> jeeps() const;
    // Puts a jeep back on the track nearest to where it is (or at its start).
    void recover(eng::Object& jeep);
    // Puts a rival back on its own route (see above).
    void recoverOnRoute(carBotScript& bot);

    void onLateFrame() override;

private:
    // The jeeps' driving components as last found; searched again only when a new
    // driver was made or one went, since walking every object of a location each
    // frame costs more than all its rivals' physics.
    void refreshJeeps();
    std::vector<eng::Ref<eng::Component>> drivers_;
    size_t driversMade_ = 0; // VehicleControllers and carBotScripts made, at the last search

    // Each rival's progress: the waypoint it drives to, the nearest it came to it
    // (metres) and when it last came nearer (game seconds).
    struct Progress {
        eng::Ref<carBotScript> bot;
        const eng::Object* waypoint = nullptr;
        float nearest = 0;
        float since = 0;
    };
    void watchProgress(carBotScript& bot);
    std::vector<Progress> progress_;

    struct Start {
        eng::Ref<eng::Object> jeep;
        eng::Vec3 position;
        float yaw = 0;
    };
    const Start& startOf(eng::Object& jeep);
    std::vector<Start> starts_; // where each jeep was first seen
};

} // namespace offroad
