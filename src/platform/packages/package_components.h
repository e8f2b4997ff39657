#pragma once

namespace eng {

class ComponentRegistry;

// The package stand-ins' components (orbit camera, vehicle controller, ...).
void registerPackageComponents(ComponentRegistry& registry);

} // namespace eng
