#pragma once

#include "game/locations/location_design.h"

#include <vector>

namespace offroad {

// The rivals' waypoints of a location, planned from its tracks: one lane on
// each side of every centre line (rivals keep right), a waypoint every 12 m,
// and at a track's end a teardrop loop onto the other lane. Each waypoint's
// speed limit, a squared speed in (m/s)², comes from the bends and grades just
// ahead of it and the turn at it and at the waypoint before (steering limit and
// grip), lowered so that the limits after it can be met by braking.
struct RivalWaypoint {
    Vec3 position;         // on the ground, location frame, metres
    float speed = 0;       // (m/s)²
    std::vector<int> next; // successors for a random walk
    bool deadEnd = false;  // the end of a side track: `next` is the way back, behind it
};

struct RivalStart {
    Vec3 position;    // on the ground, location frame
    float yaw = 0;    // degrees, facing the waypoint it drives to
    int waypoint = 0; // the waypoint driven to first: an index into `loop` for a
                      // fixed route, into `waypoints` for a random walk
};

struct RivalPlan {
    std::vector<RivalWaypoint> waypoints;
    // Fixed route: waypoint indices in driving order, out along the race track,
    // round, back and round again. Empty when the rivals walk at random.
    std::vector<int> loop;
    int raceLegEnd = 0; // loop entries 0 .. raceLegEnd run from the start to the finish
    std::vector<RivalStart> starts;
};

// `rivals` rivals; a location with side tracks gets random walks over all of its
// tracks, the others a fixed route along the race track. The first fixed-route
// rival starts just ahead of the player's spawn, the others come back along the
// track towards it.
// `trackGrip` is the track surface's grip (0.8 for grass): slippery tracks are
// driven slower.
RivalPlan planRivalRoutes(const GeneratedLocation& location, const LocationDesign& design,
                          int rivals, float trackGrip = 0.8f);

// The speed limit, m/s, at each point of a centre line (2 m apart) for a rival:
// bends and steep descents, gathering speed from `startSpeed` at its first point,
// and braking for what comes down to `endSpeed` at its last, on ground of `grip`
// (for tests and tools).
std::vector<float> rivalSpeedProfile(const std::vector<Vec3>& line, float startSpeed = 1e9f,
                                     float endSpeed = 1e9f, float grip = 0.8f);

// The fastest a rival may come to waypoint `at`, m/s, on its way from `from` to
// `to`, and still turn onto the way to `to` with its steering limit and tyres that
// hold `turnGrip` m/s² sideways (3 m/s at the least).
float rivalTurnSpeed(Vec3 from, Vec3 at, Vec3 to, float turnGrip = 3);

// Lowers the waypoints' speed limits, (m/s)², for the turns at them: a turn limits
// the waypoint and the one after it, and the waypoints before are braked for on a
// track of `trackGrip`. Every pair of a waypoint before and after counts at a
// junction: the sharpest rules. `turnGrip` is the sideways hold, m/s², at each.
void limitRivalTurns(std::vector<RivalWaypoint>& waypoints, const std::vector<float>& turnGrip,
                     float trackGrip = 0.8f);

} // namespace offroad
