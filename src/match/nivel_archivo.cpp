// A level file played as a bout: the file's pieces, the bout controller and the touch controls.
#include "match/nivel_archivo.h"

#include "engine/game.h"
#include "engine/kinds.h"
#include "level/level_file.h"
#include "level/level_string.h"
#include "level/kind_codes.h"

// The code list says which kinds levels store; the level server checks uploads by the same list.
bool codigo_de_nivel(int c) { return level::stored_in_levels(c); }

std::optional<std::string> leer_archivo_nivel(const std::string& ruta, std::string& error) {
    return level::read_level_file(ruta, error);
}

bool nivel_legible(const std::string& texto, std::string& error) { return level::read_level(texto, error).has_value(); }

std::optional<std::vector<std::string>> sala_de_nivel(const std::string& texto, const engine::KindRegistry& tipos,
                                                       std::string& error, std::vector<std::string>& avisos) {
    auto piezas = level::read_level(texto, error);
    if (!piezas) return std::nullopt;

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

bool preparar_nivel_archivo(engine::Game& game, const std::string& texto, std::string& error,
                            const std::string& origen) {
    std::vector<std::string> avisos;
    auto sala = sala_de_nivel(texto, game.kinds(), error, avisos);
    if (!sala) return false;
    for (const std::string& a : avisos) game.warn("korbo: " + a);
    game.add_room(sala_nivel_archivo, std::move(*sala), origen.empty() ? "the level" : origen);
    return true;
}
