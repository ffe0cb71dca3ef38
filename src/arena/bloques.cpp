// Plain blocks, spike blocks and the rules every static arena piece shares.
#include "arena/bloques.h"

#include "art/art.h"
#include "engine/game.h"
#include "state/globales.h"

bool iniciar_pieza(engine::Instance& pieza, const char* sprite, int timer_fondo) {
    pieza.sprite_index = art::sprite_id(sprite);
    pieza.image_speed = 0;
    pieza.solid = true;
    if (pieza.room->instance_place(pieza, pieza.x, pieza.y, pieza.code)) {
        pieza.destroy();
        return false;
    }
    engine::BodySpec b = engine::BodySpec::box(0, 0, 48, 48);
    b.density = 0;
    b.friction = 0.5;
    b.restitution = 0;
    b.group = 1;
    pieza.body = pieza.room->physics().create_body(pieza, b);
    pieza.set_timer(timer_fondo, 1);
    return true;
}

void aplicar_fondo(engine::Instance& pieza) {
    int fondo = globales(*pieza.game).fondo;
    if (fondo >= 1 && fondo <= 5) pieza.image_index = fondo - 1;
    pieza.image_speed = 0;
}

#define KORBO_BLOQUE_IMPL(nombre)                                    \
    void nombre::on_create() { iniciar_pieza(*this, #nombre, 0); }   \
    void nombre::on_timer(int n) {                                   \
        if (n == 0) aplicar_fondo(*this);                            \
    }

KORBO_BLOQUE_IMPL(bloque_normal)
KORBO_BLOQUE_IMPL(bloque_normal2)
KORBO_BLOQUE_IMPL(bloque_pinche)
KORBO_BLOQUE_IMPL(pinche2)
