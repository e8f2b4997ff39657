#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/vec3.h"

#include <vector>

namespace eng {
template <class C>
class Fields;
class Camera;
} // namespace eng

namespace offroad {

// Draws the map camera's icons over its top-down view, after the camera has
// rendered: the race start and finish, active mission markers, the rival jeeps
// and the player's jeep on top, the jeeps as arrows pointing their heading.
// Icons keep their size in pixels whatever the location's size.
class MapIcons : public eng::Component {
public:
    static void describe(eng::Fields<MapIcons>& f);

    float iconSize = 28;                          // pixels across a jeep's arrow on a 700-pixel map
    eng::Color playerColor{1.0f, 0.86f, 0.1f, 1}; // yellow
    eng::Color rivalColor{0.92f, 0.16f, 0.12f, 1}; // red
    eng::Color missionColor{0.2f, 0.9f, 0.3f, 1};  // green: a mission's start or end
    eng::Color startColor{1, 1, 1, 1};             // the start zone
    eng::Color finishColor{0.15f, 0.45f, 1.0f, 1}; // the finish zone
    eng::Color outlineColor{0.05f, 0.05f, 0.05f, 1};

    void onCameraRendered(eng::Camera& camera) override;

    // What one frame's map shows, for tests: an icon per thing, in drawing order.
    enum class Kind { Start, Finish, Mission, Rival, Player };
    struct Icon {
        Kind kind;
        eng::Vec3 position; // world metres
        float heading;      // degrees of yaw (jeeps)
    };
    // The icons the scene has now.
    std::vector<Icon> collect() const;

private:
    void draw(const eng::Camera& camera, const Icon& icon);
};

} // namespace offroad
