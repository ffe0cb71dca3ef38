// Puts the game into a runtime: every entity kind, the start-up sequence and the keyboard stand-ins.
#pragma once

#include <functional>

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
/// The same with a table of kinds of the caller's (a test's: the game's without one of them).
void preparar_juego_con_tipos(engine::Game& game, const std::function<void(engine::KindRegistry&)>& tipos);

/// The room the game opens on: the title.
inline constexpr Sala sala_inicial = Sala::menu;
