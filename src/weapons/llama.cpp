// The held flame.
#include "weapons/llama.h"

#include "art/art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "weapons/danio.h"

// Burns one overlapping fighter per step, with no lock between hits, then ends the flame once its
// owner is gone or no longer attacking.
void llama::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    mask_index = sprite_index;
    image_speed = vel_animacion;
}

void llama::on_step() {
    engine::Room& r = *room;
    if (!id_creador.none()) {
        if (personaje* v = victima_de(*this, id_creador))
            recibir_golpe(*v, danio_para(tuning(*game).danio_llama, *v), image_angle, this);
    }
    engine::Instance* c = r.get(id_creador);
    if (!c || c->code != personaje::code_of || static_cast<personaje*>(c)->pegar == 0) destroy();
}
