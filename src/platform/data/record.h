#pragma once

#include "platform/data/value_codec.h"

#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

// Plain data structs (not components) read from data files field by field. Declare
// the fields once, beside the struct (found by argument-dependent lookup):
//
//   void describe(eng::RecordFields<BiomeLook>& f) {
//       f.field("trunk", &BiomeLook::trunk).keyed<GroundMaterial>("ground", &BiomeLook::ground);
//   }
//
// In data a record is an object of those fields. Fields it leaves out keep their
// value, so a record can be read over another one to change only what differs; a
// key that names no field is an error.
struct RecordField {
    std::string name;
    std::function<void(void* record, const Json& j, LoadContext& ctx)> read;
};

template <class T>
class RecordFields {
public:
    template <class M>
    RecordFields& field(const char* name, M T::*member) {
        fields_.push_back({name, [member](void* t, const Json& j, LoadContext& ctx) {
                               readValue(j, static_cast<T*>(t)->*member, ctx);
                           }});
        return *this;
    }
    // An array with one value per value of a named enum, read from an object keyed
    // by the names ({"grass": ..., "mud": ...}); names left out keep their value.
    template <class E, class V, size_t N>
    RecordFields& keyed(const char* name, std::array<V, N> T::*member) {
        fields_.push_back({name, [member](void* t, const Json& j, LoadContext& ctx) {
                               std::array<V, N>& values = static_cast<T*>(t)->*member;
                               readKeyed(j, enumNames(E{}), ctx, [&](size_t i, const Json& e) {
                                   if (i < N) readValue(e, values[i], ctx);
                               });
                           }});
        return *this;
    }
    const std::vector<RecordField>& fields() const { return fields_; }

private:
    std::vector<RecordField> fields_;
};

// Reads an object onto `record`, each key through the field of that name.
void readRecord(const Json& j, void* record, const std::vector<RecordField>& fields,
                LoadContext& ctx);
// Calls `each` with the index and value of every key of an object keyed by names.
void readKeyed(const Json& j, EnumNames names, LoadContext& ctx,
               const std::function<void(size_t index, const Json& value)>& each);

// Class types with a describe(RecordFields<T>&) (enums and the like never are).
template <class T>
concept Record = std::is_class_v<T> && requires(RecordFields<T>& f) {
    describe(f);
};

template <Record T>
void readValue(const Json& j, T& v, LoadContext& ctx) {
    static const RecordFields<T> fields = [] {
        RecordFields<T> f;
        describe(f);
        return f;
    }();
    readRecord(j, &v, fields.fields(), ctx);
}

} // namespace eng
