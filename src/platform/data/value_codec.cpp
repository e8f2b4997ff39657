#include "platform/data/value_codec.h"

#include <cmath>
#include <cstdio>

namespace eng {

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
        v = static_cast<int>(j.get<double>());
    } else {
        ctx.fail("an integer", j);
    }
}

void readValue(const Json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("a number", j);
    v = j.get<float>();
}

void readValue(const Json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) ctx.fail("a string", j);
    v = j.get<std::string>();
}

static void readFloats(const Json& j, float* out, size_t minN, size_t maxN, LoadContext& ctx,
                       const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) ctx.fail(what, j);
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            PathScope s(ctx, i);
            ctx.fail("a number", j[i]);
        }
        out[i] = j[i].get<float>();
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
        if (!s.empty() && s[0] == '#' &&
            ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
             (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4))) {
            v = Color::rgb8(r, g, b, a);
            return;
        }
        ctx.fail("a colour \"#rrggbb\" or [r, g, b, a]", j);
    }
    float f[4] = {0, 0, 0, 1};
    readFloats(j, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]");
    v = {f[0], f[1], f[2], f[3]};
}

void readValue(const Json& j, Rect& v, LoadContext& ctx) {
    float f[4];
    readFloats(j, f, 4, 4, ctx, "a rectangle [x, y, width, height]");
    v = {f[0], f[1], f[2], f[3]};
}

Json writeValue(const bool& v) {
    return v;
}
Json writeValue(const int& v) {
    return v;
}
Json writeValue(const float& v) {
    return v;
}
Json writeValue(const std::string& v) {
    return v;
}
Json writeValue(const Vec2& v) {
    return Json::array({v.x, v.y});
}
Json writeValue(const Vec3& v) {
    return Json::array({v.x, v.y, v.z});
}
Json writeValue(const Quat& v) {
    return writeValue(v.eulerAngles());
}
Json writeValue(const Color& v) {
    return Json::array({v.r, v.g, v.b, v.a});
}
Json writeValue(const Rect& v) {
    return Json::array({v.x, v.y, v.width, v.height});
}

} // namespace eng
