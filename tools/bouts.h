// Seeded headless bouts of four computer fighters in a room, and what became of them: the bot table's
// and the arena test's one way of playing an arena without a player.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Game;
}

namespace bouts {

/// One bout, from entry to its decision or the time-out.
struct Bout {
    bool played = false;      ///< false when the room does not exist
    bool decided = false;     ///< a lone fighter won before the timer ran out
    bool emptied = false;     ///< nobody was left, with no winner
    int frames = 0;           ///< frames from entry to the decision, the empty arena or the time-out
    int winner = -1;          ///< the winning slot, or -1
    int last_death = -1;      ///< the frame of the last death, -1 for none
    int first_death = -1;     ///< frames from the end of the countdown to the first death, -1 for none
    bool all_dead_by_100 = false;  ///< every fighter was dead by frame 100 of the bout
    bool attacked[4] = {};    ///< whether each slot's fighter ever attacked
    bool moved[4] = {};       ///< whether each slot's fighter ever moved off its spawn by a cell or more
    std::map<std::string, int> deaths;  ///< by cause: "fall", "blows", a hazard kind's name, "beam", "unknown"
};

/// What a fighter's own attack makes, by the kind's name: a strike volume, a shot (bullets, blades,
/// arrows, missiles, webs, flames), or nothing a fighter makes.
enum class FighterBlow { none, strike, shot };
FighterBlow fighter_blow(std::string_view kind);

/// How far wins by slot are from even: Pearson's chi-square against an equal share for each of the
/// `slots` slots (0 when nobody won).
double slot_skew(const int* wins, int slots);
/// The chance of a chi-square of at least `chi` with 3 degrees of freedom (four slots).
double chance_of_skew(double chi);

/// Plays a bout of four fighters, every one of them steered by the computer (the player's slot too,
/// as a fighter that is not the player's is), in classic mode so that the room stays, with the seed
/// given. It ends when the bout is decided, the arena is empty or the timer runs out, or after
/// `max_frames`.
Bout play(const std::string& room, uint64_t seed, int max_frames = 1100);
/// The same in a room built from layout lines (level strings), under a name of its own. `idle`
/// leaves every fighter standing where it lands, as the player's does without input.
Bout play_layout(const std::string& name, const std::vector<std::string>& layout, uint64_t seed,
                 int max_frames = 1100, bool idle = false);

/// A computer-only bout played frame by frame, set up as `play` sets it up, for a caller that does
/// something around each frame (a benchmark timing it, a canvas drawing it): run `game().frame()`,
/// then `record()` reads what that frame did.
class Session {
public:
    Session(const std::string& room, uint64_t seed, const std::vector<std::string>* layout = nullptr,
            bool idle = false);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool started() const;  ///< false when the room does not exist
    engine::Game& game();
    /// Reads the frame just played; false once the bout is over (decided, emptied or timed out).
    bool record();
    const Bout& bout() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

/// Several bouts of one room, seeds `first_seed` onwards, and their sums.
struct Table {
    std::string room;
    int bouts = 0;
    int decided = 0;
    int emptied = 0;
    int early_wipes = 0;      ///< bouts where every fighter was dead by frame 100
    int quick_deaths = 0;     ///< bouts where someone died in the first second of the fight
    long frames = 0;          ///< summed bout lengths
    int slot0_attacked = 0;   ///< bouts where the player's slot attacked
    int anyone_moved = 0;     ///< bouts where some fighter moved off its spawn
    int wins[4] = {};
    std::map<std::string, int> deaths;

    double decided_share() const { return bouts ? static_cast<double>(decided) / bouts : 0; }
    double mean_frames() const { return bouts ? static_cast<double>(frames) / bouts : 0; }
    /// How far the wins by slot are from even: Pearson's chi-square against a quarter each (3 degrees
    /// of freedom). Above 16.27 a spread that uneven comes by chance once in a thousand tables.
    double slot_skew() const { return bouts::slot_skew(wins, 4); }
    bool slots_unfair() const { return slot_skew() > 16.27; }
    /// Adds another table's bouts to this one's.
    void add(const Table& other);
};

/// A fighter killed within this many frames of the countdown's end was given no chance: its spawn is unfair.
constexpr int quick_death_frames = 30;
Table play_many(const std::string& room, int count, uint64_t first_seed = 1);

/// The column heads of `row`.
std::string header();
/// The table as one line of text: decided share, mean length, wipes, the player's attacks and deaths.
std::string row(const Table& t);

}  // namespace bouts
