// Token buckets keyed by client, pruned so that memory stays bounded.
#include "rate_limit.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace level_server {
namespace {

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::optional<double> parse_number(std::string_view s) {
    if (s.empty() || s.size() > 12) return std::nullopt;
    std::string text(s);
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !(v >= 0) || v > 1e9) return std::nullopt;
    return v;
}

}  // namespace

std::optional<RateLimit> parse_rate_limit(std::string_view text) {
    size_t colon = text.find(':');
    auto rate = parse_number(text.substr(0, colon));
    if (!rate) return std::nullopt;
    RateLimit limit{*rate, std::max(1.0, *rate)};
    if (colon != std::string_view::npos) {
        auto burst = parse_number(text.substr(colon + 1));
        if (!burst || *burst < 1) return std::nullopt;
        limit.burst = *burst;
    }
    if (*rate == 0) limit = RateLimit{};
    return limit;
}

std::string client_key(std::string_view address) {
    std::string text(address);
    unsigned char bytes[16];
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1) {
        static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        char out[INET6_ADDRSTRLEN];
        if (std::equal(mapped, mapped + 12, bytes)) {
            inet_ntop(AF_INET, bytes + 12, out, sizeof out);
            return out;
        }
        std::fill(bytes + 8, bytes + 16, 0);
        inet_ntop(AF_INET6, bytes, out, sizeof out);
        return std::string(out) + "/64";
    }
    return text;
}

RateLimiter::RateLimiter(RateLimit limit, Clock clock, std::size_t max_clients)
    : limit_(limit), clock_(clock ? std::move(clock) : Clock(steady_seconds)), max_clients_(max_clients) {}

bool RateLimiter::allow(std::string_view address) {
    if (!limit_.enabled()) return true;
    std::string key = client_key(address);
    const double now = clock_();
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= max_clients_) prune(now);
        it = buckets_.emplace(std::move(key), Bucket{limit_.burst, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = std::min(limit_.burst, b.tokens + (now - b.stamp) * limit_.per_minute / 60.0);
    b.stamp = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

std::size_t RateLimiter::tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

// A bucket that has refilled is the same as no bucket, so it can go. When most buckets are still
// refilling (a flood of addresses), all are dropped: each client then gets a fresh burst, which is
// better than refusing newcomers, growing without bound or pruning again at every newcomer.
void RateLimiter::prune(double now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        return b.tokens + (now - b.stamp) * limit_.per_minute / 60.0 >= limit_.burst;
    });
    if (buckets_.size() > max_clients_ / 4 * 3) buckets_.clear();
}

}  // namespace level_server
