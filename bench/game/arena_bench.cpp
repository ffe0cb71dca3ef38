// The arenas' frame costs: a seeded bout of four computer fighters in every fight arena (or those
// named), simulated headless and then, with the same seed, drawn by the real renderer offscreen.
//
//   bench_arenas [--frames N] [--seed S] [--no-render] [ROOM...]
//
// Printed for each arena: the frames played (the bout ends at its decision, an empty arena or the
// timer), the simulated frame's mean and 99th percentile, the rendered frame's likewise (the
// frame's logic and its drawing) and how often the still layer under the moving things was made
// again; then the same over all arenas' frames, and the slowest arena.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "game/bouts.h"
#include "engine/game.h"
#include "sdl/sdl_backends.h"
#include "ui/salas.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Times {
    std::vector<double> ms;
    double mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size(); }
    double p99() const {
        if (ms.empty()) return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        return s[std::min(s.size() - 1, s.size() * 99 / 100)];
    }
};

// One bout, each frame timed; drawn on `canvas` when one is given.
Times play(const std::string& room, uint64_t seed, int frames, engine::Canvas* canvas) {
    Times t;
    bouts::Session s(room, seed);
    if (!s.started()) return t;
    if (canvas) s.game().use_canvas(canvas);
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        s.game().frame();
        t.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!s.record()) break;
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1100;
    uint64_t seed = 1;
    bool render = true;
    std::vector<std::string> rooms;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a == "--no-render") render = false;
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: bench_arenas [--frames N] [--seed S] [--no-render] [ROOM...]\n");
            return 2;
        } else rooms.push_back(a);
    }
    if (rooms.empty()) rooms = salas_de_lucha();

    sdl::SdlRuntime runtime;
    std::unique_ptr<sdl::SdlCanvas> canvas;
    if (render) {
        std::string error;
        canvas = sdl::SdlCanvas::open_offscreen(error);
        if (!canvas) {
            std::fprintf(stderr, "bench_arenas: no offscreen canvas: %s\n", error.c_str());
            return 1;
        }
    }

    std::printf("%-18s %7s %10s %10s %10s %10s %9s\n", "arena", "frames", "sim ms", "sim p99", "drawn ms", "drawn p99",
                "rebuilds");
    Times all_sim, all_drawn;
    std::string slowest;
    double slowest_p99 = -1;
    for (const std::string& room : rooms) {
        Times sim = play(room, seed, frames, nullptr);
        if (sim.ms.empty()) {
            std::fprintf(stderr, "bench_arenas: there is no room %s\n", room.c_str());
            continue;
        }
        const long rebuilt_before = canvas ? canvas->layer_stats().rebuilds : 0;
        Times drawn = render ? play(room, seed, frames, canvas.get()) : Times{};
        const long rebuilds = canvas ? canvas->layer_stats().rebuilds - rebuilt_before : 0;
        std::printf("%-18s %7zu %10.3f %10.3f %10.3f %10.3f %9ld\n", room.c_str(), sim.ms.size(), sim.mean(), sim.p99(),
                    drawn.mean(), drawn.p99(), rebuilds);
        std::fflush(stdout);
        all_sim.ms.insert(all_sim.ms.end(), sim.ms.begin(), sim.ms.end());
        all_drawn.ms.insert(all_drawn.ms.end(), drawn.ms.begin(), drawn.ms.end());
        double worst = render ? drawn.p99() : sim.p99();
        if (worst > slowest_p99) slowest_p99 = worst, slowest = room;
    }
    std::printf("%-18s %7zu %10.3f %10.3f %10.3f %10.3f\n", "all", all_sim.ms.size(), all_sim.mean(), all_sim.p99(),
                all_drawn.mean(), all_drawn.p99());
    std::printf("slowest 99th percentile: %s, %.3f ms\n", slowest.c_str(), slowest_p99);
    return 0;
}
