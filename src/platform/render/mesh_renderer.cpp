#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_scene.h"

namespace eng {

void MeshRenderer::describe(Fields<MeshRenderer>& f) {
    f.field("materials", &MeshRenderer::materials)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::onEnable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::add(s->renderers, this);
}

void MeshRenderer::onDisable() {
    if (auto* s = RenderScene::of(engine())) RenderScene::remove(s->renderers, this);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (materials.empty() || !materials[0]) return nullptr;
    if (!ownsMaterial_) {
        materials[0] = std::make_shared<Material>(*materials[0]);
        ownsMaterial_ = true;
    }
    return materials[0].get();
}

MeshFilter* MeshRenderer::meshFilter() const {
    return object().getComponent<MeshFilter>();
}

Bounds MeshRenderer::worldBounds() const {
    MeshFilter* mf = meshFilter();
    if (!mf || !mf->mesh) return {transform().position(), {}};
    return mf->mesh->bounds().transformed(transform().localToWorldMatrix());
}

const Mesh* MeshRenderer::meshAt(const Mesh& full, float distance, float lodBias,
                                 float lodBoundsDistance) const {
    const Mesh* m = &full;
    for (const MeshLod& l : lods)
        if (l.mesh && (l.byLodBounds ? lodBoundsDistance : distance) >= l.distance * lodBias)
            m = l.mesh.get();
    return m;
}

bool MeshRenderer::isVisible() const {
    return lastRenderedFrame >= 0 && lastRenderedFrame + 1 >= engine().time().frameCount;
}

} // namespace eng
