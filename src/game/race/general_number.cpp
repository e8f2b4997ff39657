#include "game/race/general_number.h"

#include <cmath>
#include <cstdio>

namespace offroad {

std::string generalNumber(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    // %g with seven digits picks fixed or exponent notation by the same rule
    // (exponent below -5 or at least the digit count) and drops trailing zeros.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    std::string text = buffer;
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

} // namespace offroad
