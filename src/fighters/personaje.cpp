// The fighter's per-frame update, contacts, death and drawing.
#include "fighters/personaje.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/constantes_personaje.h"
#include "fighters/control_jugador.h"
#include "fighters/estilos.h"
#include "fighters/ia_enemigo.h"
#include "fighters/particulas.h"
#include "fighters/personaje_comun.h"
#include "state/globales.h"
#include "ui/salas.h"
#include "ui/apodo.h"
#include "ui/texto_contorno.h"

namespace {

namespace k = constantes_personaje;
namespace alarma = alarma_personaje;

// The body: a bevelled box around the origin, so it slides over the seams between blocks instead of
// catching on them. It is a quarter pixel larger on every side than the fighter's box (30 x 84, the
// sprite's), so that the box the game's queries see stands clear of the floor and the walls the body
// rests against, past the physics' slop and rounding: on flat ground no obstacle is felt beside the
// fighter, and pressed to a wall in the air it is still in the air.
constexpr double holgura = 0.25;
engine::BodySpec cuerpo_personaje(const Tuning& t) {
    engine::BodySpec b;
    const double w = 15 + holgura, h = 42 + holgura;
    b.points = {{-11, -h}, {11, -h}, {w, -38}, {w, 36}, {11, h}, {-11, h}, {-w, 36}, {-w, -38}};
    b.mass = t.masa_luchador;
    b.friction = t.friccion_luchador;
    b.restitution = t.rebote_luchador;
    b.linear_damping = t.freno_luchador;
    b.angular_damping = t.freno_giro_luchador;
    b.fixed_rotation = true;
    b.category = categoria_personaje;
    return b;
}

}  // namespace

void herir(personaje& p, double danio, const engine::Instance* de) {
    p.vida -= danio;
    if (de) p.golpeado_por = de->code;
    if (const auto& aviso = globales(*p.game).al_recibir_golpe) aviso(p, danio, de);
}

void recibir_golpe(personaje& p, double danio, double direccion, const engine::Instance* de) {
    herir(p, danio, de);
    p.dir_recibe_golpe = static_cast<int>(std::floor(direccion));
    p.contr_impulso_golpe = 1;
    p.apply_impulse(p.x, p.y, engine::lengthdir_x(tuning(*p.game).impulso_golpe, direccion),
                    engine::lengthdir_y(tuning(*p.game).impulso_golpe, direccion));
}

void personaje::on_create() {
    vel_mov = tuning(*game).fuerza_andar;
    sprite_index = art::sprite_id(rasgos.sprite);
    mask_index = sprite_index;
    image_speed = k::vel_anim_parado;
    lx = x;
    ly = y;
    body = room->physics().create_body(*this, cuerpo_personaje(tuning(*game)));
    set_timer(alarma::nombre, k::frames_nombre);
}

void personaje::on_timer(int n) {
    engine::Room& r = *room;
    switch (n) {
        case alarma::salto: salto = 0; break;
        case alarma::recarga: contr_balas = 0; contr_sonido_atacar = 0; break;
        case alarma::fin_estilo: tipo_lucha = codigo(Estilo::golpes); buscar_arma = {}; break;
        case alarma::fin_ataque:
            pegar = 0;
            laser = 0;
            set_timer(alarma::pausa_ataque,
                      static_cast<double>(game->rng.irandom_range(tuning(*game).pausa_ataque_min, tuning(*game).pausa_ataque_max)));
            r.destroy(llama);
            r.destroy(inst_laser);
            break;
        case alarma::pausa_ataque: contr_alarm_pegar = 0; break;
        case alarma::fin_empuje: contr_impulso_golpe = 0; alarma_impulso_golpe = 0; break;
        case alarma::nombre:
            if (jugador == 1) nombre = globales(*game).nombre;
            break;
        case alarma::recarga_rafaga:
            contr_balas = 0;
            laser = 0;
            r.destroy(inst_laser);
            break;
        default: break;
    }
}

namespace {

// Keys F and D step through the first styles, for every fighter.
void teclas_de_estilo(personaje& p) {
    const engine::InputState& in = p.game->input;
    if (in.key_pressed('F') && p.tipo_lucha < codigo(Estilo::metralleta)) ++p.tipo_lucha;
    if (in.key_pressed('D') && p.tipo_lucha > codigo(Estilo::golpes)) --p.tipo_lucha;
}

// 1. Extra gravity in the air.
void gravedad_extra(personaje& p, bool aire) {
    if (aire) p.apply_impulse(p.x, p.y, 0, tuning(*p.game).impulso_aire);
}

// 2. Speed limits.
void limitar_velocidad(personaje& p) {
    const Tuning& t = tuning(*p.game);
    p.set_phy_speed(std::clamp(p.phy_speed_x(), -t.vel_max_x, t.vel_max_x),
                    std::clamp(p.phy_speed_y(), -t.vel_max_y, t.vel_max_y));
}

// 3. Animation on the ground: running with its steps' sound, or standing still.
void animar_en_suelo(personaje& p, double hs) {
    Globales& gl = globales(*p.game);
    if (hs > k::umbral_correr || hs < -k::umbral_correr) {
        contr_sprite_corriendo(p);
        p.image_speed = hs / k::divisor_anim_correr;
        if (gl.musica == 1 && p.contr_sonido_correr == 0) {
            p.son_correr = p.game->play_sound("correr", true);
            p.contr_sonido_correr = 1;
        }
    } else {
        contr_sprite_parado(p);
        p.image_speed = k::vel_anim_parado;
        if (gl.musica == 1) parar_correr(p);
    }
}

// 4. Animation in the air: the jumping strip rising, the falling strip falling, each held at its frame.
void animar_en_el_aire(personaje& p, double vs) {
    int antes = p.sprite_index;
    double tope = -1;
    if (vs < 0) {
        contr_sprite_saltando(p);
        tope = k::frame_tope_salto;
    } else if (vs > 0) {
        contr_sprite_cayendo(p);
        tope = k::frame_tope_caida;
    }
    if (tope < 0) return;
    if (p.sprite_index != antes) p.image_index = 0;  // a new strip starts at its first frame
    if (p.image_index < tope) {
        // Magnitude: the strip runs forward to the held frame whichever way the body moves.
        p.image_speed = std::fabs(vs) / k::divisor_anim_aire;
    } else {
        p.image_index = tope;
        p.image_speed = 0;
    }
}

// 5. Vertical position within the room and a little below it.
void mantener_en_la_sala(personaje& p) {
    double fondo = p.room->height() + tuning(*p.game).margen_bajo_sala;
    if (p.y < 0 || p.y > fondo) p.move_to(p.x, std::clamp(p.y, 0.0, fondo));
}

// 6. Knock-back force for a few frames after a blow.
void empuje_del_golpe(personaje& p) {
    if (p.contr_impulso_golpe != 1) return;
    if (p.alarma_impulso_golpe == 0) {
        p.set_timer(alarma::fin_empuje, tuning(*p.game).frames_empuje);
        p.alarma_impulso_golpe = 1;
    }
    double d = p.dir_recibe_golpe.value_or(0);
    const double fuerza = tuning(*p.game).fuerza_golpe;
    p.apply_force(p.x, p.y, engine::lengthdir_x(fuerza, d), engine::lengthdir_y(fuerza, d));
}

// 7. The lone fighter in a fight room wins the bout and scores it once. The time-out decides the
// bout first: once the bout timer has run out (it stops above 0 when a winner is found), nobody
// left alone afterwards scores in that room.
void ganar_si_queda_solo(personaje& p, bool solo) {
    if (!solo || es_sala_de_paso(p.room->name()) || !p.num || *p.num < 0 || *p.num >= 4) return;
    Globales& gl = globales(*p.game);
    if (gl.temp <= 0) return;
    gl.ganador_partida = p.num;
    gl.ganador = p.num;
    if (p.contr_puntos_jugador == 0) {
        gl.puntos_jugador[*p.num] += 1;
        p.contr_puntos_jugador = 1;
    }
}

// 8. A lone fighter never attacks, in any room, and no flame or beam of anyone's stays behind.
void desarmar_si_queda_solo(personaje& p, bool solo) {
    if (!solo) return;
    p.pegar = 0;
    parar_sonidos_armas(p);
    engine::Room& r = *p.room;
    constexpr int llama = level::code(level::Kind::llama), fin_de_rayo = level::code(level::Kind::contr_laser_arma);
    for (engine::Instance* i : r.instances())
        if (!i->destroyed && (i->code == llama || i->code == fin_de_rayo)) r.destroy(*i);
}

// 9. Beams belong to three styles; a live beam kills one other fighter on it each frame.
void rayos(personaje& p) {
    engine::Room& r = *p.room;
    if (!p.ficha() || p.ficha()->haz == Haz::ninguno) r.destroy(p.inst_laser);
    if (p.laser != 1 && p.laser != 3) return;
    if (engine::Instance* fin = r.get(p.inst_laser)) {
        if (engine::Instance* victima = r.collision_line(p.lx, p.ly, fin->x, fin->y, personaje::code_of, &p)) {
            auto* v = static_cast<personaje*>(victima);
            v->causa_muerte = Muerte::rayo;
            v->muerto_por = p.handle;
            victima->destroy();
        }
    }
}

// 10. Control: the player's by the pad and the button while input is on; the computer's by its AI.
void controlar(personaje& p) {
    if (p.jugador == 1) {
        if (globales(*p.game).jugabilidad == 1) controlar_jugador(p);
    } else {
        controlar_enemigo(p);
    }
}

// 11. Death test.
void prueba_de_muerte(personaje& p) {
    if (p.vida > 0) return;
    p.room->destroy(p.golpes);
    p.causa_muerte = Muerte::golpe;
    p.destroy();
}

}  // namespace

void personaje::on_step() {
    teclas_de_estilo(*this);
    bool aire = en_el_aire(*this);
    gravedad_extra(*this, aire);
    limitar_velocidad(*this);
    if (!aire) animar_en_suelo(*this, phy_speed_x());
    else animar_en_el_aire(*this, phy_speed_y());
    mantener_en_la_sala(*this);
    empuje_del_golpe(*this);
    bool solo = room->count<personaje>() == 1;
    ganar_si_queda_solo(*this, solo);
    desarmar_si_queda_solo(*this, solo);
    rayos(*this);
    controlar(*this);
    prueba_de_muerte(*this);
}

void personaje::on_contact(engine::Instance& other) {
    if (destroyed || !game->kinds().lethal(other.code)) return;
    causa_muerte = Muerte::contacto;
    golpeado_por = other.code;
    destroy();
}

void personaje::on_outside_room() {
    if (destroyed) return;
    causa_muerte = Muerte::fuera;
    destroy();
}

void personaje::on_destroy() {
    engine::Room& r = *room;
    if (const auto& aviso = globales(*game).al_morir_personaje)
        aviso(*this, r.get(engine::Ref<personaje>(muerto_por)));
    r.destroy(golpes);
    r.destroy(espada);
    r.destroy(inst_laser);
    rutina::particulas(*this);
    if (globales(*game).musica == 1) {
        parar_correr(*this);
        parar_sonidos_armas(*this);
        game->play_sound("morir");
    }
}

void personaje::on_draw() {
    engine::Game& g = *game;
    engine::Draw& d = g.draw;
    if (engine::Instance* fin = room->get(inst_laser)) {
        const engine::Color naranja{255, 160, 64};
        if (laser == 1) {
            g.canvas().line(lx, ly, fin->x, fin->y, 7, naranja, 1);
            g.canvas().line(lx, ly, fin->x, fin->y, 15, naranja, 0.4);
            g.canvas().line(lx, ly, fin->x, fin->y, 25, naranja, 0.1);
        } else if (laser == 2) {
            g.canvas().line(lx, ly, fin->x, fin->y, 3, engine::c_white, 1);
        } else if (laser == 3) {
            g.canvas().line(lx, ly, fin->x, fin->y, 3, {255, 0, 0}, 1);
            g.canvas().line(lx, ly, fin->x, fin->y, 6, {255, 0, 0}, 0.4);
        }
    }

    engine::Color tinte = ficha() && ficha()->colores_propios() ? engine::c_white : color.value_or(engine::c_white);
    d.sprite(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale, image_yscale, 0, tinte,
             image_alpha);

    bool corona = num && globales(g).ganador == num;
    if (corona && room->name() != "nivel1") {
        static const int sprite_corona = art::sprite_id("corona");
        d.sprite(sprite_corona, 0, x, y - 60);
    }
    dibujar_apodo(g, *room, nombre, x, y - (corona ? 70 : 60));
}

CajaApodo caja_apodo_de(personaje& p) {
    const bool corona = p.num && globales(*p.game).ganador == p.num;
    return caja_apodo(*p.game, *p.room, p.nombre, p.x, p.y - (corona ? 70 : 60));
}

void personaje::fields(engine::FieldVisitor& v) {
    v.field("num", num);
    v.field("jugador", jugador);
    v.field("nombre", nombre);
    v.field("color", color);
    v.field("vida", vida);
    v.field("velocidad", velocidad);
    v.field("tipo_lucha", tipo_lucha);
    v.field("vel_mov", vel_mov);
    v.field("salto", salto);
    v.field("pegar", pegar);
    v.field("golpes", golpes);
    v.field("llama", llama);
    v.field("espada", espada);
    v.field("inst_laser", inst_laser);
    v.field("bala", bala);
    v.field("flecha", flecha);
    v.field("daga", daga);
    v.field("laser", laser);
    v.field("lx", lx);
    v.field("ly", ly);
    v.field("angulo_laser", angulo_laser);
    v.field("contr_balas", contr_balas);
    v.field("contr_index_pegar", contr_index_pegar);
    v.field("index", index);
    v.field("contr_sonido_atacar", contr_sonido_atacar);
    v.field("contr_sonido_correr", contr_sonido_correr);
    v.field("dir_recibe_golpe", dir_recibe_golpe);
    v.field("contr_impulso_golpe", contr_impulso_golpe);
    v.field("alarma_impulso_golpe", alarma_impulso_golpe);
    v.field("contr_puntos_jugador", contr_puntos_jugador);
    v.field("buscar_jugador", buscar_jugador);
    v.field("buscar_arma", buscar_arma);
    v.field("contr_alarm_pegar", contr_alarm_pegar);
}
