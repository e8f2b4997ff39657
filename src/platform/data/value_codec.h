#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/load_context.h"
#include "platform/math/color.h"
#include "platform/math/quat.h"
#include "platform/math/rect.h"
#include "platform/math/vec2.h"

#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Reading designer values from JSON and writing them back (for `print field`).
// Each value type has a readValue/writeValue pair; modules add pairs for their
// own types (textures, clips, GUI styles) next to those types.

void readValue(const Json& j, bool& v, LoadContext& ctx);
void readValue(const Json& j, int& v, LoadContext& ctx);
void readValue(const Json& j, float& v, LoadContext& ctx);
void readValue(const Json& j, std::string& v, LoadContext& ctx);
void readValue(const Json& j, Vec2& v, LoadContext& ctx);
void readValue(const Json& j, Vec3& v, LoadContext& ctx);
void readValue(const Json& j, Quat& v, LoadContext& ctx);  // Euler degrees [x, y, z]
void readValue(const Json& j, Color& v, LoadContext& ctx); // [r, g, b(, a)] or "#rrggbb(aa)"
void readValue(const Json& j, Rect& v, LoadContext& ctx);

Json writeValue(const bool& v);
Json writeValue(const int& v);
Json writeValue(const float& v);
Json writeValue(const std::string& v);
Json writeValue(const Vec2& v);
Json writeValue(const Vec3& v);
Json writeValue(const Quat& v);
Json writeValue(const Color& v);
Json writeValue(const Rect& v);

template <class E>
requires std::is_enum_v<E>
void readValue(const Json& j, E& v, LoadContext& ctx) {
    int i = 0;
    readValue(j, i, ctx);
    v = static_cast<E>(i);
}
template <class E>
requires std::is_enum_v<E> Json writeValue(const E& v) {
    return static_cast<int>(v);
}

template <class E>
void readValue(const Json& j, std::vector<E>& v, LoadContext& ctx) {
    if (!j.is_array()) ctx.fail("an array", j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope s(ctx, i);
        readValue(j[i], v[i], ctx);
    }
}
template <class E>
Json writeValue(const std::vector<E>& v) {
    Json out = Json::array();
    for (auto& e : v)
        out.push_back(writeValue(e));
    return out;
}

// References to objects of the same scene or prefab: a path of names ("WinMenu/GarageText",
// "." for a prefab's own root) or null. A component reference names the object
// that carries the component.
template <class T>
void readValue(const Json& j, Ref<T>& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("an object path (string) or null", j);
    Ref<T>* target = &v;
    if constexpr (std::is_same_v<T, Object>) {
        ctx.deferReference(j.get<std::string>(), "an object", [target](Object* o) {
            target->reset(o);
            return true;
        });
    } else if constexpr (std::is_same_v<T, Transform>) {
        ctx.deferReference(j.get<std::string>(), "an object", [target](Object* o) {
            target->reset(&o->transform());
            return true;
        });
    } else {
        ctx.deferReference(j.get<std::string>(), "an object with the referenced component",
                           [target](Object* o) {
                               T* c = o->getComponent<T>();
                               target->reset(c);
                               return c != nullptr;
                           });
    }
}
template <class T>
Json writeValue(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
        return v->name();
    else
        return v->object().name();
}

} // namespace eng
