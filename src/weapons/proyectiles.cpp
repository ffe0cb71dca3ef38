// The projectiles' flight, hits and ends.
#include "weapons/proyectiles.h"

#include <algorithm>

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"

namespace {

// The body: light, and braked hard enough that the push of 60 settles at about 17 pixels a frame.
// The push of 100 would settle faster still, but a body covers at most 20 pixels a frame.
constexpr double masa = 1;     // kg
constexpr double freno = 35;   // linear damping, per second

// How far beyond the room a projectile still flies: a room's size on every side.
constexpr double margen_perdido = 1;

engine::BodySpec cuerpo(int sprite) {
    const art::SpriteInfo& s = art::sprites()[static_cast<size_t>(sprite)];
    engine::BodySpec b = engine::BodySpec::box(s.box_left - s.origin_x, s.box_top - s.origin_y, s.box_right - s.origin_x,
                                               s.box_bottom - s.origin_y);
    b.mass = masa;
    b.linear_damping = freno;
    b.angular_damping = 0;
    b.friction = 0;
    b.restitution = 0;
    b.fixed_rotation = true;  // it is turned by hand, along its flight or spinning
    b.sensor = true;          // it hits by its contacts; it pushes nobody
    b.group = -2;             // projectiles never meet one another
    return b;
}

}  // namespace

bool lejos_de_la_sala(const engine::Room& room, double x, double y) {
    double w = room.width(), h = room.height();
    return x < -margen_perdido * w || x > (1 + margen_perdido) * w || y < -margen_perdido * h ||
           y > (1 + margen_perdido) * h;
}

template <level::Kind K>
const FilaDanio& proyectil<K>::fila() const {
    const Tuning& t = tuning(*game);
    if constexpr (K == level::Kind::bala) return t.*filas_bala[std::clamp(poder, 1, 3) - 1];
    else return t.*datos.fila;
}

template <level::Kind K>
void proyectil<K>::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    mask_index = sprite_index;
    image_speed = 0;
    body = room->physics().create_body(*this, cuerpo(sprite_index));
}

template <level::Kind K>
void proyectil<K>::on_step() {
    // The world's gravity is held off every frame: projectiles fly straight.
    apply_force(x, y, 0, -masa * engine::world_gravity);
    if (dir) {
        apply_impulse(x, y, engine::lengthdir_x(datos.empuje, *dir), engine::lengthdir_y(datos.empuje, *dir));
        if constexpr (datos.gira) {
            set_rotation(image_angle + giro_por_frame);
        } else {
            double vx = phy_speed_x(), vy = phy_speed_y();
            if (vx != 0 || vy != 0) set_rotation(engine::point_direction(0, 0, vx, vy));
        }
    }
    if (!room->place_free(*this, x, y)) {
        destroy();
        return;
    }
    if (lejos_de_la_sala(*room, x, y)) {
        perdido = true;
        destroy();
    }
}

template <level::Kind K>
void proyectil<K>::on_contact(engine::Instance& other) {
    if (other.code != personaje::code_of || id_creador.none() || other.handle == id_creador) return;
    auto& v = static_cast<personaje&>(other);
    herir(v, danio_para(fila(), v), this);
    if constexpr (datos.anillo) anillo_blanco(*room, v.x, v.y, tamano_anillo_golpe);
    destroy();
}

template <level::Kind K>
void proyectil<K>::on_destroy() {
    if constexpr (datos.explota) {
        if (!perdido) room->create(level::code(level::Kind::explosion), x, y);
    }
}

template struct proyectil<level::Kind::bala>;
template struct proyectil<level::Kind::misil_arma>;
template struct proyectil<level::Kind::daga>;
template struct proyectil<level::Kind::flecha_arma>;
template struct proyectil<level::Kind::batarang>;
template struct proyectil<level::Kind::tela_arana>;
template struct proyectil<level::Kind::misil_ironman>;
