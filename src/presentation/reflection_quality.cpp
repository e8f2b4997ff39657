/*
 * Fits the CubemapController on the same object to the graphics quality level. onCreate applies
 * the current level, and onFrame compares it with the one apply last stored in level_, so the
 * controller is touched only when the level changes. apply either sets size and refresh rate and
 * then enables the controller, or keeps it off and publishes its blank map.
 */
#include "presentation/reflection_quality.h"

#include "platform/data/fields.h"
#include "platform/render/quality_settings.h"
#include "platform/render/shader.h"
#include "presentation/cubemap_controller.h"

#include <algorithm>

namespace offroad {

namespace {
int currentLevel(const eng::Engine& engine) {
    eng::QualitySettings* q = eng::QualitySettings::of(engine);
    return q ? q->level() : 3;
}
} // namespace

void ReflectionQuality::describe(eng::Fields<ReflectionQuality>& f) {
    // What the controller takes for each quality level (0 keeps it off).
    f.field("refreshRates", &ReflectionQuality::refreshRates)
        .range(-60, 60)
        .field("sizes", &ReflectionQuality::sizes)
        .range(0, 2048);
}

void ReflectionQuality::onCreate() {
    if (auto* c = object().getComponent<CubemapController>()) apply(*c, currentLevel(engine()));
}

void ReflectionQuality::onFrame() {
    int level = currentLevel(engine());
    if (level == level_) return;
    auto* c = object().getComponent<CubemapController>();
    // level_ keeps its old value here, so a controller that turns up later is still set up on a
    // following frame.
    if (!c) return;
    c->setEnabled(false);
    apply(*c, level);
}

void ReflectionQuality::apply(CubemapController& c, int level) {
    level_ = level;
    auto at = [level](const std::vector<int>& v) {
        // A level past the end takes the last entry: level 7 with six entries reads index 5. An
        // empty list gives 0, which as a size keeps the controller off.
        return v.empty() ? 0 : v[static_cast<size_t>(std::clamp<int>(level, 0, int(v.size()) - 1))];
    };
    int size = at(sizes);
    if (size <= 0) {
        // Kept off before it ever builds: show the blank map as its disable step would.
        c.setEnabled(false);
        for (const char* name : {"_Cube", "_CubeHDR", "_CubeBlurHDR"})
            eng::Shader::setGlobalTexture(name, c.blankCubemap);
        return;
    }
    c.cubemapSize = size;
    c.refreshRate = static_cast<CubemapController::RefreshRate>(at(refreshRates));
    c.setEnabled(true);
}

} // namespace offroad
