// The computer's control: the style's distances, the pickup it goes for, the target, the chase,
// the jump at obstacles, the attack in bursts and the call of its aimed routine.
#include "fighters/ia_enemigo.h"

#include <array>
#include <cmath>

#include "engine/game.h"
#include "fighters/ataques.h"
#include "fighters/constantes_personaje.h"
#include "fighters/control_jugador.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "state/globales.h"

namespace {


double rango(engine::Game& g, double lo, double hi) {
    if (hi <= lo) return lo;
    return static_cast<double>(g.rng.irandom_range(static_cast<int64_t>(lo), static_cast<int64_t>(hi)));
}

double factor_andar(const personaje& p) {
    const FichaEstilo* e = p.ficha();
    return e ? e->factor_andar : 1;
}

// Facing right when the direction lies in [0, 90) or [270, 360), left when in [90, 270).
void mirar_hacia(personaje& p, double dir) { p.set_facing(dir >= 90 && dir < 270 ? -1 : 1); }

// The jump at an obstacle 5 pixels to either side, with no ground needed under the fighter.
// `todos_los_pasos`: the running steps of every fighter stop, not only this one's.
void saltar_obstaculo(personaje& p, bool todos_los_pasos) {
    engine::Room& r = *p.room;
    const double tanteo = tuning(*p.game).tanteo_obstaculo;
    bool bloqueado = !r.place_free(p, p.x - tanteo, p.y) || !r.place_free(p, p.x + tanteo, p.y);
    if (!bloqueado || p.salto != 0) return;
    engine::Game& g = *p.game;
    if (globales(g).musica == 1) {
        if (todos_los_pasos) {
            g.audio().stop_sound("correr");
            p.son_correr = -1;
            p.contr_sonido_correr = 0;
        } else {
            parar_correr(p);
        }
        g.play_sound("saltar");
    }
    p.apply_impulse(p.x, p.y, 0, -tuning(g).impulso_salto);
    p.salto = 1;
    p.set_timer(alarma_personaje::salto, tuning(g).frames_salto);
}

// 2.1 The first priority kind that exists gives its instance nearest to the fighter.
void elegir_arma(personaje& p) {
    engine::Room& r = *p.room;
    p.buscar_arma = {};
    for (level::Kind kind : prioridad_armas) {
        int code = level::code(kind);
        if (r.count(code) == 0) continue;
        if (engine::Instance* a = r.nearest(p.x, p.y, code)) p.buscar_arma = a->handle;
        return;
    }
}

// 2.2 The target: chase it, or attack it when close enough.
void paso_objetivo(personaje& p) {
    engine::Game& g = *p.game;
    personaje* t = buscar_jugador(p);
    p.buscar_jugador = engine::Room::ref(t);
    if (!t) {
        p.q += tuning(g).crecimiento_vista;
        p.pegar = 0;
        return;
    }
    double dir = engine::point_direction(p.x, p.y, t->x, t->y);
    double dist = engine::point_distance(p.x, p.y, t->x, t->y);
    mirar_hacia(p, dir);
    if (dist > p.dist_atacar_min) {
        p.vel_mov = tuning(g).vel_persecucion * std::cos(engine::degtorad(dir)) * factor_andar(p);
        p.set_phy_speed(p.vel_mov * p.velocidad, p.phy_speed_y());
        saltar_obstaculo(p, false);
    } else if (dist < p.dist_atacar_min && p.contr_alarm_pegar == 0) {
        const UsoEstilo& u = *uso_estilo(p);
        p.contr_alarm_pegar = 1;
        p.pegar = 1;
        p.set_timer(alarma_personaje::fin_ataque, rango(g, u.largo_min, u.largo_max));
    }
}

// 2.3 A pickup near enough is walked to, at the plain speed: the speed ball does not hurry it.
void paso_arma(personaje& p, engine::Instance& a) {
    double dir = engine::point_direction(p.x, p.y, a.x, a.y);
    mirar_hacia(p, dir);
    p.vel_mov = tuning(*p.game).vel_persecucion * std::cos(engine::degtorad(dir)) * factor_andar(p);
    p.set_phy_speed(p.vel_mov, p.phy_speed_y());
    saltar_obstaculo(p, true);
}

// The aimed routine of the style, then what the update adds for the beam and web styles.
void rutina_de_ataque(personaje& p) {
    const FichaEstilo* e = p.ficha();
    if (!e) return;
    if (e->enemigo) e->enemigo(p);
    terminar_rutina_de_ataque(p);
}

}  // namespace

const UsoEstilo* uso_estilo(const personaje& p) {
    const FichaEstilo* e = p.ficha();
    if (!e) e = fila_estilo(p.estilos, codigo(Estilo::golpes));
    return e ? &e->ia : nullptr;
}

personaje* buscar_jugador(personaje& p) {
    personaje* encontrado = nullptr;
    engine::Room& r = *p.room;
    const auto& todos = r.instances();
    for (size_t i = todos.size(); i-- > 0 && !encontrado;) {
        engine::Instance* o = todos[i];
        if (o->destroyed || o->code != personaje::code_of || o == &p) continue;
        if (std::floor(engine::point_distance(p.x, p.y, o->x, o->y)) < p.dist_buscar_jug)
            encontrado = static_cast<personaje*>(o);
    }
    return encontrado;
}

void controlar_enemigo(personaje& p) {
    engine::Game& g = *p.game;
    engine::Room& r = *p.room;

    // 1. The style's distances, every frame.
    const UsoEstilo* u = uso_estilo(p);
    if (!u) return;  // a bare runtime: no style, no fight
    p.dist_atacar_min = rango(g, u->atacar_min, u->atacar_max);
    p.dist_buscar_jug = u->vista + p.q;

    if (globales(g).jugabilidad != 1) return;

    // 2. Pickup, target, pickup step: the pickup's speed and facing come last and win.
    elegir_arma(p);
    engine::Instance* arma = r.get(p.buscar_arma);
    double dist_arma = arma ? engine::point_distance(p.x, p.y, arma->x, arma->y) : 0;
    if (!arma || dist_arma >= tuning(g).umbral_arma_ignora_objetivo) paso_objetivo(p);
    if (arma && dist_arma < tuning(g).umbral_arma_camina) paso_arma(p, *arma);

    // 3. The attack while there is one and its target lives; the clean-up while there is none.
    if (p.pegar == 1) {
        if (r.exists(p.buscar_jugador)) rutina_de_ataque(p);
    } else {
        terminar_ataque(p, false);
    }
}
