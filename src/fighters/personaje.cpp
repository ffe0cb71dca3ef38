// The fighter's per-frame update, contacts, death and drawing.
#include "fighters/personaje.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/control_jugador.h"
#include "fighters/estilos.h"
#include "match/contr_juego.h"
#include "shell/texto_contorno.h"
#include "state/globales.h"

namespace {

// The body: a bevelled box 30 x 84 pixels around the origin, so it slides over the seams between
// blocks instead of catching on them.
engine::BodySpec cuerpo_personaje() {
    engine::BodySpec b;
    b.points = {{-11, -42}, {11, -42}, {15, -38}, {15, 36}, {11, 42}, {-11, 42}, {-15, 36}, {-15, -38}};
    b.mass = 55.6;        // with the world gravity: a 3000 jump rises ~130 px, a 20000 push walks ~5 px/frame
    b.friction = 0.08;    // against the blocks' 0.5 this mixes to 0.2
    b.restitution = 0;
    b.linear_damping = 0;
    b.angular_damping = 0;
    b.fixed_rotation = true;
    return b;
}

bool es_contacto_mortal(int code) {
    switch (code) {
        case codigo::bloque_pinche: case codigo::pinche2:
        case codigo::pelota_gigante_izq: case codigo::pelota_grande_der: case codigo::pelota_chica:
        case codigo::explosion: case codigo::cuchilla: case codigo::cuchilla2: case codigo::cierra:
            return true;
        default:
            return false;
    }
}

}  // namespace

void parar_sonidos_armas(personaje& p) {
    engine::Audio& a = p.game->audio();
    for (engine::SoundHandle* h : {&p.son_pistola, &p.son_metralleta, &p.son_lanzallama, &p.son_escopeta,
                                   &p.son_magnum, &p.son_ametralladora, &p.son_lanzamisil, &p.son_lanzalaser}) {
        if (*h >= 0) a.stop(*h);
        *h = -1;
    }
}

void parar_correr(personaje& p) {
    p.game->audio().stop(p.son_correr);
    p.son_correr = -1;
    p.contr_sonido_correr = 0;
}

void recibir_golpe(personaje& p, double danio, double direccion) {
    p.vida -= danio;
    p.dir_recibe_golpe = static_cast<int>(std::floor(direccion));
    p.contr_impulso_golpe = 1;
    p.apply_impulse(p.x, p.y, engine::lengthdir_x(600000, direccion), engine::lengthdir_y(600000, direccion));
}

void personaje::on_create() {
    sprite_index = art::sprite_id("pers_parado");
    mask_index = sprite_index;
    image_speed = 0.4;
    lx = x;
    ly = y;
    body = room->physics().create_body(*this, cuerpo_personaje());
    set_timer(7, 1);
}

bool personaje::en_el_aire() const { return room->place_free(*this, x, y + 1); }

void personaje::on_timer(int n) {
    engine::Room& r = *room;
    switch (n) {
        case 0: salto = 0; break;
        case 1: contr_balas = 0; contr_sonido_atacar = 0; break;
        case 2: tipo_lucha = 0; buscar_arma = {}; break;
        case 3:
            pegar = 0;
            laser = 0;
            set_timer(4, static_cast<double>(game->rng.irandom_range(30, 50)));
            r.destroy(llama);
            r.destroy(inst_laser);
            break;
        case 4: contr_alarm_pegar = 0; break;
        case 6: contr_impulso_golpe = 0; alarma_impulso_golpe = 0; break;
        case 7:
            if (jugador == 1) nombre = globales(*game).nombre;
            break;
        case 8:
            contr_balas = 0;
            laser = 0;
            r.destroy(inst_laser);
            break;
        default: break;
    }
}

void personaje::on_step() {
    engine::Game& g = *game;
    engine::Room& r = *room;
    Globales& gl = globales(g);

    // Keys F and D step through the first styles, for every fighter.
    if (g.input.key_pressed('F') && tipo_lucha < 3) ++tipo_lucha;
    if (g.input.key_pressed('D') && tipo_lucha > 0) --tipo_lucha;

    // 1. Extra gravity in the air.
    bool aire = en_el_aire();
    if (aire) apply_impulse(x, y, 0, 50);

    // 2. Speed limits, in pixels per frame.
    set_phy_speed(std::clamp(phy_speed_x(), -1.0, 1.0), std::clamp(phy_speed_y(), -20.0, 20.0));
    double hs = phy_speed_x(), vs = phy_speed_y();

    // 3. and 4. Animation on the ground and in the air.
    if (!aire) {
        if (hs > 0.1 || hs < -0.1) {
            contr_sprite_corriendo(*this);
            image_speed = hs / 3;
            if (gl.musica == 1 && contr_sonido_correr == 0) {
                son_correr = g.play_sound("correr", true);
                contr_sonido_correr = 1;
            }
        } else {
            contr_sprite_parado(*this);
            image_speed = 0.4;
            if (gl.musica == 1) parar_correr(*this);
        }
    } else {
        int antes = sprite_index;
        int tope = -1;
        if (vs < 0) {
            contr_sprite_saltando(*this);
            tope = 1;
        } else if (vs > 0) {
            contr_sprite_cayendo(*this);
            tope = 3;
        }
        if (tope >= 0) {
            if (sprite_index != antes) image_index = 0;  // a new strip starts at its first frame
            if (image_index < tope) {
                // Magnitude: the strip runs forward to the held frame whichever way the body moves.
                image_speed = std::fabs(vs) / 10;
            } else {
                image_index = tope;
                image_speed = 0;
            }
        }
    }

    // 5. Vertical position within the room and a little below it.
    if (y < 0 || y > r.height() + 48) move_to(x, std::clamp(y, 0.0, r.height() + 48));

    // 6. Knock-back force for 10 frames after a blow.
    if (contr_impulso_golpe == 1) {
        if (alarma_impulso_golpe == 0) {
            set_timer(6, 10);
            alarma_impulso_golpe = 1;
        }
        double d = dir_recibe_golpe.value_or(0);
        apply_force(x, y, engine::lengthdir_x(600000, d), engine::lengthdir_y(600000, d));
    }

    // 7. and 8. The lone fighter wins in a fight room, and never attacks in any room.
    bool solo = r.count<personaje>() == 1;
    if (solo && !es_sala_de_paso(r.name()) && num && *num >= 0 && *num < 4) {
        gl.ganador_partida = num;
        gl.ganador = num;
        if (contr_puntos_jugador == 0) {
            gl.puntos_jugador[*num] += 1;
            contr_puntos_jugador = 1;
        }
    }
    if (solo) {
        pegar = 0;
        parar_sonidos_armas(*this);
    }

    // 9. Beams belong to three styles; a live beam kills one other fighter on it each frame.
    if (tipo_lucha != 10 && tipo_lucha != 15 && tipo_lucha != 19) r.destroy(inst_laser);
    if (laser == 1 || laser == 3) {
        if (engine::Instance* fin = r.get(inst_laser)) {
            if (engine::Instance* victima = r.collision_line(lx, ly, fin->x, fin->y, codigo::personaje, this))
                victima->destroy();
        }
    }

    // 10. Control.
    if (jugador == 1) {
        if (gl.jugabilidad == 1) controlar_jugador(*this);
    } else if (pegar == 0) {
        terminar_ataque(*this, false);
    }

    // 11. Death test.
    if (vida <= 0) {
        r.destroy(golpes);
        destroy();
    }
}

void personaje::on_contact(engine::Instance& other) {
    if (es_contacto_mortal(other.code)) destroy();
}

void personaje::on_destroy() {
    engine::Room& r = *room;
    r.destroy(golpes);
    r.destroy(espada);
    r.destroy(inst_laser);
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

    engine::Color tinte = estilo_con_colores_propios(tipo_lucha) ? engine::c_white : color.value_or(engine::c_white);
    d.sprite(sprite_index, static_cast<int>(std::floor(image_index)), x, y, image_xscale, image_yscale, 0, tinte,
             image_alpha);

    bool corona = num && globales(g).ganador == num;
    if (corona && room->name() != "nivel1") {
        static const int sprite_corona = art::sprite_id("corona");
        d.sprite(sprite_corona, 0, x, y - 60);
    }
    d.set_font(engine::Font::extra_small);
    d.set_align(engine::HAlign::center, engine::VAlign::middle);
    draw_text_outline3(g, nombre, x, y - (corona ? 70 : 60), engine::c_black, 1, 1, engine::c_white);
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
