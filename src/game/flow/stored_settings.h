#pragma once

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace offroad {

// Readers of stored settings that other scenes wrote, hardened against values
// no version of the game writes (an edited or damaged store): such a value reads
// as the first choice, with a warning, and the stored value is left alone.

// The stored "language" as an index into two-entry text arrays: 0 or 1.
int storedLanguage(eng::Engine& engine);

// The stored "carIndex" when it names an existing jeep, else 0.
int storedCarIndex(eng::Engine& engine);

// Entry `language` of a two-entry text array; empty when the scene gave too few.
const std::string& textIn(const std::vector<std::string>& texts, int language);

} // namespace offroad
