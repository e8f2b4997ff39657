#pragma once

#include "platform/core/component.h"
#include "platform/data/value_codec.h"
#include "platform/math/color.h"

namespace eng {

template <class T>
class Fields;

// A light. The renderer uses the first enabled directional light (or the one that
// RenderSettings names) as the sun: it shines along its object's forward.
class Light : public Component {
public:
    enum class Type { Directional, Point, Spot };

    Type type = Type::Directional;
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1;
    bool shadows = true;         // casts shadows (from quality level 3 up)
    float shadowStrength = 0.8f; // 0 none .. 1 black
    int cullingMask = -1;

    static void describe(Fields<Light>& f);

    void onEnable() override;
    void onDisable() override;

    // The way the light travels.
    Vec3 direction() const { return transform().forward(); }
};

// "Directional", "Point", "Spot" or 0..2.
void readValue(const Json& j, Light::Type& v, LoadContext& ctx);
void writeValue(const Light::Type& v, Json& out);

} // namespace eng
