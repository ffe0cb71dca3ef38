// Token buckets per client address, for the writes that one player should not repeat at will.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace level_server {

/// A bucket refills `per_minute` tokens a minute up to `burst`; each request takes one.
/// per_minute 0 turns the limit off.
struct RateLimit {
    double per_minute = 0;
    double burst = 0;
    bool enabled() const { return per_minute > 0; }
    bool operator==(const RateLimit&) const = default;
};

/// Reads "RATE[:BURST]" (per minute; the burst defaults to the rate, at least 1). "0" is off.
std::optional<RateLimit> parse_rate_limit(std::string_view text);

/// The part of an address that names one client: the whole IPv4 address, the /64 prefix of an IPv6
/// address (a host picks freely inside its /64, so a finer key is no limit at all), the IPv4 address
/// inside an IPv4-mapped IPv6 one. Anything unparsable stands for itself.
std::string client_key(std::string_view address);

class RateLimiter {
public:
    /// Seconds on a steady clock; tests pass their own.
    using Clock = std::function<double()>;

    explicit RateLimiter(RateLimit limit, Clock clock = {}, std::size_t max_clients = 100000);

    /// Takes a token from the client's bucket; false when it is empty. Thread-safe.
    /// When `max_clients` buckets are held, a newcomer takes the place of the bucket that holds the
    /// most tokens: a full one is the same as no bucket, and one with a token left belongs to a client
    /// that is not being limited, which loses at most what it has not spent. Only when every tracked
    /// client is out of tokens right now is the newcomer refused too: dropping a client that is being
    /// limited would hand it a fresh burst, and a flood of addresses would hand one to all of them.
    bool allow(std::string_view address);

    /// Clients with a bucket.
    std::size_t tracked() const;

private:
    struct Bucket;
    using ByFull = std::multimap<double, Bucket*>;  // when each bucket is full again, soonest first
    struct Bucket {
        double tokens = 0;
        double stamp = 0;
        ByFull::iterator full_at;
        std::string_view key;  // the map's own key
    };
    double level(const Bucket& b, double now) const;
    double full_at(const Bucket& b) const;
    bool make_room(double now);

    RateLimit limit_;
    Clock clock_;
    std::size_t max_clients_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    ByFull by_full_;
};

/// Remembers which client played which level within a window, so that a play counts once per
/// window. Bounded by `max_entries`: when it is full, the oldest entry is forgotten to make room, so
/// a new play is always counted, and a flood of addresses only shortens how long the oldest clients
/// are remembered. An entry holds a hash of the client's key, the level and the time: about 85
/// bytes with the table and the queue around it (82 MB for a million, measured).
class OncePerWindow {
public:
    using Clock = RateLimiter::Clock;

    /// `window_seconds` 0 counts everything. The clock reads Unix seconds (entries are kept in the
    /// database across restarts); tests pass their own.
    OncePerWindow(double window_seconds, Clock clock = {}, std::size_t max_entries = 1000000);

    /// When `level` played by `client` (a client key) has not been counted within the window: it is
    /// counted from now, and the time is returned. Nothing for a repeat. Thread-safe.
    std::optional<double> first(std::string_view client, std::int64_t level);

    /// Takes back a `first` whose act did not happen after all (its write failed).
    void forget(std::string_view client, std::int64_t level);

    /// Takes in a play counted at `at` (from the database at start), oldest first.
    void remember(std::string_view client, std::int64_t level, double at);

    std::size_t tracked() const;
    std::size_t capacity() const { return max_entries_; }
    double window() const { return window_; }
    bool enabled() const { return window_ > 0; }

private:
    struct Key {
        std::uint64_t client;
        std::int64_t level;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return k.client ^ (static_cast<std::uint64_t>(k.level) * 0x9E3779B97F4A7C15ull); }
    };
    static Key key_of(std::string_view client, std::int64_t level);
    void expire(double now);
    void insert(const Key& key, double at);

    double window_;
    Clock clock_;
    std::size_t max_entries_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, double, KeyHash> seen_;  // key -> when it was counted
    std::deque<std::pair<double, Key>> order_;       // oldest first; an entry whose time no longer
                                                     // matches `seen_` was forgotten or counted again
};

}  // namespace level_server
