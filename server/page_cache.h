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

    /// Adds a level, as loaded at start.
    void add(const LevelSummary& level);

    /// Applies a committed batch; `results` pairs with `batch`.
    void apply(std::span<const WriteOp> batch, std::span<const WriteResult> results);

    /// Appends to `out` the records at ranks [offset, offset + count) of the order; ties go newest first.
    void page(Order order, std::int64_t offset, std::int64_t count, std::string& out) const;

    /// Like `page`, over the levels whose name holds `word_lower` (lower case), newest first. Answered
    /// from an index of the names, under the readers' lock like a page: a new word scans nothing.
    void search(std::string_view word_lower, std::int64_t offset, std::int64_t count, std::string& out) const;

    bool contains(std::int64_t id) const;
    std::optional<LevelSummary> find(std::int64_t id) const;
    std::size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace level_server
