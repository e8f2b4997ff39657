#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace eng {

// One value of the key-value store: an int, or a float for keys set through setFloat.
// Both store implementations share these conversions so they read alike.
struct StoredValue {
    enum class Kind : std::uint8_t { Int = 0, Float = 1 };

    Kind kind = Kind::Int;
    int intValue = 0;
    float floatValue = 0.0f;

    static StoredValue ofInt(int v) { return {Kind::Int, v, 0.0f}; }
    // -0.0 is kept as 0.0: SQLite stores a whole REAL as an integer and drops the sign.
    static StoredValue ofFloat(float v) { return {Kind::Float, 0, v == 0.0f ? 0.0f : v}; }

    bool isFloat() const { return kind == Kind::Float; }

    // A float reads as an int truncated toward zero, saturated to the int range; NaN reads 0.
    int asInt() const {
        if (kind == Kind::Int) return intValue;
        if (std::isnan(floatValue)) return 0;
        if (floatValue >= 2147483648.0f) return std::numeric_limits<int>::max();
        if (floatValue <= -2147483648.0f) return std::numeric_limits<int>::min();
        return static_cast<int>(floatValue);
    }

    float asFloat() const {
        return kind == Kind::Float ? floatValue : static_cast<float>(intValue);
    }

    // Same kind and same value: setting the value already held is no change (NaN included).
    bool sameAs(const StoredValue& other) const {
        if (kind != other.kind) return false;
        if (kind == Kind::Int) return intValue == other.intValue;
        return floatValue == other.floatValue ||
               (std::isnan(floatValue) && std::isnan(other.floatValue));
    }
};

} // namespace eng
