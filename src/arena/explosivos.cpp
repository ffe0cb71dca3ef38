// The explosives' arming, warning light, fuse and blast, and the explosion's short life.
#include "arena/explosivos.h"

#include <cmath>

#include "arena/pieza.h"
#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "state/tuning.h"

namespace {

constexpr engine::Color verde{0, 128, 0};
constexpr engine::Color rojo{255, 0, 0};
constexpr double distancia_armado = 150;

template <typename E>
void iniciar_explosivo(E& e) {
    e.contr_alarma = 0;
    e.contr_expl = 0;
    e.color_centro = engine::c_black;
}

/// Armed by the nearest fighter coming within 150 pixels (position to position); then the light starts and the fuse
/// burns.
template <typename E>
void vigilar(E& e, int mecha) {
    if (!editando(e) && en_juego(e) && hay_personajes(e)) {
        engine::Instance* p = e.room->nearest(e.x, e.y, personaje::code_of);
        if (p && engine::point_distance(e.x, e.y, p->x, p->y) < distancia_armado) e.contr_expl = 1;
    }
    if (e.contr_expl == 1 && e.contr_alarma == 0) {
        e.contr_alarma = 1;
        e.set_timer(alarma_explosivo::parpadeo, 1);
        e.set_timer(alarma_explosivo::estallido, mecha);
    }
}

template <typename E>
void parpadear(E& e) {
    e.color_centro = e.color_centro == rojo ? verde : rojo;  // black (unlit) turns red first
    e.set_timer(alarma_explosivo::parpadeo, 3);
}

template <typename E>
void estallar(E& e) {
    if (e.contr_expl != 1) return;
    e.contr_expl = 2;
    e.room->template create<explosion>(e.x + 24, e.y + 24);
    e.destroy();
}

/// The piece, then its warning light, turned with it.
template <typename E>
void dibujar_explosivo(E& e, double lx, double ly, double radio) {
    e.draw_self();
    double a = engine::degtorad(e.image_angle);
    double px = e.x + lx * std::cos(a) + ly * std::sin(a);
    double py = e.y - lx * std::sin(a) + ly * std::cos(a);
    e.game->canvas().disc(px, py, radio, e.color_centro, 1);
}

template <typename E>
void campos(E& e, engine::FieldVisitor& v) {
    v.field("contr_expl", e.contr_expl);
    v.field("contr_alarma", e.contr_alarma);
    v.field("color_centro", e.color_centro);
}

}  // namespace

// --- explosivos ---

void explosivos::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    const Tuning& t = tuning(*game);
    engine::BodySpec b;
    b.points = {{0, 36}, {48, 36}, {48, 48}, {0, 48}};  // only the barrel's foot
    b.density = t.densidad_barril;
    b.restitution = t.rebote_pieza;
    b.group = 1;
    b.linear_damping = t.freno_pieza;
    b.angular_damping = t.freno_giro_pieza;
    b.friction = t.friccion_pieza;
    b.fixed_rotation = !editando(*this);
    crear_cuerpo(*this, b);
    iniciar_explosivo(*this);
    set_timer(alarma_explosivo::fondo, 1);
}

void explosivos::on_timer(int n) {
    switch (n) {
        case alarma_explosivo::parpadeo: parpadear(*this); break;
        case alarma_explosivo::estallido: estallar(*this); break;
        case alarma_explosivo::fondo: aplicar_fondo(*this); break;
        default: break;
    }
}

void explosivos::on_step() { vigilar(*this, 20); }
void explosivos::on_draw() { dibujar_explosivo(*this, 23, 42, 3); }
void explosivos::fields(engine::FieldVisitor& v) { campos(*this, v); }

// --- bloque_explosivos ---

void bloque_explosivos::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    solid = true;  // a crate to stand on
    if (apilada(*this)) return;
    const Tuning& t = tuning(*game);
    engine::BodySpec b = engine::BodySpec::box(0, 0, celda, celda);
    b.density = t.densidad_bloque_explosivos;
    b.restitution = t.rebote_pieza;
    b.group = 1;
    b.linear_damping = t.freno_bloque_explosivos;
    b.angular_damping = t.freno_giro_pieza;
    b.friction = t.friccion_bloque_explosivos;
    crear_cuerpo(*this, b);
    iniciar_explosivo(*this);
}

void bloque_explosivos::on_timer(int n) {
    switch (n) {
        case alarma_explosivo::parpadeo: parpadear(*this); break;
        case alarma_explosivo::estallido: estallar(*this); break;
        default: break;
    }
}

void bloque_explosivos::on_step() { vigilar(*this, 50); }
void bloque_explosivos::on_draw() { dibujar_explosivo(*this, 23, 23, 5); }
void bloque_explosivos::fields(engine::FieldVisitor& v) { campos(*this, v); }

// --- explosion ---

int cuadros_explosion() { return art::sprites()[static_cast<size_t>(art::sprite_id("explosion"))].frames; }

void explosion::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;  // shown picture by picture from its own step
    depth = -4;
    // Fighters die touching it; a sensor, so it pushes nothing.
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = 60;
    b.density = 0;
    b.sensor = true;
    body = room->physics().create_body(*this, b);
    game->play_sound("explosion");
}

void explosion::on_step() {
    // Each picture once, one a frame; when the animation has run through, the blast is over.
    if (edad >= cuadros_explosion()) {
        destroy();
        return;
    }
    image_index = edad++;
}
