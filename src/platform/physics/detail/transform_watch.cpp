/*
 * Records the local placement of a transform and its parents, then compares those records with the
 * live values by exact equality, so the smallest edit shows.
 */
#include "platform/physics/detail/transform_watch.h"

namespace eng::detail {

namespace {
bool same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool same(Quat a, Quat b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
} // namespace

void TransformWatch::capture(const Transform& t, const Transform* stop) {
    links_.clear();
    for (const Transform* p = &t; p && p != stop; p = p->parent())
        links_.push_back({p, p->parent(), p->localPosition(), p->localRotation(), p->localScale()});
}

TransformWatch::Change TransformWatch::check() const {
    Change change = Change::None;
    // Walk from the object up: while each parent pointer matches, the next link is alive.
    for (const Link& l : links_) {
        if (l.t->parent() != l.parent) return Change::Restructured;
        if (!same(l.t->localScale(), l.scale)) return Change::Restructured;
        // A move is just noted and the walk goes on, because a link higher up may still turn out
        // restructured, which outranks it.
        if (!same(l.t->localPosition(), l.position) || !same(l.t->localRotation(), l.rotation))
            change = Change::Moved;
    }
    return change;
}

} // namespace eng::detail
