/*
 * Answers height and material queries on a sample grid and signals the physics world when the grid
 * is replaced. Both queries share one cell lookup, which clamps positions outside the grid to its
 * edge, and return 0 for a grid they cannot use.
 */
#include "platform/physics/terrain_collider.h"

#include "platform/physics/detail/codecs.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Cell index and the fraction within it along one axis, clamped to the grid.
void cellOf(float local, float cellSize, int samples, int& cell, float& fraction) {
    float f = std::clamp(local / cellSize, 0.0f, static_cast<float>(samples - 1));
    // Capping at samples - 2 keeps the cell's far corner inside the grid. With 5 samples 1 m
    // apart, position 4 gives cell 3 and fraction 1 rather than a cell 4 that has no far side.
    // Callers ensure at least 2 samples and a positive cell size.
    cell = std::min(static_cast<int>(std::floor(f)), samples - 2);
    fraction = f - cell;
}
} // namespace

int HeightGrid::materialAt(float localX, float localZ) const {
    if (material.empty() || width < 2 || depth < 2 || !(cellSize > 0)) return 0;
    int cx, cz;
    float fx, fz;
    cellOf(localX, cellSize, width, cx, fx);
    cellOf(localZ, cellSize, depth, cz, fz);
    // Materials belong to cells, one fewer per row than samples: at width 5, cell (2, 3) is entry
    // 3 x 4 + 2 = 14.
    size_t i = static_cast<size_t>(cz) * (width - 1) + cx;
    return i < material.size() ? material[i] : 0;
}

float HeightGrid::sampleHeight(float localX, float localZ) const {
    if (width < 2 || depth < 2 || !(cellSize > 0) ||
        heights.size() != static_cast<size_t>(width) * depth)
        return 0;
    int x, z;
    float fx, fz;
    cellOf(localX, cellSize, width, x, fx);
    cellOf(localZ, cellSize, depth, z, fz);
    // The same split as the collision surface: the diagonal from (x, z+1) to (x+1, z).
    float h00 = heightAt(x, z), h10 = heightAt(x + 1, z);
    float h01 = heightAt(x, z + 1), h11 = heightAt(x + 1, z + 1);
    // Each triangle is a plane through its own three corners. With h11 = 4 and the rest 0, the
    // point (0.75, 0.75) gives 4 - 1 - 1 = 2, where bilinear blending would give 2.25.
    if (fx + fz <= 1) return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    return h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
}

void TerrainCollider::describe(Fields<TerrainCollider>& f) {
    detail::describeCollider(f);
    f.field("grid", &TerrainCollider::grid)
        .field("materialSurfaces", &TerrainCollider::materialSurfaces);
}

void TerrainCollider::setGrid(HeightGrid newGrid) {
    grid = std::move(newGrid);
    // The shape key carries this counter, not the heights, so writing to grid directly leaves the
    // key unchanged. It is raised before refresh() so that the new key is already in place.
    ++version_;
    refresh();
}

detail::ShapeKey TerrainCollider::shapeKey() const {
    return {{}, {}, 0, isTrigger, false, version_};
}

} // namespace eng
