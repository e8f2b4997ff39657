/*
 * Holds the shared journal and ties the scene field and operation names to members of Probe.
 */
#include "probe.h"

#include "platform/data/component_registry.h"

namespace offroad::testing {

std::vector<std::string>& Probe::journal() {
    // Created on first use and kept until the program ends, so its lines carry over between tests
    // unless cleared.
    static std::vector<std::string> j;
    return j;
}

void Probe::describe(eng::Fields<Probe>& f) {
    f.field("label", &Probe::label)
        .field("logFrames", &Probe::logFrames)
        .field("other", &Probe::other)
        .field("numbers", &Probe::numbers)
        .field("speed", &Probe::speed);
    f.operation("Poke", &Probe::Poke).operation("Add", &Probe::Add);
}

void Probe::registerOnce() {
    // Lets each fixture call this freely; only the first call adds the class.
    static bool done = false;
    if (!done) eng::ComponentRegistry::instance().add<Probe>("Probe");
    done = true;
}

} // namespace offroad::testing
