// The arena conventions, written once for every piece.
#include "arena/pieza.h"

#include <cmath>

#include "arena/fuego.h"
#include "arena/laser.h"
#include "arena/torretas.h"
#include "fighters/personaje.h"
#include "ui/salas.h"

// These are the shared steps pieces call while being made, stepping and killing. A piece asks
// apilada first and must stop when it says true, since it is already destroyed by then; after that
// crear_cuerpo gives it a body, static while editing. Muzzles work in two halves: punto_de_boca
// computes the point that a piece stores, and boca_de later reads that stored point for whoever
// follows it.
bool apilada(engine::Instance& pieza) {
    if (!pieza.room->instance_place(pieza, pieza.x, pieza.y, pieza.code)) return false;
    pieza.destroy();
    return true;
}

bool sala_centra_piezas(const engine::Room& room) {
    const std::string& sala = room.name();
    return !es_sala(sala, Sala::editor) && !es_sala(sala, Sala::nivel_comunidad) && !es_sala(sala, Sala::nivel_archivo);
}

void centrar_en_celda(engine::Instance& pieza) {
    if (sala_centra_piezas(*pieza.room)) pieza.move_to(pieza.x + 24, pieza.y + 24);
}

void aplicar_fondo(engine::Instance& pieza) {
    int fondo = globales_de(pieza).fondo;
    if (fondo >= 1 && fondo <= 5) pieza.image_index = fondo - 1;
    pieza.image_speed = 0;
}

engine::BodySpec cuerpo_de_pieza(const engine::Instance& pieza, engine::BodySpec spec) {
    if (editando(pieza)) spec.density = 0;
    return spec;
}

void crear_cuerpo(engine::Instance& pieza, const engine::BodySpec& spec) {
    pieza.body = pieza.room->physics().create_body(pieza, cuerpo_de_pieza(pieza, spec));
}

engine::BodySpec cuerpo_del_sprite(const engine::Instance& pieza) {
    const engine::SpriteMeta& s = pieza.game->sprites[pieza.sprite_index];
    // Sprite boxes are measured from the picture's corner and bodies from the origin: a left edge
    // at 0 with the origin at 24 becomes -24.
    return engine::BodySpec::box(s.box_left - s.origin_x, s.box_top - s.origin_y, s.box_right - s.origin_x,
                                 s.box_bottom - s.origin_y);
}

void cambiar_escala(engine::Instance& pieza, double escala) {
    pieza.image_xscale = escala;
    pieza.image_yscale = escala;
    pieza.room->moved(pieza);  // a static body's box is kept in the room's grid
}

void matar(engine::Instance& p, const engine::Instance& por) {
    // The code check is what makes the cast valid; the destroyed check keeps a second killer from
    // overwriting the first cause.
    if (p.code == personaje::code_of && !p.destroyed) {
        auto& victima = static_cast<personaje&>(p);
        victima.causa_muerte = Muerte::contacto;
        victima.golpeado_por = por.code;
    }
    p.destroy();
}

bool hay_personajes(const engine::Instance& pieza) { return pieza.room->count<personaje>() > 0; }

void punto_de_boca(double x, double y, double angulo, double& tx, double& ty) {
    // Bodies hand angles back in single precision: 90 may come back a hair off.
    double a = std::fmod(angulo, 360.0);
    if (a < 0) a += 360;
    // An angle of 359.9999 rounds to 4 quarter turns, which the remainder below brings back to
    // case 0; 45 is too far from any quarter turn and leaves tx, ty as they were.
    long recto = std::lround(a / 90.0);
    if (std::fabs(a - 90.0 * static_cast<double>(recto)) > 1e-3) return;
    switch (recto % 4) {
        case 0: tx = x + 24, ty = y + 24; break;
        case 1: tx = x + 24, ty = y - 24; break;
        case 2: tx = x - 24, ty = y - 24; break;
        default: tx = x - 24, ty = y + 24; break;
    }
}

std::optional<engine::Vec2> boca_de(const engine::Instance& c) {
    // The kind's code selects the cast, so a new piece with a muzzle needs its own branch here.
    if (c.code == trampa_fuego::code_of) {
        const auto& t = static_cast<const trampa_fuego&>(c);
        return engine::Vec2{t.tx, t.ty};
    }
    if (c.code == laser_fijo::code_of) {
        const auto& l = static_cast<const laser_fijo&>(c);
        return engine::Vec2{l.tx, l.ty};
    }
    if (c.code == arma_lanzallamas::code_of) {
        const auto& a = static_cast<const arma_lanzallamas&>(c);
        return engine::Vec2{a.tx, a.ty};
    }
    return std::nullopt;
}
