// A level file played as a bout: the file's pieces, the bout controller and the touch controls.
#include "match/nivel_archivo.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <variant>

#include "engine/game.h"
#include "engine/kinds.h"
#include "level/level_string.h"
#include "level/kind_codes.h"

// The code list says which kinds levels store; the level server checks uploads by the same list.
bool codigo_de_nivel(int c) { return level::stored_in_levels(c); }

std::optional<std::string> leer_archivo_nivel(const std::string& ruta, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(ruta, ec)) {
        error = "there is no level file " + ruta;
        return std::nullopt;
    }
    std::ifstream in(ruta, std::ios::binary);
    if (!in || std::filesystem::is_directory(ruta, ec)) {
        error = "cannot read the level file " + ruta;
        return std::nullopt;
    }
    std::string linea;
    std::getline(in, linea);
    if (in.bad()) {
        error = "cannot read the level file " + ruta;
        return std::nullopt;
    }
    while (!linea.empty() && (linea.back() == '\r' || linea.back() == ' ' || linea.back() == '\t')) linea.pop_back();
    if (linea.find_first_not_of(" \t") == std::string::npos) {
        error = "the level file " + ruta + " is empty";
        return std::nullopt;
    }
    return linea;
}

bool nivel_legible(const std::string& texto, std::string& error) {
    // Say what is wrong in the player's terms; read_pieces only says that something is.
    auto lista = level::read(texto);
    if (!lista) {
        error = "not a level string";
        return false;
    }
    if (lista->size() % 3 != 0) {
        error = "the last piece is cut short (" + std::to_string(lista->size()) + " numbers, not a multiple of 3)";
        return false;
    }
    for (size_t i = 0; i < lista->size(); ++i) {
        const double* v = std::get_if<double>(&(*lista)[i]);
        if (!v) {
            error = "a text where a number belongs (item " + std::to_string(i + 1) + ")";
            return false;
        }
        if (i % 3 == 0 && (!std::isfinite(*v) || *v != std::floor(*v))) {
            error = "a kind code that is not a whole number (item " + std::to_string(i + 1) + ")";
            return false;
        }
    }
    if (!level::read_pieces(texto)) {
        error = "not a level string";
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> sala_de_nivel(const std::string& texto, const engine::KindRegistry& tipos,
                                                       std::string& error, std::vector<std::string>& avisos) {
    if (!nivel_legible(texto, error)) return std::nullopt;
    auto piezas = level::read_pieces(texto);

    std::vector<level::Piece> guardadas;
    for (const level::Piece& p : *piezas) {
        if (!codigo_de_nivel(p.code)) continue;  // not a piece of a level: skipped as the editor's loader does
        if (!tipos.by_code(p.code)) {
            std::string aviso = "kind " + std::to_string(p.code) + " is not in this build yet; its pieces are left out";
            bool dicho = false;
            for (const std::string& a : avisos) dicho = dicho || a == aviso;
            if (!dicho) avisos.push_back(aviso);
            continue;
        }
        guardadas.push_back(p);
    }
    // The controller and the controls where the arenas of data/rooms place them, then the level.
    return std::vector<std::string>{
        level::write_pieces({{level::code(level::Kind::contr_juego), 0, 0},
                             {level::code(level::Kind::palanca_mov), 140, 610},
                             {level::code(level::Kind::palanca_golpes), 1140, 610}}),
        level::write_pieces(guardadas)};
}

bool preparar_nivel_archivo(engine::Game& game, const std::string& texto, std::string& error) {
    std::vector<std::string> avisos;
    auto sala = sala_de_nivel(texto, game.kinds(), error, avisos);
    if (!sala) return false;
    for (const std::string& a : avisos) game.warn("korbo: " + a);
    game.add_room(sala_nivel_archivo, std::move(*sala));
    return true;
}
