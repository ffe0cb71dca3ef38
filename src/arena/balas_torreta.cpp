// The turret projectiles' flight, their way out of the turret's block, and what they do where they end.
#include "arena/balas_torreta.h"

#include "arena/peligros.h"
#include "art/art.h"
#include "fighters/personaje.h"
#include "weapons/efecto_anillo.h"

namespace {

// Bullets and arrows: light and braked hard, so that the push of 60 settles at about 17 pixels a frame (the arrow's 80
// at the 20 a body may cover). The missile is heavier and braked less: it builds up to about 13 pixels a frame in a
// second, bends its course towards its target, and once that target is gone drifts on and slows.
struct Vuelo {
    double masa;   // kg
    double freno;  // linear damping, per second
};
constexpr Vuelo vuelo_bala{1, 35}, vuelo_misil{0.5, 1.5};

engine::BodySpec cuerpo_bala(const engine::Instance& b, const Vuelo& v, double escala) {
    const engine::SpriteMeta& s = b.game->sprites[b.sprite_index];
    engine::BodySpec spec = engine::BodySpec::box((s.box_left - s.origin_x) * escala, (s.box_top - s.origin_y) * escala,
                                                  (s.box_right - s.origin_x) * escala,
                                                  (s.box_bottom - s.origin_y) * escala);
    spec.mass = v.masa;
    spec.linear_damping = v.freno;
    spec.angular_damping = 0;
    spec.friction = 0;
    spec.restitution = 0;
    spec.sensor = true;  // it hits by its contacts and pushes nobody
    spec.group = -2;     // projectiles never meet one another
    return spec;
}

/// The small ring where a projectile ends (the ring of the fighters' blows, in the turret's grey).
void anillo(engine::Instance& desde) {
    if (efecto_anillo* a = desde.room->create<efecto_anillo>(desde.x, desde.y)) {
        a->color = gris_anillo;
        a->tamano = 0;
    }
}

template <level::Kind K>
constexpr const Vuelo& vuelo() {
    return datos_bala_torreta(K).guiado ? vuelo_misil : vuelo_bala;
}

}  // namespace

void escalar_bala(engine::Instance& b, double escala) {
    b.image_xscale = b.image_yscale = escala;
    if (!b.body) return;
    const bool misil_ = b.code == misil::code_of;
    engine::Vec2 v{b.phy_speed_x(), b.phy_speed_y()};
    b.room->physics().destroy_body(b.body);
    b.body = b.room->physics().create_body(b, cuerpo_bala(b, misil_ ? vuelo_misil : vuelo_bala, escala));
    b.set_phy_speed(v.x, v.y);
    b.room->moved(b);
}

template <level::Kind K>
void bala_torreta<K>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = K == level::Kind::misil ? 0.5 : 0;  // the missile's exhaust flickers
    body = room->physics().create_body(*this, cuerpo_bala(*this, vuelo<K>(), 1));
    if (room->place_free(*this, x, y)) {
        contr_col = 0;
    } else {
        contr_col = 1;
        set_timer(alarma::salida, datos.salida);
    }
    if constexpr (K == level::Kind::flecha) {
        visible = false;  // until the crossbow has turned it
        set_timer(alarma::aparece, 1);
    }
}

template <level::Kind K>
void bala_torreta<K>::on_timer(int n) {
    if (n == alarma::salida && contr_col == 1) destroy();  // never came out of the block: gone without a trace
    if (n == alarma::aparece) visible = true;
}

template <level::Kind K>
void bala_torreta<K>::on_step() {
    // The world's gravity is held off: turret projectiles fly straight.
    apply_force(x, y, 0, -vuelo<K>().masa * engine::world_gravity);
    if constexpr (datos.guiado) {
        if (personaje* t = room->get(inst)) {
            direccion = engine::point_direction(x, y, t->x, t->y);
            apply_impulse(x, y, engine::lengthdir_x(datos.empuje, *direccion),
                          engine::lengthdir_y(datos.empuje, *direccion));
        }
    } else if (direccion) {
        apply_impulse(x, y, engine::lengthdir_x(datos.empuje, *direccion), engine::lengthdir_y(datos.empuje, *direccion));
    }
    const double vx = phy_speed_x(), vy = phy_speed_y();
    if (vx != 0 || vy != 0) set_rotation(engine::point_direction(0, 0, vx, vy));
    set_phy_angular_speed(1);
    const bool libre = room->place_free(*this, x, y);
    if (contr_col == 1 && libre) contr_col = 0;  // out of the turret's block
    if (contr_col == 0 && !libre) impacto(true);
}

template <level::Kind K>
void bala_torreta<K>::on_contact(engine::Instance& other) {
    if (other.code != personaje::code_of) return;
    if constexpr (!datos.explota) matar(other, *this);  // the missile's explosion does the killing
    impacto(false);
}

template <level::Kind K>
void bala_torreta<K>::impacto(bool muro) {
    if (destroyed) return;
    if constexpr (datos.explota) room->create(level::code(level::Kind::explosion), x, y);
    if (muro ? datos.anillo_muro : datos.anillo_golpe) anillo(*this);
    destroy();
}

template struct bala_torreta<level::Kind::bala_normal>;
template struct bala_torreta<level::Kind::flecha>;
template struct bala_torreta<level::Kind::misil>;
