/*
 * Passes a component's clock lookup, enable changes and routine starts to its object's engine, so
 * the component must be attached first.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace eng {

Component::~Component() = default;

const Time& Component::time() const {
    return engine().time();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().componentEnabledChanged(*this);
}

void Component::startRoutine(Routine routine) {
    engine().startRoutine(*this, std::move(routine));
}

} // namespace eng
