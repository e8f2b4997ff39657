#pragma once

#include "platform/core/transform.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng::detail {

// The parents of static colliders, each checked once per step however many colliders
// hang below it (a location's thousand rocks share a few parents). Internal to physics.
class AncestorWatch {
public:
    struct Node {
        const Transform* t = nullptr;
        std::weak_ptr<char> life; // the transform's object; a node may outlive it briefly
        const Transform* parent = nullptr;
        Node* up = nullptr; // the parent's node
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        uint32_t version = 0; // the transform's version when the values above were taken
        int refs = 0;
        int depth = 0;
        uint32_t moved = 0;        // last step it (or a parent) moved
        uint32_t restructured = 0; // last step it (or a parent) was rescaled or reparented
    };

    AncestorWatch() = default;
    AncestorWatch(const AncestorWatch&) = delete;
    AncestorWatch& operator=(const AncestorWatch&) = delete;

    // The node of `t`, counted once more; nullptr for nullptr.
    Node* acquire(const Transform* t);
    void release(Node* n);
    // Checks every node, parents first, stamping what changed with `step`.
    void update(uint32_t step);

private:
    std::vector<std::unique_ptr<Node>> nodes_;
    std::unordered_map<const Transform*, Node*> byTransform_; // lookups only, never walked
    bool sorted_ = true;
    std::vector<Node*> moved_; // scratch: nodes whose parent changed
};

// Where a static collider's object sits: its own local placement, and its parents
// through the shared AncestorWatch.
struct PlacementWatch {
    const Transform* t = nullptr;
    const Transform* parent = nullptr;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    uint32_t version = 0; // the transform's version when the values above were taken
    AncestorWatch::Node* up = nullptr;
    uint32_t checked = 0; // the step of the last check

    // Remembers the placement as it is at `step` (changes up to it are taken as seen).
    void capture(const Transform& transform, AncestorWatch& ancestors, uint32_t step);
    // After a move: the new local placement, same parents.
    void refresh();
    void release(AncestorWatch& ancestors);
    // Since the last check: 0 unchanged, 1 moved, 2 rescaled or reparented.
    int check(uint32_t step);
};

} // namespace eng::detail
