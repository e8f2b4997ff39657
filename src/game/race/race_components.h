#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The race scene's components by their scene-data names.
void registerRaceComponents(eng::ComponentRegistry& registry);

} // namespace offroad
