/*
 * Draws a jeep's headlamps in two independent ways. onStart builds both glow cones once, as a
 * single mesh on a child object that then follows the jeep by itself. onLateFrame republishes the
 * lamp's world position, direction and colour as global shader values for the ground light, and
 * onDisable switches that light off. Both ways start from lampsLocal and the same pitch, so beams
 * and lit patch stay aligned.
 */
#include "game/locations/headlamps.h"

#include "platform/data/fields.h"
#include "platform/packages/vehicle/jeep_model.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"

#include <cmath>

namespace offroad {

using namespace eng;

namespace {

// A beam along +z: a widening cone of glow, bright at the lamp, gone at `length`.
void addBeam(std::vector<Vec3>& pos, std::vector<Color>& col, std::vector<uint32_t>& tris,
             Vec3 lamp, float length, float farRadius, Color c) {
    const int sides = 12;
    // Indexes are offset by the vertices already present, so the second beam, starting at 24,
    // appends to the first one's arrays.
    const uint32_t base = static_cast<uint32_t>(pos.size());
    for (int ring = 0; ring < 2; ++ring) {
        float r = ring ? farRadius : 0.12f, z = ring ? length : 0.0f;
        Color k = ring ? Color{c.r, c.g, c.b, 0} : Color{c.r, c.g, c.b, 0.22f};
        for (int i = 0; i < sides; ++i) {
            float a = 2 * kPi * i / sides;
            // The 0.6 flattens the cone, making it wider than it is high.
            pos.push_back(lamp + Vec3{std::cos(a) * r, std::sin(a) * r * 0.6f, z});
            col.push_back(k);
        }
    }
    for (int i = 0; i < sides; ++i) {
        // Two triangles join each side of the near ring to the far one; the modulo closes the
        // cone, so side 11 uses vertices 11, 0, 23 and 12.
        uint32_t a = base + i, b = base + (i + 1) % sides, c2 = a + sides, d = b + sides;
        tris.insert(tris.end(), {a, c2, b, b, c2, d});
    }
}

} // namespace

void Headlamps::describe(Fields<Headlamps>& f) {
    f.field("offset", &Headlamps::offset)
        .field("spacing", &Headlamps::spacing)
        .field("range", &Headlamps::range)
        .field("spread", &Headlamps::spread)
        .field("pitch", &Headlamps::pitch)
        .field("color", &Headlamps::color)
        .field("intensity", &Headlamps::intensity);
}

Vec3 Headlamps::lampsLocal() const {
    const JeepModel* model = object().getComponent<JeepModel>();
    return model ? model->modelOrigin + offset : offset;
}

void Headlamps::onStart() {
    Object* beams = engine().createObject("HeadlampBeams", &transform());
    beams->transform().setLocalPosition(lampsLocal());
    beams->transform().setLocalEulerAngles({pitch, 0, 0});
    std::vector<Vec3> pos;
    std::vector<Color> col;
    std::vector<uint32_t> tris;
    // With the defaults the beams are 45 * 0.4 = 18 m long and about 6.1 m in radius at the far
    // end. Changing range, spread or color after this point alters only the ground light.
    const float length = range * 0.4f, radius = length * std::tan(spread * kDeg2Rad) * 0.7f;
    for (float s : {-0.5f, 0.5f})
        addBeam(pos, col, tris, {s * spacing, 0, 0}, length, radius, color);
    auto mesh = std::make_shared<Mesh>("headlamp_beams");
    mesh->setVertices(std::move(pos));
    mesh->setColors(std::move(col));
    mesh->setTriangles(std::move(tris));
    beams->addComponent<MeshFilter>()->mesh = mesh;
    auto* r = beams->addComponent<MeshRenderer>();
    if (auto m = Material::create("particles/additive")) {
        m->setColor("_TintColor", Color{1, 1, 1, 1});
        r->materials = {m};
    }
    r->castShadows = false;
    r->receiveShadows = false;
}

void Headlamps::onLateFrame() {
    Vec3 p = transform().transformPoint(lampsLocal());
    Vec3 d = transform().rotation() * (Quat::euler(pitch, 0, 0) * Vec3::forward());
    Shader::setGlobalVector("_LampPos", {p.x, p.y, p.z, range});
    // The fourth components carry the limits of the cone: range in _LampPos, and here the cosine
    // of the half-angle, about 0.90 for 26 degrees.
    Shader::setGlobalVector("_LampDir", {d.x, d.y, d.z, std::cos(spread * kDeg2Rad)});
    Shader::setGlobalVector("_LampColor",
                            {color.r * intensity, color.g * intensity, color.b * intensity, 1});
    Shader::setGlobalFloat("_LampOn", 1);
    Shader::enableKeyword("HEADLAMPS"); // the ground's lit patch, computed only while on
}

// The global values and the keyword outlast this component, so they must be cleared here; the next
// onLateFrame sets them again.
void Headlamps::onDisable() {
    Shader::setGlobalFloat("_LampOn", 0);
    Shader::disableKeyword("HEADLAMPS");
}

} // namespace offroad
