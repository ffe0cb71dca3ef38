// The cost of one frame of a four-fighter bout: simulated headless, rendered offscreen over arenas
// of 200 to 1,000 visible pieces; the window's worst frame while it makes sprites between frames,
// and over the first ten seconds of the game's own window run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "bench_dir.h"
#include "app/runners.h"
#include "engine/game.h"
#include "fighters/personaje.h"
#include "level/level_string.h"
#include "sdl/sdl_backends.h"
#include "game/korbo.h"
#include "state/globales.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

int code_of(const engine::Game& g, const char* kind) { return g.kinds().by_name(kind)->code; }

// An arena whose 1280x720 view shows `pieces` pieces: the ground, then the top ten rows filled
// layer upon layer (each kind may share a cell with the others, never with its own), over a free
// corridor in which four fighters fight.
std::vector<std::string> scene_layout(const engine::Game& g, int pieces) {
    const int normal = code_of(g, "bloque_normal"), normal2 = code_of(g, "bloque_normal2");
    const int spike = code_of(g, "bloque_pinche"), spike2 = code_of(g, "pinche2");
    std::vector<level::Piece> slots;
    auto rows = [&](int code, int first, int last) {
        for (int row = first; row <= last; ++row)
            for (int col = 0; col < 27; ++col) slots.push_back({code, col * 48.0, row * 48.0});
    };
    rows(normal, 14, 14);
    rows(normal2, 14, 14);
    rows(normal, 0, 9);
    rows(normal2, 0, 9);
    rows(spike, 0, 7);  // spikes stay clear of the corridor's ceiling
    rows(spike2, 0, 7);
    slots.resize(std::min(slots.size(), static_cast<size_t>(pieces)));
    std::vector<level::Piece> rest{{code_of(g, "contr_juego"), 0, 0},
                                   {code_of(g, "palanca_mov"), 140, 610},
                                   {code_of(g, "palanca_golpes"), 1140, 610}};
    for (double x : {240.0, 520.0, 760.0, 1040.0}) rest.push_back({code_of(g, "contr_pos_jugadores"), x, 576});
    return {level::write_pieces(rest), level::write_pieces(slots)};
}

std::string bench_dir() { return bench::own_dir("game"); }

// A bout with four fighters in `room` (or a scene of that many pieces), past its countdown.
std::unique_ptr<engine::Game> bout(const std::string& room, int scene_pieces = 0, uint64_t seed = 3) {
    engine::GameConfig c;
    c.workdir = bench_dir();
    c.seed = seed;
    auto game = std::make_unique<engine::Game>(c, engine::Services{});
    preparar_juego(*game);
    globales(*game).cant_enemigos = 4;
    if (scene_pieces > 0) game->add_room(room, scene_layout(*game, scene_pieces));
    game->start(room);
    for (int i = 0; i < 61; ++i) game->frame();
    return game;
}

// The player walking to and fro.
void steer(engine::Game& g, long frame) {
    bool right = (frame / 60) % 2 == 0;
    g.input.touch_down(0, right ? 300 : 20, 610);
}

// Mean and 99th percentile of per-frame times, as counters in milliseconds.
void report_frames(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["max_ms"] = ms.back();
}

// Four fighters in every timed frame: when one falls, the clock stops while a bout of the next seed
// starts past its countdown. `fresh` makes the new bout ready to go on (a canvas to draw on).
struct FourFighters {
    std::string room;
    int pieces = 0;
    uint64_t seed = 3;
    int bouts = 1;
    int fewest = 4;  ///< the fewest fighters any timed frame started with
    std::unique_ptr<engine::Game> game = bout(room, pieces, seed);
    template <typename Fresh>
    void keep(benchmark::State& state, Fresh&& fresh) {
        if (game->room().count<personaje>() >= 4 && en_juego_(*game)) return;
        state.PauseTiming();
        game = bout(room, pieces, ++seed);
        ++bouts;
        fresh(*game);
        state.ResumeTiming();
    }
    void note(benchmark::State& state) {
        state.counters["fighters"] = fewest;
        state.counters["bouts"] = bouts;
    }
    static bool en_juego_(engine::Game& g) { return globales(g).jugabilidad == 1; }
};

void BM_SimulatedFrame(benchmark::State& state) {
    FourFighters four{"nivel1"};
    long f = 0;
    for (auto _ : state) {
        four.keep(state, [](engine::Game&) {});
        four.fewest = std::min(four.fewest, four.game->room().count<personaje>());
        steer(*four.game, f++);
        four.game->frame();
    }
    four.note(state);
}
BENCHMARK(BM_SimulatedFrame)->Unit(benchmark::kMicrosecond);

// Rendered offscreen: nivel1 (argument 0) or a scene of that many visible pieces.
void BM_RenderedFrame(benchmark::State& state) {
    sdl::SdlRuntime runtime;
    std::string error;
    auto canvas = sdl::SdlCanvas::open_offscreen(error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int pieces = static_cast<int>(state.range(0));
    FourFighters four{pieces > 0 ? "escena_bench" : "nivel1", pieces};
    auto ready = [&](engine::Game& g) {
        g.use_canvas(canvas.get());
        for (int i = 0; i < 3; ++i) g.frame();  // the frames it shows are rasterised
    };
    ready(*four.game);
    std::vector<double> ms;
    long f = 0;
    for (auto _ : state) {
        four.keep(state, ready);
        four.fewest = std::min(four.fewest, four.game->room().count<personaje>());
        steer(*four.game, f++);
        const auto t = Clock::now();
        four.game->frame();
        ms.push_back(ms_since(t));
    }
    report_frames(state, ms);
    four.note(state);
    const sdl::SdlCanvas::LayerStats layer = canvas->layer_stats();
    state.counters["layer_calls"] = layer.calls;
    state.counters["rebuilds"] = static_cast<double>(layer.rebuilds);
    state.counters["patches_per_frame"] = static_cast<double>(layer.patches) / static_cast<double>(layer.frames);
}
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(200)->Arg(570)->Arg(1000)->Iterations(900)->Unit(benchmark::kMillisecond);

// A window on SDL's dummy video driver from its first frame until it has made every sprite frame,
// its frames back to back: each is one game frame and what the window does after showing it. The
// window's own loop waits between frames, which leaves the rasterising thread more time.
void BM_WindowWarmUp(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    for (auto _ : state) {
        sdl::SdlRuntime runtime;
        std::string error;
        std::unique_ptr<sdl::SdlCanvas> canvas;
        if (!runtime.start_video(error) || !(canvas = sdl::SdlCanvas::open_window(error))) {
            state.SkipWithError(error.c_str());
            return;
        }
        const int total = canvas->sprite_frames_total();
        auto game = bout("nivel1");
        game->use_canvas(canvas.get());
        std::vector<double> ms;
        const auto start = Clock::now();
        for (long f = 0; canvas->sprite_frames_made() < total && f < 3000; ++f) {
            steer(*game, f);
            const auto t = Clock::now();
            game->frame();
            ms.push_back(ms_since(t));
        }
        state.counters["warm_up_ms"] = ms_since(start);
        state.counters["frames"] = static_cast<double>(ms.size());
        state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
        state.counters["worst_after_first_ms"] = ms.size() < 2 ? 0 : *std::max_element(ms.begin() + 1, ms.end());
        game.reset();
        canvas.reset();
    }
}
BENCHMARK(BM_WindowWarmUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's own window run, paced at 30 frames a second as a player sees it, for ten seconds from
// start-up: in the first room (argument 0) or straight into a bout in nivel1 (1). Each frame is
// timed from the start of its events to the end of what the window does after showing it.
void BM_WindowRun(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    constexpr long frames = 300;
    std::vector<double> ms;
    for (auto _ : state) {
        Options o;
        o.frames = frames;
        o.workdir = bench_dir() + "/window";
        std::filesystem::create_directories(o.workdir);
        if (state.range(0) == 1) o.room = "nivel1";
        WindowDriver driver;
        Clock::time_point t;
        driver.before_frame = [&](long) { t = Clock::now(); };
        driver.after_frame = [&](long) { ms.push_back(ms_since(t)); };
        if (run_window(o, driver) != 0) {
            state.SkipWithError("the window run failed");
            return;
        }
    }
    if (ms.size() < 2) return;
    state.counters["first_ms"] = ms.front();
    std::vector<double> rest(ms.begin() + 1, ms.end());
    state.counters["worst_after_first_ms"] = *std::max_element(rest.begin(), rest.end());
    state.counters["over_40ms"] =
        static_cast<double>(std::count_if(rest.begin(), rest.end(), [](double v) { return v > 40; }));
    report_frames(state, rest);
}
BENCHMARK(BM_WindowRun)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
