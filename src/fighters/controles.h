// The touch controls: the movement pad and the attack button, and the keyboard standing in for them.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

namespace engine {
struct InputState;
}

/// The movement pad: a touch anywhere in the left half of the view steers, by its direction from
/// the pad's centre, into the global `direccion`.
struct palanca_mov : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::palanca_mov);
    static constexpr engine::KindTraits rasgos{"palanca_mov"};
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

/// The attack button: a touch in the lower right quarter starts an attack of the player's fighter
/// and times it by the fighter's style.
struct palanca_golpes : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::palanca_golpes);
    static constexpr engine::KindTraits rasgos{"palanca_golpes"};
    int contr_golpe = 1;  ///< 1 = armed
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("contr_golpe", contr_golpe); }
};

/// Arrow keys hold a finger on the pad (touch 4) and Space or X one on the attack button (touch 3).
void teclado_como_toques(engine::InputState& in);
