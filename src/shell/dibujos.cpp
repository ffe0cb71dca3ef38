// The logo and the title art.
#include "shell/dibujos.h"

#include "art/art.h"

void logo::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    quitar_en_nivel_comunidad(*this);
}

void portada::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    image_speed = 0;
    depth = 50000;  // the title's own background, over the room's
}
