// Opening a slot in the editor: the room built from a level that fills its 27 x 15 cells with up to
// 28 kinds each (11,340 pieces), by the number of pieces. The time per piece should stay flat.
//
//   bench_editor_load [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_dir.h"
#include "editor/archivo_nivel.h"
#include "engine/game.h"
#include "game/korbo.h"
#include "level/level_string.h"
#include "state/globales.h"

namespace {

// `n` pieces: the room's cells row by row, each kind of the palette filling the room in turn, each
// piece where the editor's palette would put it.
std::string nivel_lleno(const engine::Game& g, int n) {
    std::vector<const engine::KindInfo*> paleta(28, nullptr);
    for (const engine::KindInfo& k : g.kinds().all())
        if (k.traits.palette) paleta[static_cast<size_t>(k.traits.palette->index)] = &k;
    std::vector<level::Piece> p;
    for (int capa = 0; capa < 28 && static_cast<int>(p.size()) < n; ++capa) {
        const engine::KindInfo* k = paleta[static_cast<size_t>(capa)];
        if (!k || k->name == "contr_pos_jugadores") continue;
        for (int c = 0; c < 27 * 15 && static_cast<int>(p.size()) < n; ++c)
            p.push_back({k->code, 48.0 * (c % 27) + k->traits.palette->dx, 48.0 * (c / 27) + k->traits.palette->dy});
    }
    return level::write_pieces(p);
}

void BM_AbrirSlotLleno(benchmark::State& state) {
    engine::GameConfig cfg;
    cfg.workdir = bench::own_dir("editor");
    engine::Game game(cfg, engine::Services{});
    preparar_juego(game);
    game.workdir().write_atomic(archivo_slot(1), nivel_lleno(game, static_cast<int>(state.range(0))) + "\n");
    game.start("menu");
    for (auto _ : state) {
        Globales& g = globales(game);
        g.editor = 1;
        g.ir_nivel = 1;
        game.goto_room("editor");
        game.frame();  // the room changes at the end of this frame and loads the slot
        benchmark::DoNotOptimize(game.room().count(engine::any_kind));
    }
    state.SetComplexityN(state.range(0));
    state.counters["pieces"] = static_cast<double>(game.room().count(engine::any_kind));
}
BENCHMARK(BM_AbrirSlotLleno)->RangeMultiplier(2)->Range(405, 405 * 28)->Arg(11340)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
