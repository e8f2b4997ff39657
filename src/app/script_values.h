#pragma once

#include "platform/data/json.h"

#include <string>
#include <vector>

// How automation scripts read and compare the values written in them.
namespace offroad::script_values {

// The whole word as a number; false when it is not one (or has anything after it).
bool toNumber(const std::string& word, double& v);
bool toFloat(const std::string& word, float& v);
std::string formatNumber(double v);
std::string joinFrom(const std::vector<std::string>& words, size_t from);
// A value typed in a script: JSON when it is JSON, else a bare string.
eng::Json parseLoose(const std::string& text);
// Numbers compare by value, strings exactly, arrays element by element.
bool sameValue(const eng::Json& a, const eng::Json& b);

} // namespace offroad::script_values
