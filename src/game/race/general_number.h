#pragma once

#include <string>

namespace offroad {

// A float written the way the HUD shows numbers: at most seven significant digits,
// no trailing zeros, no decimal point for whole numbers, and an exponent ("1E+07",
// "1E-05") only for very large or very small values. 120 -> "120", 95.5f -> "95.5",
// 0.12f -> "0.12", -0.01f -> "-0.01". Negative zero is written "0", so a clock that
// rounds to zero from below never shows "-0".
std::string generalNumber(float value);

} // namespace offroad
