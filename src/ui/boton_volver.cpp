// The back button.
#include "ui/boton_volver.h"

#include "art/art.h"
#include "engine/game.h"

// Looks up the back button's destination from the room's name once, at creation; each step then
// handles touches with that stored room, and placement skips rooms already holding one.
void boton_volver::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    image_xscale = image_yscale = 1.3;  // larger until first touched
    depth = -2000;
    boton.destino = destino_boton_volver(room->name());
}

void boton_volver::on_step() {
    atender_boton_sala(*this, boton);
}

void colocar_boton_volver(engine::Room& room) {
    if (room.count<boton_volver>() == 0) room.create<boton_volver>(1200, 48);
}
