// The generic button.
#include "ui/boton.h"

#include "engine/game.h"

// Turns the frame's touches into button state, scale and a single result, which the room variant
// uses to change rooms. A lift counts by where it ends, even if that finger was pressed elsewhere.
bool atender_boton(engine::Instance& inst, Boton& b) {
    bool soltado_encima = false;
    for (const engine::Touch& t : inst.game->input.touch) {
        engine::Vec2 p = inst.room->screen_to_room(t.x, t.y);
        auto s = inst.shape();
        bool encima = s && engine::contains(*s, p.x, p.y);
        if (t.pressed && encima) {
            b.pulsado = 1;
            inst.image_xscale = inst.image_yscale = b.escala_pulsado;
        }
        if (t.released) {
            inst.image_xscale = inst.image_yscale = b.escala_suelto;
            // Keeps an earlier lift on the button when another finger lifts outside it.
            soltado_encima = soltado_encima || encima;
            b.pulsado = 0;
        }
    }
    return soltado_encima;
}

void atender_boton_sala(engine::Instance& inst, BotonSala& b) {
    if (atender_boton(inst, b.boton)) ir_a_sala(*inst.game, b.destino);
}
