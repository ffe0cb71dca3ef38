// Puts the game into a runtime: every entity kind, the start-up sequence and the keyboard stand-ins.
#pragma once

#include "ui/salas.h"

namespace engine {
class Game;
class KindRegistry;
}  // namespace engine

/// Registers every entity kind of the game in one ordered table.
void registrar_tipos(engine::KindRegistry& kinds);

/// Makes a bare runtime into Korbo: globals, sprites, kinds, start-up, input and background hooks.
void preparar_juego(engine::Game& game);

/// What `--dev` adds to a prepared game: the digit keys set the player's style.
void activar_modo_dev(engine::Game& game);

/// The room the game opens on: the title.
inline constexpr Sala sala_inicial = Sala::menu;
