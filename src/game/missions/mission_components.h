#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The missions' components by their scene-data names.
void registerMissionComponents(eng::ComponentRegistry& registry);

} // namespace offroad
