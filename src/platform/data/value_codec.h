#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/load_context.h"
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/rect.h"
#include "platform/math/vec2.h"

#include <array>
#include <concepts>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Reading designer values from JSON and writing them back (for `print field`).
// Each value type has a readValue/writeValue pair; modules add pairs for their
// own types (textures, clips, GUI styles) next to those types. The pairs take the
// JSON by reference, so a header that declares them needs only its name.

void readValue(const Json& j, bool& v, LoadContext& ctx);
void readValue(const Json& j, int& v, LoadContext& ctx);
void readValue(const Json& j, float& v, LoadContext& ctx);
void readValue(const Json& j, std::string& v, LoadContext& ctx);
void readValue(const Json& j, Vec2& v, LoadContext& ctx);
void readValue(const Json& j, Vec3& v, LoadContext& ctx);
void readValue(const Json& j, Quat& v, LoadContext& ctx);  // Euler degrees [x, y, z]
void readValue(const Json& j, Color& v, LoadContext& ctx); // [r, g, b(, a)] or "#rrggbb(aa)"
void readValue(const Json& j, Rect& v, LoadContext& ctx);

void writeValue(const bool& v, Json& out);
void writeValue(const int& v, Json& out);
void writeValue(const float& v, Json& out);
void writeValue(const std::string& v, Json& out);
void writeValue(const Vec2& v, Json& out);
void writeValue(const Vec3& v, Json& out);
void writeValue(const Quat& v, Json& out);
void writeValue(const Color& v, Json& out);
void writeValue(const Rect& v, Json& out);

// ---- what the templates below need of a JSON value, so they compile without it

// Fails unless a number (or each number of an array) lies in [lo, hi].
void checkRange(const Json& j, double lo, double hi, LoadContext& ctx);

// The length of an array; anything else fails, as does another length than `exactly`.
size_t readArrayLength(const Json& j, LoadContext& ctx);
void readArrayLength(const Json& j, size_t exactly, LoadContext& ctx);
const Json& arrayElement(const Json& j, size_t i);
// Makes `out` an empty array, then appends elements to it.
void writeEmptyArray(Json& out);
Json& appendElement(Json& out);
// An object path, or false for null; anything else fails.
bool readPath(const Json& j, std::string& path, LoadContext& ctx);
void writeNull(Json& out);

// The names of an enum's values in order, for reading a name or a number and
// writing the name. Declare `eng::EnumNames enumNames(E)` next to the enum (it is
// found by argument-dependent lookup).
using EnumNames = std::span<const char* const>;
int readEnumIndex(const Json& j, EnumNames names, LoadContext& ctx);
void writeEnumName(int index, EnumNames names, Json& out);

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { enumNames(e) } -> std::convertible_to<EnumNames>;
};

// Enums without names read and write as their number.
template <class E>
requires std::is_enum_v<E>
void readValue(const Json& j, E& v, LoadContext& ctx) {
    if constexpr (NamedEnum<E>) {
        v = static_cast<E>(readEnumIndex(j, enumNames(E{}), ctx));
    } else {
        int i = 0;
        readValue(j, i, ctx);
        v = static_cast<E>(i);
    }
}
template <class E>
requires std::is_enum_v<E>
void writeValue(const E& v, Json& out) {
    if constexpr (NamedEnum<E>)
        writeEnumName(static_cast<int>(v), enumNames(E{}), out);
    else
        writeValue(static_cast<int>(v), out);
}

template <class E>
void readValue(const Json& j, std::vector<E>& v, LoadContext& ctx) {
    size_t n = readArrayLength(j, ctx);
    v.clear();
    v.resize(n);
    for (size_t i = 0; i < n; ++i) {
        PathScope s(ctx, i);
        readValue(arrayElement(j, i), v[i], ctx);
    }
}
template <class E>
void writeValue(const std::vector<E>& v, Json& out) {
    writeEmptyArray(out);
    for (auto& e : v)
        writeValue(e, appendElement(out));
}

// A fixed-size array: a JSON array of exactly N values.
template <class E, size_t N>
void readValue(const Json& j, std::array<E, N>& v, LoadContext& ctx) {
    readArrayLength(j, N, ctx);
    for (size_t i = 0; i < N; ++i) {
        PathScope s(ctx, i);
        readValue(arrayElement(j, i), v[i], ctx);
    }
}
template <class E, size_t N>
void writeValue(const std::array<E, N>& v, Json& out) {
    writeEmptyArray(out);
    for (auto& e : v)
        writeValue(e, appendElement(out));
}

// References to objects of the same scene or prefab: a path of names from one of
// its roots ("HUD/WinMenu"; in a prefab from below its root, "." for the root
// itself) or null. A component reference names the object
// that carries the component.
template <class T>
void readValue(const Json& j, Ref<T>& v, LoadContext& ctx) {
    std::string path;
    if (!readPath(j, path, ctx)) {
        v.reset();
        return;
    }
    Ref<T>* target = &v;
    if constexpr (std::is_same_v<T, Object>) {
        ctx.deferReference(path, "an object", [target](Object* o) {
            target->reset(o);
            return true;
        });
    } else if constexpr (std::is_same_v<T, Transform>) {
        ctx.deferReference(path, "an object", [target](Object* o) {
            target->reset(&o->transform());
            return true;
        });
    } else {
        ctx.deferReference(path, "an object with the referenced component", [target](Object* o) {
            T* c = o->getComponent<T>();
            target->reset(c);
            return c != nullptr;
        });
    }
}
template <class T>
void writeValue(const Ref<T>& v, Json& out) {
    if (!v)
        writeNull(out);
    else if constexpr (std::is_same_v<T, Object>)
        writeValue(v->name(), out);
    else
        writeValue(v->object().name(), out);
}

} // namespace eng
