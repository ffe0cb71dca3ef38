// A level file played as a bout: reading the file and building its fight room.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Game;
class KindRegistry;
}  // namespace engine

/// The room a level file is played in.
inline constexpr const char* sala_nivel_archivo = "nivel_archivo";

/// Whether levels may hold a kind: the one check every level loader here goes through.
bool codigo_de_nivel(int codigo);

/// The first line of a level file, past a byte-order mark and without its line end. Nothing, with a
/// reason that names the file, when it is missing, unreadable, empty or larger than any level.
std::optional<std::string> leer_archivo_nivel(const std::string& ruta, std::string& error);

/// Whether a text is a level: a level string of (code, x, y) triplets of numbers, whole codes, at
/// most level::max_pieces of them. False with the reason in the player's terms.
bool nivel_legible(const std::string& texto, std::string& error);

/// The room's layout lines: the bout controller and the touch controls, then the level's pieces in
/// file order, those of kinds no level holds left out. Nothing, with a reason, for a malformed level.
/// `avisos` gets one line per kind that levels hold but this build lacks.
std::optional<std::vector<std::string>> sala_de_nivel(const std::string& texto, const engine::KindRegistry& tipos,
                                                       std::string& error, std::vector<std::string>& avisos);

/// Adds the room `nivel_archivo` built from a level to the game. False, with a reason, for a malformed
/// level; the game is then unchanged. `origen` (the player's file) is what warnings about its pieces
/// name; empty, they name "the level".
bool preparar_nivel_archivo(engine::Game& game, const std::string& texto, std::string& error,
                            const std::string& origen = {});
