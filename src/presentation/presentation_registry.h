#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The camera and presentation components by their scene-data names.
void registerPresentationComponents(eng::ComponentRegistry& registry);

} // namespace offroad
