// Field visitors: one list of an entity's own fields serves the state dump and the script's `set`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

/// An entity kind lists its fields by calling the visitor once per field, in a fixed order,
/// under the field's own name. Visitors may read or write the field.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void field(std::string_view name, double& v) = 0;
    virtual void field(std::string_view name, int& v) = 0;
    virtual void field(std::string_view name, std::string& v) = 0;
    /// A value that may be none (a slot, a direction): dumped as null.
    virtual void field(std::string_view name, std::optional<int>& v) = 0;
    /// The same for a fractional value (an angle not set yet). Visitors that do not tell none apart
    /// see the value alone, and nothing while it is none.
    virtual void field(std::string_view name, std::optional<double>& v) {
        if (v) field(name, *v);
    }
    virtual void field(std::string_view name, Handle& v) = 0;
    virtual void field(std::string_view name, Color& v) = 0;
    virtual void field(std::string_view name, std::optional<Color>& v) = 0;

    template <typename T>
    void field(std::string_view name, Ref<T>& r) { field(name, r.handle); }

    template <typename T, size_t N>
    void array(std::string_view name, T (&a)[N]) {
        for (size_t i = 0; i < N; ++i) field(indexed(name, i), a[i]);
    }

protected:
    /// "puntos_jugador[2]": arrays are listed element by element under indexed names.
    std::string_view indexed(std::string_view name, size_t i) {
        scratch_.assign(name);
        scratch_ += '[';
        scratch_ += std::to_string(i);
        scratch_ += ']';
        return scratch_;
    }

private:
    std::string scratch_;
};

}  // namespace engine
