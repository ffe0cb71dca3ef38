// The box's body: the whole cell, heavy, damped, free to turn; static while editing.
#include "arena/cajas.h"

#include "arena/pieza.h"
#include "art/art.h"
#include "state/tuning.h"

void cajas::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    solid = true;  // fighters stand on it and beams stop at it
    if (apilada(*this)) return;
    engine::BodySpec b = engine::BodySpec::box(0, 0, celda, celda);
    const Tuning& t = tuning(*game);
    b.density = t.densidad_caja;
    b.restitution = t.rebote_caja;
    b.group = 1;
    b.linear_damping = t.freno_caja;
    b.angular_damping = t.freno_giro_caja;
    b.friction = t.friccion_pieza;
    b.fixed_rotation = false;
    crear_cuerpo(*this, b);
}
