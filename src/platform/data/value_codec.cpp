/*
 * Converts basic values between JSON and C++ and supplies the array, path and enum helpers that
 * the header's templates call. Each readValue here checks the JSON first and assigns last, so a
 * failed read leaves its target as it was. The code after a ctx.fail relies on that call not
 * returning. Composite values go through the shared float readers, which gives their elements the
 * same type and range checks.
 */
#include "platform/data/value_codec.h"

#include "platform/data/json.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace eng {

// Accepts the integers 0 and 1 besides true and false; 2 fails, and so does 1.0, which is stored
// as a float.
void readValue(const Json& j, bool& v, LoadContext& ctx) {
    if (j.is_boolean())
        v = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1))
        v = j.get<long long>() != 0;
    else
        ctx.fail("a boolean", j);
}

void readValue(const Json& j, int& v, LoadContext& ctx) {
    if (j.is_number_integer()) {
        long long x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) ctx.fail("a 32-bit integer", j);
        v = static_cast<int>(x);
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        // Whole-valued floats count as integers: 3.0 reads as 3, while 3.5 goes to the last
        // branch.
        const double x = j.get<double>();
        // The range test has to precede the cast, since converting an out-of-range double to int
        // is undefined.
        if (x < INT32_MIN || x > INT32_MAX) ctx.fail("a 32-bit integer", j);
        v = static_cast<int>(x);
    } else {
        ctx.fail("an integer", j);
    }
}

// A JSON number as a float; one beyond the float range is refused, not made infinite.
static float toFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("a number", j);
    const double d = j.get<double>();
    // Compared as a double, before narrowing: 3e38 passes, 1e39 exceeds the largest float (about
    // 3.4e38).
    if (std::fabs(d) > std::numeric_limits<float>::max()) ctx.fail("a number in float range", j);
    return static_cast<float>(d);
}

void readValue(const Json& j, float& v, LoadContext& ctx) {
    v = toFloat(j, ctx);
}

void checkRange(const Json& j, double lo, double hi, LoadContext& ctx) {
    auto check = [&](const Json& n) {
        if (!n.is_number()) return; // the value's own reader says what it should be
        const double d = n.get<double>();
        // Both bounds are allowed. The negated form also rejects NaN, for which each comparison is
        // false.
        if (!(d >= lo && d <= hi)) {
            char expected[96];
            std::snprintf(expected, sizeof expected, "a number from %g to %g", lo, hi);
            ctx.fail(expected, n);
        }
    };
    // Only one level is looked into: an element that is itself an array is not a number, so it
    // passes unchecked.
    if (!j.is_array()) return check(j);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, i);
        check(j[i]);
    }
}

void readValue(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("a string", j);
    v = j.get<std::string>();
}

// `out` needs room for maxN floats; the size test keeps the loop inside it. With fewer elements
// than maxN, the remaining floats keep what the caller put there.
static void readFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx,
                       const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) ctx.fail(what, j);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, i);
        out[i] = toFloat(j[i], ctx);
    }
}

void readValue(const Json& j, Vec2& v, LoadContext& ctx) {
    float f[2];
    readFloats(j, f, 2, 2, ctx, "an array of 2 numbers");
    v = {f[0], f[1]};
}

void readValue(const Json& j, Vec3& v, LoadContext& ctx) {
    float f[3];
    readFloats(j, f, 3, 3, ctx, "an array of 3 numbers");
    v = {f[0], f[1], f[2]};
}

void readValue(const Json& j, Quat& v, LoadContext& ctx) {
    Vec3 e;
    readValue(j, e, ctx);
    v = Quat::euler(e);
}

void readValue(const Json& j, Color& v, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The length is tested as well because sscanf would ignore trailing text. "#ff8000" gives
        // 255, 128, 0 and leaves a at 255; "#ff800080" also sets a to 128.
        if (!s.empty() && s[0] == '#' &&
            ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
             (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4))) {
            v = Color::rgb8(r, g, b, a);
            return;
        }
        ctx.fail("a colour \"#rrggbb\" or [r, g, b, a]", j);
    }
    // Alpha is preset to 1, so a three-element array such as [0.5, 0.5, 0.5] gives an opaque
    // colour.
    float f[4] = {0, 0, 0, 1};
    readFloats(j, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]");
    v = {f[0], f[1], f[2], f[3]};
}

void readValue(const Json& j, Rect& v, LoadContext& ctx) {
    float f[4];
    readFloats(j, f, 4, 4, ctx, "a rectangle [x, y, width, height]");
    v = {f[0], f[1], f[2], f[3]};
}

void writeValue(const bool& v, Json& out) {
    out = v;
}
void writeValue(const int& v, Json& out) {
    out = v;
}
void writeValue(const float& v, Json& out) {
    out = v;
}
void writeValue(const std::string& v, Json& out) {
    out = v;
}
void writeValue(const Vec2& v, Json& out) {
    out = Json::array({v.x, v.y});
}
void writeValue(const Vec3& v, Json& out) {
    out = Json::array({v.x, v.y, v.z});
}
void writeValue(const Quat& v, Json& out) {
    // Written as three angles, the same form the Quat reader takes.
    writeValue(v.eulerAngles(), out);
}
void writeValue(const Color& v, Json& out) {
    out = Json::array({v.r, v.g, v.b, v.a});
}
void writeValue(const Rect& v, Json& out) {
    out = Json::array({v.x, v.y, v.width, v.height});
}

size_t readArrayLength(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("an array", j);
    return j.size();
}
void readArrayLength(const Json& j, size_t exactly, LoadContext& ctx) {
    if (!j.is_array() || j.size() != exactly)
        ctx.fail("an array of " + std::to_string(exactly) + " values", j);
}
const Json& arrayElement(const Json& j, size_t i) {
    return j[i];
}
void writeEmptyArray(Json& out) {
    out = Json::array();
}
// Adds a null placeholder for the caller to overwrite. The reference holds only until the next
// append, which may move the array's storage, so each element must be written before another is
// added.
Json& appendElement(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

// For null, `path` is left unchanged, so callers must look at the result before using it.
bool readPath(const Json& j, std::string& path, LoadContext& ctx) {
    if (j.is_null()) return false;
    if (!j.is_string()) ctx.fail("an object path (string) or null", j);
    path = j.get<std::string>();
    return true;
}
void writeNull(Json& out) {
    out = nullptr;
}

// A string is only compared with the names, so "1" is not taken as a number. Numbers go through
// the int reader, which lets 2.0 stand for 2; with three names, 3 fails as outside 0..2.
int readEnumIndex(const Json& j, EnumNames names, LoadContext& ctx) {
    const int count = static_cast<int>(names.size());
    if (j.is_string()) {
        for (int i = 0; i < count; ++i)
            if (j.get<std::string>() == names[i]) return i;
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (i ? ", " : "") + std::string(names[i]);
        ctx.fail("a name (" + list + ")", j);
    }
    int i = 0;
    readValue(j, i, ctx);
    if (i < 0 || i >= count) ctx.fail("a number 0.." + std::to_string(count - 1), j);
    return i;
}
void writeEnumName(int index, EnumNames names, Json& out) {
    // An index without a name is written as the bare number instead of reading past the list.
    if (index >= 0 && index < static_cast<int>(names.size()))
        out = names[static_cast<size_t>(index)];
    else
        out = index;
}

} // namespace eng
