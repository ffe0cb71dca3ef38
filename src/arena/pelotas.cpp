// The balls' bodies, pushes, picture turns and rumbles.
#include "arena/pelotas.h"

#include <cmath>

#include "arena/bloques.h"
#include "arena/peligros.h"
#include "art/art.h"
#include "state/tuning.h"

namespace {

/// The radius of a ball whose size is that of a picture: half its width.
double radio_de(std::string_view imagen) {
    return art::sprites()[static_cast<size_t>(art::sprite_id(imagen))].width / 2.0;
}

/// Shared set-up: no stacking, the body (static while editing, otherwise of fixed rotation) and, in play, the rumble.
/// False when the ball removed itself.
bool iniciar_pelota(engine::Instance& p, std::string_view sprite, std::string_view tamano, double densidad,
                    std::string_view sonido, engine::SoundHandle& handle) {
    p.sprite_index = art::sprite_id(sprite);
    p.image_speed = 0;
    if (apilada(p)) return false;
    engine::BodySpec b;
    b.type = engine::BodySpec::Type::circle;
    b.radius = radio_de(tamano);
    b.density = editando(p) ? 0 : densidad;
    const Tuning& t = tuning(*p.game);
    b.restitution = t.rebote_pelota;
    b.group = 1;
    b.linear_damping = t.freno_pieza;
    b.angular_damping = t.freno_giro_pieza;
    b.friction = t.friccion_pelota;
    b.fixed_rotation = !editando(p);
    p.body = p.room->physics().create_body(p, b);
    if (!editando(p)) handle = p.game->play_sound(sonido, true);
    return true;
}

/// One frame of play: the push at the ball's own position and the picture's turn (degrees, counter-clockwise).
void rodar(engine::Instance& p, double fx, double fy, double giro) {
    if (!en_juego(p) || editando(p)) return;
    p.apply_force(p.x, p.y, fx, fy);
    // A circle is the same whichever way it is turned: the body takes the picture's angle without rolling.
    p.set_rotation(girado(p.image_angle, giro));
}

void callar(engine::Instance& p, engine::SoundHandle& handle) {
    if (!editando(p) && globales_de(p).musica == 1) p.game->audio().stop(handle);
    handle = -1;
}

}  // namespace

// --- pelota_gigante_izq ---

void pelota_gigante_izq::on_create() {
    iniciar_pelota(*this, rasgos.sprite, "pelota", tuning(*game).densidad_pelota_grande, "bola_grande", sonido);
}
void pelota_gigante_izq::on_step() { rodar(*this, -2000000, -20, 1); }
void pelota_gigante_izq::on_destroy() { callar(*this, sonido); }

// --- pelota_grande_der ---

void pelota_grande_der::on_create() {
    iniciar_pelota(*this, rasgos.sprite, "pelota", tuning(*game).densidad_pelota_grande, "bola_grande", sonido);
}
void pelota_grande_der::on_step() { rodar(*this, 2000000, -20, -1); }
void pelota_grande_der::on_destroy() { callar(*this, sonido); }

// --- pelota_chica ---

void pelota_chica::on_create() {
    contr_dir = 1;
    iniciar_pelota(*this, rasgos.sprite, rasgos.sprite, tuning(*game).densidad_pelota_chica, "bola_chica", sonido);
}

void pelota_chica::on_step() {
    if (contr_dir == 1) rodar(*this, -40000, -20, 5);
    else rodar(*this, 40000, -20, -5);
}

void pelota_chica::on_contact(engine::Instance& other) {
    // A ball resting on the floor a block stands on has the block's y, to within the physics' rounding: the ball is
    // as wide as two cells and its origin is its centre.
    if (other.code == bloque_normal::code_of && x > other.x && std::lround(y) == std::lround(other.y)) contr_dir = 2;
}

void pelota_chica::on_destroy() { callar(*this, sonido); }
