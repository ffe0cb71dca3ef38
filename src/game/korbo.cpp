// The table of entity kinds and the game's hooks into the runtime.
#include "game/korbo.h"

#include "arena/bloques.h"
#include "arena/cajas.h"
#include "arena/explosivos.h"
#include "arena/fuego.h"
#include "arena/laser.h"
#include "arena/romper.h"
#include "art/sprite_bank.h"
#include "engine/game.h"
#include "fighters/controles.h"
#include "fighters/particulas.h"
#include "fighters/personaje.h"
#include "game/arranque.h"
#include "game/tabla_tipos.h"
#include "match/contr_juego.h"
#include "match/contr_pos_jugadores.h"
#include "state/globales.h"
#include "ui/boton_volver.h"

void registrar_tipos(engine::KindRegistry& k) {
    TablaTipos t(k);
    // arena pieces
    t.add<bloque_normal>();
    t.add<bloque_normal2>();
    t.add<bloque_pinche>();
    t.add<pinche2>();
    t.add<arbol_chico>();
    t.add<arbol_grande>();
    t.add<cajas>();
    t.add<bloque_romper_armas>();
    t.add<bloque_romper>();
    t.add<bloque_romper_part_arriba_izq>();
    t.add<bloque_romper_part_arriba_der>();
    t.add<bloque_romper_part_abajo_izq>();
    t.add<bloque_romper_part_abajo_der>();
    t.add<bloque_romper2_part_izq>();
    t.add<bloque_romper2_part_centro>();
    t.add<bloque_romper2_part_der>();
    // lasers, fire and explosives
    t.add<laser_fijo>();
    t.add<contr_laser_fijo>();
    t.add<laser_mov>();
    t.add<bloque_laser>();
    t.add<contr_laser_mov>();
    t.add<trampa_fuego>();
    t.add<llama_obstaculo>();
    t.add<llama_arma>();
    t.add<explosivos>();
    t.add<bloque_explosivos>();
    t.add<explosion>();
    t.add<contr_pos_jugadores>();
    // fighters, their death burst and their controls
    t.add<personaje>();
    t.add<particulas>();
    t.add<part_sangre>();
    t.add<palanca_mov>();
    t.add<palanca_golpes>();
    // controllers and buttons
    t.add<contr_juego>();
    t.add<boton_volver>();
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
    game.on_input = [&game](engine::InputState& in) { controles_de_escritorio(game, in); };
}
