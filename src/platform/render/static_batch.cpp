/*
 * Bakes the meshes under one root into fewer, larger ones. A first pass sorts each renderer's
 * submeshes into groups, appending their vertices in the root's space; a second finds the
 * renderers that share a group with another; a third builds a mesh and child object per chosen
 * group and disables its sources. Grouping must be complete before anything is built, because
 * whether a group with one source is needed depends on that renderer's other groups.
 */
#include "platform/render/static_batch.h"

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace eng {

namespace {

struct Group {
    std::shared_ptr<Material> material;
    bool castShadows = true, receiveShadows = true;
    int layer = 0;
    std::vector<Vec3> positions, normals;
    std::vector<Color> colors;
    std::vector<Vec2> uv;
    std::vector<uint32_t> indices;
    std::vector<MeshRenderer*> sources;
};

} // namespace

int combineStaticMeshes(Engine& engine, Object& root, float cellSize) {
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren(renderers);
    Mat4 toRoot = root.transform().worldToLocalMatrix();
    using Key = std::tuple<const Material*, bool, bool, int, int, int>;
    std::map<Key, Group> groups;
    for (MeshRenderer* mr : renderers) {
        if (!mr->isActiveAndEnabled() || mr->materials.empty()) continue;
        MeshFilter* mf = mr->meshFilter();
        if (!mf || !mf->mesh || mf->mesh->vertexCount() == 0) continue;
        const Mesh& mesh = *mf->mesh;
        Mat4 m = toRoot * mr->transform().localToWorldMatrix();
        Mat4 n = m.inverse().transposed();
        Vec3 c = mr->worldBounds().center;
        // Floor keeps the cells equal in size across zero: with 64 m cells a centre at x = -10
        // falls in cell -1 and one at x = 10 in cell 0, where a bare cast would put both in 0.
        // cellSize must be above zero.
        int cx = static_cast<int>(std::floor(c.x / cellSize));
        int cz = static_cast<int>(std::floor(c.z / cellSize));
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.triangles(s);
            if (tris.empty()) continue;
            // Submeshes beyond the material list use its last entry: three submeshes with two
            // materials take 0, 1, 1.
            auto& mat = mr->materials[std::min<size_t>(s, mr->materials.size() - 1)];
            if (!mat) continue;
            Group& g = groups[Key{mat.get(), mr->castShadows, mr->receiveShadows,
                                  mr->object().layer(), cx, cz}];
            g.material = mat;
            g.castShadows = mr->castShadows;
            g.receiveShadows = mr->receiveShadows;
            g.layer = mr->object().layer();
            // Each submesh copies the mesh's whole vertex list, used or not, so its indices need
            // only this offset: with 100 vertices already in the group, index 5 becomes 105.
            uint32_t base = static_cast<uint32_t>(g.positions.size());
            for (int i = 0; i < mesh.vertexCount(); ++i) {
                g.positions.push_back(m.multiplyPoint3x4(mesh.vertices()[i]));
                Vec3 nv =
                    i < static_cast<int>(mesh.normals().size()) ? mesh.normals()[i] : Vec3::up();
                g.normals.push_back(n.multiplyVector(nv).normalized());
                g.colors.push_back(i < static_cast<int>(mesh.colors().size()) ? mesh.colors()[i]
                                                                              : Color::white());
                g.uv.push_back(i < static_cast<int>(mesh.uv().size()) ? mesh.uv()[i] : Vec2{});
            }
            // A mirroring transform turns the winding over.
            Vec3 x = m.multiplyVector(Vec3::right()), y = m.multiplyVector(Vec3::up()),
                 z = m.multiplyVector(Vec3::forward());
            bool mirrored = x.cross(y).dot(z) < 0;
            // Swapping the last two corners restores the facing: with base 100, a mirrored
            // triangle 0, 1, 2 is stored as 100, 102, 101.
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                g.indices.push_back(base + tris[i]);
                g.indices.push_back(base + tris[i + (mirrored ? 2 : 1)]);
                g.indices.push_back(base + tris[i + (mirrored ? 1 : 2)]);
            }
            // Renderers are handled one after another, so checking the last entry is enough to
            // list each once, even when several of its submeshes share the material.
            if (g.sources.empty() || g.sources.back() != mr) g.sources.push_back(mr);
        }
    }
    // A renderer merged for one of its materials is merged for all of them.
    std::vector<MeshRenderer*> merged;
    for (auto& [key, g] : groups)
        if (g.sources.size() >= 2) merged.insert(merged.end(), g.sources.begin(), g.sources.end());
    auto isMerged = [&](MeshRenderer* r) {
        return std::find(merged.begin(), merged.end(), r) != merged.end();
    };
    int made = 0;
    for (auto& [key, g] : groups) {
        // A group with one source is still built when that renderer is merged elsewhere, since
        // disabling the renderer would otherwise make this material's part vanish.
        if (g.sources.size() < 2 && !isMerged(g.sources.front())) continue;
        auto mesh = std::make_shared<Mesh>("Combined Mesh");
        mesh->setVertices(std::move(g.positions));
        mesh->setNormals(std::move(g.normals));
        mesh->setColors(std::move(g.colors));
        mesh->setUv(std::move(g.uv));
        mesh->setTriangles(std::move(g.indices));
        Object* o =
            engine.createObject("Combined Mesh (" + g.material->name() + ")", &root.transform());
        o->setLayer(g.layer);
        o->addComponent<MeshFilter>()->mesh = mesh;
        auto* r = o->addComponent<MeshRenderer>();
        r->materials = {g.material};
        r->castShadows = g.castShadows;
        r->receiveShadows = g.receiveShadows;
        for (MeshRenderer* src : g.sources)
            src->setEnabled(false);
        ++made;
    }
    return made;
}

} // namespace eng
