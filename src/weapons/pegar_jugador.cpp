// The player's attack routines: sound, pose, the volume, flame, projectile or beam origin, and the lunge.
#include "weapons/pegar_jugador.h"

#include <string_view>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/constantes_personaje.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "weapons/contr_espada.h"
#include "weapons/danio.h"
#include "weapons/llama.h"
#include "weapons/mask_golpes.h"
#include "weapons/pegar_comun.h"
#include "weapons/proyectiles.h"

namespace {

namespace alarma = alarma_personaje;

// ---- what every routine shares (beside weapons/pegar_comun.h) ----

/// One attack keeps one strike variant: a new one only when the fighter asks for it.
void elegir_variante(personaje& p) {
    if (p.contr_index_pegar != 1) return;
    p.contr_index_pegar = 0;
    p.index = static_cast<int>(p.game->rng.irandom_range(0, 2));
}

/// The fighter's style's attack strip, in the air or standing. Its frame is left as it is.
void pose_de_ataque(personaje& p, std::string_view saltando = "_pegando_saltando",
                    std::string_view parado = "_pegando_parado") {
    int id = sprite_pose(p, en_el_aire(p) ? saltando : parado);
    if (id >= 0) p.sprite_index = id;
}

/// The attack strip at the variant's frame, held still.
void pose_de_variante(personaje& p) {
    pose_de_ataque(p);
    p.image_index = p.index;
    p.image_speed = 0;
}

/// The fighter's lunge, every frame of a hand-to-hand attack.
void embestida(personaje& p) { p.apply_force(p.x, p.y, 2 * p.vel_mov * p.facing(), 0); }

/// A point in front of the fighter, given facing right.
engine::Vec2 delante(const personaje& p, double dx, double dy) { return {p.x + dx * p.facing(), p.y + dy}; }

/// The direction straight ahead: 0 facing right, 180 facing left.
int adelante(const personaje& p) { return p.facing() > 0 ? 0 : 180; }

// ---- fists ----

void golpe(personaje& p, int tipo) {
    sonido_de_ataque(p, "golpear");
    elegir_variante(p);
    pose_de_variante(p);
    mask_golpes* v = mantenido<mask_golpes>(p, &personaje::golpes, {p.x, p.y}, [&](mask_golpes& m) { m.tipo = tipo; });
    if (!v) return;
    v->image_index = p.index;
    v->image_xscale = p.facing();
    v->dir = adelante(p);
    embestida(p);
}

// ---- blades ----

template <typename Hoja>
Hoja* hoja_en(personaje& p, Colocacion c, int tipo) {
    Hoja* h = mantenido<Hoja>(p, &personaje::espada, delante(p, c.dx, c.dy), [&](Hoja& n) { n.tipo = tipo; });
    if (!h) return nullptr;
    h->set_rotation(angulo_mirando(c.angulo, p.facing()));
    return h;
}

template <typename Hoja>
void corte(personaje& p, const Colocacion (&cortes)[3], int tipo, std::string_view sonido) {
    sonido_de_ataque(p, sonido);
    elegir_variante(p);
    pose_de_variante(p);
    if (p.index >= 0 && p.index <= 2) hoja_en<Hoja>(p, cortes[p.index], tipo);
    embestida(p);
}

// ---- shots ----

/// What one shooting style fires and how it reloads.
struct Disparo {
    std::string_view sonido;
    bool bucle;   ///< the automatic weapons' sound runs as a loop for the whole attack
    Asa asa;
    double dx, dy;
    int poder;    ///< bullets only
    int alarma;   ///< timer 1 clears the sound too; timer 8 only the shot
    double recarga;
};

template <typename Proyectil>
Proyectil* disparar(personaje& p, const Disparo& d) {
    if (p.contr_balas != 0) return nullptr;
    engine::Vec2 at = delante(p, d.dx, d.dy);
    auto* b = p.room->create<Proyectil>(at.x, at.y);
    if (b) {
        b->dir = adelante(p);
        b->poder = d.poder;
        b->id_creador = p.handle;
    }
    p.set_timer(d.alarma, d.recarga);
    p.contr_balas = 1;
    return b;
}

template <typename Proyectil>
void tiro(personaje& p, const Disparo& d) {
    sonido_de_ataque(p, d.sonido, d.bucle, d.asa);
    pose_de_ataque(p);
    if (auto* b = disparar<Proyectil>(p, d)) p.bala = b->handle;
}

constexpr Disparo pistola{"disparar_pistola", false, &personaje::son_pistola, 43, -16, 1, alarma::recarga, 20};
constexpr Disparo metralleta{"disparar_metralleta", true, &personaje::son_metralleta, 67, -19, 1,
                             alarma::recarga_rafaga, 5};
constexpr Disparo escopeta{"disparar_escopeta", false, &personaje::son_escopeta, 67, -19, 2, alarma::recarga, 20};
constexpr Disparo magnum{"disparar_magnum", false, &personaje::son_magnum, 66, -19, 3, alarma::recarga, 30};
constexpr Disparo ametralladora{"disparar_metralleta", true, &personaje::son_ametralladora, 72, -18, 1,
                                alarma::recarga_rafaga, 2.5};
constexpr Disparo lanzamisil{"disparar_misil", false, &personaje::son_lanzamisil, 76, -21, 1, alarma::recarga, 30};
constexpr Disparo arco{"disparar_flecha", false, &personaje::son_pistola, 18, -8, 1, alarma::recarga, 20};
constexpr Disparo tela{"tela_arana", false, &personaje::son_lanzalaser, 37, -12, 1, alarma::recarga, 20};
constexpr Disparo cuchilla{"daga", false, &personaje::son_lanzalaser, 39, -10, 1, alarma::recarga, 20};
constexpr Disparo cohete{"misil_ironman", false, &personaje::son_lanzalaser, 39, -10, 1, alarma::recarga, 20};

/// The beams' origin and direction, which the fighter's update then opens the beam from.
void origen_de_rayo(personaje& p, double dx, double dy) {
    engine::Vec2 at = delante(p, dx, dy);
    p.lx = at.x;
    p.ly = at.y;
    p.angulo_laser = adelante(p);
}

}  // namespace

void pegar_golpes(personaje& p) { golpe(p, 0); }
void pegar_cuchillo(personaje& p) { golpe(p, 1); }
void pegar_golpes_luchador(personaje& p) { golpe(p, 2); }
void pegar_golpes_boxeador(personaje& p) { golpe(p, 3); }

void pegar_espada(personaje& p) { corte<contr_espada>(p, cortes_espada, 1, "espada"); }
void pegar_machete(personaje& p) { corte<contr_espada>(p, cortes_espada, 2, "machete"); }
void pegar_espada_grande(personaje& p) { corte<contr_espada2>(p, cortes_espada2, 1, "espada"); }
void pegar_espada_luz(personaje& p) { corte<contr_espada2>(p, cortes_espada2, 1, "espada_starwars"); }

void pegar_daga(personaje& p) {
    sonido_de_ataque(p, "daga");
    p.contr_index_pegar = 0;
    pose_de_ataque(p);
    p.image_speed = 0;
    hoja_en<contr_espada>(p, cortes_espada[1], 1);
    // A dagger flies off on every frame of the attack.
    engine::Vec2 at = delante(p, 52, -13);
    if (auto* d = p.room->create<daga>(at.x, at.y)) {
        d->dir = adelante(p);
        d->set_rotation(*d->dir);
        d->id_creador = p.handle;
        p.daga = d->handle;
    }
    embestida(p);
}

void pegar_arma(personaje& p) { tiro<bala>(p, pistola); }
void pegar_metralleta(personaje& p) { tiro<bala>(p, metralleta); }
void pegar_escopeta(personaje& p) { tiro<bala>(p, escopeta); }
void pegar_magnum(personaje& p) { tiro<bala>(p, magnum); }
void pegar_ametralladora(personaje& p) { tiro<bala>(p, ametralladora); }
void pegar_lanzamisil(personaje& p) { tiro<misil_arma>(p, lanzamisil); }
void pegar_batarang(personaje& p) { tiro<batarang>(p, cuchilla); }
void pegar_misil_ironman(personaje& p) { tiro<misil_ironman>(p, cohete); }

void pegar_flecha(personaje& p) {
    sonido_de_ataque(p, arco.sonido, false, arco.asa);
    // The bow is drawn while ready and loosed while it reloads; the pose comes before the shot.
    if (p.contr_balas == 0) pose_de_ataque(p);
    else pose_de_ataque(p, "_soltando_saltando", "_soltando_parado");
    if (auto* f = disparar<flecha_arma>(p, arco)) {
        f->set_rotation(*f->dir);
        p.flecha = f->handle;
    }
}

void pegar_tela_arana(personaje& p) {
    sonido_de_ataque(p, tela.sonido, false, tela.asa);
    pose_de_ataque(p);
    origen_de_rayo(p, tela.dx, tela.dy);
    if (p.contr_balas != 0) return;
    if (auto* w = p.room->create<tela_arana>(p.lx, p.ly)) {
        w->dir = adelante(p);
        w->id_creador = p.handle;
        p.inst_laser = w->handle;
    }
    p.set_timer(tela.alarma, tela.recarga);
    p.contr_balas = 1;
}

void pegar_lanzallamas(personaje& p) {
    sonido_de_ataque(p, "disparar_lanzallama", true, &personaje::son_lanzallama);
    pose_de_ataque(p);
    llama* l = mantenido<llama>(p, &personaje::llama, delante(p, 67, -18), [](llama&) {});
    if (!l) return;
    l->set_rotation(adelante(p));
}

void pegar_lanzalaser(personaje& p) {
    sonido_de_ataque(p, "laser", true, &personaje::son_lanzalaser);
    pose_de_ataque(p);
    origen_de_rayo(p, 89, -13);
}

void pegar_laser_superman(personaje& p) {
    sonido_de_ataque(p, "laser", true, &personaje::son_lanzalaser);
    static const int mirada = art::sprite_id("pers_skin9_pegando");
    p.sprite_index = mirada;
    p.image_index = en_el_aire(p) ? 1 : 0;
    p.image_speed = 0;
    origen_de_rayo(p, 24, -33);
}
