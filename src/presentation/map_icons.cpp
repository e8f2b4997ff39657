#include "presentation/map_icons.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/packages/vehicle/vehicle_controller.h"
#include "platform/render/camera.h"
#include "platform/render/immediate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace offroad {

namespace {

// "Rival1", "Mission12": the prefix followed by a number.
bool isNumbered(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

} // namespace

void MapIcons::describe(eng::Fields<MapIcons>& f) {
    f.field("iconSize", &MapIcons::iconSize)
        .field("playerColor", &MapIcons::playerColor)
        .field("rivalColor", &MapIcons::rivalColor)
        .field("missionColor", &MapIcons::missionColor)
        .field("startColor", &MapIcons::startColor)
        .field("finishColor", &MapIcons::finishColor)
        .field("outlineColor", &MapIcons::outlineColor);
}

std::vector<MapIcons::Icon> MapIcons::collect() const {
    std::vector<Icon> icons;
    const eng::Engine& e = engine();
    if (eng::Object* start = e.findWithTag("Start"))
        icons.push_back({Kind::Start, start->transform().position(), 0});
    if (eng::Object* finish = e.findWithTag("Finish"))
        icons.push_back({Kind::Finish, finish->transform().position(), 0});
    for (eng::Object* root : e.roots()) {
        if (!root->activeInHierarchy()) continue;
        const eng::Transform& t = root->transform();
        if (isNumbered(root->name(), "Mission")) {
            // A mission shows where it is offered and, once shown, where it ends.
            for (const char* marker : {"Start", "End"})
                if (eng::Transform* m = t.find(marker); m && m->object().activeInHierarchy())
                    icons.push_back({Kind::Mission, m->position(), 0});
        } else if (isNumbered(root->name(), "Rival")) {
            icons.push_back({Kind::Rival, t.position(), t.eulerAngles().y});
        }
    }
    // The player's jeep is the one the vehicle controller drives.
    if (auto* player = e.findComponent<eng::VehicleController>()) {
        const eng::Transform& t = player->transform();
        icons.push_back({Kind::Player, t.position(), t.eulerAngles().y});
    }
    // Drawn in kind order: the jeeps over the markers, the player over everything.
    std::stable_sort(icons.begin(), icons.end(),
                     [](const Icon& a, const Icon& b) { return a.kind < b.kind; });
    return icons;
}

void MapIcons::onCameraRendered(eng::Camera& camera) {
    if (&camera.object() != &object()) return;
    eng::ImmediateRenderer* gl = eng::ImmediateRenderer::of(engine());
    if (!gl) return;
    gl->pushMatrix();
    gl->loadOrtho();
    for (const Icon& icon : collect())
        draw(camera, icon);
    gl->flush();
    gl->popMatrix();
}

void MapIcons::draw(const eng::Camera& camera, const Icon& icon) {
    eng::ImmediateRenderer& gl = *eng::ImmediateRenderer::of(engine());
    const eng::Vec3 at = camera.worldToViewportPoint(icon.position);
    const eng::Rect px = camera.pixelRect();
    if (px.width <= 0 || px.height <= 0) return;
    // One pixel in viewport units along each axis.
    const float ux = 1.0f / px.width, uy = 1.0f / px.height;
    auto corner = [&](float x, float y) {
        return eng::ImmediateRenderer::Vertex{{at.x + x * ux, at.y + y * uy, 0}, {0, 0}};
    };
    auto shape = [&](const std::vector<eng::Vec2>& points, float scale, eng::Color c) {
        std::vector<eng::ImmediateRenderer::Vertex> quad;
        for (eng::Vec2 p : points)
            quad.push_back(corner(p.x * scale, p.y * scale));
        gl.color(c);
        gl.quads(quad, nullptr);
    };
    // Sized for a 700-pixel map, and smaller on smaller maps down to 60 %.
    const float r = iconSize * 0.5f * std::max(0.6f, px.height / 700.0f);
    switch (icon.kind) {
    case Kind::Start:
    case Kind::Finish:
    case Kind::Mission: {
        // Squares for the race zones, a diamond for missions; dark edged.
        const bool diamond = icon.kind == Kind::Mission;
        const float s = r * 0.8f;
        std::vector<eng::Vec2> pts =
            diamond ? std::vector<eng::Vec2>{{0, s}, {s, 0}, {0, -s}, {-s, 0}}
                    : std::vector<eng::Vec2>{{-s, s}, {s, s}, {s, -s}, {-s, -s}};
        eng::Color fill = icon.kind == Kind::Start    ? startColor
                          : icon.kind == Kind::Finish ? finishColor
                                                      : missionColor;
        shape(pts, 1.35f, outlineColor);
        shape(pts, 1.0f, fill);
        break;
    }
    case Kind::Rival:
    case Kind::Player: {
        // An arrowhead along the heading: the view looks down with +z up the screen,
        // and a positive yaw turns clockwise seen from above.
        const float yaw = icon.heading * eng::kDeg2Rad;
        const float c = std::cos(yaw), s = std::sin(yaw);
        auto turn = [&](float x, float y) { return eng::Vec2{x * c + y * s, -x * s + y * c}; };
        std::vector<eng::Vec2> arrow = {turn(0, r), turn(r * 0.75f, -r * 0.8f), turn(0, -r * 0.35f),
                                        turn(-r * 0.75f, -r * 0.8f)};
        shape(arrow, 1.4f, outlineColor);
        shape(arrow, 1.0f, icon.kind == Kind::Player ? playerColor : rivalColor);
        break;
    }
    }
}

} // namespace offroad
