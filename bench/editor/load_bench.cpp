// Opening a slot in the editor: the room built from a level that fills its 27 x 15 cells with up to
// 28 kinds each (11,340 asked, at most 4,096 kept), by the number of pieces; the time per piece
// should stay flat. And the game's frames while the check control runs its bouts.
//
//   bench_editor_load [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>

#include "bench_dir.h"
#include "editor/archivo_nivel.h"
#include "editor/comprobar_nivel.h"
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

// The game's frames while the check control plays 40 bouts of a duel on the other cores: the
// slowest frame is what the player would feel; it should stay under 40 ms.
void BM_FotogramasDuranteLaComprobacion(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "korbo-bench-editor-check";
    std::filesystem::create_directories(dir);
    engine::GameConfig cfg;
    cfg.workdir = dir.string();
    engine::Game game(cfg, engine::Services{});
    preparar_juego(game);
    std::vector<level::Piece> p;
    for (int x = 0; x <= 1248; x += 48) p.push_back({0, static_cast<double>(x), 672});
    for (double x : {216.0, 648.0, 1032.0}) p.push_back({48, x, 624});
    game.workdir().write_atomic(archivo_slot(1), level::write_pieces(p) + "\n");
    game.workdir().write_atomic("comandos.ini", "[tutorial]\ntutorial_editor=0\n");
    game.start("menu");
    double peor = 0, segundos = 0;
    long fotogramas = 0;
    for (auto _ : state) {
        Globales& g = globales(game);
        g.editor = 1;
        g.ir_nivel = 1;
        game.goto_room("editor");
        game.frame();
        game.frame();
        comprobar_nivel* c = game.room().first<comprobar_nivel>();
        c->empezar(level::write_pieces(p));
        const auto inicio = std::chrono::steady_clock::now();
        while (c->comprobando == 1) {
            const auto t0 = std::chrono::steady_clock::now();
            game.frame();
            peor = std::max(peor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++fotogramas;
            // The game's own pace: a frame every 1/30 s, the rest of it idle.
            std::this_thread::sleep_until(t0 + std::chrono::microseconds(33333));
        }
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    }
    state.counters["worst_frame_ms"] = peor;
    state.counters["frames"] = static_cast<double>(fotogramas);
    state.counters["check_s"] = segundos / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FotogramasDuranteLaComprobacion)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
