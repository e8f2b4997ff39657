/*
 * Keeps a fixed pool of camera-facing quads that rise, change size and fade as a looping stream.
 * The first enable builds the pool and later ones restart it; after that onLateFrame ages the
 * puffs and sends each back to the emitter when its lifetime is over, so nothing is created or
 * destroyed while it runs.
 */
#include "platform/packages/vehicle/puff_emitter.h"

#include "platform/data/fields.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_codecs.h"
#include "platform/render/texture.h"

namespace eng {

void PuffEmitter::describe(Fields<PuffEmitter>& f) {
    f.field("texture", &PuffEmitter::texture)
        .field("startColor", &PuffEmitter::startColor)
        .field("endColor", &PuffEmitter::endColor)
        .field("count", &PuffEmitter::count)
        .range(0, 256)
        .field("lifetime", &PuffEmitter::lifetime)
        .field("riseSpeed", &PuffEmitter::riseSpeed)
        .field("startSize", &PuffEmitter::startSize)
        .field("endSize", &PuffEmitter::endSize)
        .field("spread", &PuffEmitter::spread)
        .field("additive", &PuffEmitter::additive);
}

void PuffEmitter::onEnable() {
    // Switched off and on within one frame, the stream carries on where it was instead of jumping
    // back to the start.
    if (!puffs_.empty() && hiddenInFrame_ == time().frameCount) return;
    if (puffs_.empty()) build();
    // Staggered ages, so the stream is full from the first frame.
    for (size_t i = 0; i < puffs_.size(); ++i) {
        respawn(puffs_[i]);
        // Must follow respawn, which sets the age to 0. Four puffs with a lifetime of 2 start at
        // 0, 0.5, 1 and 1.5.
        puffs_[i].age = lifetime * static_cast<float>(i) / static_cast<float>(puffs_.size());
    }
}

void PuffEmitter::onDisable() {
    hiddenInFrame_ = time().frameCount;
}

void PuffEmitter::build() {
    if (!texture) texture = Texture::load("images/particle_smoke.png");
    auto base = Material::create(additive ? "particles/additive" : "particles/alpha");
    if (base && texture) base->setMainTexture(texture);
    auto quad = Mesh::primitive("quad");
    // The count is read only here, so changing it after the pool exists has no effect. A negative
    // count gives no puffs.
    for (int i = 0; i < std::max(count, 0); ++i) {
        Object* o = engine().createObject("puff", &transform());
        o->addComponent<MeshFilter>()->mesh = quad;
        auto* r = o->addComponent<MeshRenderer>();
        r->castShadows = false;
        r->receiveShadows = false;
        // A copy for each puff, because onLateFrame tints them differently; the quad mesh can be
        // shared.
        if (base) r->materials = {std::make_shared<Material>(*base)};
        puffs_.push_back({&o->transform(), r, 0, {}, {}});
    }
}

void PuffEmitter::respawn(Puff& p) {
    Random& rnd = engine().random();
    p.age = 0;
    // The birthplace is kept in world space, so a moving emitter leaves its puffs behind although
    // they are its children.
    p.origin = transform().position();
    p.offset = {rnd.range(-spread, spread), rnd.range(0.0f, spread * 0.5f),
                rnd.range(-spread, spread)};
}

void PuffEmitter::onLateFrame() {
    const Camera* cam = Camera::main(engine());
    float dt = time().deltaTime;
    for (Puff& p : puffs_) {
        p.age += dt;
        if (p.age >= lifetime) respawn(p);
        // With a lifetime of 0 the puffs respawn each frame, and this avoids dividing by zero.
        float t = lifetime > 0 ? p.age / lifetime : 1.0f;
        Vec3 pos = p.origin + p.offset + Vec3{0, riseSpeed * p.age, 0};
        p.transform->setPosition(pos);
        float size = lerp(startSize, endSize, t);
        p.transform->setLocalScale({size, size, size});
        // The quad faces -z: turn its back away from the camera.
        if (cam) p.transform->setRotation(Quat::lookRotation(pos - cam->transform().position()));
        // Empty when the base material could not be created; the puff then still moves but isn't
        // tinted.
        if (Material* m = p.renderer->sharedMaterial()) {
            Color c{lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
                    lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
            m->setColor("_TintColor", c);
        }
    }
}

} // namespace eng
