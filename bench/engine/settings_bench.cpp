// Start-up with a damaged settings file: 10 MB of random bytes, or 10 MB of keys in one section.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench_dir.h"
#include "engine/game.h"
#include "engine/ini.h"
#include "game/arranque.h"
#include "game/korbo.h"

namespace {

constexpr size_t file_size = 10'000'000;

std::string junk() {
    std::mt19937 rng(7);
    std::string s(file_size, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// The worst case for a reader that scans its entries per key: every line a new key.
std::string keys() {
    std::string s = "[skin]\n";
    for (long n = 0; s.size() < file_size; ++n) s += "clave" + std::to_string(n) + "=" + std::to_string(n) + "\n";
    return s;
}

std::string workdir_with(const std::string& name, const std::string& content) {
    const std::filesystem::path dir = bench::own_dir("settings-" + name);
    std::ofstream(dir / archivo_ajustes, std::ios::binary) << content;
    return dir.string();
}

// The whole start-up sequence, as the game runs it before its first room.
void BM_StartupWithDamagedSettings(benchmark::State& state, const std::string& name, std::string (*make)()) {
    engine::GameConfig c;
    c.workdir = workdir_with(name, make());
    engine::Game game(c, engine::Services{});
    preparar_juego(game);
    for (auto _ : state) arranque(game);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_size));
}
BENCHMARK_CAPTURE(BM_StartupWithDamagedSettings, junk, std::string("junk"), junk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupWithDamagedSettings, keys, std::string("keys"), keys)->Unit(benchmark::kMillisecond);

// One write into such a file: read it, add a key, write it back whole.
void BM_WriteIntoDamagedSettings(benchmark::State& state, const std::string& name, std::string (*make)()) {
    const std::string content = make();
    const std::string dir = workdir_with(name + "-write", content);
    engine::WorkDir wd(dir);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(std::filesystem::path(dir) / archivo_ajustes, std::ios::binary) << content;
        state.ResumeTiming();
        engine::IniFile ini(wd, archivo_ajustes);
        ini.write_real("extra", "monedas", 7);
    }
}
BENCHMARK_CAPTURE(BM_WriteIntoDamagedSettings, keys, std::string("keys"), keys)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
