/*
 * Converts engine and gearbox settings between JSON and their structs. Reading starts from a copy
 * of the current value, fills it through a table of name and reader pairs, checks how the members
 * relate, and only then moves the copy into the target. A failed read therefore leaves the target
 * as it was. The code relies on ctx.fail() not returning.
 */
#include "platform/packages/vehicle/vehicle_settings_codec.h"

#include "platform/data/json.h"

#include <functional>
#include <utility>

namespace eng {

namespace {

// One member of a settings object: its JSON name and how to read it.
using MemberReader = std::pair<const char*, std::function<void(const Json&)>>;

// Walks the keys present in the JSON, not the table, so a member that is left out is never touched
// and keeps its value.
void readMembers(const Json& j, LoadContext& ctx, const std::vector<MemberReader>& members,
                 const char* what) {
    if (!j.is_object()) ctx.fail(what, j);
    for (auto& [key, value] : j.items()) {
        // Lives for one turn of the loop, so it covers both the unknown-key failure and whatever
        // the member's reader reports.
        PathScope s(ctx, key);
        const MemberReader* found = nullptr;
        for (auto& m : members)
            if (key == m.first) found = &m;
        if (!found) ctx.fail(what, "an unknown key \"" + key + "\"");
        found->second(value);
    }
}

// The reader holds references to target and ctx and must not outlive them; the tables below are
// temporaries used up within the readMembers() call.
template <class T>
MemberReader member(const char* name, T& target, LoadContext& ctx) {
    return {name, [&target, &ctx](const Json& j) { readValue(j, target, ctx); }};
}

} // namespace

void readValue(const Json& j, EngineSettings& v, LoadContext& ctx) {
    EngineSettings e = v;
    readMembers(j, ctx,
                {member("idleRpm", e.idleRpm, ctx), member("maxRpm", e.maxRpm, ctx),
                 member("limiterBand", e.limiterBand, ctx), member("peakTorque", e.peakTorque, ctx),
                 member("torqueCurve", e.torqueCurve, ctx), member("clutchRpm", e.clutchRpm, ctx),
                 member("engineBrakeTorque", e.engineBrakeTorque, ctx)},
                "engine settings {idleRpm, maxRpm, limiterBand, peakTorque, torqueCurve, "
                "clutchRpm, engineBrakeTorque}");
    // Checks the merged values, not just those given: a lone maxRpm of 700 fails against the
    // default idleRpm of 800. Equal values fail too.
    if (e.maxRpm <= e.idleRpm) ctx.fail("maxRpm above idleRpm", std::to_string(e.maxRpm));
    // curveTorque() stops at the first point at or above the rpm, which works only on rising
    // points. Equal neighbours pass, and so does an empty curve, which it treats as a flat
    // peakTorque.
    for (size_t i = 1; i < e.torqueCurve.size(); ++i)
        if (e.torqueCurve[i].x < e.torqueCurve[i - 1].x) {
            PathScope s(ctx, "torqueCurve");
            ctx.fail("curve points by rising rpm", std::to_string(e.torqueCurve[i].x));
        }
    v = std::move(e);
}

void writeValue(const EngineSettings& v, Json& out) {
    out = {{"idleRpm", v.idleRpm},
           {"maxRpm", v.maxRpm},
           {"limiterBand", v.limiterBand},
           {"peakTorque", v.peakTorque},
           {"torqueCurve", toJson(v.torqueCurve)},
           {"clutchRpm", v.clutchRpm},
           {"engineBrakeTorque", v.engineBrakeTorque}};
}

void readValue(const Json& j, GearboxSettings& v, LoadContext& ctx) {
    GearboxSettings g = v;
    readMembers(j, ctx,
                {member("ratios", g.ratios, ctx), member("reverseRatio", g.reverseRatio, ctx),
                 member("finalDrive", g.finalDrive, ctx), member("efficiency", g.efficiency, ctx),
                 member("shiftUpRpm", g.shiftUpRpm, ctx),
                 member("shiftDownRpm", g.shiftDownRpm, ctx), member("shiftTime", g.shiftTime, ctx),
                 member("minShiftInterval", g.minShiftInterval, ctx)},
                "gearbox settings {ratios, reverseRatio, finalDrive, efficiency, shiftUpRpm, "
                "shiftDownRpm, shiftTime, minShiftInterval}");
    if (g.ratios.empty()) {
        PathScope s(ctx, "ratios");
        ctx.fail("at least one forward gear", "an empty list");
    }
    // Equal thresholds fail as well, so an accepted gearbox has a band of rpm between shifting
    // down and shifting up.
    if (g.shiftDownRpm >= g.shiftUpRpm)
        ctx.fail("shiftDownRpm below shiftUpRpm", std::to_string(g.shiftDownRpm));
    v = std::move(g);
}

void writeValue(const GearboxSettings& v, Json& out) {
    out = {{"ratios", v.ratios},         {"reverseRatio", v.reverseRatio},
           {"finalDrive", v.finalDrive}, {"efficiency", v.efficiency},
           {"shiftUpRpm", v.shiftUpRpm}, {"shiftDownRpm", v.shiftDownRpm},
           {"shiftTime", v.shiftTime},   {"minShiftInterval", v.minShiftInterval}};
}

} // namespace eng
