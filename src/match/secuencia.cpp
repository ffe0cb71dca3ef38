// The level table, the level sequence and the move-on by game mode.
#include "match/secuencia.h"

#include <algorithm>

#include "engine/game.h"
#include "state/globales.h"

namespace {

Sala sala_en(int i) { return static_cast<Sala>(i); }

}  // namespace

// Entry k keeps the k-th arena when the game has that room. Gaps are filled from the existing
// arenas in turn: with A and C present out of A, B, C, D, the first four entries become A, A, C,
// C.
void variables_niveles(engine::Game& game) {
    Globales& gl = globales(game);
    std::vector<std::string> todas, hechas;
    for (int i = 0; i < cantidad_salas; ++i) {
        if (!es_arena(sala_en(i))) continue;
        std::string nombre(nombre_sala(sala_en(i)));
        // The copy has to come before the move below, which takes the text out of nombre.
        if (game.room_exists(nombre)) hechas.push_back(nombre);
        todas.push_back(std::move(nombre));
    }
    size_t suplente = 0;
    for (int k = 0; k < entradas_level; ++k) {
        const bool hecha = static_cast<size_t>(k) < todas.size() && game.room_exists(todas[static_cast<size_t>(k)]);
        // With no arena at all the entry is an empty string, which sala_siguiente checks for.
        if (hecha) gl.level[k] = todas[static_cast<size_t>(k)];
        else gl.level[k] = hechas.empty() ? std::string() : hechas[suplente++ % hechas.size()];
    }
}

std::vector<Sala> secuencia(const engine::Game& game) {
    std::vector<Sala> out;
    // Walks the enum by value, so the levels must stay consecutive from nivel1 to nivel40.
    for (int i = static_cast<int>(Sala::nivel1); i <= static_cast<int>(Sala::nivel40); ++i)
        if (existe(game, sala_en(i))) out.push_back(sala_en(i));
    return out;
}

// Needs the table from variables_niveles. A substituted arena fills several entries and is drawn
// more often.
std::string sala_al_azar(engine::Game& game) {
    return globales(game).level[game.rng.irandom_range(0, entradas_level - 1)];
}

namespace {

// The next room in the room order, or nothing after the last.
std::optional<std::string> siguiente_en_orden(const engine::Game& game, std::string_view sala) {
    const std::vector<std::string>& orden = game.room_order();
    auto it = std::find(orden.begin(), orden.end(), sala);
    if (it == orden.end() || std::next(it) == orden.end()) return std::nullopt;
    return *std::next(it);
}

std::optional<std::string> en_la_secuencia(engine::Game& game, std::string_view sala) {
    Globales& gl = globales(game);
    std::vector<Sala> sec = secuencia(game);
    auto s = sala_de(sala);
    auto it = s ? std::find(sec.begin(), sec.end(), *s) : sec.end();
    // A room outside the sequence, or a name sala_de does not know, follows the general room order
    // instead.
    if (it == sec.end()) return siguiente_en_orden(game, sala);
    if (std::next(it) != sec.end()) return std::string(nombre_sala(*std::next(it)));
    // the end of a pass
    if (gl.pasada_nivel == 1) {
        // The second pass skips the opening level: with three levels the run is 1, 2, 3, 2, 3,
        // then nivel_final. A lone level is simply repeated once.
        gl.pasada_nivel = 2;
        return std::string(nombre_sala(sec.size() > 1 ? sec[1] : sec[0]));
    }
    if (!existe(game, Sala::nivel_final)) return std::nullopt;
    return std::string(nombre_sala(Sala::nivel_final));
}

}  // namespace

std::optional<std::string> sala_siguiente(engine::Game& game, std::string_view sala) {
    // A level played from a file starts over whatever the mode, bout after bout.
    if (es_sala(sala, Sala::nivel_archivo)) return std::string(sala);
    switch (globales(game).modo_niveles) {
        case 1: return en_la_secuencia(game, sala);
        case 2: {
            std::string s = sala_al_azar(game);
            if (s.empty() || !game.room_exists(s)) return std::nullopt;
            return s;
        }
        default: return std::nullopt;  // classic: the decided bout stays on screen
    }
}

void pasar_de_sala(engine::Game& game) {
    // Without a next room nothing is called and the current one goes on.
    if (auto s = sala_siguiente(game, game.room().name())) game.goto_room(*s);
}
