// The cost of one frame of a four-fighter bout: simulated headless, and rendered offscreen.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "sdl/sdl_backends.h"
#include "game/korbo.h"
#include "state/globales.h"

namespace {

// A bout in nivel1 with four fighters, past its countdown, the player walking to and fro.
std::unique_ptr<engine::Game> bout(const std::string& workdir) {
    engine::GameConfig c;
    c.workdir = workdir;
    c.seed = 3;
    auto game = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*game);
    globales(*game).cant_enemigos = 4;
    game->start("nivel1");
    for (int i = 0; i < 61; ++i) game->frame();
    return game;
}

void steer(engine::Game& g, long frame) {
    bool right = (frame / 60) % 2 == 0;
    g.input.touch_down(0, right ? 300 : 20, 610);
}

std::string bench_dir() {
    auto p = std::filesystem::temp_directory_path() / "korbo-bench";
    std::filesystem::create_directories(p);
    return p.string();
}

void BM_SimulatedFrame(benchmark::State& state) {
    auto game = bout(bench_dir());
    long f = 0;
    for (auto _ : state) {
        steer(*game, f++);
        game->frame();
    }
    state.counters["fighters"] = game->room().count<personaje>();
}
BENCHMARK(BM_SimulatedFrame)->Unit(benchmark::kMicrosecond);

void BM_RenderedFrame(benchmark::State& state) {
    sdl::SdlRuntime runtime;
    std::string error;
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto game = bout(bench_dir());
    game->use_canvas(canvas.get());
    long f = 0;
    for (auto _ : state) {
        steer(*game, f++);
        game->frame();
    }
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
