// The table of entity kinds and the game's hooks into the runtime.
#include "shell/korbo.h"

#include "arena/bloques.h"
#include "art/sprite_bank.h"
#include "engine/game.h"
#include "fighters/controles.h"
#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "match/contr_pos_jugadores.h"
#include "shell/arranque.h"
#include "shell/boton_volver.h"
#include "state/globales.h"

void registrar_tipos(engine::KindRegistry& k) {
    // arena pieces
    k.add<bloque_normal>("bloque_normal");
    k.add<bloque_normal2>("bloque_normal2");
    k.add<bloque_pinche>("bloque_pinche");
    k.add<pinche2>("pinche2");
    k.add<contr_pos_jugadores>("contr_pos_jugadores");
    // fighters and their controls
    k.add<personaje>("personaje");
    k.add<palanca_mov>("palanca_mov");
    k.add<palanca_golpes>("palanca_golpes");
    // controllers and buttons
    k.add<contr_juego>("contr_juego");
    k.add<boton_volver>("boton_volver");
}

namespace {

// The room's background theme fills the view behind everything.
void dibujar_fondo(engine::Game& g, engine::Canvas& c) {
    int fondo = g.sprites.find("fondo");
    const engine::Room::View& v = g.room().view;
    if (fondo >= 0) c.sprite(fondo, globales(g).fondo - 1, v.x, v.y, v.w / 1280.0, v.h / 720.0, 0, engine::c_white, 1);
}

}  // namespace

void preparar_juego(engine::Game& game) {
    game.set_state(std::make_unique<Globales>());
    art::fill_sprite_bank(game.sprites);
    game.on_draw_background = dibujar_fondo;
    registrar_tipos(game.kinds());
    game.on_game_start = arranque;
    game.on_input = teclado_como_toques;
}
