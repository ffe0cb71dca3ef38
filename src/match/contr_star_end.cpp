// The walk-through trigger.
#include "match/contr_star_end.h"

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "ui/salas.h"

void contr_star_end::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);  // its box; it is never drawn
    image_speed = 0;
    visible = false;
}

void contr_star_end::on_step() {
    auto s = shape();
    // A trigger without a shape has nothing to test and stops here. The search asks only for
    // fighters, so other pieces touching the area do not change the room.
    if (!s || !room->overlapping(*s, personaje::code_of, this)) return;
    const std::string& sala = room->name();
    if (es_sala(sala, Sala::nivel_principio)) ir_a_sala(*game, Sala::nivel1);
    else if (es_sala(sala, Sala::nivel_final)) ir_a_sala(*game, Sala::menu);
}
