// The burst's placing and colouring, and the pieces' throw, turn, rest and fade.
#include "fighters/particulas.h"

#include <string>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"

namespace {

constexpr engine::Color rojo_sangre{255, 0, 0};

/// The particles' timer: their rest is over and they fade.
constexpr int alarma_desvanece = 0;

/// The throw direction, the body and the push; the fade starts on `alarma_desvanece`.
template <typename P>
void lanzar(P& p, const engine::BodySpec& cuerpo, double impulso, int vida) {
    p.sprite_index = art::sprite_id(P::rasgos.sprite);
    p.dir = static_cast<int>(p.game->rng.irandom_range(0, 360));
    p.body = p.room->physics().create_body(p, cuerpo);
    p.set_timer(alarma_desvanece, vida);
    p.apply_impulse(p.x, p.y, engine::lengthdir_x(impulso, p.dir), engine::lengthdir_y(impulso, p.dir));
}

/// Scale, then the fade once `alfa` is 1: 0.05 a frame, removed at nothing.
template <typename P>
void desvanecer(P& p) {
    p.image_xscale = p.escala;
    p.image_yscale = p.escala;
    if (p.alfa != 1) return;
    p.image_alpha -= 0.05;
    if (p.image_alpha <= 0) p.destroy();
}

template <typename P>
void campos(P& p, engine::FieldVisitor& v) {
    v.field("color", p.color);
    v.field("escala", p.escala);
    v.field("alfa", p.alfa);
    v.field("dir", p.dir);
    v.field("image_alpha", p.image_alpha);
}

template <typename P>
void dibujar(P& p) {
    p.game->draw.sprite(p.sprite_index, static_cast<int>(p.image_index), p.x, p.y, p.escala, p.escala, p.image_angle,
                        p.color, p.image_alpha);
}

// Small light round bodies that bounce off the arena and soon settle; the pieces of a burst pass
// through one another. Round, so that turning the body each frame never digs it into the ground:
// settled pieces then rest, and the physics world stops looking at them.
engine::BodySpec cuerpo_resto() {
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = 5;
    b.density = 1.2;  // about 1 kg: the throw of 30 sends it off at some 10 pixels a frame
    b.restitution = 0.35;
    b.friction = 0.5;
    b.linear_damping = 0.5;
    b.angular_damping = 4;  // no rolling on for ever
    b.group = -2;
    return b;
}

engine::BodySpec cuerpo_gota() {
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = 3;
    b.density = 2.5;  // about 0.7 kg: the throw of 20, some 9 pixels a frame
    b.restitution = 0.2;
    b.friction = 0.6;
    b.linear_damping = 0.5;
    b.angular_damping = 4;
    b.group = -2;
    return b;
}

/// A point around (x, y): on each axis the centre, or off it by a random amount either way.
engine::Vec2 alrededor(engine::Rng& rng, double x, double y) {
    double u = static_cast<double>(rng.irandom_range(0, 15));
    double px = x + u * static_cast<double>(rng.irandom_range(-1, 1));
    double v = static_cast<double>(rng.irandom_range(0, 30));
    double py = y + v * static_cast<double>(rng.irandom_range(-1, 1));
    return {px, py};
}

}  // namespace

// --- particulas ---

void particulas::on_create() {
    lanzar(*this, cuerpo_resto(), 30, 100);
    image_index = static_cast<double>(game->rng.irandom_range(0, 4));
    image_speed = 0;
}

void particulas::on_timer(int n) {
    if (n == alarma_desvanece) alfa = 1;
}

void particulas::on_step() {
    desvanecer(*this);
    set_rotation(image_angle + 5);
}

void particulas::on_draw() { dibujar(*this); }
void particulas::fields(engine::FieldVisitor& v) { campos(*this, v); }

// --- part_sangre ---

void part_sangre::on_create() {
    lanzar(*this, cuerpo_gota(), 20, 50);
    image_speed = 0;
}

void part_sangre::on_timer(int n) {
    if (n == alarma_desvanece) alfa = 1;
}

void part_sangre::on_step() { desvanecer(*this); }
void part_sangre::on_draw() { dibujar(*this); }
void part_sangre::fields(engine::FieldVisitor& v) { campos(*this, v); }

// --- the burst ---

namespace rutina {

void particulas(personaje& p) {
    engine::Room& r = *p.room;
    engine::Rng& rng = p.game->rng;
    const FichaEstilo* e = p.ficha();
    const bool piel = e && e->colores_propios();
    const engine::Color propio = p.color.value_or(engine::c_white);
    const int sprite_piel = piel ? art::sprite_id(e->particula) : -1;
    for (int i = 0; i < 20; ++i) {
        engine::Vec2 en = alrededor(rng, p.x, p.y);
        auto* d = r.create<::particulas>(en.x, en.y);
        if (!d) continue;
        if (piel) {
            d->color = engine::c_white;
            d->sprite_index = sprite_piel;
            d->image_index = static_cast<double>(rng.irandom_range(0, 4));
            d->image_speed = 0;
        } else {
            d->color = propio;
        }
        d->escala = rng.random_range(1, 1.5);
    }
    for (int i = 0; i < 40; ++i) {
        engine::Vec2 en = alrededor(rng, p.x, p.y);
        auto* g = r.create<part_sangre>(en.x, en.y);
        if (!g) continue;
        g->color = piel ? rojo_sangre : propio;
        g->escala = rng.random_range(0.25, 0.75);
    }
}

}  // namespace rutina
