// Walking, jumping and attacking: the player's fighter under the pad and the button.
#include "fighters/control_jugador.h"

#include <cmath>

#include "engine/game.h"
#include "fighters/ataques.h"
#include "fighters/constantes_personaje.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "state/globales.h"

namespace {

namespace k = constantes_personaje;

// Facing of the walk by the pad's direction: 1 right, -1 left, 0 no push.
int sentido_de_marcha(int dir) {
    // Right spans 0 degrees, so it takes two ranges: 350 and 20 both give 1. Directions 70 to 109
    // and 230 to 309 push neither way.
    if ((dir >= 0 && dir < k::andar_der_hasta) || (dir >= k::andar_der_desde && dir < 360)) return 1;
    if (dir >= k::andar_izq_desde && dir < k::andar_izq_hasta) return -1;
    return 0;
}

}  // namespace

// Runs in each frame without an attack, not just the one that ends it, so whatever it resets stays
// reset until `pegar` is set again.
void terminar_ataque(personaje& p, bool nueva_variante) {
    engine::Room& r = *p.room;
    r.destroy(p.golpes);
    r.destroy(p.llama);
    r.destroy(p.espada);
    r.destroy(p.inst_laser);
    if (nueva_variante) p.contr_index_pegar = 1;
    p.contr_balas = 0;
    p.contr_sonido_atacar = 0;
    parar_sonidos_armas(p);
}

void controlar_jugador(personaje& p) {
    engine::Game& g = *p.game;
    const std::optional<int>& dir = globales(g).direccion;

    if (p.pegar == 0) {
        int sentido = dir ? sentido_de_marcha(*dir) : 0;
        if (sentido != 0) {
            double factor = p.ficha() ? p.ficha()->factor_andar : 1;
            p.set_facing(sentido);
            p.apply_force(p.x, p.y, sentido * p.vel_mov * p.velocidad * factor, -tuning(g).fuerza_andar_arriba * factor);
        }
        if (dir && *dir >= k::saltar_desde && *dir < k::saltar_hasta && p.salto == 0 && !en_el_aire(p)) {
            p.apply_impulse(p.x, p.y, 0, -tuning(g).impulso_salto);
            p.salto = 1;
            p.set_timer(alarma_personaje::salto, tuning(g).frames_salto);
            if (globales(g).musica == 1) {
                parar_correr(p);
                g.play_sound("saltar");
            }
        }
        terminar_ataque(p, true);
    } else {
        if (globales(g).musica == 1) {
            g.audio().stop_sound("correr");
            p.son_correr = -1;
            p.contr_sonido_correr = 0;
        }
        // The style's routine, then what the update itself adds for the beam and web styles.
        if (const FichaEstilo* e = p.ficha()) {
            if (e->jugador) e->jugador(p);
            terminar_rutina_de_ataque(p);
        }
    }
}
