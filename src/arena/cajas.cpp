// The box's body: the whole cell, heavy, damped, free to turn; static while editing.
#include "arena/cajas.h"

#include "arena/pieza.h"
#include "art/art.h"

void cajas::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    solid = true;  // fighters stand on it and beams stop at it
    if (apilada(*this)) return;
    engine::BodySpec b = engine::BodySpec::box(0, 0, celda, celda);
    b.density = 15;
    b.restitution = 0;
    b.group = 1;
    b.linear_damping = 2;
    b.angular_damping = 0.2;
    b.friction = 0.2;
    b.fixed_rotation = false;
    crear_cuerpo(*this, b);
}
