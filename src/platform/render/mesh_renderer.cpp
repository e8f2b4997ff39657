/*
 * Picks which mesh an object draws at a given distance and notes which on-demand levels are
 * needed. Enabling puts the renderer in the engine's render scene; disabling takes it out and lets
 * go of the meshes made on demand. meshAt starts from the level levelAt wants and falls back to
 * one that is there, while noteDemand marks the levels to make or keep.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/engine.h"
#include "platform/data/fields.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/render_codecs.h"
#include "platform/render/render_scene.h"

#include <algorithm>
#include <limits>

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
    // Out of the scene's renderers nothing would let go of its levels made on demand.
    if (MeshFilter* mf = meshFilter()) mf->letGo();
    for (MeshLod& l : lods)
        if (l.make) l.mesh.reset();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials[0] = std::move(m);
    // Slot 0 holds a shared material again, so the next material() call copies it before handing
    // it out.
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

int MeshRenderer::levelAt(float distance, float lodBias, float lodBoundsDistance) const {
    int level = 0;
    // The scan runs to the end because levels can measure different distances; the last that
    // passes wins. With levels at 50 and 100 m and a bias of 2, a distance of 150 passes 100 but
    // not 200 and gives level 1.
    for (size_t i = 0; i < lods.size(); ++i) {
        const MeshLod& l = lods[i];
        if ((l.mesh || l.make) &&
            (l.byLodBounds ? lodBoundsDistance : distance) >= l.distance * lodBias)
            level = static_cast<int>(i) + 1;
    }
    return level;
}

const Mesh* MeshRenderer::meshAt(const Mesh& full, float distance, float lodBias,
                                 float lodBoundsDistance, bool fullResident) const {
    const int wanted = levelAt(distance, lodBias, lodBoundsDistance);
    auto at = [&](int level) -> const Mesh* {
        if (level == 0) return fullResident ? &full : nullptr;
        return lods[static_cast<size_t>(level - 1)].mesh.get();
    };
    const int count = static_cast<int>(lods.size()) + 1;
    // With two lods and level 1 wanted but not built, the order tried is 1, 2, 0. If none is there
    // the full mesh is returned even when not resident, so the result is never null.
    for (int level = wanted; level < count; ++level)
        if (const Mesh* m = at(level)) return m;
    for (int level = wanted - 1; level >= 0; --level)
        if (const Mesh* m = at(level)) return m;
    return &full;
}

bool MeshRenderer::hasLevelsOnDemand(const MeshFilter& filter) const {
    if (filter.madeOnDemand()) return true;
    for (const MeshLod& l : lods)
        if (l.make) return true;
    return false;
}

void MeshRenderer::noteDemand(MeshFilter& filter, float distance, float lodBias,
                              float lodBoundsDistance, float time) {
    // A level is wanted while the view is nearer than where the next coarser one takes
    // over (plus the margins); nearer still it stays, as the finer one's fallback.
    auto note = [&](LevelDemand& d, bool resident, size_t next) {
        // The coarsest level has nothing to take over from it, so with 0 against the largest float
        // it is wanted at any distance.
        float metres = 0, until = std::numeric_limits<float>::max();
        if (next < lods.size()) {
            metres = lods[next].byLodBounds ? lodBoundsDistance : distance;
            until = lods[next].distance * lodBias;
        }
        if (metres < until + kLevelKeepMargin) d.keptAt = time;
        if (!resident && metres < until + kLevelAskMargin) {
            d.asked = true;
            // At 90 m with a takeover at 100 m this gives -10; the lowest value, from the nearest
            // view, is the one kept.
            d.askDistance = std::min(d.askDistance, metres - until);
        }
    };
    if (filter.madeOnDemand()) note(meshDemand, filter.resident(), 0);
    for (size_t i = 0; i < lods.size(); ++i)
        if (lods[i].make) note(lods[i].demand, lods[i].mesh != nullptr, i + 1);
}

bool MeshRenderer::isVisible() const {
    // A renderer drawn in frame 41 is visible while the count is 41 or 42. The first test keeps
    // the starting -1 from passing at count 0.
    return lastRenderedFrame >= 0 && lastRenderedFrame + 1 >= engine().time().frameCount;
}

} // namespace eng
