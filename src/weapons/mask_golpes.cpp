// The fist volume.
#include "weapons/mask_golpes.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/weapons_art.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "weapons/danio.h"

// Strikes one overlapping fighter per step, with a reach taken from the current frame, and lives
// as long as its owner exists, whether or not that fighter is attacking.
void mask_golpes::on_create() {
    sprite_index = art::sprite_id(rasgos.sprite);
    mask_index = sprite_index;
    image_speed = 0;
    visible = false;  // the volume is felt, not seen
}

std::optional<engine::Shape> mask_golpes::shape_at(double px, double py) const {
    static const int propio = art::sprite_id(rasgos.sprite);
    // With any other mask, the shape comes from that sprite instead of the reach table.
    if (mask_index != propio) return engine::Instance::shape_at(px, py);
    // Frame 1.7 uses box 1; the clamp keeps the index within 0..2.
    int frame = std::clamp(static_cast<int>(std::floor(image_index)), 0, 2);
    const art::Caja& c = art::alcance_golpe[frame];
    double x1 = px + c.l * image_xscale, x2 = px + c.r * image_xscale;
    // A negative scale swaps the sides: 4 and 30 become -4 and -30, so min and max put them back
    // in order.
    return engine::Shape::rectangle(std::min(x1, x2), py + c.t * image_yscale, std::max(x1, x2), py + c.b * image_yscale);
}

void mask_golpes::on_step() {
    if (id_creador.none()) return;
    engine::Room& r = *room;
    if (personaje* v = victima_de(*this, id_creador)) {
        recibir_golpe(*v, danio_para(fila_golpes(tuning(*game), tipo), *v), dir, this);
        anillo_blanco(r, v->x, v->y, tamano_anillo_golpe);
    }
    if (!r.exists(id_creador)) destroy();
}
