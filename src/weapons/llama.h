// The flamethrower's flame: held in front of its fighter, it burns whoever stands in it, every frame.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

struct llama : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::llama);
    static constexpr auto rasgos = engine::KindTraits("llama");

    /// Its picture's flicker, in frames per game frame.
    static constexpr double vel_animacion = 0.5;

    engine::Handle id_creador;  ///< the fighter that holds it; its rotation is set by that fighter every frame

    void on_create() override;
    void on_step() override;
    void fields(engine::FieldVisitor& v) override { v.field("id_creador", id_creador); }
};
