// The level check: a level played by computer fighters in every slot, many seeded bouts headless,
// and how they went, so that its author knows whether it plays well before sharing it.
//
// Declared here so that the screens (the editor's check control) can call it; defined at the
// composition root (src/game/level_check.cpp), the one place that may build a whole game. Every
// bout is a game of its own, so the check runs on any thread, several bouts side by side, and never
// touches the game of the thread that asked for it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// How a check ended.
enum class CheckOutcome {
    played,           ///< every bout was played; the figures hold
    not_a_level,      ///< the text is no level string of pieces; `message` says why
    too_few_markers,  ///< fewer than two spawn markers: nothing to play
    cancelled,        ///< the caller stopped it; the figures are empty
};

struct CheckOptions {
    int bouts = 40;                           ///< bouts played, seeds `seed` .. `seed + bouts - 1`
    int threads = 0;                          ///< bouts at once; 0 takes every core
    uint64_t seed = 1;
    const std::atomic<bool>* cancel = nullptr;  ///< set from any thread to stop the check soon
    /// After each bout: bouts done and the total. Called on a worker thread, one call at a time;
    /// it must be quick (store the numbers, wake a screen) and touch no game.
    std::function<void(int done, int total)> progress;
};

struct LevelCheck {
    CheckOutcome outcome = CheckOutcome::not_a_level;
    std::string message;              ///< for anything but `played`: one line for the player
    int markers = 0;                  ///< spawn markers in the level; only the first four get a fighter
    int bouts = 0;                    ///< bouts played
    int decided = 0;                  ///< bouts with a winner before the timer
    std::vector<int> wins_by_spawn;   ///< one count per spawn marker, in marker order; they add up to `decided`
    double median_frames = 0;         ///< the middle bout's length in frames (the mean of the middle two)
    int early_deaths = 0;             ///< fighters dead within 30 frames after the countdown
    long frames = 0;                  ///< every frame simulated, all bouts
};

/// Plays `options.bouts` bouts of the level (a level string, as a level file's first line holds it)
/// with a computer fighter on each of its first four spawn markers. The same text, bouts and seed
/// give the same figures, whatever the threads.
LevelCheck check_level(const std::string& level_text, const CheckOptions& options = {});

/// The figures as one JSON object: `bouts`, `decided`, `wins_by_spawn`, `median_frames`,
/// `early_deaths`, `frames`, in that order.
std::string check_json(const LevelCheck& check);
