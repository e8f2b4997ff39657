#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/value_codec.h"
#include "platform/math/color.h"

namespace eng {

template <class T>
class Fields;
class Light;
struct LightingSetup;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
// "Linear", "Exponential", "ExponentialSquared" or 1..3.
void readValue(const Json& j, FogMode& v, LoadContext& ctx);
void writeValue(const FogMode& v, Json& out);

// A scene's ambient light, fog and sky, set by one object in the scene. Without
// one the defaults below apply.
class RenderSettings : public Component {
public:
    Color ambientLight{0.42f, 0.44f, 0.5f, 1};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.7f, 0.78f, 0.86f, 1};
    float fogDensity = 0.01f;   // per metre (exponential modes)
    float fogStartDistance = 0; // metres (linear)
    float fogEndDistance = 300; // metres (linear)
    Color skyTopColor{0.22f, 0.42f, 0.78f, 1};
    Color skyHorizonColor{0.68f, 0.78f, 0.88f, 1};
    Color skyGroundColor{0.36f, 0.34f, 0.3f, 1};
    float sunSize = 1.5f; // radius of the sun disc in the sky, degrees
    Ref<Light> sun;       // null: the first enabled directional light

    static void describe(Fields<RenderSettings>& f);

    void onEnable() override;
    void onDisable() override;

    // The scene's lighting: from the enabled RenderSettings (defaults without one) and the sun.
    static LightingSetup lighting(const Engine& engine, const Light** sunOut = nullptr);
};

} // namespace eng
