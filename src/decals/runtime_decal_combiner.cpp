/*
 * Merges the geometry of projected decals that share a texture atlas, so that one object draws
 * them together. The public Combine filters and groups the decals, the second walks the groups,
 * and the third builds the object for one group and switches its sources off.
 */
#include "decals/runtime_decal_combiner.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/packages/decals/decal.h"
#include "platform/packages/decals/dynamic_mesh.h"
#include "platform/packages/decals/texture_atlas.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <string>

namespace offroad {

using namespace eng;

namespace {

// Composite formatting with one argument: every "{0}" in `pattern` becomes `arg`.
std::string format(std::string pattern, const std::string& arg) {
    // The search resumes behind the inserted text, so an argument that itself contains "{0}" is
    // not expanded again and the loop ends. With "Combined Decals Root [{0}]" and "Road", the
    // match is at 22 and the next search starts at 26.
    for (size_t at = pattern.find("{0}"); at != std::string::npos;
         at = pattern.find("{0}", at + arg.size()))
        pattern.replace(at, 3, arg);
    return pattern;
}

} // namespace

// The projector test must hold before a decal's projector->mesh is read. Whether the decal is
// active plays no part.
bool RuntimeDecalCombiner::qualifies(const Decal& decal) {
    return decal.sourceMode == DecalSourceMode::Atlas && decal.projector != nullptr;
}

std::vector<Object*> RuntimeDecalCombiner::Combine(const std::vector<Decal*>& decals) {
    Mappings mappings;
    int withoutAtlas = 0;
    for (Decal* decal : decals) {
        if (!decal || !qualifies(*decal)) continue;
        // No atlas, no key to group under: such a decal stays as it is.
        if (!decal->atlas) {
            ++withoutAtlas;
            continue;
        }
        // A linear search instead of a map keeps first-appearance order: decals with atlases A, B,
        // A give A two decals, then B one. Atlases compare by pointer, so two with equal contents
        // stay apart.
        auto group = std::find_if(mappings.begin(), mappings.end(),
                                  [&](const auto& m) { return m.first == decal->atlas; });
        if (group == mappings.end()) {
            mappings.emplace_back(decal->atlas, std::vector<Decal*>{});
            // emplace_back may move the storage and invalidates the old end iterator, so the group
            // is looked up afresh.
            group = mappings.end() - 1;
        }
        group->second.push_back(decal);
    }
    if (withoutAtlas > 0)
        Log::warning(format("decals: {0} atlas decal(s) without an atlas left uncombined",
                            std::to_string(withoutAtlas)));
    return Combine(mappings);
}

std::vector<Object*> RuntimeDecalCombiner::Combine(const Mappings& mappings) {
    std::vector<Object*> result;
    if (mappings.empty()) return result;
    for (const auto& [atlas, decals] : mappings)
        if (Object* combined = Combine(decals, atlas)) result.push_back(combined);
    return result;
}

// Expects a non-null atlas and no null decals, which the grouping above ensures. The new object is
// created in the first decal's engine.
Object* RuntimeDecalCombiner::Combine(const std::vector<Decal*>& decals,
                                      const std::shared_ptr<TextureAtlas>& atlas) {
    if (decals.empty()) return nullptr;
    DynamicMesh mesh(DecalRoot::instance(), DynamicMesh::RecreationMode::Always);
    const std::string name = format("Combined Decals Root [{0}]", atlas->name);
    Object* object = decals.front()->engine().createObject(name);
    auto* filter = object->addComponent<MeshFilter>();
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->castShadows = false;
    const Mat4 worldToLocal = object->transform().worldToLocalMatrix();
    for (Decal* decal : decals) {
        if (!qualifies(*decal)) continue;
        // Two matrices carry the vertices from the decal's space to the world, then into the new
        // object's space, so they keep their place in the scene.
        mesh.Add(decal->projector->mesh, decal->localToWorldMatrix(), worldToLocal);
        // The source goes dark once its geometry is copied; otherwise it would be drawn twice.
        decal->object().setActive(false);
    }
    renderer->setSharedMaterial(atlas->material);
    filter->mesh = mesh.ConvertToMesh(nullptr, false);
    // Made once and never changed: the driver's copy is enough.
    filter->mesh->setUploadOnly(true);
    return object;
}

} // namespace offroad
