// Rank trees over the level records, a vector by age, and remembered search matches.
#include "page_cache.h"

#include <pthread.h>

#include <algorithm>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

#include "protocol.h"

namespace level_server {
namespace {

struct Entry {
    LevelSummary level;
    std::string lower_name;
    std::string record;  ///< the list record, rendered after every change
};

void render(Entry& e) {
    e.record.clear();
    append_record(e.record, e.level);
}

// Keys copy what they sort by: a key never changes while it is in a tree.
struct BestKey {
    std::int64_t sum, count, id;
    Entry* entry;
};
struct BestFirst {
    bool operator()(const BestKey& a, const BestKey& b) const {
        // Compare sum/count exactly by cross-multiplying; no ratings counts as 0 / 1.
        const __int128 as = a.count ? a.sum : 0, ac = a.count ? a.count : 1;
        const __int128 bs = b.count ? b.sum : 0, bc = b.count ? b.count : 1;
        const __int128 l = as * bc, r = bs * ac;
        if (l != r) return l > r;
        return a.id > b.id;
    }
};
struct PlayedKey {
    std::int64_t plays, id;
    Entry* entry;
};
struct PlayedFirst {
    bool operator()(const PlayedKey& a, const PlayedKey& b) const {
        return a.plays != b.plays ? a.plays > b.plays : a.id > b.id;
    }
};

template <class Key, class Less>
using RankTree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, Less, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;

BestKey best_key(Entry& e) { return {e.level.rating_sum, e.level.rating_count, e.level.id, &e}; }
PlayedKey played_key(Entry& e) { return {e.level.plays, e.level.id, &e}; }

// A reader-writer lock that lets a waiting writer in before new readers: list pages are read far more
// often than written, and the default glibc lock would let a steady stream of readers hold off every
// write, and so every acknowledgement.
class RwLock {
public:
    RwLock() {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&lock_, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    ~RwLock() { pthread_rwlock_destroy(&lock_); }
    RwLock(const RwLock&) = delete;
    RwLock& operator=(const RwLock&) = delete;
    void lock() { pthread_rwlock_wrlock(&lock_); }
    void unlock() { pthread_rwlock_unlock(&lock_); }
    void lock_shared() { pthread_rwlock_rdlock(&lock_); }
    void unlock_shared() { pthread_rwlock_unlock(&lock_); }

private:
    pthread_rwlock_t lock_;
};

struct SearchMatches {
    std::string word;
    std::size_t scanned = 0;        ///< levels of `by_age` already looked at
    std::vector<const Entry*> hits;  ///< oldest first, like `by_age`
};

}  // namespace

struct PageCache::Impl {
    mutable RwLock lock;
    std::unordered_map<std::int64_t, Entry> entries;  // nodes are stable, so pointers to them stay valid
    std::vector<Entry*> by_age;                        // ascending id
    RankTree<BestKey, BestFirst> best;
    RankTree<PlayedKey, PlayedFirst> played;

    // Matches only grow as levels are added at the young end of `by_age`, so a remembered word is
    // brought up to date by scanning just the levels added since. Guarded by `search_mutex`, which is
    // taken only with `lock` held shared.
    mutable std::mutex search_mutex;
    mutable std::list<SearchMatches> searches;  // most recently used first

    // Levels the operator removed: a report of one that was under way when it went must not bring it
    // back.
    std::unordered_set<std::int64_t> removed;

    // Raises the counts of a level that is held; counts only grow, so the larger one is the newer.
    // The rating sum goes with its count.
    void raise(Entry& e, std::int64_t plays, std::int64_t rating_sum, std::int64_t rating_count) {
        bool changed = false;
        if (plays > e.level.plays) {
            played.erase(played_key(e));
            e.level.plays = plays;
            played.insert(played_key(e));
            changed = true;
        }
        if (rating_count > e.level.rating_count) {
            best.erase(best_key(e));
            e.level.rating_sum = rating_sum;
            e.level.rating_count = rating_count;
            best.insert(best_key(e));
            changed = true;
        }
        if (changed) render(e);
    }

    void erase(std::int64_t id) {
        removed.insert(id);
        auto it = entries.find(id);
        if (it == entries.end()) return;
        Entry& e = it->second;
        best.erase(best_key(e));
        played.erase(played_key(e));
        auto pos = std::lower_bound(by_age.begin(), by_age.end(), id,
                                    [](const Entry* x, std::int64_t v) { return x->level.id < v; });
        if (pos != by_age.end() && *pos == &e) by_age.erase(pos);
        {
            // Remembered matches point at entries; they are found again at the next search.
            std::lock_guard g(search_mutex);
            searches.clear();
        }
        entries.erase(it);
    }

    void insert(const LevelSummary& level) {
        auto [it, fresh] = entries.try_emplace(level.id);
        Entry& e = it->second;
        if (!fresh) {
            best.erase(best_key(e));
            played.erase(played_key(e));
        }
        e.level = level;
        e.lower_name.assign(level.name);
        for (char& c : e.lower_name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        render(e);
        best.insert(best_key(e));
        played.insert(played_key(e));
        if (!fresh) {
            std::lock_guard g(search_mutex);
            searches.clear();  // the name may have changed
            return;
        }
        if (by_age.empty() || by_age.back()->level.id < level.id) {
            by_age.push_back(&e);
        } else {
            // Not expected from an increasing id, but kept correct: the search scan relies on the order.
            auto pos = std::lower_bound(by_age.begin(), by_age.end(), level.id,
                                        [](const Entry* x, std::int64_t id) { return x->level.id < id; });
            by_age.insert(pos, &e);
            std::lock_guard g(search_mutex);
            searches.clear();
        }
    }

    template <class Tree>
    static void append_ranks(const Tree& tree, std::int64_t offset, std::int64_t count, std::string& out) {
        if (offset < 0 || count <= 0 || offset >= static_cast<std::int64_t>(tree.size())) return;
        auto it = tree.find_by_order(static_cast<std::size_t>(offset));
        for (std::int64_t k = 0; k < count && it != tree.end(); ++k, ++it) out += it->entry->record;
    }

    SearchMatches& matches_for(std::string_view word) const {
        auto it = std::find_if(searches.begin(), searches.end(), [&](const SearchMatches& m) { return m.word == word; });
        if (it == searches.end()) {
            searches.push_front(SearchMatches{std::string(word), 0, {}});
            if (searches.size() > search_cache_words) searches.pop_back();
        } else {
            searches.splice(searches.begin(), searches, it);
        }
        SearchMatches& m = searches.front();
        for (; m.scanned < by_age.size(); ++m.scanned) {
            const Entry* e = by_age[m.scanned];
            if (e->lower_name.find(word) != std::string::npos) m.hits.push_back(e);
        }
        return m;
    }
};

PageCache::PageCache() : impl_(std::make_unique<Impl>()) {}
PageCache::~PageCache() = default;

void PageCache::add(const LevelSummary& level) {
    std::unique_lock g(impl_->lock);
    impl_->insert(level);
}

void PageCache::apply(std::span<const WriteOp> batch, std::span<const WriteResult> results) {
    Impl& m = *impl_;
    std::unique_lock g(m.lock);
    for (std::size_t i = 0; i < batch.size() && i < results.size(); ++i) {
        const WriteOp& op = batch[i];
        const WriteResult& r = results[i];
        if (!r.found) continue;
        if (op.kind == WriteOp::Kind::upload) {
            // Another process may have told of it already, with counts of its own.
            if (!m.removed.count(r.id) && !m.entries.count(r.id)) m.insert(LevelSummary{r.id, op.name, op.background, 1, 0, 0});
            continue;
        }
        auto it = m.entries.find(op.id);
        if (it == m.entries.end()) continue;
        Entry& e = it->second;
        if (r.totals) {
            m.raise(e, r.plays, r.rating_sum, r.rating_count);
            continue;
        }
        if (op.kind == WriteOp::Kind::play) {
            m.played.erase(played_key(e));
            ++e.level.plays;
            m.played.insert(played_key(e));
        } else {
            m.best.erase(best_key(e));
            e.level.rating_sum += op.stars;
            ++e.level.rating_count;
            m.best.insert(best_key(e));
        }
        render(e);
    }
}

void PageCache::merge(std::span<const LevelSummary> levels) {
    Impl& m = *impl_;
    std::unique_lock g(m.lock);
    for (const LevelSummary& l : levels) {
        if (m.removed.count(l.id)) continue;
        auto it = m.entries.find(l.id);
        if (it == m.entries.end())
            m.insert(l);
        else
            m.raise(it->second, l.plays, l.rating_sum, l.rating_count);
    }
}

void PageCache::remove(std::span<const std::int64_t> ids) {
    Impl& m = *impl_;
    std::unique_lock g(m.lock);
    for (std::int64_t id : ids) m.erase(id);
}

void PageCache::page(Order order, std::int64_t offset, std::int64_t count, std::string& out) const {
    const Impl& m = *impl_;
    std::shared_lock g(m.lock);
    switch (order) {
        case Order::newest: {
            const auto n = static_cast<std::int64_t>(m.by_age.size());
            for (std::int64_t k = offset; k >= 0 && k < n && k < offset + count; ++k) out += m.by_age[n - 1 - k]->record;
            break;
        }
        case Order::best: Impl::append_ranks(m.best, offset, count, out); break;
        case Order::most_played: Impl::append_ranks(m.played, offset, count, out); break;
    }
}

void PageCache::search(std::string_view word_lower, std::int64_t offset, std::int64_t count, std::string& out) const {
    const Impl& m = *impl_;
    std::shared_lock g(m.lock);
    std::lock_guard s(m.search_mutex);
    const SearchMatches& found = m.matches_for(word_lower);
    const auto n = static_cast<std::int64_t>(found.hits.size());
    for (std::int64_t k = offset; k >= 0 && k < n && k < offset + count; ++k) out += found.hits[n - 1 - k]->record;
}

bool PageCache::contains(std::int64_t id) const {
    std::shared_lock g(impl_->lock);
    return impl_->entries.count(id) != 0;
}

bool PageCache::removed(std::int64_t id) const {
    std::shared_lock g(impl_->lock);
    return impl_->removed.count(id) != 0;
}

std::optional<LevelSummary> PageCache::find(std::int64_t id) const {
    std::shared_lock g(impl_->lock);
    auto it = impl_->entries.find(id);
    if (it == impl_->entries.end()) return std::nullopt;
    return it->second.level;
}

std::size_t PageCache::size() const {
    std::shared_lock g(impl_->lock);
    return impl_->entries.size();
}

}  // namespace level_server
