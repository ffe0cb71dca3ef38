// What the computer fighters made of each level: the game's level check, played off the request path
// on workers of its own after an upload is stored, its figures kept with the level and in memory.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "level_service.h"
#include "storage.h"

namespace level_server {

struct LevelCheckOptions {
    int threads = 1;              ///< levels checked at once, one bout at a time each
    int bouts = 40;               ///< bouts a check plays, seeded by the level's id
    int poll_ms = 500;            ///< how often the store is asked for levels without figures
};

/// The page's reading of a level's figures: a mark for a level that looks unfair (the wins by spawn
/// too far from even to be chance) or where fighters die at the bell.
struct FiguresMarks {
    bool unfair = false;
    bool dies_early = false;
};
FiguresMarks marks_of(const LevelFigures& f);

/// "decided 34 of 40, wins by spawn 9 · 8 · 9 · 8", or why the bots could not play the level.
std::string figures_line(const LevelFigures& f);

/// Plays the level check of every level the store holds without figures, oldest first: the ones
/// uploaded since, and after a restart the ones it had not finished. Other servers on a shared
/// store check too; whichever stores first, the figures are the same (the same text, bouts and seed),
/// and every server takes in what the store holds.
class LevelChecks {
public:
    LevelChecks(LevelService& service, Storage& storage, LevelCheckOptions options = {});
    /// Stops: a check under way is cut short and left for the next start.
    ~LevelChecks();
    LevelChecks(const LevelChecks&) = delete;
    LevelChecks& operator=(const LevelChecks&) = delete;

    /// The figures of a level, once checked.
    std::optional<LevelFigures> find(std::int64_t id) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
