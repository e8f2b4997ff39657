/*
 * Turns the first active settings component in the scene's list into the LightingSetup a view is
 * drawn with, and maps the fog mode to and from JSON. Components join and leave the RenderScene
 * list as they enable and disable, and lighting() reads that list afresh on each call, so a
 * changed field shows in the next call.
 */
#include "platform/render/render_settings.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/data/json.h"
#include "platform/render/light.h"
#include "platform/render/render_scene.h"
#include "platform/render/renderer.h"

namespace eng {

// Accepts the exact name or the enum number, so "Exponential" and 2 both give
// FogMode::Exponential. On other input v keeps its old value and the failure goes to ctx.
void readValue(const Json& j, FogMode& v, LoadContext& ctx) {
    static const char* names[] = {"Linear", "Exponential", "ExponentialSquared"};
    for (int i = 0; i < 3; ++i)
        if ((j.is_string() && j.get<std::string>() == names[i]) ||
            (j.is_number_integer() && j.get<int>() == i + 1)) {
            v = static_cast<FogMode>(i + 1);
            return;
        }
    ctx.fail("\"Linear\", \"Exponential\" or \"ExponentialSquared\"", j);
}

void writeValue(const FogMode& v, Json& out) {
    static const char* names[] = {"Linear", "Exponential", "ExponentialSquared"};
    // Needs v in 1..3: the enum starts at 1, the array at 0.
    out = names[static_cast<int>(v) - 1];
}

void RenderSettings::describe(Fields<RenderSettings>& f) {
    f.field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStartDistance", &RenderSettings::fogStartDistance)
        .field("fogEndDistance", &RenderSettings::fogEndDistance)
        .field("skyTopColor", &RenderSettings::skyTopColor)
        .field("skyHorizonColor", &RenderSettings::skyHorizonColor)
        .field("skyGroundColor", &RenderSettings::skyGroundColor)
        .field("sunSize", &RenderSettings::sunSize)
        .field("sun", &RenderSettings::sun);
}

void RenderSettings::onEnable() {
    // New entries go to the end of the list, so among several active settings the one enabled
    // earliest applies.
    if (auto* s = RenderScene::of(engine())) RenderScene::add(s->settings, this);
}

void RenderSettings::onDisable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::remove(s->settings, this);
}

LightingSetup RenderSettings::lighting(const Engine& engine, const Light** sunOut) {
    static const RenderSettings defaults;
    const RenderSettings* rs = &defaults;
    const Light* sun = nullptr;
    if (auto* scene = RenderScene::of(engine)) {
        for (RenderSettings* s : scene->settings)
            if (s->isActiveAndEnabled()) {
                rs = s;
                break;
            }
        // A sun named in the settings counts only while it is active; otherwise the first active
        // directional light in the list takes its place.
        if (rs != &defaults && rs->sun && rs->sun->isActiveAndEnabled()) sun = rs->sun.get();
        if (!sun)
            for (Light* l : scene->lights)
                if (l->isActiveAndEnabled() && l->type == Light::Type::Directional) {
                    sun = l;
                    break;
                }
    }
    LightingSetup out;
    out.ambient = rs->ambientLight;
    // The enum numbers are the codes LightingSetup expects (ExponentialSquared is 3), with 0 left
    // for fog switched off.
    out.fogMode = rs->fog ? static_cast<int>(rs->fogMode) : 0;
    out.fogColor = rs->fogColor;
    out.fogDensity = rs->fogDensity;
    out.fogStart = rs->fogStartDistance;
    out.fogEnd = rs->fogEndDistance;
    out.skyTop = rs->skyTopColor;
    out.skyHorizon = rs->skyHorizonColor;
    out.skyGround = rs->skyGroundColor;
    // Degrees become radians here: the default 1.5 gives about 0.026.
    out.sunSize = rs->sunSize * kDeg2Rad;
    if (sun) {
        out.sunDirection = sun->direction().normalized();
        out.sunColor = sun->color * sun->intensity;
        out.sunColor.a = 1;
    } else {
        // No sun: ambient light alone, with the sky's sun low in the south-west.
        out.sunDirection = Quat::euler(40, 30, 0) * Vec3::forward();
        out.sunColor = {0, 0, 0, 1};
    }
    // Written even without a sun, so the caller gets null and not an old pointer.
    if (sunOut) *sunOut = sun;
    return out;
}

} // namespace eng
