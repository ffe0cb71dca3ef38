// Sharded second-chance cache of download replies.
#include "text_cache.h"

#include <algorithm>

namespace level_server {

// Splits the cache into shards picked by id, each with its own lock, byte count and a sixteenth of
// the budget. A lookup only marks its entry, and an insertion that overfills the shard walks the
// queue from the front. `entries` and `order` must hold the same ids, each once.
TextCache::TextCache(std::size_t max_bytes) : shard_budget_(max_bytes / shard_count) {}

std::shared_ptr<const std::string> TextCache::find(std::int64_t id) {
    Shard& s = shard(id);
    std::lock_guard g(s.mutex);
    auto it = s.entries.find(id);
    if (it == s.entries.end()) return nullptr;
    it->second.asked = true;
    return it->second.reply;
}

void TextCache::put(std::int64_t id, std::shared_ptr<const std::string> reply) {
    if (!reply || reply->size() > shard_budget_) return;
    Shard& s = shard(id);
    std::lock_guard g(s.mutex);
    if (s.entries.count(id)) return;
    s.bytes += reply->size();
    s.entries.emplace(id, Entry{std::move(reply), false});
    s.order.push_back(id);
    while (s.bytes > shard_budget_ && !s.order.empty()) {
        const std::int64_t oldest = s.order.front();
        s.order.pop_front();
        // Used unchecked, since each queued id has an entry. With budget 100, A (60, asked) and B
        // (30), adding C (40) requeues A unmarked and drops B, ending at 100.
        auto it = s.entries.find(oldest);
        if (it->second.asked) {
            it->second.asked = false;  // a second round
            s.order.push_back(oldest);
            continue;
        }
        s.bytes -= it->second.reply->size();
        s.entries.erase(it);
    }
}

void TextCache::erase(std::int64_t id) {
    Shard& s = shard(id);
    std::lock_guard g(s.mutex);
    auto it = s.entries.find(id);
    if (it == s.entries.end()) return;
    s.bytes -= it->second.reply->size();
    s.entries.erase(it);
    s.order.erase(std::find(s.order.begin(), s.order.end(), id));
}

std::size_t TextCache::bytes() const {
    std::size_t total = 0;
    // Shards are locked in turn, so the total may mix different moments.
    for (const Shard& s : shards_) {
        std::lock_guard g(s.mutex);
        total += s.bytes;
    }
    return total;
}

}  // namespace level_server
