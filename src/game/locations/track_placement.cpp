/*
 * Sets an object down beside a generated track, once, at creation. onCreate picks the main route
 * or a side track from the builder's location, turns the distance into a point and a heading on
 * the centre line, and then applies side offset, ground height and yaw. If the track cannot be
 * found, it logs an error and leaves the object where it was.
 */
#include "game/locations/track_placement.h"

#include "game/locations/location_builder.h"
#include "platform/core/log.h"
#include "platform/data/fields.h"
#include "platform/math/mathf.h"

#include <algorithm>
#include <cmath>

namespace offroad {

namespace {
// Distances become point indices by dividing by this, so it has to match the generator's spacing.
constexpr float kPointSpacing = 2; // metres between a track's centre-line points
}

void PlaceOnTrack::describe(eng::Fields<PlaceOnTrack>& f) {
    f.field("target", &PlaceOnTrack::target)
        .field("track", &PlaceOnTrack::track)
        .field("at", &PlaceOnTrack::at)
        .field("side", &PlaceOnTrack::side)
        .field("height", &PlaceOnTrack::height)
        .field("yaw", &PlaceOnTrack::yaw);
}

void PlaceOnTrack::onCreate() {
    eng::Object& placed = target ? *target : object();
    const LocationBuilder* builder = engine().findComponent<LocationBuilder>();
    const GeneratedLocation* loc = builder ? &builder->location() : nullptr;
    const std::vector<Vec3>* line = nullptr;
    if (loc && track < 0) line = &loc->route;
    if (loc && track >= 0 && static_cast<size_t>(track) < loc->sideTracks.size())
        line = &loc->sideTracks[static_cast<size_t>(track)];
    if (!line || line->size() < 2) {
        eng::Log::error("PlaceOnTrack: no track " + std::to_string(track) + " for '" +
                        placed.name() + "' (is a LocationBuilder listed before it?)");
        return;
    }
    const float length = kPointSpacing * static_cast<float>(line->size() - 1);
    // On a 100 m track, at = -10 means 90 m; values past either end stop there.
    const float along = std::clamp(at < 0 ? length + at : at, 0.0f, length);
    // The cap keeps point i + 1 valid at the very end: with 51 points and 100 m, i is 49 and the
    // fraction 1, which gives the last point.
    const size_t i = std::min(line->size() - 2, static_cast<size_t>(along / kPointSpacing));
    const Vec3 a = (*line)[i], b = (*line)[i + 1];
    const Vec3 p =
        a + (b - a) * std::clamp(along / kPointSpacing - static_cast<float>(i), 0.0f, 1.0f);
    // A heading of 0 faces +z and 90 faces +x, hence x before z.
    const float heading = std::atan2(b.x - a.x, b.z - a.z) * eng::kRad2Deg;
    const Vec3 right{std::cos(heading * eng::kDeg2Rad), 0, -std::sin(heading * eng::kDeg2Rad)};
    Vec3 spot = p + right * side;
    // The ground is sampled after the side offset, so the height fits the final spot rather than
    // the centre line.
    spot.y = loc->heightAt(spot.x, spot.z) + height;
    placed.transform().setPosition(spot);
    placed.transform().setRotation(eng::Quat::euler(0, heading + yaw, 0));
}

} // namespace offroad
