// The hazard scenes: their levels, made cell by cell, and what the benchmark does to them each frame.
#include "arena_scenes.h"

#include <cassert>
#include <set>
#include <utility>
#include <vector>

#include "arena/explosivos.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "level/kind_codes.h"
#include "level/level_string.h"

namespace {

constexpr double cell = 48;
using level::Kind;

/// Pieces by cell; no two bodies on one cell, so nothing starts the bout pushing something else.
struct Builder {
    std::vector<level::Piece> pieces;
    std::set<std::pair<int, int>> used;
    void put(Kind k, int c, int r) {
        [[maybe_unused]] bool fresh = used.insert({c, r}).second;
        assert(fresh && "two pieces on one cell");
        pieces.push_back({level::code(k), c * cell, r * cell});
    }
    void row(Kind k, int c0, int c1, int r) {
        for (int c = c0; c <= c1; ++c) put(k, c, r);
    }
    /// Scenery, which has no body, may stand in front of anything.
    void scenery(Kind k, int c, int r) { pieces.push_back({level::code(k), c * cell, r * cell}); }
};

}  // namespace

std::string busy_arena_level() {
    Builder b;
    for (int c : {2, 6, 12, 14, 22, 24}) b.scenery(c % 4 ? Kind::arbol_chico : Kind::arbol_grande, c, 13);
    // the frame: two rows of ground (the second just below the room), the ceiling and the walls
    b.row(Kind::bloque_normal, 0, 26, 14);
    b.row(Kind::bloque_normal, 0, 26, 15);
    b.row(Kind::bloque_normal2, 0, 26, 0);
    for (int r = 1; r < 14; ++r) {
        b.put(Kind::bloque_normal, 0, r);
        b.put(Kind::bloque_normal, 26, r);
    }
    // ledges, the middle platform, shelves, and the breakable and crumbling blocks between them
    b.row(Kind::bloque_normal2, 2, 7, 11);
    b.row(Kind::bloque_normal2, 19, 24, 11);
    b.row(Kind::bloque_normal, 9, 17, 8);
    b.row(Kind::bloque_romper_armas, 9, 17, 9);
    b.row(Kind::bloque_normal2, 2, 6, 5);
    b.row(Kind::bloque_normal2, 20, 24, 5);
    b.row(Kind::bloque_romper_armas, 2, 6, 6);
    b.row(Kind::bloque_romper_armas, 20, 24, 6);
    b.row(Kind::bloque_romper_armas, 8, 18, 2);
    b.row(Kind::bloque_romper_armas, 1, 4, 8);
    b.row(Kind::bloque_romper_armas, 22, 25, 8);
    b.put(Kind::bloque_romper, 8, 11);
    b.put(Kind::bloque_romper, 18, 11);
    b.row(Kind::bloque_romper, 10, 16, 11);
    b.put(Kind::bloque_romper, 7, 5);
    b.put(Kind::bloque_romper, 19, 5);
    // the ground: boxes (two high), barrels, fire traps and two fixed lasers; the spawns' cells free
    for (int c : {1, 5, 13, 21, 25}) {
        b.put(Kind::cajas, c, 13);
        b.put(Kind::cajas, c, 12);
    }
    for (int c : {3, 11, 15, 20, 23}) b.put(Kind::explosivos, c, 13);
    for (int c : {4, 7, 19}) b.put(Kind::trampa_fuego, c, 13);
    for (int c : {10, 16}) b.put(Kind::laser_fijo, c, 13);
    // the ledges
    for (int c : {3, 23}) b.put(Kind::laser_fijo, c, 10);
    for (int c : {5, 21}) b.put(Kind::trampa_fuego, c, 10);
    for (int c : {7, 19}) b.put(Kind::cajas, c, 10);
    for (int c : {2, 24}) b.put(Kind::bloque_explosivos, c, 10);
    // the platform
    for (int c : {11, 15}) b.put(Kind::laser_fijo, c, 7);
    b.put(Kind::trampa_fuego, 13, 7);
    for (int c : {9, 17}) b.put(Kind::cajas, c, 7);
    for (int c : {10, 16}) b.put(Kind::explosivos, c, 7);
    // the shelves and the small breakable shelves
    for (int c : {2, 4, 6, 20, 22, 24}) b.put(Kind::cajas, c, 4);
    for (int c : {2, 24}) b.put(Kind::cajas, c, 3);
    for (int c : {3, 23}) b.put(Kind::explosivos, c, 4);
    for (int c : {1, 3, 23, 25}) b.put(Kind::bloque_explosivos, c, 7);
    for (int c : {2, 24}) b.put(Kind::cajas, c, 7);
    // on top of the breakables under the ceiling
    for (int c : {9, 11, 13, 15, 17}) b.put(Kind::bloque_explosivos, c, 1);
    for (int c : {8, 10, 12, 14, 16, 18}) b.put(Kind::cajas, c, 1);
    // two rotating lasers over the shelves, at their cells' centres as a level file holds them
    for (int c : {4, 22}) {
        b.pieces.push_back({level::code(Kind::laser_mov), c * cell + 24, 2 * cell + 24});
        b.put(Kind::bloque_laser, c, 2);
    }
    // four spawns: the ground's free cells and the ledges'
    for (auto [x, y] : {std::pair{432.0, 576.0}, {864.0, 576.0}, {216.0, 432.0}, {1080.0, 432.0}})
        b.pieces.push_back({level::code(Kind::contr_pos_jugadores), x, y});
    return level::write_pieces(b.pieces);
}

std::string busy_hazards_level() {
    auto pieces = level::read_pieces(busy_arena_level());
    assert(pieces && "the busy arena reads back");
    // Centred kinds at their cells' centres, as a level file holds them; the others at their corners.
    auto centro = [&](Kind k, int c, int r) { pieces->push_back({level::code(k), c * cell + 24, r * cell + 24}); };
    auto esquina = [&](Kind k, int c, int r) { pieces->push_back({level::code(k), c * cell, r * cell}); };
    // the turrets: under the breakables below the ceiling, under the shelves, over the ledges
    for (auto [k, c] : {std::pair{Kind::arma_disparo, 8}, {Kind::arma_disparo2, 10}, {Kind::ballesta, 12},
                        {Kind::ballesta, 14}, {Kind::arma_disparo2, 16}, {Kind::arma_disparo, 18}})
        centro(k, c, 3);
    centro(Kind::arma_misil, 5, 7);
    centro(Kind::arma_misil, 21, 7);
    centro(Kind::arma_lanzallamas, 2, 9);
    centro(Kind::arma_lanzallamas, 24, 9);
    // four balls in the air over the platform, centred on cell corners
    pieces->push_back({level::code(Kind::pelota_gigante_izq), 456, 264});
    pieces->push_back({level::code(Kind::pelota_chica), 600, 240});
    pieces->push_back({level::code(Kind::pelota_chica), 696, 240});
    pieces->push_back({level::code(Kind::pelota_grande_der), 840, 264});
    // blades spinning in the walls, where they touch nothing that moves
    centro(Kind::cuchilla, 0, 4);
    centro(Kind::cuchilla2, 26, 4);
    centro(Kind::cuchilla2, 0, 10);
    centro(Kind::cuchilla, 26, 10);
    // saws on rails at both ends of the platform, and traps under the shelves and the ceiling's breakables
    centro(Kind::cierra2, 7, 7);
    centro(Kind::cierra2, 19, 7);
    esquina(Kind::trampa_cae, 6, 7);
    esquina(Kind::trampa_cae, 20, 7);
    esquina(Kind::trampa_cae, 9, 3);
    return level::write_pieces(*pieces);
}

void busy_arena_frame(engine::Game& game, long frame) {
    if (frame < 61 || frame % 30 != 0) return;
    engine::Room& r = game.room();
    personaje* p = r.first<personaje>();
    if (!p) return;
    const double x = 432 + static_cast<double>((frame / 30) % 2) * 432;  // a ground spawn
    const engine::Color color = p->color.value_or(engine::c_white);
    const int num = p->num.value_or(0);
    p->destroy();  // bursts
    personaje* q = r.create<personaje>(x, 576);
    q->num = num;
    q->color = color;
}

std::string barrels_level() {
    Builder b;
    b.row(Kind::bloque_normal, 0, 26, 14);
    // eight shelves of 25 barrels, a shelf every cell and a half (the barrels' bodies are their feet)
    for (int shelf = 0; shelf < 8; ++shelf) {
        const double y = (2 + shelf * 1.5) * cell;
        for (int c = 0; c < 25; ++c) {
            b.pieces.push_back({level::code(Kind::explosivos), c * cell, y});
            b.pieces.push_back({level::code(Kind::bloque_normal), c * cell, y + cell});
        }
    }
    for (double x : {300.0, 500.0, 700.0, 900.0}) b.pieces.push_back({level::code(Kind::contr_pos_jugadores), x, 576});
    return level::write_pieces(b.pieces);
}

void barrels_frame(engine::Game& game, long frame) {
    if (frame != 61) return;
    game.room().each<explosivos>([](explosivos& e) { e.contr_expl = 1; });
}
