#pragma once

namespace eng {

class ComponentRegistry;

// The runtime decal package's components (Decal).
void registerDecalPackage(ComponentRegistry& registry);

} // namespace eng
