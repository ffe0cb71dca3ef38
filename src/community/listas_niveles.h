// The device's two lists of shared levels: those already played and those already rated.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class WorkDir;
}

/// Beside the settings file and the editor's slot files, named like them.
inline constexpr const char* archivo_jugados = "niveles_jugados.txt";
inline constexpr const char* archivo_puntuados = "niveles_puntuados.txt";

/// One rated level and the stars it was given.
struct NivelPuntuado {
    std::string id;
    int estrellas = 0;
    bool operator==(const NivelPuntuado&) const = default;
};

/// The played list: the ids in the order they were played. A missing file is an empty list; so is
/// one that does not read as a list, and an entry that is neither a text nor a whole number is skipped.
std::vector<std::string> leer_jugados(const engine::WorkDir& dir);
/// The rated list as pairs, in the order they were given; pairs that do not read are skipped.
std::vector<NivelPuntuado> leer_puntuados(const engine::WorkDir& dir);

/// The stars the rated list holds for a level: the last pair of that id counts.
std::optional<int> estrellas_de(const std::vector<NivelPuntuado>& lista, std::string_view id);

/// Appends the id to the played list and writes the whole list back, atomically (the old file or the
/// new one, never a torn one). False when the write failed.
bool anotar_jugado(const engine::WorkDir& dir, std::string_view id);
/// Appends the pair to the rated list and writes it back the same way.
bool anotar_puntuacion(const engine::WorkDir& dir, std::string_view id, int estrellas);
