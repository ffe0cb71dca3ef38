// The level check's cost: 40 bouts of an arena's pieces played as a level, on one, two and four
// threads. The aim is under a second on two cores for a typical arena.
//
//   bench_check [--benchmark_filter=...]     (KORBO_CHECK_ARENA=nivelN picks the arena, default nivel1)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "level/level_string.h"
#include "match/level_check.h"

namespace {

/// The pieces of an arena's room layout (data/rooms/NAME.txt) as one level string.
std::string arena_level(const std::string& name) {
    std::ifstream in(std::string(KORBO_DATA_DIR) + "/rooms/" + name + ".txt");
    std::vector<level::Piece> all;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        if (auto pieces = level::read_pieces(line)) all.insert(all.end(), pieces->begin(), pieces->end());
    }
    return level::write_pieces(all);
}

void BM_CheckLevel(benchmark::State& state) {
    const char* arena = std::getenv("KORBO_CHECK_ARENA");
    const std::string level = arena_level(arena ? arena : "nivel1");
    CheckOptions o;
    o.bouts = 40;
    o.threads = static_cast<int>(state.range(0));
    long frames = 0;
    for (auto _ : state) {
        LevelCheck c = check_level(level, o);
        if (c.outcome != CheckOutcome::played) {
            state.SkipWithError(c.message.c_str());
            return;
        }
        frames += c.frames;
        benchmark::DoNotOptimize(c);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckLevel)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
