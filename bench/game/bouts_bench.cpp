// Computer bouts a second: seeded four-computer bouts of every fight arena (or those named), played
// headless one after another on this thread, as the level check and the server's bot figures play them.
//
//   bench_bouts [--bouts N] [--seed S] [ROOM...]
//
// Printed for each arena: the bouts and frames played, the processor time they took on this thread
// (what a core gave them, whatever else the machine was doing) and the wall time, and from the
// processor time the frames a second and the full 1,100-frame bouts a second; then the slowest arena.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/bouts.h"
#include "ui/salas.h"

namespace {

double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    int count = 50;
    uint64_t seed = 1;
    std::vector<std::string> rooms;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--bouts" && i + 1 < argc) count = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "usage: bench_bouts [--bouts N] [--seed S] [ROOM...]\n");
            return 2;
        } else rooms.push_back(a);
    }
    if (rooms.empty()) rooms = salas_de_lucha();

    std::printf("%-18s %6s %8s %9s %9s %11s %12s\n", "arena", "bouts", "frames", "cpu s", "wall s", "frames/s",
                "full bouts/s");
    long all_frames = 0;
    double all_cpu = 0, all_wall = 0;
    std::string slowest;
    double slowest_fps = -1;
    for (const std::string& room : rooms) {
        long frames = 0;
        const double c0 = thread_seconds(), w0 = wall_seconds();
        bool played = true;
        for (int i = 0; i < count && played; ++i) {
            bouts::Bout b = bouts::play(room, seed + static_cast<uint64_t>(i));
            played = b.played;
            frames += b.frames;
        }
        const double cpu = thread_seconds() - c0, wall = wall_seconds() - w0;
        if (!played) {
            std::fprintf(stderr, "bench_bouts: there is no room %s\n", room.c_str());
            return 2;
        }
        const double fps = cpu > 0 ? static_cast<double>(frames) / cpu : 0;
        std::printf("%-18s %6d %8ld %9.3f %9.3f %11.0f %12.1f\n", room.c_str(), count, frames, cpu, wall, fps,
                    fps / 1100.0);
        std::fflush(stdout);
        all_frames += frames;
        all_cpu += cpu;
        all_wall += wall;
        if (slowest_fps < 0 || fps < slowest_fps) slowest_fps = fps, slowest = room;
    }
    const double fps = all_cpu > 0 ? static_cast<double>(all_frames) / all_cpu : 0;
    std::printf("%-18s %6zu %8ld %9.3f %9.3f %11.0f %12.1f\n", "all", count * rooms.size(), all_frames, all_cpu,
                all_wall, fps, fps / 1100.0);
    std::printf("slowest: %s, %.0f frames/s (%.1f full bouts/s)\n", slowest.c_str(), slowest_fps,
                slowest_fps / 1100.0);
    return 0;
}
