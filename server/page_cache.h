// The level lists held in memory: every level's record, kept in the three orders and by name.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage.h"

namespace level_server {

enum class Order { newest, best, most_played };

/// Every list page is answered from here, never by a query: the records are rendered once per change
/// and kept in order, so a page is a lookup by rank and a copy of a few short strings. Writers update
/// it right after their batch commits and before any of that batch is acknowledged, so a client that
/// saw its write acknowledged sees it in the lists.
/// Thread-safe: many readers at once, one writer at a time; writers are not starved by readers.
class PageCache {
public:
    PageCache();
    ~PageCache();
    PageCache(const PageCache&) = delete;
    PageCache& operator=(const PageCache&) = delete;

    /// Adds a level, as loaded at start, with the revision of its counts.
    void add(const LevelSummary& level, std::int64_t revision = 0);

    /// Applies a committed batch; `results` pairs with `batch`. A result with totals sets the counts
    /// when its revision is newer than the one held; one without adds the op to them.
    void apply(std::span<const WriteOp> batch, std::span<const WriteResult> results);

    /// Takes in levels as another process left them: adds the unknown ones, and takes the counts of
    /// known ones whose revision is newer than the one held. A report older than what is held changes
    /// nothing, and the same report twice is harmless. A removed level stays out.
    void merge(std::span<const LevelState> levels);

    /// Takes levels out of every list, for good: a later report of one of them is ignored.
    void remove(std::span<const std::int64_t> ids);

    /// Appends to `out` the records at ranks [offset, offset + count) of the order; ties go newest first.
    void page(Order order, std::int64_t offset, std::int64_t count, std::string& out) const;

    /// Like `page`, over the levels whose name holds `word_lower` (lower case), newest first. Answered
    /// from an index of the names, under the readers' lock like a page: a new word scans nothing.
    void search(std::string_view word_lower, std::int64_t offset, std::int64_t count, std::string& out) const;

    bool contains(std::int64_t id) const;
    /// Whether `id` was taken out by `remove`.
    bool removed(std::int64_t id) const;
    std::optional<LevelSummary> find(std::int64_t id) const;
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
