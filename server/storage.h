// The durable store of shared levels, as an interface that any database backend implements.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace level_server {

/// A storage failure: a file that cannot be opened or fails its checks, or a write that did not commit.
/// The message is meant for the operator and names the database.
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
};

/// The outcome of one write. `found` is false for a play or rating on an id that does not exist;
/// `id` is the new level's id for an upload.
struct WriteResult {
    bool found = false;
    std::int64_t id = 0;
    int replaced = 0;  ///< rating: the stars of the client's earlier rating it replaced, 0 for a first one
};

class Storage {
public:
    virtual ~Storage() = default;

    /// Commits the whole batch in one transaction and returns only once it is durable; one result per
    /// op, in order. Throws StorageError when the batch did not commit (then none of it did).
    /// Called from one thread at a time.
    virtual std::vector<WriteResult> commit(std::span<const WriteOp> batch) = 0;

    /// The text of a level, or nothing for an unknown id. Safe to call from many threads at once.
    virtual std::optional<std::string> level_text(std::int64_t id) = 0;

    /// Calls `visit` for every level in ascending id order; used to build the in-memory lists at start.
    virtual void for_each_summary(const std::function<void(const LevelSummary&)>& visit) = 0;
};

}  // namespace level_server
