/*
 * Lists a light's data fields and keeps the scene's list of lights in step with enabling and
 * disabling. The light type has its own reader and writer, which use names in the data and rely on
 * the name tables following the enum's order.
 */
#include "platform/render/light.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/data/json.h"
#include "platform/render/render_scene.h"

namespace eng {

void Light::describe(Fields<Light>& f) {
    f.field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("cullingMask", &Light::cullingMask);
}

void Light::onEnable() {
    // With no RenderScene the light is simply not listed.
    if (auto* s = RenderScene::of(engine())) RenderScene::add(s->lights, this);
}

void Light::onDisable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::remove(s->lights, this);
}

void readValue(const Json& j, Light::Type& v, LoadContext& ctx) {
    static const char* names[] = {"Directional", "Point", "Spot"};
    // The index is the enum value, so "Point" and 1 both give Type::Point. Anything else is
    // reported through ctx and leaves v unchanged.
    for (int i = 0; i < 3; ++i)
        if ((j.is_string() && j.get<std::string>() == names[i]) ||
            (j.is_number_integer() && j.get<int>() == i)) {
            v = static_cast<Light::Type>(i);
            return;
        }
    ctx.fail("\"Directional\", \"Point\" or \"Spot\"", j);
}

void writeValue(const Light::Type& v, Json& out) {
    static const char* names[] = {"Directional", "Point", "Spot"};
    // Writes the name even if the type was read as a number: 1 comes back as "Point".
    out = names[static_cast<int>(v)];
}

} // namespace eng
