// The game modes: the level table, the order of the level sequence and the move-on after a bout.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/salas.h"

namespace engine {
class Game;
}

/// How many entries the level table `level` holds.
inline constexpr int entradas_level = 75;

/// Fills the level table: every arena of the room list once, in the list's order. While some arenas
/// are not built yet, their entries are taken in turn by the arenas that are.
void variables_niveles(engine::Game& game);

/// The rooms of the level sequence that the game holds, `nivel1` first. With every arena built this
/// is `nivel1` .. `nivel40`; until then the last one there closes each pass in place of `nivel40`,
/// and the first one after `nivel1` opens the second pass in place of `nivel2`.
std::vector<Sala> secuencia(const engine::Game& game);

/// Entry k (0..74) of the level table drawn uniformly; the random mode's next arena.
std::string sala_al_azar(engine::Game& game);

/// Where the move-on leads from a room by the game mode, or nothing when the game stays. Mode 1 from
/// the end of the first pass sets `pasada_nivel` to 2.
std::optional<std::string> sala_siguiente(engine::Game& game, std::string_view sala);

/// The move-on, when the bout controller's timer 1 expires: goes to `sala_siguiente` of the room.
void pasar_de_sala(engine::Game& game);
