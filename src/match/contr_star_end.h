// The walk-through trigger: an invisible area that leads on when a fighter touches it.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

/// In `nivel_principio` it leads to `nivel1`, in `nivel_final` to the title; elsewhere it does nothing.
struct contr_star_end : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::contr_star_end);
    static constexpr engine::KindTraits rasgos{"contr_star_end"};

    void on_create() override;
    void on_step() override;
};
