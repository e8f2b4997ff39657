#pragma once

#include "platform/physics/collider.h"
#include "platform/physics/height_grid.h"

#include <string>
#include <vector>

namespace eng {

// Ground from a height grid. Always static (also under a rigid body); the object's
// scale is not applied. Each grid cell can have its own ground material, mapped to a
// ground surface by name. Set a new grid with setGrid() (scene data: field "grid").
class TerrainCollider : public Collider {
public:
    TerrainCollider() : Collider(ColliderShape::Terrain) {}
    HeightGrid grid;
    // Surface name per material index; a missing or empty entry means `surface`.
    std::vector<std::string> materialSurfaces;

    static void describe(Fields<TerrainCollider>& f);
    // Replaces the grid; the world rebuilds the collider at the next step.
    void setGrid(HeightGrid newGrid);
    detail::ShapeKey shapeKey() const override;

private:
    uint32_t version_ = 0;
};

} // namespace eng
