// The level check: the level's spawn markers counted in a game built from it, then the seeded bouts
// of computer fighters on those markers, summed.
#include "match/level_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/game.h"
#include "engine/room.h"
#include "game/bouts.h"
#include "game/korbo.h"
#include "match/contr_pos_jugadores.h"
#include "match/nivel_archivo.h"

namespace {

/// The spawn markers that a room built from the level keeps: one of two on the same spot goes.
int count_markers(const std::string& level_text) {
    std::error_code ec;
    std::string dir = (std::filesystem::temp_directory_path() / "korbo-check-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 0;
    int n = 0;
    {
        engine::GameConfig config;
        config.workdir = dir;
        engine::Game game(config, engine::Services{});
        preparar_juego(game);
        std::string error;
        if (preparar_nivel_archivo(game, level_text, error) && game.start(sala_nivel_archivo))
            n = game.room().count(contr_pos_jugadores::code_of);
    }
    std::filesystem::remove_all(dir, ec);
    return n;
}

}  // namespace

LevelCheck check_level(const std::string& level_text, const CheckOptions& options) {
    LevelCheck c;
    std::string error;
    if (!nivel_legible(level_text, error)) {
        c.outcome = CheckOutcome::not_a_level;
        c.message = error.rfind("not a level", 0) == 0 ? error : "not a level: " + error;
        return c;
    }
    c.markers = count_markers(level_text);
    if (c.markers < 2) {
        c.outcome = CheckOutcome::too_few_markers;
        c.message = "the level has " + std::to_string(c.markers) + " spawn marker" + (c.markers == 1 ? "" : "s") +
                    "; a check needs at least two";
        return c;
    }
    std::vector<bouts::Setup> setups;
    for (int k = 0; k < std::max(0, options.bouts); ++k) {
        bouts::Setup s;
        s.level = level_text;
        s.fighters = std::min(c.markers, 4);
        s.steering = bouts::Steering::computers;
        s.seed = options.seed + static_cast<uint64_t>(k);
        setups.push_back(std::move(s));
    }
    bouts::Run run;
    run.threads = options.threads;
    run.cancel = options.cancel;
    run.progress = options.progress;
    std::vector<bouts::Bout> played = bouts::play_all(setups, run);
    if (options.cancel && options.cancel->load()) {
        c.outcome = CheckOutcome::cancelled;
        c.message = "the check was stopped";
        return c;
    }
    bouts::Table t;
    c.wins_by_spawn.assign(static_cast<size_t>(c.markers), 0);
    for (const bouts::Bout& b : played) {
        t.add(b);
        if (b.played && b.decided && b.winner >= 0 && b.winner < c.markers) ++c.wins_by_spawn[static_cast<size_t>(b.winner)];
    }
    c.outcome = CheckOutcome::played;
    c.bouts = t.bouts;
    c.decided = t.decided;
    c.median_frames = t.median_frames();
    c.early_deaths = t.early_deaths;
    c.frames = t.frames;
    return c;
}

std::string check_json(const LevelCheck& c) {
    std::string wins;
    for (size_t i = 0; i < c.wins_by_spawn.size(); ++i) wins += (i ? "," : "") + std::to_string(c.wins_by_spawn[i]);
    char median[32];
    // Whole or a half: the mean of two whole lengths.
    std::snprintf(median, sizeof median, c.median_frames == static_cast<long>(c.median_frames) ? "%.0f" : "%.1f",
                  c.median_frames);
    return "{\"bouts\":" + std::to_string(c.bouts) + ",\"decided\":" + std::to_string(c.decided) +
           ",\"wins_by_spawn\":[" + wins + "],\"median_frames\":" + median +
           ",\"early_deaths\":" + std::to_string(c.early_deaths) + ",\"frames\":" + std::to_string(c.frames) + "}";
}
