// The player-count arrows.
#include "shell/flechas_jugadores.h"

#include "art/art.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "shell/menu_comun.h"
#include "state/globales.h"
#include "ui/ajustes.h"

void crear_flecha(engine::Instance& f, std::string_view sprite) {
    f.sprite_index = art::sprite_id(sprite);
    f.image_speed = 0;
    quitar_en_nivel_comunidad(f);
}

void atender_flecha(engine::Instance& f, Boton& b, int paso) {
    engine::Game& g = *f.game;
    Globales& gl = globales(g);
    // Returns before atender_boton, so a touch under the overlay gives the arrow no press feedback
    // either.
    if (gl.promocion != 0) return;
    if (!atender_boton(f, b)) return;
    g.play_sound("boton");
    int n = gl.cant_enemigos + paso;
    // Steps past one end land on the other: 2 - 1 = 1 becomes 4, and 4 + 1 = 5 becomes 2.
    if (n < 2) n = 4;
    if (n > 4) n = 2;
    gl.cant_enemigos = n;
    engine::IniFile ini(g.workdir(), archivo_ajustes);
    ini.write_real("jugadores", "cant_jugadores", n);
}
