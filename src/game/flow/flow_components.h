#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The main menu and garage components by their scene-data names.
void registerGameFlowComponents(eng::ComponentRegistry& registry);

} // namespace offroad
