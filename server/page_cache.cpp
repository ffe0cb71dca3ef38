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
    std::int64_t revision = 0;  ///< of the counts, as the store last told them; see LevelState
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

// The name search runs on an index of every string of one to three letters or digits in the
// lower-case names: a word of up to three characters is one list of levels, a longer one is checked
// against the levels of its rarest three characters. Lists hold the entries by ascending id, like
// `by_age`: a level told late by another server goes in near the young end, and a removed one out,
// without renumbering anything.
constexpr int gram_base = 37;  // 0 for no character, 1..36 for the digits and letters

int gram_char(char c) {
    if (c >= '0' && c <= '9') return 1 + (c - '0');
    if (c >= 'a' && c <= 'z') return 11 + (c - 'a');
    return -1;
}

// The key of the 1 to 3 characters at `s`; -1 when one is no letter or digit.
int gram_key(std::string_view s) {
    int key = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        int c = i < s.size() ? gram_char(s[i]) : 0;
        if (c < 0) return -1;
        key = key * gram_base + c;
    }
    return key;
}

}  // namespace

struct PageCache::Impl {
    mutable RwLock lock;
    std::unordered_map<std::int64_t, Entry> entries;  // nodes are stable, so pointers to them stay valid
    std::vector<Entry*> by_age;                        // ascending id
    RankTree<BestKey, BestFirst> best;
    RankTree<PlayedKey, PlayedFirst> played;

    std::vector<std::vector<Entry*>> grams = std::vector<std::vector<Entry*>>(gram_base * gram_base * gram_base);
    std::vector<Entry*> odd_names;  // names with other characters: always checked in full

    // Levels the operator removed: a report of one that was under way when it went must not bring it
    // back.
    std::unordered_set<std::int64_t> removed;

    static bool older(const Entry* x, std::int64_t id) { return x->level.id < id; }

    static void insert_sorted(std::vector<Entry*>& v, Entry* e) {
        if (v.empty() || v.back()->level.id < e->level.id) {
            v.push_back(e);
            return;
        }
        v.insert(std::lower_bound(v.begin(), v.end(), e->level.id, older), e);
    }

    static void erase_sorted(std::vector<Entry*>& v, Entry* e) {
        auto it = std::lower_bound(v.begin(), v.end(), e->level.id, older);
        if (it != v.end() && *it == e) v.erase(it);
    }

    // The lists the entry's name belongs in: gram keys, or none with `odd` set.
    static int name_keys(const std::string& name, int (&keys)[64], bool& odd) {
        int n = 0;
        odd = false;
        for (std::size_t i = 0; i < name.size(); ++i)
            for (std::size_t len = 1; len <= 3 && i + len <= name.size(); ++len) {
                int key = gram_key(std::string_view(name).substr(i, len));
                if (key < 0) {
                    odd = true;
                    return 0;
                }
                if (n < 64) keys[n++] = key;
            }
        if (name.size() > 21) {  // more grams than kept: no stored name is this long, but stay correct
            odd = true;
            return 0;
        }
        std::sort(keys, keys + n);
        return static_cast<int>(std::unique(keys, keys + n) - keys);
    }

    void index_name(Entry& e) {
        int keys[64];
        bool odd;
        const int n = name_keys(e.lower_name, keys, odd);
        if (odd) return insert_sorted(odd_names, &e);
        for (int i = 0; i < n; ++i) insert_sorted(grams[static_cast<std::size_t>(keys[i])], &e);
    }

    void unindex_name(Entry& e) {
        int keys[64];
        bool odd;
        const int n = name_keys(e.lower_name, keys, odd);
        if (odd) return erase_sorted(odd_names, &e);
        for (int i = 0; i < n; ++i) erase_sorted(grams[static_cast<std::size_t>(keys[i])], &e);
    }

    // Takes the counts of a newer revision of a held level; an older or equal one changes nothing.
    void raise(Entry& e, const LevelSummary& l, std::int64_t revision) {
        if (revision <= e.revision) return;
        e.revision = revision;
        if (l.plays != e.level.plays) {
            played.erase(played_key(e));
            e.level.plays = l.plays;
            played.insert(played_key(e));
        }
        if (l.rating_sum != e.level.rating_sum || l.rating_count != e.level.rating_count) {
            best.erase(best_key(e));
            e.level.rating_sum = l.rating_sum;
            e.level.rating_count = l.rating_count;
            best.insert(best_key(e));
        }
        render(e);
    }

    void erase(std::int64_t id) {
        removed.insert(id);
        auto it = entries.find(id);
        if (it == entries.end()) return;
        Entry& e = it->second;
        best.erase(best_key(e));
        played.erase(played_key(e));
        erase_sorted(by_age, &e);
        unindex_name(e);
        entries.erase(it);
    }

    void insert(const LevelSummary& level, std::int64_t revision = 0) {
        auto [it, fresh] = entries.try_emplace(level.id);
        Entry& e = it->second;
        if (!fresh) {
            best.erase(best_key(e));
            played.erase(played_key(e));
            unindex_name(e);  // the name may change
        }
        e.level = level;
        e.revision = revision;
        e.lower_name.assign(level.name);
        for (char& c : e.lower_name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        render(e);
        best.insert(best_key(e));
        played.insert(played_key(e));
        if (fresh) insert_sorted(by_age, &e);
        index_name(e);
    }

    template <class Tree>
    static void append_ranks(const Tree& tree, std::int64_t offset, std::int64_t count, std::string& out) {
        if (offset < 0 || count <= 0 || offset >= static_cast<std::int64_t>(tree.size())) return;
        auto it = tree.find_by_order(static_cast<std::size_t>(offset));
        for (std::int64_t k = 0; k < count && it != tree.end(); ++k, ++it) out += it->entry->record;
    }

    // Appends the records of the matches at ranks [offset, offset + count), newest first. Walks from
    // the young end, so the first pages cost a few steps, and stops once the page is full.
    void search(std::string_view word, std::int64_t offset, std::int64_t count, std::string& out) const {
        if (word.empty() || offset < 0 || count <= 0) return;
        const std::vector<Entry*>* candidates = nullptr;
        bool exact = false;
        if (word.size() <= 3 && gram_key(word) >= 0) {
            candidates = &grams[static_cast<std::size_t>(gram_key(word))];
            exact = true;
        } else {
            for (std::size_t i = 0; i + 3 <= word.size(); ++i) {
                int key = gram_key(word.substr(i, 3));
                if (key < 0) {
                    candidates = nullptr;
                    break;
                }
                const auto* list = &grams[static_cast<std::size_t>(key)];
                if (!candidates || list->size() < candidates->size()) candidates = list;
            }
        }
        if (!candidates) {
            // A word of other characters: nothing validated sends one, but the answer stays right.
            candidates = &by_age;
            exact = false;
        }
        std::int64_t matched = 0;
        auto a = candidates->rbegin();
        auto b = odd_names.rbegin();
        while (matched < offset + count && (a != candidates->rend() || b != odd_names.rend())) {
            const Entry* e;
            bool checked;
            if (b == odd_names.rend() || (a != candidates->rend() && (*a)->level.id > (*b)->level.id)) {
                e = *a++;
                checked = exact;
            } else {
                if (a != candidates->rend() && *a == *b) ++a;
                e = *b++;
                checked = false;
            }
            if (!checked && e->lower_name.find(word) == std::string::npos) continue;
            if (matched++ >= offset) out += e->record;
        }
    }
};

PageCache::PageCache() : impl_(std::make_unique<Impl>()) {}
PageCache::~PageCache() = default;

void PageCache::add(const LevelSummary& level, std::int64_t revision) {
    std::unique_lock g(impl_->lock);
    impl_->insert(level, revision);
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
            m.raise(e, LevelSummary{e.level.id, {}, 0, r.plays, r.rating_sum, r.rating_count}, r.revision);
            continue;
        }
        if (op.kind == WriteOp::Kind::play) {
            if (r.repeat) continue;
            m.played.erase(played_key(e));
            ++e.level.plays;
            m.played.insert(played_key(e));
        } else {
            m.best.erase(best_key(e));
            if (r.replaced) {
                e.level.rating_sum += op.stars - r.replaced;
            } else {
                e.level.rating_sum += op.stars;
                ++e.level.rating_count;
            }
            m.best.insert(best_key(e));
        }
        render(e);
    }
}

void PageCache::merge(std::span<const LevelState> levels) {
    Impl& m = *impl_;
    std::unique_lock g(m.lock);
    for (const LevelState& s : levels) {
        if (m.removed.count(s.level.id)) continue;
        auto it = m.entries.find(s.level.id);
        if (it == m.entries.end())
            m.insert(s.level, s.revision);
        else
            m.raise(it->second, s.level, s.revision);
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
    m.search(word_lower, offset, count, out);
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
