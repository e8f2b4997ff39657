/*
 * Finds out whether a static object or one of its ancestors has moved, been rescaled or been
 * reparented. Ancestors sit in shared, reference-counted nodes; AncestorWatch::update stamps the
 * changed ones with the step number, and PlacementWatch::check compares those stamps with the step
 * of its own last check. For a given step, update must run before check: a stamp equal to an
 * already recorded check step is not newer and would be missed.
 */
#include "platform/physics/detail/ancestor_watch.h"

#include <algorithm>

namespace eng::detail {

namespace {
bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

AncestorWatch::Node* AncestorWatch::acquire(const Transform* t) {
    if (!t) return nullptr;
    if (auto it = byTransform_.find(t); it != byTransform_.end()) {
        ++it->second->refs;
        return it->second;
    }
    auto node = std::make_unique<Node>();
    Node* n = node.get();
    n->t = t;
    n->life = t->lifeToken();
    n->parent = t->parent();
    // Recursion registers the whole chain up to the root, and each node holds one reference on its
    // parent's node.
    n->up = acquire(n->parent);
    n->depth = n->up ? n->up->depth + 1 : 0;
    n->position = t->localPosition();
    n->rotation = t->localRotation();
    n->scale = t->localScale();
    n->version = t->version();
    n->refs = 1;
    nodes_.push_back(std::move(node));
    byTransform_[t] = n;
    sorted_ = false;
    return n;
}

void AncestorWatch::release(Node* n) {
    // A node that dies gives up its reference on its parent, so the loop climbs until a node is
    // still in use.
    while (n && --n->refs == 0) {
        Node* up = n->up;
        byTransform_.erase(n->t);
        std::erase_if(nodes_, [n](const std::unique_ptr<Node>& p) { return p.get() == n; });
        n = up;
    }
}

void AncestorWatch::update(uint32_t step) {
    // Parents must come before children so that one pass carries this step's stamps down the whole
    // chain.
    if (!sorted_) {
        for (auto& p : nodes_) {
            p->depth = 0;
            for (Node* u = p->up; u; u = u->up)
                ++p->depth;
        }
        std::stable_sort(nodes_.begin(), nodes_.end(),
                         [](const auto& a, const auto& b) { return a->depth < b->depth; });
        sorted_ = true;
    }
    moved_.clear();
    for (auto& p : nodes_) {
        Node& n = *p;
        if (n.life.expired()) {
            // Gone before the colliders below it noticed their new parent: never read it.
            n.moved = n.restructured = step;
            continue;
        }
        bool upRestructured = n.up && n.up->restructured == step;
        // Neither it nor a parent changed: nothing to compare (most nodes, most steps).
        if (n.t->version() == n.version && !upRestructured && !(n.up && n.up->moved == step))
            continue;
        bool reparented = n.t->parent() != n.parent;
        if (reparented || upRestructured || !same(n.t->localScale(), n.scale))
            n.restructured = step;
        if (n.restructured == step || (n.up && n.up->moved == step) ||
            !same(n.t->localPosition(), n.position) || !same(n.t->localRotation(), n.rotation))
            n.moved = step;
        n.position = n.t->localPosition();
        n.rotation = n.t->localRotation();
        n.scale = n.t->localScale();
        n.version = n.t->version();
        if (reparented) moved_.push_back(&n);
    }
    // A node that changed parent now hangs below another chain.
    for (Node* n : moved_) {
        if (n->life.expired()) continue;
        Node* old = n->up;
        n->parent = n->t->parent();
        // Taking the new chain before releasing the old keeps shared ancestors, and their stamps,
        // alive.
        n->up = acquire(n->parent);
        release(old);
        sorted_ = false;
    }
}

void PlacementWatch::capture(const Transform& transform, AncestorWatch& ancestors, uint32_t step) {
    AncestorWatch::Node* old = up;
    t = &transform;
    parent = transform.parent();
    position = transform.localPosition();
    rotation = transform.localRotation();
    scale = transform.localScale();
    version = transform.version();
    up = ancestors.acquire(parent);
    ancestors.release(old);
    checked = step;
}

// Leaves parent and up alone, so it suits a check result of 1, not 2.
void PlacementWatch::refresh() {
    position = t->localPosition();
    rotation = t->localRotation();
    scale = t->localScale();
    version = t->version();
}

void PlacementWatch::release(AncestorWatch& ancestors) {
    ancestors.release(up);
    up = nullptr;
    t = nullptr;
}

int PlacementWatch::check(uint32_t step) {
    if (!t) return 0;
    // Checks may be steps apart: last checked at 8, a parent moved at 11, checked at 16 gives 11 >
    // 8, so 1. An ancestor's change is reported once, while a local one repeats until capture or
    // refresh.
    uint32_t since = checked;
    checked = step;
    const bool upChanged = up && (up->restructured > since || up->moved > since);
    if (t->version() == version && !upChanged) return 0;
    if (t->parent() != parent || !same(t->localScale(), scale) || (up && up->restructured > since))
        return 2;
    if (!same(t->localPosition(), position) || !same(t->localRotation(), rotation) ||
        (up && up->moved > since))
        return 1;
    version = t->version(); // written with the same values
    return 0;
}

} // namespace eng::detail
