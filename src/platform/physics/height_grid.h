#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Terrain heights on a regular grid, in the terrain object's frame. Sample (x, z)
// lies at (x * cellSize, heights[z * width + x], z * cellSize): the grid starts at
// the object's origin and runs along its +x and +z axes.
struct HeightGrid {
    int width = 0;              // samples along x (at least 2)
    int depth = 0;              // samples along z (at least 2)
    float cellSize = 1.0f;      // metres between neighbouring samples
    std::vector<float> heights; // metres, width * depth values, row by row along x
    // Ground material per cell (cell (cx, cz) at cz * (width - 1) + cx); an index into
    // TerrainCollider::materialSurfaces. Empty: every cell is material 0.
    std::vector<uint8_t> material;

    float heightAt(int x, int z) const { return heights[static_cast<size_t>(z) * width + x]; }
    // Material of the cell under a point (local metres), clamped to the grid.
    int materialAt(float localX, float localZ) const;
    // Height of the triangulated surface under a point (local metres), clamped to the grid.
    float sampleHeight(float localX, float localZ) const;
};

} // namespace eng
