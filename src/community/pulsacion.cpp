// The community buttons' press feedback.
#include "community/pulsacion.h"

#include "engine/game.h"
#include "state/globales.h"

void soltar_pulsacion(engine::Instance& i, Pulsacion& p) {
    p.pulsado = 0;
    p.dedo = -1;
    i.image_xscale = i.image_yscale = p.escala_suelta;
    i.image_alpha = 1;
    i.depth = p.profundidad;
}

bool atender_pulsacion(engine::Instance& i, Pulsacion& p) {
    engine::Game& g = *i.game;
    const bool libre = globales(g).jugabilidad == 1;
    const auto& toques = g.input.touch;
    bool actua = false;
    for (size_t n = 0; n < toques.size(); ++n) {
        const engine::Touch& t = toques[n];
        if (!t.pressed && !t.released && !t.down) continue;
        engine::Vec2 pos = i.room->screen_to_room(t.x, t.y);
        auto forma = i.shape_at(i.x, i.y);
        const bool encima = forma && engine::contains(*forma, pos.x, pos.y);
        if (t.pressed && encima && libre) {
            if (!p.clic_al_soltar) g.play_sound("boton");
            p.pulsado = 1;
            p.dedo = static_cast<int>(n);
            i.image_xscale = i.image_yscale = p.escala;
            i.image_alpha = p.alfa;
            i.depth = p.profundidad - 100;
        }
        if (t.released) {
            if (p.dedo == static_cast<int>(n) || p.dedo < 0) soltar_pulsacion(i, p);
            actua = actua || (encima && libre);
        } else if (p.pulsado && p.dedo == static_cast<int>(n) && t.down && !encima) {
            soltar_pulsacion(i, p);  // slid off: it will not act for this finger's lift
        }
    }
    if (actua && p.clic_al_soltar) g.play_sound("boton");
    return actua;
}
