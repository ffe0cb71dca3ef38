// The computer's attack routines: the sector of the direction to the target picks the pose, the
// push, and where the volume, blade, flame, shot or beam goes; a target straight below gets nothing.
#include "weapons/pegar_enemigo.h"

#include <optional>
#include <string_view>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/constantes_personaje.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "weapons/contr_espada.h"
#include "weapons/llama.h"
#include "weapons/mask_golpes.h"
#include "weapons/pegar_comun.h"
#include "weapons/proyectiles.h"
#include "weapons/sectores.h"

namespace {

namespace alarma = alarma_personaje;

// ---- what every aimed routine shares ----

/// The sector of the direction from the fighter to its target; none for a target straight below.
std::optional<Sector> apuntar(const personaje& p) {
    const personaje* t = p.room->get(p.buscar_jugador);
    if (!t) return std::nullopt;
    return sector_de(engine::point_direction(p.x, p.y, t->x, t->y));
}

size_t indice(Sector s) { return static_cast<size_t>(s); }

/// The aimed pose: a strip of the style's family at the sector's frame, standing or in the air, held.
void pose_apuntada(personaje& p, Sector s, std::string_view pose = "_pegando") {
    int id = sprite_pose(p, pose);
    if (id >= 0) p.sprite_index = id;
    p.image_index = en_el_aire(p) ? datos(s).frame_aire : datos(s).frame_suelo;
    p.image_speed = 0;
}

/// The facing the sector sets; straight up keeps the one the fighter had.
void mirar(personaje& p, Sector s) {
    if (datos(s).mirada != 0) p.set_facing(datos(s).mirada);
}

/// The hand-to-hand push of the sector: sideways by `vel_mov`, up or down by a fixed force.
void empujar(personaje& p, Sector s) { p.apply_force(p.x, p.y, datos(s).empuje_x * p.vel_mov, datos(s).empuje_y); }

engine::Vec2 en(const personaje& p, Desvio d) { return {p.x + d.dx, p.y + d.dy}; }

int forma_sprite(FormaPuno f) {
    static const int ids[4] = {art::sprite_id("mask_pegando_abajo"), art::sprite_id("mask_pegando_medio"),
                               art::sprite_id("mask_pegando_arriba"), art::sprite_id("mask_pegando_vertical")};
    return ids[static_cast<size_t>(f)];
}

// ---- fists, knife, wrestler's and boxer's fists ----

/// `desvio_abajo_izq`: the knife's volume starts off the fighter when aimed down-left.
void golpe_apuntado(personaje& p, int tipo, std::string_view sonido, bool desvio_abajo_izq = false) {
    std::optional<Sector> s = apuntar(p);
    if (!s) return;
    pose_apuntada(p, *s);
    sonido_de_ataque(p, sonido);
    empujar(p, *s);
    engine::Room& r = *p.room;
    mask_golpes* v = de_tipo<mask_golpes>(r, p.golpes);
    if (!v) {
        // The volume keeps the shape and knock-back of the frame it is made on.
        engine::Vec2 at{p.x, p.y};
        if (desvio_abajo_izq && *s == Sector::abajo_izq) at = en(p, desvios::cuchillo_abajo_izq);
        if (!(v = r.create<mask_golpes>(at.x, at.y))) return;
        v->mask_index = forma_sprite(datos(*s).forma);
        v->image_speed = 0;
        v->id_creador = p.handle;
        v->tipo = tipo;
        v->dir = static_cast<int>(datos(*s).angulo);
        p.golpes = v->handle;
    } else {
        v->move_to(p.x, p.y);
    }
    mirar(p, *s);
    v->image_xscale = p.facing();
}

// ---- blades and the dagger ----

template <typename Hoja>
Hoja* corte_apuntado(personaje& p, Sector s, const DesviosPorSector& desvio,
                     const std::array<double, sectores_cantidad>& angulos, int tipo, std::string_view sonido) {
    pose_apuntada(p, s);
    sonido_de_ataque(p, sonido);
    // Down-left pushes as down-right mirrored, as the fists do: the computer leans into every blow alike.
    empujar(p, s);
    Hoja* h = mantenido<Hoja>(p, &personaje::espada, en(p, desvio[indice(s)]), [&](Hoja& n) { n.tipo = tipo; });
    if (!h) return nullptr;
    h->set_rotation(angulos[indice(s)]);
    mirar(p, s);
    return h;
}

template <typename Hoja>
void hoja_apuntada(personaje& p, const DesviosPorSector& desvio, const std::array<double, sectores_cantidad>& angulos,
                   int tipo, std::string_view sonido) {
    if (std::optional<Sector> s = apuntar(p)) corte_apuntado<Hoja>(p, *s, desvio, angulos, tipo, sonido);
}

// ---- shots ----

/// What one aimed shooting style fires, from where, and how it reloads.
struct TiroApuntado {
    std::string_view sonido;
    bool bucle;  ///< the automatic weapons' sound loops for the whole attack
    Asa asa;
    const DesviosPorSector* desvio;
    int poder;   ///< bullets only
    int alarma;  ///< timer 1 clears the sound too; timer 8 only the shot
    double recarga;
};

constexpr TiroApuntado pistola{"disparar_pistola", false, &personaje::son_pistola, &desvios::bala, 1,
                               alarma::recarga, 20};
constexpr TiroApuntado metralleta{"disparar_metralleta", true, &personaje::son_metralleta, &desvios::bala, 1,
                                  alarma::recarga_rafaga, 5};
constexpr TiroApuntado escopeta{"disparar_escopeta", false, &personaje::son_escopeta, &desvios::bala, 2,
                                alarma::recarga, 20};
constexpr TiroApuntado magnum{"disparar_magnum", false, &personaje::son_magnum, &desvios::bala_magnum, 3,
                              alarma::recarga, 30};
constexpr TiroApuntado ametralladora{"disparar_metralleta", true, &personaje::son_ametralladora,
                                     &desvios::bala_ametralladora, 1, alarma::recarga_rafaga, 2.5};
constexpr TiroApuntado lanzamisil{"disparar_misil", false, &personaje::son_lanzamisil, &desvios::misil, 1,
                                  alarma::recarga, 40};
constexpr TiroApuntado arco{"disparar_flecha", false, &personaje::son_pistola, &desvios::flecha, 1,
                            alarma::recarga, 20};
constexpr TiroApuntado cuchilla{"daga", false, &personaje::son_pistola, &desvios::lanzado, 1, alarma::recarga, 20};
constexpr TiroApuntado cohete{"misil_ironman", false, &personaje::son_pistola, &desvios::lanzado, 1,
                              alarma::recarga, 20};

/// The shot of the sector, when reloaded. A target below stops the attack's sound until it moves.
template <typename Proyectil>
Proyectil* tiro_apuntado(personaje& p, const TiroApuntado& t, std::string_view pose = "_pegando") {
    std::optional<Sector> s = apuntar(p);
    if (!s) {
        p.contr_sonido_atacar = 0;
        callar(p, t.asa);
        return nullptr;
    }
    pose_apuntada(p, *s, pose);
    sonido_de_ataque(p, t.sonido, t.bucle, t.asa);
    Proyectil* b = nullptr;
    if (p.contr_balas == 0) {
        engine::Vec2 at = en(p, (*t.desvio)[indice(*s)]);
        if ((b = p.room->create<Proyectil>(at.x, at.y))) {
            b->dir = static_cast<int>(datos(*s).angulo);
            b->poder = t.poder;
            b->id_creador = p.handle;
        }
        p.set_timer(t.alarma, t.recarga);
        p.contr_balas = 1;
    }
    mirar(p, *s);
    return b;
}

template <typename Proyectil>
void disparo(personaje& p, const TiroApuntado& t) {
    if (Proyectil* b = tiro_apuntado<Proyectil>(p, t)) p.bala = b->handle;
}

// ---- beams ----

/// The beam's origin and direction follow the aim; the fighter's update opens the beam from them.
/// `con_mirada`: the red beam's gaze stands for the aimed pose.
void rayo_apuntado(personaje& p, const DesviosPorSector& desvio, bool con_mirada) {
    std::optional<Sector> s = apuntar(p);
    if (!s) {
        p.contr_sonido_atacar = 0;  // the beam stays where it last pointed
        callar(p, &personaje::son_lanzalaser);
        return;
    }
    if (con_mirada) {
        // The red beam's gaze: frame 1 in the air, 0 standing, whatever the sector.
        static const int mirada = art::sprite_id("pers_skin9_pegando");
        p.sprite_index = mirada;
        p.image_index = en_el_aire(p) ? 1 : 0;
        p.image_speed = 0;
    } else {
        pose_apuntada(p, *s);
    }
    sonido_de_ataque(p, "laser", true, &personaje::son_lanzalaser);
    engine::Vec2 at = en(p, desvio[indice(*s)]);
    p.lx = at.x;
    p.ly = at.y;
    p.angulo_laser = datos(*s).angulo;
    mirar(p, *s);
}

}  // namespace

void pegar_golpes_enemigo(personaje& p) { golpe_apuntado(p, 0, "golpear"); }
void pegar_cuchillo_enemigo(personaje& p) { golpe_apuntado(p, 1, "acuchillar", true); }
void pegar_golpes_luchador_enemigo(personaje& p) { golpe_apuntado(p, 2, "golpear"); }
void pegar_golpes_boxeador_enemigo(personaje& p) { golpe_apuntado(p, 3, "golpear"); }

void pegar_espada_enemigo(personaje& p) { hoja_apuntada<contr_espada>(p, desvios::hoja, angulos_hoja, 1, "espada"); }
void pegar_machete_enemigo(personaje& p) { hoja_apuntada<contr_espada>(p, desvios::hoja, angulos_hoja, 2, "machete"); }
void pegar_espada_grande_enemigo(personaje& p) {
    hoja_apuntada<contr_espada2>(p, desvios::hoja_larga, angulos_hoja_larga, 1, "espada");
}
void pegar_espada_luz_enemigo(personaje& p) {
    hoja_apuntada<contr_espada2>(p, desvios::hoja_larga, angulos_hoja_larga, 1, "espada_starwars");
}

void pegar_daga_enemigo(personaje& p) {
    std::optional<Sector> s = apuntar(p);
    if (!s) return;
    corte_apuntado<contr_espada>(p, *s, desvios::hoja, angulos_hoja, 1, "daga");
    // A dagger flies off along the aim on every frame of the attack.
    engine::Vec2 at = en(p, desvios::daga[indice(*s)]);
    if (auto* d = p.room->create<daga>(at.x, at.y)) {
        d->dir = static_cast<int>(datos(*s).angulo);
        d->set_rotation(datos(*s).angulo);
        d->id_creador = p.handle;
        p.daga = d->handle;
    }
}

void pegar_lanzallama_enemigo(personaje& p) {
    engine::Room& r = *p.room;
    std::optional<Sector> s = apuntar(p);
    if (!s) {
        // The flame and its roar go while the target is below, and come back when it moves aside.
        r.destroy(p.llama);
        p.contr_sonido_atacar = 0;
        callar(p, &personaje::son_lanzallama);
        return;
    }
    pose_apuntada(p, *s);
    sonido_de_ataque(p, "disparar_lanzallama", true, &personaje::son_lanzallama);
    llama* l = mantenido<llama>(p, &personaje::llama, en(p, desvios::llama[indice(*s)]), [](llama&) {});
    if (!l) return;
    l->set_rotation(datos(*s).angulo);
    mirar(p, *s);
}

void pegar_arma_enemigo(personaje& p) { disparo<bala>(p, pistola); }
void pegar_metralleta_enemigo(personaje& p) { disparo<bala>(p, metralleta); }
void pegar_escopeta_enemigo(personaje& p) { disparo<bala>(p, escopeta); }
void pegar_magnum_enemigo(personaje& p) { disparo<bala>(p, magnum); }
void pegar_ametralladora_enemigo(personaje& p) { disparo<bala>(p, ametralladora); }
void pegar_lanzamisil_enemigo(personaje& p) { disparo<misil_arma>(p, lanzamisil); }
void pegar_batarang_enemigo(personaje& p) { disparo<batarang>(p, cuchilla); }
void pegar_misil_ironman_enemigo(personaje& p) { disparo<misil_ironman>(p, cohete); }

void pegar_flecha_enemigo(personaje& p) {
    // Drawn while ready, loosed while it reloads; the arrow's flight turns it, not its creation.
    std::string_view pose = p.contr_balas == 0 ? "_pegando" : "_soltando";
    if (auto* f = tiro_apuntado<flecha_arma>(p, arco, pose)) p.flecha = f->handle;
}

void pegar_tela_arana_enemigo(personaje& p) {
    std::optional<Sector> s = apuntar(p);
    if (!s) return;
    pose_apuntada(p, *s);
    sonido_de_ataque(p, "tela_arana", false, &personaje::son_pistola);
    engine::Vec2 at = en(p, desvios::tela[indice(*s)]);
    p.lx = at.x;
    p.ly = at.y;
    p.angulo_laser = datos(*s).angulo;
    mirar(p, *s);
    if (p.contr_balas != 0) return;
    // A long attack throws a web every reload; only the newest stays tied, the older ones fly on.
    if (auto* w = p.room->create<tela_arana>(p.lx, p.ly)) {
        w->dir = static_cast<int>(datos(*s).angulo);
        w->id_creador = p.handle;
        p.inst_laser = w->handle;
    }
    p.set_timer(alarma::recarga, 20);
    p.contr_balas = 1;
}

void pegar_lanzalaser_enemigo(personaje& p) { rayo_apuntado(p, desvios::rayo_arma, false); }
void pegar_laser_superman_enemigo(personaje& p) { rayo_apuntado(p, desvios::rayo_mirada, true); }
