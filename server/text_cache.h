// Download replies of recently asked-for levels, kept in memory up to a byte budget.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace level_server {

/// A level's text never changes once stored, so an entry is never stale and needs no invalidation.
/// Entries leave in insertion order, except that one asked for since it was last passed gets a second
/// round: the levels of the first pages, asked for again and again, stay.
/// Thread-safe; split in shards so that concurrent downloads rarely wait for each other.
class TextCache {
public:
    explicit TextCache(std::size_t max_bytes);

    /// The cached reply for `id`, or null.
    std::shared_ptr<const std::string> find(std::int64_t id);

    /// Keeps `reply` for `id`, unless it alone is larger than a shard's budget.
    void put(std::int64_t id, std::shared_ptr<const std::string> reply);

    /// Drops the entry for `id`, if any: a level the operator removed.
    void erase(std::int64_t id);

    std::size_t bytes() const;

private:
    struct Entry {
        std::shared_ptr<const std::string> reply;
        bool asked = false;
    };
    struct Shard {
        mutable std::mutex mutex;
        std::unordered_map<std::int64_t, Entry> entries;
        std::deque<std::int64_t> order;
        std::size_t bytes = 0;
    };
    static constexpr std::size_t shard_count = 16;

    Shard& shard(std::int64_t id) { return shards_[static_cast<std::uint64_t>(id) % shard_count]; }

    std::size_t shard_budget_;
    std::array<Shard, shard_count> shards_;
};

}  // namespace level_server
