/*
 * Decides each frame which of three driving hints the race HUD shows, from the jeep's position,
 * speed and range. onStart gathers what the later updates rely on: the gate, the way through it
 * and one list of track points. onLateFrame then works out whether the race is over and passes
 * that to three independent updates, which keep their outcome in the public flags and hand it to
 * show(). The HUD objects are looked up by name and cached, and one the scene lacks is skipped.
 */
#include "game/race/race_hints.h"

#include "game/flow/stored_settings.h"
#include "game/locations/location_builder.h"
#include "game/race/main_scene_script.h"
#include "game/race/race_clock.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/gui/ui_text.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/physics/collider.h"
#include "vehicles/car_control.h"

#include <cmath>
#include <limits>

namespace offroad {

namespace {

constexpr float kCountdownEnd = 5; // scaled seconds after the load: "GO!!!" is gone
constexpr float kThrottleOpen = 0.1f;

// Drops the height, so slopes and hills do not count in distances and directions.
eng::Vec3 flat(eng::Vec3 v) {
    return {v.x, 0, v.z};
}

} // namespace

void RaceHints::describe(eng::Fields<RaceHints>& f) {
    using C = RaceHints;
    f.field("startGateText", &C::startGateText)
        .field("lowRangeText", &C::lowRangeText)
        .field("startGateHint", &C::startGateHint)
        .field("startGateDistance", &C::startGateDistance)
        .field("mudCrawlSeconds", &C::mudCrawlSeconds)
        .field("crawlSpeed", &C::crawlSpeed)
        .field("lowRangeHintSeconds", &C::lowRangeHintSeconds)
        .field("offTrackDistance", &C::offTrackDistance)
        .field("showsStartGate", &C::showsStartGate)
        .field("showsLowRange", &C::showsLowRange)
        .field("showsTrackArrow", &C::showsTrackArrow)
        .field("trackDistance", &C::trackDistance);
}

void RaceHints::onStart() {
    race_.reset(object().getComponent<mainSceneScript>());
    if (!race_) eng::Log::error("race: RaceHints has no mainSceneScript beside it");
    const int language = storedLanguage(engine());
    for (auto [name, texts] : {std::pair{"StartGateHint/Text", &startGateText},
                               std::pair{"LowRangeHint/Text", &lowRangeText}}) {
        eng::Object* o = engine().findIncludingInactive(name);
        if (eng::UiText* t = o ? o->getComponent<eng::UiText>() : nullptr)
            t->setText(textIn(*texts, language));
    }
    show("StartGateHint", false);
    show("LowRangeHint", false);
    show("TrackArrow", false);

    // The way on through the gate: from the spawn point towards the gate.
    gate_.reset(engine().findWithTag("Start"));
    if (gate_ && race_ && !race_->playerResps.empty() && race_->playerResps.front()) {
        const eng::Vec3 way = flat(gate_->transform().position() -
                                   race_->playerResps.front()->transform().position());
        // A spawn point within 1 cm of the gate gives no usable direction, so the gate's own
        // forward stands in.
        pastGate_ = way.magnitude() > 0.01f ? way.normalized() : flat(gate_->transform().forward());
    }

    // Side tracks join the route in one list: driving on one is not being off the track. The order
    // of points does not matter to the nearest-point search.
    if (const LocationBuilder* location = engine().findComponent<LocationBuilder>()) {
        track_ = location->location().route;
        for (const auto& side : location->location().sideTracks)
            track_.insert(track_.end(), side.begin(), side.end());
    }
}

void RaceHints::onLateFrame() {
    if (!race_ || !race_->currentVhicle) return;
    const CarControl* car = race_->currentVhicle->getComponent<CarControl>();
    const bool over = race_->isGameOver || (car && !car->isAlife);
    updateStartGate(over);
    updateLowRange(over);
    updateTrackArrow(over);
}

void RaceHints::updateStartGate(bool over) {
    const CarControl* car = race_->currentVhicle->getComponent<CarControl>();
    // Entering the gate or the end of the race clears the hint at once; the distance is only
    // tested while it is hidden.
    if (!startGateHint || !gate_ || !car || car->isStart || over) {
        showsStartGate = false;
    } else if (!showsStartGate && engine().time().timeSinceLevelLoad() > kCountdownEnd) {
        // Once shown it stays until the jeep is through, wherever it drives.
        const eng::Vec3 jeep = race_->currentVhicle->transform().position();
        // The dot product is the signed distance along the way on: with the way (0, 0, 1), a jeep
        // 31 m beyond the gate gives 31 and shows the hint at the default 30, while one beside or
        // before the gate does not.
        showsStartGate =
            flat(jeep - gate_->transform().position()).dot(pastGate_) > startGateDistance;
    }
    show("StartGateHint", showsStartGate);
}

void RaceHints::updateLowRange(bool over) {
    const eng::VehicleController* v = race_->currentVhicle->getComponent<eng::VehicleController>();
    const float now = engine().time().time;
    // The mud test comes last because it searches the scene's zones; the cheaper conditions
    // usually spare it.
    const bool crawling = v && !race_->isLow && v->throttle() > kThrottleOpen &&
                          std::fabs(v->speedKmh()) < crawlSpeed &&
                          inMud(race_->currentVhicle->transform().position());
    // A single frame without crawling starts the count again from zero.
    crawlingFor_ = crawling ? crawlingFor_ + engine().time().deltaTime : 0;
    // Renewed on every frame past the limit: with the defaults, crawling from 10 s to 14 s shows
    // the hint from 12 s until about 17 s.
    if (crawlingFor_ >= mudCrawlSeconds) lowRangeShownUntil_ = now + lowRangeHintSeconds;
    // Low range engaged, the hint has done its work.
    showsLowRange = !over && !race_->isLow && now < lowRangeShownUntil_;
    // Without this, shifting back to high range within the time left would bring the old hint up
    // again.
    if (race_->isLow) lowRangeShownUntil_ = -1;
    show("LowRangeHint", showsLowRange);
}

void RaceHints::updateTrackArrow(bool over) {
    if (track_.empty()) {
        showsTrackArrow = false;
        return;
    }
    const eng::Transform& jeep = race_->currentVhicle->transform();
    float best = std::numeric_limits<float>::max();
    eng::Vec3 nearest;
    for (const eng::Vec3& p : track_) {
        // Squared distances order the points the same way, so one root after the loop is enough.
        // Only the points count, not the lines between them: midway between two points 20 m apart
        // reads 10 m.
        const float d = flat(p - jeep.position()).sqrMagnitude();
        if (d < best) best = d, nearest = p;
    }
    trackDistance = std::sqrt(best);
    showsTrackArrow = !over && trackDistance > offTrackDistance;
    show("TrackArrow", showsTrackArrow);
    if (!showsTrackArrow) return;
    // Up on the screen is straight ahead of the jeep; the arrow turns clockwise for
    // a point to the right, as the mission compass does.
    const eng::Vec3 ahead = jeep.forward(), to = nearest - jeep.position();
    // Both angles run clockwise from +z: facing (0, 0, 1) with the point at (1, 0, 0) gives 90
    // degrees, negated below to turn the arrow right. A difference beyond half a turn gives the
    // same rotation.
    const float bearing = std::atan2(to.x, to.z) - std::atan2(ahead.x, ahead.z);
    if (eng::Object* arrow = hud("TrackArrow"))
        arrow->transform().setRotation(
            eng::Quat::angleAxis(-bearing * eng::kRad2Deg, eng::Vec3::forward()));
}

// Inside any mud zone: a box trigger tagged "mud", in its own frame.
bool RaceHints::inMud(eng::Vec3 position) const {
    for (eng::Object* zone : engine().findAllWithTag("mud")) {
        const eng::BoxCollider* box = zone->getComponent<eng::BoxCollider>();
        if (!box) continue;
        // In the zone's frame a turned zone needs only three comparisons with half the box size;
        // points on a face count as inside.
        const eng::Vec3 local = zone->transform().inverseTransformPoint(position) - box->center;
        if (std::fabs(local.x) <= box->size.x / 2 && std::fabs(local.y) <= box->size.y / 2 &&
            std::fabs(local.z) <= box->size.z / 2)
            return true;
    }
    return false;
}

eng::Object* RaceHints::hud(const std::string& name) {
    for (auto& [n, o] : hud_)
        if (n == name && o) return o.get();
    // Drops an entry whose reference has gone empty, so each name is held at most once. A name not
    // found is not stored and is searched for again on the next call.
    std::erase_if(hud_, [&](const auto& e) { return e.first == name; });
    eng::Object* o = engine().findIncludingInactive(name);
    if (o) hud_.emplace_back(name, eng::Ref<eng::Object>(o));
    return o;
}

void RaceHints::show(const std::string& name, bool visible) {
    eng::Object* o = hud(name);
    if (o && o->activeSelf() != visible) o->setActive(visible);
}

} // namespace offroad
