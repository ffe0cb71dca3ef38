// The cost of creating one arena piece while the room already holds many: spawn markers and blocks
// on spots of their own, and the same piece on one spot over and over (each copy after the first
// removes itself). The time per piece should stay flat from a thousand pieces to a hundred thousand.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/game.h"
#include "engine/room.h"
#include "game/korbo.h"
#include "level/kind_codes.h"

namespace {

// A folder of this run's own, so that two benchmarks never share a settings file.
const std::string& bench_dir() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korbo-bench-create.XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        return std::string(made ? made : std::filesystem::temp_directory_path().c_str());
    }();
    return dir;
}

std::unique_ptr<engine::Game> empty_room() {
    engine::GameConfig c;
    c.workdir = bench_dir();
    c.seed = 5;
    auto game = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*game);
    game->add_room("vacia_bench", {"[]"});
    game->start("vacia_bench");
    return game;
}

// Spots spread over the room and its margin at a pixel's step, so that a hundred thousand fit apart.
void spread_spot(long i, double& x, double& y) {
    x = -90 + static_cast<double>((i * 7919) % 1460);
    y = -90 + static_cast<double>((i * 104729 / 1460) % 900);
}

void create_many(benchmark::State& state, level::Kind kind, bool one_spot) {
    const long n = state.range(0);
    const int code = level::code(kind);
    for (auto _ : state) {
        state.PauseTiming();
        auto game = empty_room();
        state.ResumeTiming();
        engine::Room& room = game->room();
        for (long i = 0; i < n; ++i) {
            double x = 600, y = 300;
            if (!one_spot) spread_spot(i, x, y);
            room.create(code, x, y);
        }
        room.sweep();
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["per_piece_us"] =
        benchmark::Counter(static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void markers_apart(benchmark::State& s) { create_many(s, level::Kind::contr_pos_jugadores, false); }
void markers_on_one_spot(benchmark::State& s) { create_many(s, level::Kind::contr_pos_jugadores, true); }
void blocks_on_one_spot(benchmark::State& s) { create_many(s, level::Kind::bloque_normal, true); }

}  // namespace

BENCHMARK(markers_apart)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(markers_on_one_spot)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(blocks_on_one_spot)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
