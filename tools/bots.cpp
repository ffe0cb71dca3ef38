// bots: seeded headless bouts without a player, in rooms of the game or a level file, on several
// threads; a table of how they went, a JSON line per bout, or every arena against its limits.
//
//   bots [--room NAME]... [--all] [--level FILE] [--bouts N] [--seed S] [--fighters 2..4] [--idle]
//        [--threads N] [--json | --limits [--idle-bouts N]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/dump.h"
#include "game/bouts.h"
#include "match/level_check.h"
#include "match/nivel_archivo.h"
#include "ui/salas.h"

namespace {

struct Options {
    std::vector<std::string> rooms;  ///< empty: nivel1 (every arena with --all or --limits)
    bool all = false;
    std::string level;               ///< a level file, played in place of the rooms
    std::optional<int> bouts;        ///< default 50; with --limits the four-computer bouts, default 100
    int idle_bouts = 20;             ///< --limits: idle-player bouts of each size
    uint64_t seed = 1;
    int fighters = 4;
    bool idle = false;               ///< slot 0 is an idle player's fighter
    int threads = 0;                 ///< 0: every core
    bool json = false;
    bool limits = false;
};

void usage() {
    std::fprintf(
        stderr,
        "usage: bots [--room NAME]... [--all] [--level FILE] [--bouts N] [--seed S] [--fighters 2..4] [--idle]\n"
        "            [--threads N] [--json | --limits [--idle-bouts N]]\n"
        "  Plays N bouts (default 50) of computer fighters in each room (nivel1 when none is named; every fight\n"
        "  arena with --all) or in the level file, seeds S .. S+N-1, on N threads (default every core).\n"
        "  --idle makes slot 0 a player's fighter that nobody steers. Prints one row a room, or with --json\n"
        "  one JSON line a bout. --limits plays each arena (every one unless named) the arena tests' way:\n"
        "  --idle-bouts idle-player bouts one-on-one and four-strong (default 20), N four-computer bouts\n"
        "  (default 100); one row an arena, a '!' on each figure past its limit, and exit 1 if any is.\n");
}

bool whole(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return *s && !*end && out >= lo && out <= hi;
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--all") o.all = true;
        else if (a == "--idle") o.idle = true;
        else if (a == "--json") o.json = true;
        else if (a == "--limits") o.limits = true;
        else if (i + 1 >= argc) return std::nullopt;
        else {
            const char* v = argv[++i];
            long n = 0;
            if (a == "--room") o.rooms.push_back(v);
            else if (a == "--level") o.level = v;
            else if (a == "--bouts" && whole(v, 1, 1000000, n)) o.bouts = static_cast<int>(n);
            else if (a == "--idle-bouts" && whole(v, 0, 1000000, n)) o.idle_bouts = static_cast<int>(n);
            else if (a == "--seed" && whole(v, 0, 1L << 62, n)) o.seed = static_cast<uint64_t>(n);
            else if (a == "--fighters" && whole(v, 2, 4, n)) o.fighters = static_cast<int>(n);
            else if (a == "--threads" && whole(v, 0, 256, n)) o.threads = static_cast<int>(n);
            else return std::nullopt;
        }
    }
    if (o.json && o.limits) return std::nullopt;
    if (o.limits && !o.level.empty()) return std::nullopt;
    return o;
}

const char* steering_name(bouts::Steering s) {
    switch (s) {
        case bouts::Steering::computers: return "computers";
        case bouts::Steering::idle_player: return "idle_player";
        case bouts::Steering::all_idle: return "all_idle";
    }
    return "computers";
}

std::string json_line(const std::string& room, const bouts::Setup& s, const bouts::Bout& b) {
    std::string out = "{\"room\":";
    engine::append_json_string(out, room);
    out += ",\"seed\":" + std::to_string(s.seed) + ",\"fighters\":" + std::to_string(s.fighters) +
           ",\"steering\":\"" + steering_name(s.steering) + "\",\"decided\":" + (b.decided ? "true" : "false") +
           ",\"winner\":" + std::to_string(b.winner) + ",\"frames\":" + std::to_string(b.frames) +
           ",\"fight_start\":" + std::to_string(b.fight_start) + ",\"early_deaths\":" + std::to_string(b.early_deaths()) +
           ",\"standoff\":" + (b.standoff() ? "true" : "false") + ",\"slots\":[";
    bool first = true;
    for (const bouts::Fighter& f : b.slot) {
        if (!f.spawned) continue;
        out += first ? "" : ",";
        first = false;
        out += std::string("{\"computer\":") + (f.computer ? "true" : "false") + ",\"style\":" + std::to_string(f.style) +
               ",\"attacked\":" + (f.attacked ? "true" : "false") + ",\"moved\":" + (f.moved ? "true" : "false") +
               ",\"met\":" + (f.met ? "true" : "false") + ",\"standoff\":" + (f.standoff ? "true" : "false") + ",\"died_at\":" + std::to_string(f.died_at) + ",\"death\":";
        if (f.died_at >= 0) engine::append_json_string(out, f.death);
        else out += "null";
        if (f.standoff) {
            char at[160];
            std::snprintf(at, sizeof at, ",\"stood_at\":[%.0f,%.0f],\"target_from_there\":[%.0f,%.0f]", f.standoff_x,
                          f.standoff_y, f.target_dx, f.target_dy);
            out += at;
        }
        out += "}";
    }
    out += "]}";
    return out;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int limits(const Options& o, const std::vector<std::string>& rooms) {
    bouts::Limits lim;
    lim.idle_seeds = o.idle_bouts;
    lim.computer_seeds = o.bouts.value_or(100);
    lim.first_seed = o.seed;
    bouts::Run run;
    run.threads = o.threads;
    std::printf("idle player: %d one-on-one and %d four-fighter bouts an arena (limits %.0f%% and %.0f%% won); "
                "%d four-computer bouts (wins by slot within chance, p > 0.001); seeds from %llu\n",
                lim.idle_seeds, lim.idle_seeds, 100 * lim.idle_duel_wins, 100 * lim.idle_four_wins, lim.computer_seeds,
                static_cast<unsigned long long>(lim.first_seed));
    std::printf("unmet hazard: the computer's deaths to the arena before meeting anyone, of its deaths in the "
                "idle-player bouts (limit %.0f%%); stand-offs: idle-player bouts (shown) + four-computer bouts (limit %.0f%%)\n\n",
                100 * lim.unmet_hazard, 100 * lim.standoffs);
    std::printf("%s\n", bouts::limits_header().c_str());
    auto t0 = std::chrono::steady_clock::now();
    int failing = 0, duel_wins = 0, duel = 0, four_wins = 0, four = 0, unmet = 0, deaths = 0, stand = 0, all = 0;
    int unfair = 0, computer_bouts = 0;
    long frames = 0;
    for (const std::string& r : rooms) {
        bouts::ArenaReport rep = bouts::measure_arena(r, lim, run);
        if (!rep.computers.bouts && !rep.idle_duel.bouts) {
            std::fprintf(stderr, "bots: there is no room %s\n", r.c_str());
            failing += 1;
            continue;
        }
        std::printf("%s\n", bouts::limits_row(rep).c_str());
        std::fflush(stdout);
        failing += !rep.holds();
        const bouts::Table idle = rep.idle();
        duel_wins += rep.idle_duel.wins[0], duel += rep.idle_duel.bouts;
        four_wins += rep.idle_four.wins[0], four += rep.idle_four.bouts;
        unmet += idle.hazard_deaths_unmet, deaths += idle.computer_deaths;
        stand += rep.computers.standoffs, all += rep.bouts(), computer_bouts += rep.computers.bouts;
        unfair += !rep.slots_ok();
        frames += rep.idle_duel.frames + rep.idle_four.frames + rep.computers.frames;
    }
    auto pct = [](int a, int b) { return b ? 100.0 * a / b : 0.0; };
    std::printf("\nall %zu arenas: idle player won %d of %d one-on-one bouts (%.1f%%) and %d of %d four-fighter bouts "
                "(%.1f%%); the arena killed the computer before a meeting in %d of its %d deaths (%.1f%%); "
                "stand-offs in %d of %d four-computer bouts (%.1f%%); %d arenas with uneven wins by slot\n",
                rooms.size(), duel_wins, duel, pct(duel_wins, duel), four_wins, four, pct(four_wins, four), unmet,
                deaths, pct(unmet, deaths), stand, computer_bouts, pct(stand, computer_bouts), unfair);
    const double secs = seconds_since(t0);
    std::printf("%d of %zu arenas hold every limit; %d bouts, %ld frames in %.1f s\n",
                static_cast<int>(rooms.size()) - failing, rooms.size(), all, frames, secs);
    return failing ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        usage();
        return 2;
    }
    const Options& o = *parsed;
    std::vector<std::string> rooms = o.rooms;
    if (o.all || (o.limits && rooms.empty()))
        for (const std::string& s : salas_de_lucha()) rooms.push_back(s);
    if (rooms.empty()) rooms.push_back("nivel1");
    if (o.limits) return limits(o, rooms);

    std::string level;
    if (!o.level.empty()) {
        std::string error;
        auto text = leer_archivo_nivel(o.level, error);
        if (!text || !nivel_legible(*text, error)) {
            std::fprintf(stderr, "bots: %s%s\n", text ? "not a level: " : "", error.c_str());
            return 2;
        }
        level = *text;
        rooms = {o.level};
    }
    const int count = o.bouts.value_or(50);
    bouts::Run run;
    run.threads = o.threads;
    if (!o.json) {
        std::printf("%d bouts of %d fighters a room (%s), seeds %llu..%llu\n", count, o.fighters,
                    o.idle ? "slot 0 an idle player's, the rest the computer's" : "all the computer's",
                    static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(o.seed + count - 1));
        std::printf("%s %8s %6s %7s\n", bouts::header().c_str(), "median", "early", "unmet");
    }
    auto t0 = std::chrono::steady_clock::now();
    bouts::Table all;
    all.room = "all";
    all.fighters = o.fighters;
    int missing = 0;
    for (const std::string& r : rooms) {
        std::vector<bouts::Setup> setups;
        for (int k = 0; k < count; ++k) {
            bouts::Setup s;
            s.room = r;
            s.level = level;
            s.fighters = o.fighters;
            s.steering = o.idle ? bouts::Steering::idle_player : bouts::Steering::computers;
            s.seed = o.seed + static_cast<uint64_t>(k);
            setups.push_back(s);
        }
        std::vector<bouts::Bout> played = bouts::play_all(setups, run);
        bouts::Table t;
        t.room = r;
        t.fighters = o.fighters;
        for (size_t i = 0; i < played.size(); ++i) {
            if (o.json && played[i].played) std::printf("%s\n", json_line(r, setups[i], played[i]).c_str());
            t.add(played[i]);
        }
        if (!t.bouts) {
            std::fprintf(stderr, "bots: there is no room %s\n", r.c_str());
            ++missing;
            continue;
        }
        if (!o.json) std::printf("%s %8.1f %6d %3d/%-3d\n", bouts::row(t).c_str(), t.median_frames(), t.early_deaths,
                                 t.hazard_deaths_unmet, t.computer_deaths);
        std::fflush(stdout);
        all.add(t);
    }
    const double secs = seconds_since(t0);
    if (!o.json) {
        if (rooms.size() > 1)
            std::printf("%s %8.1f %6d %3d/%-3d\n", bouts::row(all).c_str(), all.median_frames(), all.early_deaths,
                        all.hazard_deaths_unmet, all.computer_deaths);
        std::printf("%d bouts, %ld frames in %.1f s: %.1f bouts/s, %.0f frames/s\n", all.bouts, all.frames, secs,
                    secs > 0 ? all.bouts / secs : 0, secs > 0 ? all.frames / secs : 0);
    }
    return missing ? 2 : 0;
}
