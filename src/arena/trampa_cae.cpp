// The falling trap's trigger, fall and explosion.
#include "arena/trampa_cae.h"

#include "arena/bloques.h"
#include "arena/peligros.h"
#include "art/art.h"
#include "fighters/personaje.h"

void trampa_cae::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    if (apilada(*this)) return;
    mov = 0;
    contr_sonido = 0;
    set_timer(alarma_fondo, 1);
}

void trampa_cae::on_timer(int n) {
    if (n == alarma_fondo) aplicar_fondo(*this);
    if (n == alarma_caida) destroy();
}

void trampa_cae::on_step() {
    if (en_juego(*this) && mov == 0 &&
        room->collision_rectangle(x + trampa_zona[0], y + trampa_zona[1], x + trampa_zona[2], y + trampa_zona[3],
                                  personaje::code_of)) {
        mov = 1;
        set_timer(alarma_caida, frames_caida);
    }
    if (mov == 1) {
        if (!room->place_free(*this, x, y + 10)) {
            destroy();
            return;
        }
        move_to(x, y + 10);
        if (contr_sonido == 0) {
            game->play_sound("disparar_misil");
            contr_sonido = 1;
        }
    }
    if (room->instance_place(*this, x, y, personaje::code_of)) destroy();
}

// Landing, timeout and touch all end in destroy(), so the explosion is made here for the three of
// them; removal while editing makes none.
void trampa_cae::on_destroy() {
    if (!editando(*this)) room->create(level::code(level::Kind::explosion), x + 24, y + 24);
}
