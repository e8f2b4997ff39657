#pragma once

#include "platform/data/value_codec.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One designer field of a component class: how to read it from scene data and
// how to print it.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(const Component&, Json&)> writeTo;
    std::optional<std::pair<double, double>> range; // the values it may take, when declared

    // The field's value as scene data would hold it (needs the whole JSON type).
    Json write(const Component& c) const;
    // The same, as JSON text ("true", "[1,2]", "\"Meadow\"").
    std::string text(const Component& c) const;
};

// One public operation, callable from UI buttons and the automation script.
struct OperationInfo {
    std::string name;
    int arity = 0;
    // Arguments arrive as text (from a script line or scene data).
    std::function<void(Component&, const std::vector<std::string>&)> call;
};

// A rule that a component's values must keep once its scene data is read: a
// broken rule is a data error at that field (scene data that cannot work).
struct FieldRule {
    std::string field;
    std::string expected; // what the field should hold, for the error message
    std::function<bool(const Component&)> holds;
};

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    std::vector<FieldRule> rules;

    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* operation(const std::string& n) const;
};

// Parses one operation argument from text.
template <class A>
A parseArgument(const std::string& text) {
    if constexpr (std::is_same_v<A, std::string>) {
        return text;
    } else if constexpr (std::is_same_v<A, bool>) {
        return text == "true" || text == "1";
    } else {
        std::istringstream in(text);
        A value{};
        in >> value;
        if (in.fail()) throw std::invalid_argument("not a number: " + text);
        return value;
    }
}

// The declaration of a class's fields and operations, written once per class:
//
//   void mainSceneScript::describe(eng::Fields<mainSceneScript>& f) {
//       f.field("timeToWin", &mainSceneScript::timeToWin);
//       f.operation("OnPauseClick", &mainSceneScript::OnPauseClick);
//   }
template <class C>
class Fields {
public:
    explicit Fields(ClassInfo& info) : info_(info) {}

    template <class M>
    Fields& field(const char* name, M C::*member) {
        info_.fields.push_back({name,
                                [member](Component& c, const Json& j, LoadContext& ctx) {
                                    readValue(j, static_cast<C&>(c).*member, ctx);
                                },
                                [member](const Component& c, Json& out) {
                                    writeValue(static_cast<const C&>(c).*member, out);
                                },
                                std::nullopt});
        return *this;
    }

    // The values the field last declared may take, for numbers (and each number of an
    // array); anything outside is a data error naming the range and the value.
    Fields& range(double lo, double hi) {
        FieldInfo& f = info_.fields.back();
        f.range = {lo, hi};
        f.read = [read = std::move(f.read), lo, hi](Component& c, const Json& j, LoadContext& ctx) {
            checkRange(j, lo, hi, ctx);
            read(c, j, ctx);
        };
        return *this;
    }

    // Scene data must give `field` a value for which `holds` is true.
    template <class P>
    Fields& require(const char* field, P holds, const char* expected) {
        info_.rules.push_back({field, expected, [holds](const Component& c) {
                                   return holds(static_cast<const C&>(c));
                               }});
        return *this;
    }

    template <class... A>
    Fields& operation(const char* name, void (C::*fn)(A...)) {
        info_.operations.push_back({name, static_cast<int>(sizeof...(A)),
                                    [fn](Component& c, const std::vector<std::string>& args) {
                                        call(static_cast<C&>(c), fn, args,
                                             std::index_sequence_for<A...>{});
                                    }});
        return *this;
    }

private:
    template <class... A, size_t... I>
    static void call(C& c, void (C::*fn)(A...), const std::vector<std::string>& args,
                     std::index_sequence<I...>) {
        (c.*fn)(parseArgument<std::decay_t<A>>(args.at(I))...);
    }
    ClassInfo& info_;
};

} // namespace eng
