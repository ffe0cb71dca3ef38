// The rating overlay.
#include "community/puntuar.h"

#include <algorithm>

#include "art/art.h"
#include "community/listas_niveles.h"
#include "community/servidor_niveles.h"
#include "engine/game.h"
#include "state/globales.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"

void crear_boton_puntuar(engine::Instance& i, BotonPuntuar& b, std::string_view sprite) {
    i.sprite_index = art::sprite_id(sprite);
    i.image_speed = 0;
    i.depth = b.pulsacion.profundidad;
    b.crecer = 0;
}

bool atender_boton_puntuar(engine::Instance& i, BotonPuntuar& b) {
    b.crecer = std::min(1.0, b.crecer + 0.05);
    return atender_pulsacion(i, b.pulsacion);
}

void dibujar_boton_puntuar(engine::Instance& i, const BotonPuntuar& b, engine::Color tinte) {
    i.game->draw.sprite(i.sprite_index, 0, i.x, i.y, i.image_xscale * b.crecer, i.image_yscale * b.crecer, 0, tinte,
                        i.image_alpha);
}

void puntuar_con(engine::Instance& i, int estrellas) {
    engine::Game& g = *i.game;
    Globales& gl = globales(g);
    if (gl.contr_puntuado != 0 || gl.contr_puntuar_nivel != 0) return;
    // Kept on the device first: a rating that the server never hears of still counts here.
    anotar_puntuacion(g.workdir(), gl.id_original, estrellas);
    gl.puntuar_nivel = estrellas;
    enviar_puntuacion_nivel(g, gl.id_original, estrellas);
    gl.contr_puntuar_nivel = 1;
}

engine::Color tinte_estrella(engine::Instance& i, int estrellas) {
    const Globales& gl = globales(*i.game);
    if (gl.contr_puntuado == 0 && gl.contr_puntuar_nivel == 0) return engine::c_white;
    return gl.puntuar_nivel >= estrellas ? engine::c_white : engine::Color{64, 64, 64};
}

void boton_reiniciar::on_step() {
    if (atender_boton_puntuar(*this, boton)) game->restart_room();
}

void boton_volver_menu::on_step() {
    if (atender_boton_puntuar(*this, boton)) ir_a_sala(*game, Sala::comunidad);
}

void crear_puntuacion(engine::Room& room) {
    const double mitad = room.width() / 2;
    room.create<estrella_puntuar1>(mitad - 220, 300);
    room.create<estrella_puntuar2>(mitad - 110, 300);
    room.create<estrella_puntuar3>(mitad, 300);
    room.create<estrella_puntuar4>(mitad + 110, 300);
    room.create<estrella_puntuar5>(mitad + 220, 300);
    room.create<boton_reiniciar>(mitad - 110, 500);
    room.create<boton_volver_menu>(mitad + 110, 500);
    room.each<boton_volver>([](boton_volver& b) { b.depth = -3000; });
}
