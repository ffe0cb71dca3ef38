// The editor's tour: fourteen steps through its controls, the OK button, and the tutorial button that restarts it.
#pragma once

#include "engine/instance.h"
#include "engine/kinds.h"
#include "level/kind_codes.h"

namespace engine {
class Room;
struct Touch;
}  // namespace engine

/// The tour itself: stands in the editor, starts at step 1 on every entry until it has been finished
/// once, holds input off, and draws the step's texts and markers.
struct tutorial_editor : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::tutorial_editor);
    /// Its timer: the tour starts (again).
    static constexpr int alarma_empezar = 1;
    void on_create() override;
    void on_timer(int n) override;
    void on_draw() override;
};

/// Restarts the tour (a frame later), at offset (920, 40) among the editor's controls.
struct tutorial_boton : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::tutorial_boton);
    static constexpr engine::KindTraits rasgos{"tutorial_boton"};
    int pulsado = 0;
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

/// Moves the tour on a step; at step 14, drawn as the finish, it ends the tour for good.
struct tutorial_ok : engine::Instance {
    static constexpr int code_of = level::code(level::Kind::tutorial_ok);
    static constexpr engine::KindTraits rasgos{"tutorial_ok"};
    int pulsado = 0;
    void on_create() override;
    void on_step() override;
    void on_draw() override;
    void fields(engine::FieldVisitor& v) override { v.field("pulsado", pulsado); }
};

/// The step at which a control of this kind is drawn in its own colours (0 for none).
int paso_de_control(int codigo);
/// Whether the tour lets a control of this kind act now: its step, and the finger off the OK button.
bool tutorial_deja(const engine::Instance& control, const engine::Touch* dedo = nullptr);
/// Whether a touch lies on the OK button.
bool sobre_ok(const engine::Room& room, const engine::Touch& t);
/// The tour moves from step `desde` to the next, with an OK button from then on; `quien` is the
/// control that moved it.
void avanzar_tutorial(engine::Instance& quien, int desde);
