// The fighter's sounds and airborne test, below both its update and its control.
#include "fighters/personaje_comun.h"

#include "engine/game.h"
#include "fighters/personaje.h"

// Tests the pixel below the fighter for solid ground, and silences its looping sounds by stopping
// them and setting their handles back to -1.
bool en_el_aire(const personaje& p) { return p.room->place_free(p, p.x, p.y + 1); }

void parar_sonidos_armas(personaje& p) {
    engine::Audio& a = p.game->audio();
    for (engine::SoundHandle* h : {&p.son_pistola, &p.son_metralleta, &p.son_lanzallama, &p.son_escopeta,
                                   &p.son_magnum, &p.son_ametralladora, &p.son_lanzamisil, &p.son_lanzalaser}) {
        // A handle of -1 means no loop was started, so that weapon is skipped.
        if (*h >= 0) a.stop(*h);
        *h = -1;
    }
}

void parar_correr(personaje& p) {
    p.game->audio().stop(p.son_correr);
    p.son_correr = -1;
    p.contr_sonido_correr = 0;
}
