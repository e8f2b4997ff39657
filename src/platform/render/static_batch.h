#pragma once

namespace eng {

class Engine;
class Object;

// Merges the meshes under `root` that never move into few big ones: per material,
// shadow flags, layer and square cell of `cellSize` metres (so culling still drops
// what is out of view), each merged mesh on a new child of `root`. The merged
// renderers are disabled. Returns the number of merged meshes made.
int combineStaticMeshes(Engine& engine, Object& root, float cellSize = 64.0f);

} // namespace eng
