// Registers every component class that scene data can name.
#include "game_registry.h"

namespace offroad {

void registerAllComponents() {}

} // namespace offroad
