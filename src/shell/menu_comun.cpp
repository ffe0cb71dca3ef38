// Shared behaviour of the title and menu kinds.
#include "shell/menu_comun.h"

#include <cmath>

#include "engine/game.h"

// On true the instance is already destroyed, so callers with more set-up to do should return at
// once, as personaje_muestra does before creating its body.
bool quitar_en_nivel_comunidad(engine::Instance& i) {
    if (!es_sala(i.room->name(), Sala::nivel_comunidad)) return false;
    i.destroy();
    return true;
}

void dibujar_con_sombra(engine::Instance& i) {
    if (i.sprite_index < 0) return;
    engine::Canvas& c = i.game->canvas();
    const int frame = static_cast<int>(std::floor(i.image_index));
    // The shadow goes first so the picture covers it, and it fades along: at image_alpha 0.5 it is
    // drawn at 0.25.
    c.sprite(i.sprite_index, frame, i.x + 5, i.y + 5, i.image_xscale, i.image_yscale, i.image_angle, engine::c_black,
             0.5 * i.image_alpha);
    i.draw_self();
}

// Looks only at where a finger was lifted, not where it was pressed.
bool levantado_sobre(engine::Instance& i) {
    auto s = i.shape();
    if (!s) return false;
    for (const engine::Touch& t : i.game->input.touch) {
        if (!t.released) continue;
        engine::Vec2 p = i.room->screen_to_room(t.x, t.y);
        if (engine::contains(*s, p.x, p.y)) return true;
    }
    return false;
}
