#pragma once

#include "platform/core/component.h"
#include "platform/math/mat4.h"
#include "platform/packages/decals/dynamic_mesh.h"
#include "platform/render/bounds.h"

#include <memory>
#include <span>
#include <vector>

namespace eng {

template <class C>
class Fields;
class Material;
class Mesh;
class Object;
struct TextureAtlas;

// What dynamic meshes belong to: a decal, or the scene-wide decal root.
class DecalBase {
public:
    virtual ~DecalBase() = default;
};

// The package's root decal, parent of geometry that belongs to no single decal.
class DecalRoot : public DecalBase {
public:
    static const DecalRoot& instance();
};

// Where a decal's look comes from: its own material, or a sprite of a texture atlas.
enum class DecalSourceMode { Material = 0, Atlas = 1 };
std::span<const char* const> enumNames(DecalSourceMode);

// Holds a decal's projected geometry, in the decal's own space.
class DecalProjector {
public:
    explicit DecalProjector(const DecalBase& decal)
        : mesh(decal, DynamicMesh::RecreationMode::OnSizeChange) {}
    DynamicMesh mesh;
};

// A mesh a decal may land on, its triangles in world space (gathered once for many decals).
struct DecalReceiver {
    std::vector<Vec3> vertices; // world metres
    std::vector<uint32_t> triangles;
    Bounds bounds; // world
};
class Decal;
// The visible meshes under `root` (its own and its children's, terrain chunks included).
// A mesh made on demand that is not there now is made for its receiver (and let go with
// it) when it lies under one of `decals`; the rest of those are never made here.
std::vector<DecalReceiver> gatherDecalReceivers(Object& root, std::span<Decal* const> decals = {});
// One mesh as a receiver: its triangles taken into the world by `toWorld`.
DecalReceiver decalReceiverOf(const Mesh& mesh, const Mat4& toWorld, const Bounds& worldBounds);

// A decal: the unit box of its object (x across, y the projection depth, z along,
// scaled by the object's scale) projected downwards onto what lies in it. Projecting
// clips the receivers' triangles that face up into the box and keeps them in the
// projector, drawn by a mesh renderer on the decal's object.
class Decal : public Component, public DecalBase {
public:
    static void describe(Fields<Decal>& f);

    DecalSourceMode sourceMode = DecalSourceMode::Atlas;
    std::shared_ptr<Material> material;        // material mode
    std::shared_ptr<TextureAtlas> atlas;       // atlas mode
    int sprite = 0;                            // the atlas's sprite
    float lift = 0.02f;                        // metres above the ground, against depth fighting
    std::shared_ptr<DecalProjector> projector; // none until projected

    Mat4 localToWorldMatrix() const;
    // The box in world space: what a receiver must overlap to take any of it.
    Bounds worldBox() const;

    // Projects onto `receivers` and shows the result; returns the triangles made.
    int Project(std::span<const DecalReceiver> receivers);
};

} // namespace eng
