/*
 * Builds a jeep's prefab path from its zero-based index, 0 giving "Cars/carJeep1Prefab", and looks
 * that file up.
 */
#include "vehicles/jeep_resources.h"

#include "platform/data/assets.h"

namespace offroad {

std::string jeepPrefabPath(int carIndex) {
    return "Cars/carJeep" + std::to_string(carIndex + 1) + "Prefab";
}

bool jeepExists(int carIndex) {
    return carIndex >= 0 && eng::Assets::resolve("resources/" + jeepPrefabPath(carIndex) + ".json");
}

} // namespace offroad
