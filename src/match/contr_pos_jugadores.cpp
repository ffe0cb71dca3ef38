// Spawn markers: one per spot, seen only while editing.
#include "match/contr_pos_jugadores.h"

#include "art/art.h"
#include "engine/game.h"
#include "state/globales.h"

void contr_pos_jugadores::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    fixed_in_place = true;  // a marker stays on its spot: the room finds it by place, not by a list
    if (room->instance_place(*this, x, y, code_of)) {
        destroy();
        return;
    }
    ocupado = 0;
    visible = globales(*game).editor == 1;
}
