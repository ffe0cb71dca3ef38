// Seeded headless bouts of computer fighters in a room, a layout or a level, and what became of them:
// the one way the bot program, the arena tests, the benchmarks and the level check play an arena
// without a player. Each bout is a game of its own, so bouts may run side by side on threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Game;
}

namespace bouts {

/// Who steers the fighters of a bout.
enum class Steering {
    computers,    ///< every fighter the computer's, the player's slot too (as a fighter that is not the player's is)
    idle_player,  ///< slot 0 is the player's fighter and nobody touches the controls; the others are the computer's
    all_idle,     ///< every fighter stands where it lands, as the player's does without input
};

/// What a bout is played in and how.
struct Setup {
    std::string room = "nivel1";       ///< a room of the game, or the name a layout is built under
    std::vector<std::string> layout;   ///< layout lines (level strings) to build the room from; empty: the game's room
    std::string level;                 ///< a level string, played as a level file is (then `room` is ignored)
    int fighters = 4;                  ///< fighters spawned, 2..4, one per spawn marker in marker order
    Steering steering = Steering::computers;
    uint64_t seed = 1;
    int max_frames = 1100;             ///< frames from entry after which the bout is cut off
};

/// What became of one slot's fighter.
struct Fighter {
    bool spawned = false;
    bool computer = false;   ///< steered by the computer
    bool attacked = false;   ///< ever started an attack
    bool moved = false;      ///< ever left its spawn by a cell (48 px) or more
    bool met = false;        ///< came within `meeting_distance` of another living fighter after the countdown
    int style = 0;           ///< its fighting style at the end of the bout or at its death
    int died_at = -1;        ///< the bout frame of its death, -1 if it lived
    std::string death;       ///< the cause: "fall", "blows", "beam", a hazard kind's name, "unknown"; empty if it lived
    bool standoff = false;   ///< stood within `standoff_reach` px for `standoff_frames` while its target lived
    double standoff_x = 0, standoff_y = 0;  ///< where it stood, when it did
    double target_dx = 0, target_dy = 0;    ///< where its target was from there (px; y grows downwards)
};

/// One bout, from entry to its decision, the empty arena or the time-out.
struct Bout {
    bool played = false;      ///< false when the room does not exist or the level is malformed
    bool decided = false;     ///< a lone fighter won before the timer ran out
    bool emptied = false;     ///< nobody was left, with no winner
    int frames = 0;           ///< frames from entry to the end
    int winner = -1;          ///< the winning slot, or -1
    int fight_start = -1;     ///< the bout frame the countdown ended (input opened), -1 if it never did
    int last_death = -1;      ///< the bout frame of the last death, -1 for none
    int first_death = -1;     ///< frames from the end of the countdown to the first death, -1 for none
    bool all_dead_by_100 = false;  ///< every fighter was dead by frame 100 of the bout
    Fighter slot[4];
    std::map<std::string, int> deaths;  ///< by cause

    /// Fighters dead within `quick_death_frames` of the countdown's end (those dead before it too).
    int early_deaths() const;
    /// Some computer fighter stood off against a target it could not reach.
    bool standoff() const;
    /// Deaths of computer fighters.
    int computer_deaths() const;
    /// Deaths of computer fighters to something other than a fighter's blow or beam, before they had
    /// met anyone: the arena killed them on their way.
    int hazard_deaths_unmet() const;
};

/// A fighter killed within this many frames of the countdown's end was given no chance: its spawn is unfair.
constexpr int quick_death_frames = 30;
/// Fighters this near each other (px, centre to centre) have met.
constexpr double meeting_distance = 150;
/// A fighter that stays within this many px of one spot ...
constexpr double standoff_reach = 5;
/// ... for this many frames (5 s) while its target lives is in a stand-off.
constexpr int standoff_frames = 150;

/// Whether a cause of death is a fighter's doing (a strike, a shot, a beam) rather than the arena's.
bool by_a_fighter(std::string_view cause);

/// What a fighter's own attack makes, by the kind's name: a strike volume, a shot (bullets, blades,
/// arrows, missiles, webs, flames), or nothing a fighter makes.
enum class FighterBlow { none, strike, shot };
FighterBlow fighter_blow(std::string_view kind);

/// How far wins by slot are from even: Pearson's chi-square against an equal share for each of the
/// `slots` slots (0 when nobody won).
double slot_skew(const int* wins, int slots);
/// The chance of a chi-square of at least `chi` with 3 degrees of freedom (four slots).
double chance_of_skew(double chi);

/// Plays one bout to its end, or to `max_frames`. `cancel`, when given and set, cuts it short
/// (the bout is then not `played`).
Bout play(const Setup& setup, const std::atomic<bool>* cancel = nullptr);
/// A bout of four computer fighters in a room of the game.
Bout play(const std::string& room, uint64_t seed, int max_frames = 1100);
/// The same in a room built from layout lines (level strings), under a name of its own. `idle`
/// leaves every fighter standing where it lands, as the player's does without input.
Bout play_layout(const std::string& name, const std::vector<std::string>& layout, uint64_t seed,
                 int max_frames = 1100, bool idle = false);

/// How many bouts run at once and what the caller hears of them.
struct Run {
    int threads = 1;                          ///< worker threads; 0 takes every core
    const std::atomic<bool>* cancel = nullptr;  ///< set by the caller (any thread) to stop early
    /// Called after each bout with the bouts done so far and the total, from a worker thread, one call
    /// at a time: it must be quick and must not touch the game of the thread that waits.
    std::function<void(int done, int total)> progress;
};

/// Plays every setup, `run.threads` at a time, each in a game of its own; the bouts come back in the
/// setups' order, whatever the threads, so that the same setups give the same bouts. Cancelled,
/// the bouts not played are not `played`.
std::vector<Bout> play_all(const std::vector<Setup>& setups, const Run& run = {});

/// A bout played frame by frame, set up as `play` sets it up, for a caller that does something
/// around each frame (a benchmark timing it, a canvas drawing it): run `game().frame()`, then
/// `record()` reads what that frame did.
class Session {
public:
    explicit Session(const Setup& setup);
    /// Four computer fighters in a room of the game, or in one built from `layout`.
    Session(const std::string& room, uint64_t seed, const std::vector<std::string>* layout = nullptr,
            bool idle = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const;  ///< false when the room does not exist or the level is malformed
    engine::Game& game();
    /// Reads the frame just played; false once the bout is over (decided, emptied or timed out).
    bool record();
    const Bout& bout() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Several bouts summed.
struct Table {
    std::string room;
    int fighters = 4;
    int bouts = 0;
    int decided = 0;
    int emptied = 0;
    int early_wipes = 0;      ///< bouts where every fighter was dead by frame 100
    int quick_deaths = 0;     ///< bouts where someone died in the first second of the fight
    int early_deaths = 0;     ///< fighters dead within the first second of the fight
    int standoffs = 0;        ///< bouts with a stand-off
    int computer_deaths = 0;
    int hazard_deaths_unmet = 0;  ///< computer fighters killed by the arena before meeting anyone
    long frames = 0;          ///< summed bout lengths
    int slot0_attacked = 0;   ///< bouts where the player's slot attacked
    int anyone_moved = 0;     ///< bouts where some fighter moved off its spawn
    int wins[4] = {};
    std::vector<int> lengths; ///< every bout's frames
    std::map<std::string, int> deaths;

    void add(const Bout& b);
    /// Adds another table's bouts to this one's.
    void add(const Table& other);

    double decided_share() const { return bouts ? static_cast<double>(decided) / bouts : 0; }
    double mean_frames() const { return bouts ? static_cast<double>(frames) / bouts : 0; }
    /// The middle bout length (the mean of the two middle ones for an even count).
    double median_frames() const;
    /// How far the wins by slot are from even: Pearson's chi-square against an equal share (3 degrees
    /// of freedom for four fighters). Above 16.27 a spread that uneven comes by chance once in a
    /// thousand tables.
    double slot_skew() const { return bouts::slot_skew(wins, fighters); }
    bool slots_unfair() const { return fighters == 4 && slot_skew() > 16.27; }
    /// Share of the computer fighters' deaths that the arena dealt before they met anyone.
    double unmet_hazard_share() const {
        return computer_deaths ? static_cast<double>(hazard_deaths_unmet) / computer_deaths : 0;
    }
};

/// Bouts of four computer fighters in a room, seeds `first_seed` onwards, summed.
Table play_many(const std::string& room, int count, uint64_t first_seed = 1, int threads = 1);
/// The bouts of `setups` played and summed under the name `room`.
Table tally(const std::string& room, const std::vector<Setup>& setups, const Run& run = {});

/// The column heads of `row`.
std::string header();
/// The table as one line of text: decided share, mean length, wipes, the player's attacks and deaths.
std::string row(const Table& t);

/// What an arena is held to: a player who never touches the controls rarely wins, the arena does
/// not kill the computer on its way, the computer never stands off for good, and every slot of four
/// computers wins its share.
struct Limits {
    int idle_seeds = 20;            ///< idle-player bouts, one-on-one and four fighters each
    int computer_seeds = 100;       ///< four-computer bouts
    uint64_t first_seed = 1;
    double idle_duel_wins = 0.10;   ///< the idle player's share of one-on-one bouts, at most
    double idle_four_wins = 0.05;   ///< ... of four-fighter bouts, at most
    double unmet_hazard = 0.10;     ///< the arena's share of the computer's deaths before a meeting, at most
    double standoffs = 0.05;        ///< the share of four-computer bouts with a stand-off, at most
};

/// The three sets of bouts an arena is measured by.
enum class BoutSet {
    idle_duel,  ///< the idle player against one computer, `idle_seeds` bouts
    idle_four,  ///< the idle player against three computers, `idle_seeds` bouts
    computers,  ///< four computers, `computer_seeds` bouts
};
/// The bouts of one set, in seed order.
std::vector<Setup> arena_setups(const std::string& room, const Limits& limits, BoutSet set);

/// The three sets of bouts of one arena against the limits.
struct ArenaReport {
    std::string room;
    Limits limits;
    Table idle_duel;   ///< the idle player against one computer
    Table idle_four;   ///< the idle player against three computers
    Table computers;   ///< four computers
    Table first_ten;   ///< the first ten of the four computers' bouts

    /// The idle-player bouts together: the computer's deaths there.
    Table idle() const;
    int standoffs() const { return idle_duel.standoffs + idle_four.standoffs + computers.standoffs; }
    int bouts() const { return idle_duel.bouts + idle_four.bouts + computers.bouts; }

    bool idle_duel_ok() const;
    bool idle_four_ok() const;
    bool unmet_hazard_ok() const;
    /// Stand-offs within the limit in the four computers' bouts (those of the idle-player bouts are
    /// shown, not held: the idle player's wins are).
    bool standoffs_ok() const;
    bool slots_ok() const { return !computers.slots_unfair(); }
    /// Of the first ten four-computer bouts: six or more decided, none where everyone is dead by frame
    /// 100 or someone dies in the first second of the fight, and the player's slot attacks in one.
    bool fought_out_ok() const;
    bool holds() const {
        return idle_duel_ok() && idle_four_ok() && unmet_hazard_ok() && standoffs_ok() && slots_ok() && fought_out_ok();
    }
};

/// Plays an arena's idle-player sets, its four-computer set, or all three (the room must exist);
/// the sets not asked for stay empty.
ArenaReport measure_arena(const std::string& room, const Limits& limits = {}, const Run& run = {}, bool idle = true,
                          bool computers = true);

/// The column heads of `limits_row`.
std::string limits_header();
/// One arena's report as a line of text, each figure past its limit marked with `!`.
std::string limits_row(const ArenaReport& r);

}  // namespace bouts
