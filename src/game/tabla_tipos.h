// Registering a kind by its type alone: code, name, stored and dropped from the code list, traits from the kind.
#pragma once

#include <memory>

#include "engine/kinds.h"
#include "level/kind_codes.h"

class TablaTipos {
public:
    explicit TablaTipos(engine::KindRegistry& k) : kinds_(k) {}

    /// One line per kind: `t.add<bloque_pinche>();`. `preparar`, when given, finishes every new
    /// instance before its create handler runs (what the composition root hands a kind).
    template <engine::Kind T>
    void add(void (*preparar)(T&) = nullptr) {
        constexpr int i = level::code_index(T::code_of);
        static_assert(i >= 0, "give the kind its code in level/kind_codes.h");
        const level::KindCode* c = &level::kind_codes[i];
        engine::KindInfo k;
        k.name = std::string(c->name);
        k.code = T::code_of;
        k.stored_in_levels = c->stored;
        k.drop_list = static_cast<int>(c->drop);
        if constexpr (requires { T::rasgos; }) k.traits = T::rasgos;
        k.make = [preparar] {
            auto inst = std::make_unique<T>();
            if (preparar) preparar(*inst);
            return inst;
        };
        kinds_.add(std::move(k));
    }

private:
    engine::KindRegistry& kinds_;
};
