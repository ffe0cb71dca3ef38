// The touch controls: the movement pad and the attack button, and the keyboard and gamepad standing in for them.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

namespace engine {
class Game;
struct InputState;
}

/// The movement pad: a touch anywhere in the left half of the view steers, by its direction from
/// the pad's centre, into the global `direccion`. It fades out while keys or a gamepad steer.
struct palanca_mov : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::palanca_mov);
    static constexpr engine::KindTraits rasgos{"palanca_mov"};
    void on_create() override;
    void on_step() override;
    void on_draw() override;
};

/// The attack button: a touch in the lower right quarter starts an attack of the player's fighter
/// and times it by the fighter's style. It fades out while keys or a gamepad play, and lights up
/// while held, by a finger or by its stand-ins.
struct palanca_golpes : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::palanca_golpes);
    static constexpr engine::KindTraits rasgos{"palanca_golpes"};
    /// The button's timers.
    enum alarma : int {
        rearme = 0,  ///< the button takes a new press again
        toque = 1,   ///< the first end of a press (the style's `frames_toque`)
        rafaga = 2,  ///< the second end of a press (the style's `frames_rafaga`)
    };
    /// Frames after a press before the button takes another.
    static constexpr int frames_rearme = 25;
    int contr_golpe = 1;   ///< 1 = armed
    bool pulsado = false;  ///< a touch is held in the button's zone this frame (its look, not dumped)
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("contr_golpe", contr_golpe); }
};

/// Arrow keys or else the gamepad's stick hold a finger on the pad (touch 4), at 100 pixels from its
/// centre in their direction; Space, X or the gamepad's south or west button hold one on the attack
/// button (touch 3).
void teclado_como_toques(engine::InputState& in);

/// The game's input hook: the stand-ins above, and M muting and unmuting the speakers.
void controles_de_escritorio(engine::Game& game, engine::InputState& in);

/// For trying the styles out (`--dev`): the digit keys 1 to 9 and 0 step the player's fighter through
/// the styles ending in that digit, 3 -> 13 -> 3 and 0 -> 10 -> 20 -> 0; another digit starts at
/// its own style. The style is set as it is: no pickup's time runs out on it.
void teclas_de_estilo_dev(engine::Game& game, const engine::InputState& in);

/// The style a digit key gives to a fighter of style `actual`.
int estilo_por_digito(int digito, int actual);
