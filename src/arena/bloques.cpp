// The rules every static arena piece shares.
#include "arena/bloques.h"

#include "art/art.h"
#include "engine/game.h"
#include "state/globales.h"

// Solid blocks and scenery share one opening: sprite first, then apilada, whose refusal ends the
// set-up at once, so a rejected piece gets neither body nor timer.
bool iniciar_pieza(engine::Instance& pieza, std::string_view sprite, int timer_fondo) {
    pieza.sprite_index = art::sprite_id(sprite);
    pieza.image_speed = 0;
    pieza.solid = true;
    if (apilada(pieza)) return false;
    engine::BodySpec b = engine::BodySpec::box(0, 0, celda, celda);
    // Zero density keeps the body where it is placed.
    b.density = 0;
    b.friction = 0.5;
    b.restitution = 0;
    b.group = 1;
    pieza.body = pieza.room->physics().create_body(pieza, b);
    // The piece's own on_timer must answer this number with aplicar_fondo.
    pieza.set_timer(timer_fondo, 1);
    return true;
}

bool iniciar_decorado(engine::Instance& pieza, std::string_view sprite, int timer_fondo) {
    pieza.sprite_index = art::sprite_id(sprite);
    pieza.image_speed = 0;
    pieza.depth = 10;  // behind the fighters and the pieces they stand on
    pieza.fixed_in_place = true;  // found by place: a room of many trees loads no slower a tree
    if (apilada(pieza)) return false;
    pieza.set_timer(timer_fondo, 1);
    return true;
}
