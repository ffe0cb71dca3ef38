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

/// Remembers which client did what (a play of a level) within a window, so that it counts once per
/// window. Bounded: when `max_entries` are remembered and none has expired, a new one is not counted
/// either, so that a flood of addresses cannot make room for one client's repeats.
class OncePerWindow {
public:
    using Clock = RateLimiter::Clock;

    /// `window_seconds` 0 counts everything.
    OncePerWindow(double window_seconds, Clock clock = {}, std::size_t max_entries = 200000);

    /// True when `what` by the client at `address` has not been counted within the window; it is
    /// counted from now. Thread-safe.
    bool first(std::string_view address, std::int64_t what);

    /// Takes back a `first` whose act did not happen after all (its write failed).
    void forget(std::string_view address, std::int64_t what);

    std::size_t tracked() const;

private:
    double window_;
    Clock clock_;
    std::size_t max_entries_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, double> seen_;    // key -> when it was counted
    std::deque<std::pair<double, std::string>> order_;  // oldest first
};

}  // namespace level_server
