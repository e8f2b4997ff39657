#pragma once

#include <string>

namespace offroad {

// The five jeeps as resources, for the scenes that load one.

// The resource of jeep number carIndex + 1: "Cars/carJeep<N>Prefab".
std::string jeepPrefabPath(int carIndex);
// True when the jeep resource of that index is among the game's files.
bool jeepExists(int carIndex);

} // namespace offroad
