// The durable store of shared levels, as an interface that any database backend implements.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace level_server {

/// The schema version every backend creates and migrates to: the same tables and columns, in each
/// database's own types.
inline constexpr int level_schema_version = 5;

/// A storage failure: a file that cannot be opened or fails its checks, a database that cannot be
/// reached, or a write that did not commit. The message is meant for the operator and names the
/// database.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the lists need of one level; its text is fetched apart.
struct LevelSummary {
    std::int64_t id = 0;
    std::string name;
    int background = 1;
    std::int64_t plays = 0;
    std::int64_t rating_sum = 0;    ///< sum of every star given
    std::int64_t rating_count = 0;  ///< number of ratings; the score is sum / count, 0 without ratings
    bool operator==(const LevelSummary&) const = default;
};

/// One write of a batch. The fields that a kind does not use are ignored.
struct WriteOp {
    enum class Kind { upload, play, rating };
    Kind kind = Kind::play;
    std::int64_t id = 0;   ///< play, rating: the level
    int stars = 0;         ///< rating: 1..5, already checked
    std::string name;      ///< upload: already checked
    int background = 1;    ///< upload: already checked
    std::string text;      ///< upload: the level text, already checked
    std::string client{};  ///< rating: who gives it; one rating per client and level, a new one replacing
                           ///< the old. Empty: a rating of its own, never replaced (bulk loads).
                           ///< play: who plays, for the play window; empty counts the play whatever came before
    double at = 0;         ///< play with a client: when it was played, Unix seconds
};

/// The outcome of one write. `found` is false for a play or rating on an id that does not exist;
/// `id` is the new level's id for an upload.
/// A store that other processes write to as well also answers a play or rating with the level's
/// counts as they stood when the batch committed (`totals`): adding one to the count in memory would
/// miss what the others added meanwhile.
struct WriteResult {
    bool found = false;
    std::int64_t id = 0;
    int replaced = 0;  ///< rating: the stars of the client's earlier rating it replaced, 0 for a first one
    bool totals = false;
    std::int64_t plays = 0, rating_sum = 0, rating_count = 0;
    std::int64_t revision = 0;  ///< with totals: the level's revision they belong to
    bool repeat = false;        ///< play: the client's play of the level was counted within the window already
};

/// A play the window remembers: who played which level, when (Unix seconds).
struct WindowPlay {
    std::string client;
    std::int64_t level_id = 0;
    double at = 0;
};

/// A level with its revision, which grows with every committed change of its counts: of two reports
/// of a level, the one with the higher revision is the newer. (A rating that replaces another can
/// lower the sum, so the counts alone do not tell.)
struct LevelState {
    LevelSummary level;
    std::int64_t revision = 0;
    bool operator==(const LevelState&) const = default;
};

/// A level taken out by the operator; `seq` increases with every removal.
struct Removal {
    std::int64_t seq = 0;
    std::int64_t level_id = 0;
    bool operator==(const Removal&) const = default;
};

/// One level as the operator's tools show it.
struct LevelDetails {
    LevelSummary level;
    std::int64_t created = 0;  ///< Unix seconds
    std::int64_t text_bytes = 0;
};

/// What the computer fighters made of a level: its check, 40 seeded bouts, stored with the level.
struct LevelFigures {
    std::int64_t level_id = 0;
    std::string outcome = "played";  ///< "played", or why the check could not play it ("too_few_markers", ...)
    int bouts = 0, decided = 0;
    std::vector<int> wins_by_spawn;  ///< one count per spawn marker, in marker order
    double median_frames = 0;
    int early_deaths = 0;             ///< fighters dead within a second of the bell
    bool operator==(const LevelFigures&) const = default;
};

/// The wins by spawn as stored, "9 8 9 8", and read back; a part that is no number reads as 0.
std::string figures_wins_text(const std::vector<int>& wins);
std::vector<int> figures_wins(std::string_view text);

/// The operator's figures for the whole store.
struct StoreStats {
    std::int64_t levels = 0, plays = 0, ratings = 0, rating_sum = 0, text_bytes = 0, removals = 0;
    std::int64_t newest_created = 0;  ///< Unix seconds of the newest upload; 0 without levels
    std::int64_t database_bytes = 0;  ///< the file, or the database on the server
    std::int64_t play_window = 0;     ///< (client, level) pairs the play window remembers
    double play_window_oldest = 0;    ///< Unix seconds of the oldest of them; 0 without any
    std::int64_t checked = 0;         ///< levels with their figures stored
    std::string backend;              ///< "sqlite" or "postgresql"
    int schema_version = 0;
};

/// Told of the changes that other processes made to the store. Called from a thread of the store's.
class ChangeSink {
public:
    virtual ~ChangeSink() = default;
    /// Levels as they stand now: new ones, and new counts of known ones. May repeat what is known.
    virtual void levels_changed(std::span<const LevelState> levels) = 0;
    /// Levels the operator removed.
    virtual void levels_removed(std::span<const std::int64_t> ids) = 0;
    /// Changes may have been missed (the store was out of reach): everything must be read again.
    virtual void resync() = 0;
};

/// Delivers changes to a sink until destroyed. Nothing is delivered before `start`.
class Watch {
public:
    virtual ~Watch() = default;
    virtual void start() = 0;
};

class Storage {
public:
    virtual ~Storage() = default;

    /// Commits the whole batch in one transaction and returns only once it is durable; one result per
    /// op, in order. Throws StorageError when the batch did not commit (then none of it did, or, for a
    /// connection lost during the commit itself, it is unknown whether it did).
    /// Called from one thread at a time.
    virtual std::vector<WriteResult> commit(std::span<const WriteOp> batch) = 0;

    /// The text of a level, or nothing for an unknown id. Safe to call from many threads at once.
    virtual std::optional<std::string> level_text(std::int64_t id) = 0;

    /// Calls `visit` for every level in ascending id order, from one snapshot of the store; used to
    /// build the in-memory lists at start and to bring them up to date after missed changes.
    virtual void for_each_summary(const std::function<void(const LevelSummary&)>& visit) = 0;

    /// Like `for_each_summary`, with each level's revision. A store that nobody else writes to may
    /// leave the revisions at 0.
    virtual void for_each_state(const std::function<void(const LevelState&)>& visit) {
        for_each_summary([&](const LevelSummary& l) { visit(LevelState{l, 0}); });
    }

    /// The play window: a play with a client counts once in `seconds` per client and level, and the
    /// store remembers at most about `most` of them (past that it forgets the oldest). Every server on
    /// a shared store checks the same plays, so a client counts once however many servers it plays
    /// through. `seconds` 0 counts every play and remembers none. Call before the first commit.
    /// A store that remembers no plays (the tests' own) leaves every play to the caller's window.
    virtual void keep_play_window(double /*seconds*/, std::size_t /*most*/) {}

    /// Calls `visit` for the newest `most` remembered plays since `since`, oldest first: what a server
    /// takes into memory at start, so that a restart forgets nothing.
    virtual void for_each_window_play(double /*since*/, std::size_t /*most*/,
                                      const std::function<void(const WindowPlay&)>& /*visit*/) {}

    /// Calls `visit` with level texts, newest level first, until it returns false or none is left:
    /// what fills the cache of texts at start. A store without texts of its own visits none.
    virtual void for_each_text(const std::function<bool(std::int64_t id, const std::string& text)>& /*visit*/) {}

    /// The removals after `seq`, oldest first.
    virtual std::vector<Removal> removals_since(std::int64_t seq) = 0;

    /// The operator's removal of a level and its text, recorded among the removals. False for an
    /// unknown id.
    virtual bool remove(std::int64_t id) = 0;

    /// The `count` newest levels, newest first.
    virtual std::vector<LevelDetails> recent(int count) = 0;

    virtual StoreStats stats() = 0;

    /// Up to `most` levels without figures yet, oldest first: what the checks have still to play.
    virtual std::vector<std::int64_t> unchecked_levels(std::size_t most) = 0;

    /// Stores a level's figures; a level that has them already, or is gone, keeps what it has.
    virtual void store_figures(const LevelFigures& figures) = 0;

    /// Calls `visit` for the figures stored after `seq` (0: all of them), in the order they were
    /// stored, and returns the last one's `seq`, or `seq` when there is none.
    virtual std::int64_t for_each_figures(std::int64_t seq, const std::function<void(const LevelFigures&)>& visit) = 0;

    /// Starts watching for the changes that other processes make (other servers, the operator's
    /// tools); they reach `sink` once the watch is started. Changes made through this object are
    /// reported too, or not, as suits the backend: the sink takes them again without harm.
    virtual std::unique_ptr<Watch> watch(ChangeSink& sink) = 0;

    /// Whether other processes write to the store too, so that a level missing from this process's
    /// lists may still exist (it was uploaded elsewhere a moment ago).
    virtual bool shared() const { return false; }

    /// Why the store cannot be used right now (the database is out of reach), or empty.
    virtual std::string problem() const { return {}; }
};

}  // namespace level_server
