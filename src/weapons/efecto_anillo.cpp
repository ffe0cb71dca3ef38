// The blow's ring.
#include "weapons/efecto_anillo.h"

#include "art/art.h"
#include "engine/game.h"

namespace {
// The ring picture's radius, and how far rings of size 0 and of size 2 spread.
constexpr double radio_dibujo = 41;
constexpr double radio_minimo = 20, radio_por_tamano = 24;
// Above every entity and the on-screen controls.
constexpr int profundidad_encima = -100000;
}  // namespace

void efecto_anillo::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = profundidad_encima;
}

void efecto_anillo::on_step() {
    if (++edad >= duracion) destroy();
}

double efecto_anillo::radio() const {
    double t = static_cast<double>(edad) / duracion;
    return (radio_minimo + radio_por_tamano * tamano) * (0.3 + 0.7 * t);
}

void efecto_anillo::on_draw() {
    double s = radio() / radio_dibujo;
    double t = static_cast<double>(edad) / duracion;
    game->draw.sprite(sprite_index, 0, x, y, s, s, 0, color, 1 - t);
}
