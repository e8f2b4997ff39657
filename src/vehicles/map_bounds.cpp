/*
 * Puts jeeps back into play when they leave the map or, for computer-driven ones, when they stop
 * getting nearer to their waypoint. Each late frame refreshes a cached driver list, notes where
 * each active jeep was first seen, and tests its position. A jeep off the map goes to recover,
 * which uses the nearest track point or the noted start; a bot still on the map goes to
 * watchProgress, which may hand it to recoverOnRoute. Both ways of putting a jeep back raise the
 * same counter and then call the same listeners.
 */
#include "vehicles/map_bounds.h"

#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/math/mathf.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/car_bot_script.h"
#include "vehicles/way_point_script.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace offroad {

namespace {

constexpr float kLift = 1.0f; // metres above the track a recovered jeep is set down

bool finite(eng::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Heading in degrees on the ground plan, height ignored: 0 along +z and 90 along +x, so from (0,
// 0, 0) to (5, 0, 0) it is atan2(5, 0) = 90.
float yawAlong(eng::Vec3 from, eng::Vec3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * eng::kRad2Deg;
}

// A rival put back drives on to the waypoint after the one nearest its new place.
void aimAtNextWaypoint(carBotScript& bot, eng::Vec3 at) {
    if (bot.randomTargets || bot.target.empty()) return;
    size_t nearest = 0;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < bot.target.size(); ++i) {
        // Empty entries are skipped but keep their index, so `nearest` still counts in the bot's
        // own list.
        if (!bot.target[i]) continue;
        const float d = (bot.target[i]->transform().position() - at).magnitude();
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // Wraps at the end of the route: with 4 waypoints and the nearest at index 3, the bot heads
    // for index 0. The lap count is left as it was.
    bot.currentWaypoint = static_cast<int>((nearest + 1) % bot.target.size());
}

} // namespace

void MapBounds::describe(eng::Fields<MapBounds>& f) {
    f.field("center", &MapBounds::center)
        .field("size", &MapBounds::size)
        .range(1, 100000)
        .field("fallDepth", &MapBounds::fallDepth)
        .range(1, 10000)
        .field("stallSeconds", &MapBounds::stallSeconds)
        .range(1, 100000);
}

MapBounds* MapBounds::of(const eng::Engine& engine) {
    return engine.findComponent<MapBounds>();
}

bool MapBounds::isOffMap(eng::Vec3 p) const {
    // Tested first because every comparison with NaN is false, so a NaN position would otherwise
    // pass as being on the map.
    if (!finite(p)) return true;
    const eng::Vec3 d = p - center;
    // `size` is the full extent, so half of it counts on either side of the centre: with size.x =
    // 200 a jeep is off beyond 100 m, while exactly 100 m is still on.
    if (std::fabs(d.x) > size.x * 0.5f || std::fabs(d.y) > size.y * 0.5f ||
        std::fabs(d.z) > size.z * 0.5f)
        return true;
    // Without a groundHeight function only the box counts. With one, ground at 12 and a fallDepth
    // of 20 put the limit at -8.
    return groundHeight && p.y < groundHeight(p.x, p.z) - fallDepth;
}

std::vector<eng::Object*> MapBounds::jeeps() const {
    std::vector<eng::Object*> found;
    for (auto* v : engine().findComponents<eng::VehicleController>())
        found.push_back(&v->object());
    // An object carrying both components is already in the list through its VehicleController, so
    // it is not added twice.
    for (auto* bot : engine().findComponents<carBotScript>())
        if (!bot->object().getComponent<eng::VehicleController>()) found.push_back(&bot->object());
    return found;
}

// The first call for a jeep records its place, half a metre up, and its heading; later calls
// return that record unchanged. The reference points into starts_, which a later call may shrink
// or grow, so copy what you need before calling again.
const MapBounds::Start& MapBounds::startOf(eng::Object& jeep) {
    std::erase_if(starts_, [](const Start& s) { return !s.jeep; });
    for (const Start& s : starts_)
        if (s.jeep.get() == &jeep) return s;
    const eng::Transform& t = jeep.transform();
    const eng::Vec3 f = t.forward();
    starts_.push_back({eng::Ref<eng::Object>(&jeep), t.position() + eng::Vec3{0, 0.5f, 0},
                       std::atan2(f.x, f.z) * eng::kRad2Deg});
    return starts_.back();
}

void MapBounds::recover(eng::Object& jeep) {
    const eng::Vec3 at = jeep.transform().position();
    eng::Vec3 position = startOf(jeep).position;
    float yaw = startOf(jeep).yaw;
    // A heading needs two points, so a shorter track leaves the recorded start in force.
    if (track.size() >= 2) {
        // Nearest track point on the ground plan (height is what went wrong).
        size_t best = 0;
        float bestDistance = std::numeric_limits<float>::max();
        for (size_t i = 0; i < track.size(); ++i) {
            const float dx = track[i].x - at.x, dz = track[i].z - at.z;
            // Squared distance is enough for comparing. If the jeep's position is not finite, the
            // index stands in for the distance, so point 0 wins rather than no comparison
            // succeeding.
            const float d = finite(at) ? dx * dx + dz * dz : static_cast<float>(i);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        // The jeep faces along the segment that leaves the chosen point, or at the last point
        // along the one that reaches it: of 5 points, best = 4 gives prev = 3 and next = 4. The
        // size check above keeps best - 1 from going below 0.
        const size_t next = best + 1 < track.size() ? best + 1 : best;
        const size_t prev = next == best ? best - 1 : best;
        position = track[best] + eng::Vec3{0, kLift, 0};
        yaw = yawAlong(track[prev], track[next]);
    }
    eng::Log::info("map bounds: " + jeep.name() + " left the map; put back at " +
                   std::to_string(static_cast<int>(position.x)) + ", " +
                   std::to_string(static_cast<int>(position.z)));
    if (auto* player = jeep.getComponent<eng::VehicleController>()) {
        player->ResetAt(position, yaw);
    } else if (auto* body = jeep.getComponent<eng::RigidBody>()) {
        body->teleport(position, eng::Quat::euler(0, yaw, 0));
        body->stop();
    }
    if (auto* bot = jeep.getComponent<carBotScript>())
        aimAtNextWaypoint(*bot, position);
    else {
        jeep.transform().setPosition(position);
        jeep.transform().setRotation(eng::Quat::euler(0, yaw, 0));
    }
    ++recoveries;
    for (auto& listener : recoveredListeners)
        listener(jeep);
}

// Rebuilds the driver list only when a reference has died or the count of components made has
// changed, which spares a search of the scene on each frame.
void MapBounds::refreshJeeps() {
    const bool lost = std::any_of(drivers_.begin(), drivers_.end(),
                                  [](const eng::Ref<eng::Component>& c) { return !c; });
    const size_t made =
        engine().componentsMade<eng::VehicleController>() + engine().componentsMade<carBotScript>();
    if (!lost && made == driversMade_) return;
    drivers_.clear();
    for (auto* v : engine().findComponents<eng::VehicleController>(true))
        drivers_.emplace_back(v);
    // A jeep with both components is listed by its VehicleController alone, so onLateFrame tests
    // it against the map but does not watch it for stalls.
    for (auto* bot : engine().findComponents<carBotScript>(true))
        if (!bot->object().getComponent<eng::VehicleController>()) drivers_.emplace_back(bot);
    driversMade_ = made;
}

void MapBounds::recoverOnRoute(carBotScript& bot) {
    // On the waypoint it could not reach, facing the one after it: it drives on past
    // whatever held it.
    eng::Object* at = nullptr;
    eng::Object* towards = nullptr;
    if (bot.randomTargets) {
        at = bot.randomTarget.get();
        auto* w = at ? at->getComponent<wayPointScript>() : nullptr;
        // A random walk has no fixed order, so the first successor serves for the heading only;
        // randomTarget itself is not changed.
        if (w && !w->nextTargets.empty()) towards = w->nextTargets.front().get();
    } else if (!bot.target.empty() && bot.currentWaypoint >= 0 &&
               bot.currentWaypoint < static_cast<int>(bot.target.size())) {
        const int n = static_cast<int>(bot.target.size());
        at = bot.target[bot.currentWaypoint].get();
        towards = bot.target[(bot.currentWaypoint + 1) % n].get();
    }
    // With no waypoint to stand on, the general recovery by track or start place takes over.
    if (!at) {
        recover(bot.object());
        return;
    }
    const eng::Vec3 p = at->transform().position() + eng::Vec3{0, kLift, 0};
    // Without a following waypoint the bot keeps its present heading, flattened to a yaw.
    const float yaw =
        towards
            ? yawAlong(p, towards->transform().position())
            : std::atan2(bot.transform().forward().x, bot.transform().forward().z) * eng::kRad2Deg;
    eng::Log::info("map bounds: " + bot.object().name() + " made no progress for " +
                   std::to_string(static_cast<int>(stallSeconds)) +
                   " s; put back on its route at " + at->name());
    if (auto* body = bot.object().getComponent<eng::RigidBody>()) {
        body->teleport(p, eng::Quat::euler(0, yaw, 0));
        body->stop();
    } else {
        bot.transform().setPosition(p);
        bot.transform().setRotation(eng::Quat::euler(0, yaw, 0));
    }
    ++recoveries;
    for (auto& listener : recoveredListeners)
        listener(bot.object());
}

void MapBounds::watchProgress(carBotScript& bot) {
    // A wrecked or disabled bot is not expected to move, so standing still does not count as a
    // stall.
    if (!bot.isAlife || !bot.enabled()) return;
    const eng::Object* waypoint = bot.randomTargets ? bot.randomTarget.get()
                                  : bot.target.empty() || bot.currentWaypoint < 0 ||
                                          bot.currentWaypoint >= static_cast<int>(bot.target.size())
                                      ? nullptr
                                      : bot.target[bot.currentWaypoint].get();
    if (!waypoint) return;
    std::erase_if(progress_, [](const Progress& p) { return !p.bot; });
    auto it = std::find_if(progress_.begin(), progress_.end(),
                           [&](const Progress& p) { return p.bot.get() == &bot; });
    if (it == progress_.end()) {
        // The null waypoint differs from the real one, so the test below takes the progress branch
        // at once and fills in distance and time.
        progress_.push_back({eng::Ref<carBotScript>(&bot), nullptr, 0, 0});
        it = progress_.end() - 1;
    }
    const float now = engine().time().time;
    const float distance =
        (waypoint->transform().position() - bot.transform().position()).magnitude();
    // A new waypoint, or a metre nearer the one it drives to, is progress.
    if (it->waypoint != waypoint || distance < it->nearest - 1) {
        it->waypoint = waypoint;
        it->nearest = distance;
        it->since = now;
    } else if (now - it->since > stallSeconds) {
        recoverOnRoute(bot);
        // The distance is measured afresh from the new place, and the restarted clock gives the
        // bot another full stallSeconds; with the old time it would be put back again on the next
        // frame.
        it->nearest = (waypoint->transform().position() - bot.transform().position()).magnitude();
        it->since = now;
    }
}

void MapBounds::onLateFrame() {
    refreshJeeps();
    for (const eng::Ref<eng::Component>& driver : drivers_) {
        // The cached list can hold destroyed or inactive jeeps between rebuilds, so each is
        // checked before its object is used.
        if (!driver || driver->isDestroyed() || !driver->object().activeInHierarchy()) continue;
        eng::Object& jeep = driver->object();
        // Has to come before recover: the first call stores the current position, which by then
        // would be the one off the map.
        startOf(jeep); // where it began, for scenes without a track
        if (isOffMap(jeep.transform().position()))
            recover(jeep);
        else if (auto* bot = dynamic_cast<carBotScript*>(driver.get()))
            watchProgress(*bot);
    }
}

} // namespace offroad
