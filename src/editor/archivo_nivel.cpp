// The editor's level files and the slot save that a crash cannot tear.
#include "editor/archivo_nivel.h"

#include <cctype>

#include "engine/game.h"
#include "engine/ini.h"
#include "level/level_file.h"
#include "level/kind_codes.h"
#include "level/level_file.h"
#include "level/piece_bounds.h"
#include "state/globales.h"
#include "ui/ajustes.h"

namespace {

// What a slot save is about to write, kept beside the slot's file until the save is done.
std::string archivo_pendiente(int n) { return archivo_slot(n) + ".guardando"; }

// The slot's file and keys as the pending record says; false when it cannot be written.
bool aplicar(const engine::WorkDir& dir, int n, const std::string& nombre, int fondo, const std::string& texto) {
    if (!dir.write_atomic(archivo_slot(n), texto + "\n")) return false;
    engine::IniFile ini(dir, archivo_ajustes);
    ini.write_string("editor", clave_nombre_slot(n), nombre);
    ini.write_real("editor", clave_fondo_slot(n), fondo);
    return ini.close();
}

}  // namespace

std::string archivo_slot(int n) { return "nivel" + std::to_string(n) + "_editor.txt"; }
std::string archivo_prueba() { return "nivel_prueba.txt"; }
std::string clave_nombre_slot(int n) { return "nivel" + std::to_string(n); }
std::string clave_fondo_slot(int n) { return "nivel" + std::to_string(n) + "_fondo"; }

bool slot_lleno(const engine::Game& game, int n) {
    return n >= 1 && n <= cantidad_slots && game.workdir().exists(globales(game).nivel[n - 1]);
}

int cargar_nivel_editor(engine::Game& game, const std::string& archivo) {
    Globales& g = globales(game);
    auto linea = game.workdir().read_first_line(archivo);
    if (!linea) {
        g.str.reset();
        return 0;
    }
    // A level past the limit is refused before it is read, as every reader of levels refuses it.
    if (level::too_large_a_level(*linea)) {
        g.str.reset();
        std::string aviso(level::too_large);
        aviso[0] = static_cast<char>(aviso[0] - 'a' + 'A');
        game.dialogs.show_message(aviso);
        game.warn("korbo: the level file " + archivo + ": " + std::string(level::too_large));
        return 0;
    }
    g.str = *linea;
    engine::Room& room = game.room();
    int hechas = 0, fuera = 0, marcadores = 0;
    constexpr int marcador = level::code(level::Kind::contr_pos_jugadores);
    std::vector<level::Piece> piezas = level::salvage_pieces(level::trim_level_text(*linea));
    // No more than any level may hold: the rest of a damaged or foreign file stays out.
    if (piezas.size() > level::max_pieces) {
        game.warn("korbo: " + archivo + " holds " + std::to_string(piezas.size()) + " pieces; the editor opens its first " +
                  std::to_string(level::max_pieces));
        piezas.resize(level::max_pieces);
    }
    for (const level::Piece& p : piezas) {
        if (!level::stored_in_levels(p.code) || !game.kinds().by_code(p.code)) continue;
        // The editor holds the four markers it can make: the first four of the file.
        if (p.code == marcador && ++marcadores > 4) continue;
        // Counted here rather than warned one by one: a damaged file may hold thousands of them.
        if (!level::piece_in_bounds(p.x, p.y)) {
            ++fuera;
            continue;
        }
        if (room.create(p.code, p.x, p.y)) ++hechas;
    }
    if (fuera > 0)
        game.warn("korbo: " + std::to_string(fuera) + " pieces of " + archivo + " lie outside the room and were left out");
    return hechas;
}

std::vector<level::Piece> piezas_de_sala(const engine::Room& room) {
    std::vector<level::Piece> out;
    for (const engine::Instance* i : room.instances())
        if (!i->destroyed && level::stored_in_levels(i->code)) out.push_back({i->code, i->x, i->y});
    return out;
}

std::string limpiar_nombre(std::string_view escrito) {
    std::string out;
    for (char c : escrito) {
        const unsigned char u = static_cast<unsigned char>(c);
        const bool letra = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (letra && out.size() < 15) out += c;
    }
    return out.empty() ? "SavedLevel" : out;
}

bool guardar_slot(const engine::WorkDir& dir, int n, const std::string& nombre, int fondo, const std::string& texto) {
    // The record is one level-string line: name, background, level text. Written whole or not at all,
    // it is what the next start finishes if the save below is cut off half way.
    const std::string pendiente = level::write({nombre, static_cast<double>(fondo), texto});
    if (!dir.write_atomic(archivo_pendiente(n), pendiente + "\n")) return false;
    const bool ok = aplicar(dir, n, nombre, fondo, texto);
    if (ok) dir.remove(archivo_pendiente(n));
    return ok;
}

void recuperar_guardados(const engine::WorkDir& dir) {
    for (int n = 1; n <= cantidad_slots; ++n) {
        if (!dir.exists(archivo_pendiente(n))) continue;
        auto linea = dir.read_first_line(archivo_pendiente(n));
        auto lista = linea ? level::read(*linea) : std::nullopt;
        const bool entera = lista && lista->size() == 3 && std::holds_alternative<std::string>((*lista)[0]) &&
                            std::holds_alternative<double>((*lista)[1]) &&
                            std::holds_alternative<std::string>((*lista)[2]);
        // A record that is not whole was never written by a save (they are written atomically): drop it.
        if (entera && !aplicar(dir, n, std::get<std::string>((*lista)[0]),
                               static_cast<int>(std::get<double>((*lista)[1])), std::get<std::string>((*lista)[2])))
            continue;  // the directory is not writable now; try again at the next start
        dir.remove(archivo_pendiente(n));
    }
}

void borrar_slot(const engine::WorkDir& dir, int n) {
    dir.remove(archivo_slot(n));
    engine::IniFile ini(dir, archivo_ajustes);
    ini.write_real("editor", clave_fondo_slot(n), 0);
}
