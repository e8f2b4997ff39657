#pragma once

#include "platform/core/component.h"
#include "platform/render/bounds.h"
#include "platform/render/level_demand.h"

#include <memory>
#include <optional>
#include <vector>

namespace eng {

template <class T>
class Fields;
class Material;
class MeshFilter;

class Mesh;

// A simpler mesh to draw from some distance on.
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    float distance = 0; // metres from the camera to the mesh's bounds, times the quality's lodBias
    // Measured to the renderer's lodBounds instead: pieces that change level together
    // (a group of ground chunks and the one far mesh that stands in for all of them).
    bool byLodBounds = false;
    // When set, the level is made only while a camera is near (see LevelStreamer):
    // `mesh` is empty until then, and the next coarser level that is there draws.
    MeshMaker make{};
    LevelDemand demand{};
};

// Draws its object's MeshFilter mesh: submesh i with material i (the last material
// for any submesh beyond the list). Farther away it may draw one of its `lods`
// instead (set in code; they share the materials).
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    std::vector<MeshLod> lods; // by increasing distance
    // In the object's own frame: what the levels marked byLodBounds measure to.
    std::optional<Bounds> lodBounds;
    // Drawn only where some of it shows through the scene's fog: once all of it lies
    // where the fog leaves nothing of a surface's colour, it is left out. For things
    // seen against fogged ground or the horizon (props), not the ground itself, which
    // would open onto the sky below the horizon.
    bool fogHides = false;

    // The mesh to draw at this distance (metres to the bounds; `lodBoundsDistance` to
    // lodBounds) and LOD bias.
    const Mesh* meshAt(const Mesh& full, float distance, float lodBias) const {
        return meshAt(full, distance, lodBias, distance);
    }
    // A level that is not there (made on demand, not built yet) gives way to the next
    // coarser one that is, or failing that the nearest finer one.
    const Mesh* meshAt(const Mesh& full, float distance, float lodBias, float lodBoundsDistance,
                       bool fullResident = true) const;
    // Level 0 is the MeshFilter's mesh, level i + 1 is lods[i].
    int levelAt(float distance, float lodBias, float lodBoundsDistance) const;
    // Levels made on demand that a view at these distances draws now or soon are asked
    // for, and those it is near are kept (at `time`).
    void noteDemand(MeshFilter& filter, float distance, float lodBias, float lodBoundsDistance,
                    float time);
    // Some level, or the MeshFilter's mesh, is made on demand.
    bool hasLevelsOnDemand(const MeshFilter& filter) const;
    LevelDemand meshDemand; // the MeshFilter's mesh, when it is made on demand

    static void describe(Fields<MeshRenderer>& f);

    void onEnable() override;
    void onDisable() override;

    // The first material as shared with others.
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // The first material, copied for this renderer alone on first use (so changing it
    // changes only this object).
    Material* material();

    // The mesh's bounds in world space (empty without a mesh).
    Bounds worldBounds() const;
    MeshFilter* meshFilter() const;
    // Drawn by some camera in the last rendered frame.
    bool isVisible() const;

    long lastRenderedFrame = -1; // frame count of the last view that drew it

private:
    bool ownsMaterial_ = false;
};

} // namespace eng
