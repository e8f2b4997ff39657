#pragma once

#include "platform/core/transform.h"

#include <vector>

namespace eng::detail {

// Notices when gameplay code moves, rescales or reparents an object or any of
// its parents, by remembering their local placements. Internal to physics.
class TransformWatch {
public:
    enum class Change { None, Moved, Restructured };

    // Remembers `t` and its parents up to `stop` (not included; nullptr: to the root).
    void capture(const Transform& t, const Transform* stop);
    // Moved: a position or rotation changed. Restructured: a scale or a parent changed.
    Change check() const;

private:
    struct Link {
        const Transform* t;
        const Transform* parent;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Link> links_;
};

} // namespace eng::detail
