// Token buckets per client address, for the writes that one player should not repeat at will.
#pragma once

#include <cstdint>
#include <functional>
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
    bool allow(std::string_view address);

    /// Clients with a bucket that is not full, plus any not yet pruned.
    std::size_t tracked() const;

private:
    struct Bucket {
        double tokens;
        double stamp;
    };
    void prune(double now);

    RateLimit limit_;
    Clock clock_;
    std::size_t max_clients_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace level_server
