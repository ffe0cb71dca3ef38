// The editor's level files: the ten slots on disk, loading a level into the room, building one from it, saving.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_string.h"

namespace engine {
class Game;
class Room;
class WorkDir;
}  // namespace engine

inline constexpr int cantidad_slots = 10;

/// The file of slot n (1..10) in the working directory: "nivel<n>_editor.txt".
std::string archivo_slot(int n);
/// The test level's file, "nivel_prueba.txt".
std::string archivo_prueba();
/// The settings keys of slot n: its name ("nivel<n>") and its background ("nivel<n>_fondo").
std::string clave_nombre_slot(int n);
std::string clave_fondo_slot(int n);

/// A slot is filled while its file exists.
bool slot_lleno(const engine::Game& game, int n);

/// Creates the pieces of a level file in the room, in file order, each by its own creation rules;
/// pieces of codes that levels do not hold, of kinds this build lacks or lying far outside the room,
/// and spawn markers after the fourth, are skipped, and a damaged file gives what can be read of it,
/// up to the pieces any level may hold. Sets `str` to the file's first line,
/// or to none when there is no file. Returns how many pieces were made.
int cargar_nivel_editor(engine::Game& game, const std::string& archivo);

/// The room's pieces that levels hold, in the room's enumeration order: what a save writes.
std::vector<level::Piece> piezas_de_sala(const engine::Room& room);

/// A typed level name as it is stored: its letters and digits (A-Z, a-z, 0-9), the first 15 of
/// them, or "SavedLevel" when none is left.
std::string limpiar_nombre(std::string_view escrito);

/// Saves slot n: the level text into its file and the cleaned name and background into the settings
/// file. A crash at any moment leaves the slot's file and keys all as they were before or all as
/// they are after, once `recuperar_guardados` has run: the save first writes down what it is about
/// to do, and the next start finishes it. False when the working directory cannot be written.
bool guardar_slot(const engine::WorkDir& dir, int n, const std::string& nombre, int fondo, const std::string& texto);

/// Finishes any slot save that a crash interrupted; start-up runs it before reading the settings.
void recuperar_guardados(const engine::WorkDir& dir);

/// Empties slot n: removes its file and writes 0 to its background key. Its name key stays.
void borrar_slot(const engine::WorkDir& dir, int n);
