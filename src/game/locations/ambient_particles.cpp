/*
 * Draws a cloud of camera-facing quads as one mesh. onStart scatters the seeds and phases and
 * builds the UVs, colours and triangles, which then stay fixed; onLateFrame rewrites only the
 * vertex positions from those seeds and the game time. The rows of kStyles are looked up by enum
 * value, so their order must match Style. A style changed after the start alters drift and sway,
 * but not the image, tint, size or number of particles.
 */
#include "game/locations/ambient_particles.h"

#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

#include <cmath>
#include <iterator>
#include <random>

namespace offroad {

using namespace eng;

namespace {

struct StyleInfo {
    int count;
    float size;    // metres
    Vec3 velocity; // m/s, the drift of the whole cloud
    float wobble;  // metres of side-to-side sway
    const char* texture;
    const char* shader;
    Color tint;
};

// clang-format off
const StyleInfo kStyles[] = {
    // count, size, drift,             sway,  image,                        shader,               tint
    {700, 0.24f, {0.4f, -1.3f, 0.2f},  0.5f, "images/particle_snow.png", "particles/alpha",    {1, 1, 1, 0.9f}},          // Snow
    {160, 0.10f, {0.5f, 0.1f, 0.3f},   0.6f, "images/particle_soft.png", "particles/alpha",    {1, 0.98f, 0.85f, 0.8f}},  // Pollen
    {90,  0.22f, {0.6f, -0.7f, 0.3f},  0.9f, "images/particle_soft.png", "particles/alpha",    {0.85f, 0.42f, 0.12f, 0.9f}}, // Leaves
    {120, 0.30f, {1.6f, 0.05f, 0.5f},  0.4f, "images/particle_soft.png", "particles/alpha",    {0.85f, 0.72f, 0.55f, 0.35f}}, // Dust
    {90,  0.22f, {0.1f, 0.05f, 0.1f},  0.8f, "images/particle_soft.png", "particles/additive", {0.85f, 1.0f, 0.35f, 1}},  // Fireflies
};
// clang-format on

StyleInfo styleInfo(AmbientParticles::Style s) {
    // A negative value becomes a huge size_t, so one test catches both ends; row 1, pollen, stands
    // in.
    size_t i = static_cast<size_t>(s);
    return kStyles[i < std::size(kStyles) ? i : 1];
}

// Brings v into 0 to size, for a size above 0. fmod keeps the sign of v, so with size 36 a v of -5
// stays -5 and is lifted to 31.
float wrap(float v, float size) {
    v = std::fmod(v, size);
    return v < 0 ? v + size : v;
}

} // namespace

void AmbientParticles::describe(Fields<AmbientParticles>& f) {
    f.field("style", &AmbientParticles::style)
        .field("count", &AmbientParticles::count)
        .range(0, 20000)
        .field("area", &AmbientParticles::area);
}

void AmbientParticles::onStart() {
    const StyleInfo info = styleInfo(style);
    const int n = count > 0 ? count : info.count;
    size_ = info.size;
    // Seeded from the settings, so the same count and style give the same cloud on each run: 160
    // pollen particles seed with 160 * 31 + 1 = 4961.
    std::mt19937 rng(static_cast<uint32_t>(n * 31 + static_cast<int>(style)));
    std::uniform_real_distribution<float> u(0, 1);
    seeds_.resize(n);
    phases_.resize(n);
    for (int i = 0; i < n; ++i) {
        seeds_[i] = {u(rng) * area, u(rng) * area, u(rng) * area};
        phases_[i] = u(rng) * 6.2832f;
    }
    mesh_ = std::make_shared<Mesh>("ambient_particles");
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> tris;
    for (int i = 0; i < n; ++i) {
        // The corners run bottom left, top left, top right, bottom right; onLateFrame must write
        // its four vertices in this order or the image would be twisted.
        uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        // A little brightness spread so the cloud is not flat.
        float k = 0.85f + 0.15f * std::sin(phases_[i] * 3.0f);
        Color c{k, k, k, 1};
        colors.insert(colors.end(), {c, c, c, c});
        uint32_t b = static_cast<uint32_t>(i * 4);
        tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // Zeros for now: this sets the vertex count that onLateFrame relies on when it writes by
    // index.
    mesh_->setVertices(std::vector<Vec3>(n * 4));
    mesh_->setUv(std::move(uv));
    mesh_->setColors(std::move(colors));
    mesh_->setTriangles(std::move(tris));
    object().addComponent<MeshFilter>()->mesh = mesh_;
    auto material = Material::create(info.shader);
    if (material) {
        if (auto t = Texture::load(info.texture)) material->setMainTexture(t);
        material->setColor("_TintColor", info.tint);
    }
    auto* r = object().addComponent<MeshRenderer>();
    if (material) r->materials = {material};
    r->castShadows = false;
    r->receiveShadows = false;
    // The vertices are computed in world space, so the object stands unturned at the world origin;
    // its own offset would otherwise be added to them.
    transform().setPosition({0, 0, 0});
    transform().setRotation(Quat::identity());
}

void AmbientParticles::onLateFrame() {
    Camera* cam = Camera::main(engine());
    if (!cam || !mesh_) return;
    const StyleInfo info = styleInfo(style);
    const Vec3 eye = cam->transform().position();
    const Vec3 right = cam->transform().right() * (size_ * 0.5f);
    const Vec3 up = cam->transform().up() * (size_ * 0.5f);
    const float t = time().time, half = area * 0.5f;
    std::vector<Vec3>& v = mesh_->editVertices();
    for (size_t i = 0; i < seeds_.size(); ++i) {
        const float ph = phases_[i];
        Vec3 sway{std::sin(t * 0.9f + ph) * info.wobble, std::sin(t * 1.3f + ph * 2) * 0.2f,
                  std::cos(t * 0.7f + ph) * info.wobble};
        // Wrapping relative to the eye keeps a particle still in the world while the camera moves,
        // until it leaves the box and reappears on the opposite side. Without sway, a particle at
        // x 60 in a box of 36 seen from 50 gives 10, then -8, so it is drawn at 42; seen from 51
        // it gives 9, then -9, and again 42.
        Vec3 p = seeds_[i] + info.velocity * t + sway - eye;
        Vec3 c = eye + Vec3{wrap(p.x, area) - half, wrap(p.y, area) - half, wrap(p.z, area) - half};
        v[i * 4 + 0] = c - right - up;
        v[i * 4 + 1] = c - right + up;
        v[i * 4 + 2] = c + right + up;
        v[i * 4 + 3] = c + right - up;
    }
    mesh_->markChanged();
}

} // namespace offroad
