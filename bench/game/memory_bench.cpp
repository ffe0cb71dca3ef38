// The game's memory over a long headless run: the resident size every 100,000 frames of bouts that
// start over and over on one level, as the level check and the server play them for days. It should
// stay flat after the first bouts.
//   bench_memory [--frames N] [--room NAME]    (default: 1,000,000 frames of the level duel below)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/game.h"
#include "game/korbo.h"
#include "match/nivel_archivo.h"

namespace {

double resident_mb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// Four spawns on a floor with walls: the computer's fighters fight it out, and the bout starts again.
constexpr const char* duel =
    "[0,48,672,0,96,672,0,144,672,0,192,672,0,240,672,0,288,672,0,336,672,0,384,672,0,432,672,0,480,672,"
    "0,528,672,0,576,672,0,624,672,0,672,672,0,720,672,0,768,672,0,816,672,0,864,672,0,912,672,0,960,672,"
    "0,1008,672,0,1056,672,0,1104,672,0,1152,672,0,1200,672,0,0,624,0,1200,624,"
    "48,240,624,48,480,624,48,720,624,48,960,624]";

}  // namespace

int main(int argc, char** argv) {
    long frames = 1000000;
    std::string room;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) frames = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--room")) room = argv[i + 1];
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "korbo-bench-memory.XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    engine::GameConfig c;
    c.workdir = tmpl;
    c.seed = 11;
    engine::Services services;
    auto audio = std::make_unique<engine::RecordingAudio>();
    engine::RecordingAudio* recorder = audio.get();
    services.audio = std::move(audio);
    engine::Game game(c, std::move(services));
    preparar_juego(game);
    std::string error;
    if (room.empty()) {
        if (!preparar_nivel_archivo(game, duel, error, "the duel")) {
            std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
            return 2;
        }
        room = sala_nivel_archivo;
    }
    if (!game.start(room)) {
        std::fprintf(stderr, "bench_memory: no room %s\n", room.c_str());
        return 2;
    }
    std::printf("%10s %12s %14s %16s\n", "frames", "resident MB", "audio kept", "audio recorded");
    for (long f = 1; f <= frames; ++f) {
        game.frame();
        if (f % 100000 == 0 || f == frames) {
            std::printf("%10ld %12.1f %14zu %16zu\n", f, resident_mb(), recorder->events().size(), recorder->recorded());
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(tmpl);
    return 0;
}
