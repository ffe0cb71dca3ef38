// arena_bots: the bot table. Seeded bouts of four computer fighters in every fight arena (or those named),
// and for each arena the share decided before the timer, the mean bout length, the bouts where everyone
// was dead by frame 100, how often the player's slot attacked, the bouts where anyone moved, the wins by
// slot with how far they are from even, the bouts with a death in the first second, and the deaths by cause.
//
//   arena_bots [--bouts N] [--seed S] [ROOM...]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bouts.h"
#include "ui/salas.h"

int main(int argc, char** argv) {
    int count = 50;
    uint64_t seed = 1;
    std::vector<std::string> rooms;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--bouts" && i + 1 < argc) count = std::max(1, std::atoi(argv[++i]));
        else if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
        else rooms.push_back(a);
    }
    if (rooms.empty()) rooms = salas_de_lucha();
    std::printf("%s\n", bouts::header().c_str());
    auto t0 = std::chrono::steady_clock::now();
    long bouts = 0, frames = 0;
    bouts::Table all;
    all.room = "all";
    for (const std::string& r : rooms) {
        bouts::Table t = bouts::play_many(r, count, seed);
        if (!t.bouts) {
            std::fprintf(stderr, "arena_bots: there is no room %s\n", r.c_str());
            continue;
        }
        std::printf("%s\n", bouts::row(t).c_str());
        std::fflush(stdout);
        bouts += t.bouts;
        frames += t.frames;
        all.add(t);
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%s\n", bouts::row(all).c_str());
    std::printf("%ld bouts, %ld frames in %.1f s: %.1f bouts/s, %.0f frames/s\n", bouts, frames, secs,
                secs > 0 ? bouts / secs : 0, secs > 0 ? frames / secs : 0);
    return 0;
}
