/*
 * Enters the Decal component in the given registry under the name "Decal".
 */
#include "platform/packages/decals/decal_package.h"

#include "platform/data/component_registry.h"
#include "platform/packages/decals/decal.h"

namespace eng {

void registerDecalPackage(ComponentRegistry& r) {
    r.add<Decal>("Decal");
}

} // namespace eng
