#pragma once

namespace eng {
class ComponentRegistry;
}

namespace offroad {

// The game-flow components (menu, garage, race, sandbox) by their scene-data names.
void registerGameComponents(eng::ComponentRegistry& registry);

} // namespace offroad
