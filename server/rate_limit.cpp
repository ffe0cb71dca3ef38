// Token buckets keyed by client, the least recently used refilled ones dropped first; and a window of counted acts.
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
    : limit_(limit), clock_(clock ? std::move(clock) : Clock(steady_seconds)), max_clients_(std::max<std::size_t>(1, max_clients)) {}

double RateLimiter::level(const Bucket& b, double now) const {
    return std::min(limit_.burst, b.tokens + (now - b.stamp) * limit_.per_minute / 60.0);
}

// Drops the buckets that have refilled among the least recently used. A bounded look: the oldest
// are the likeliest to have refilled, and a full table of limited clients must not cost a scan of
// all of them at every newcomer.
bool RateLimiter::make_room(double now) {
    bool freed = false;
    auto it = lru_.end();
    for (int looked = 0; looked < 64 && it != lru_.begin(); ++looked) {
        --it;
        if (level(*it, now) >= limit_.burst) {
            buckets_.erase(it->key);
            it = lru_.erase(it);
            freed = true;
        }
    }
    return freed;
}

bool RateLimiter::allow(std::string_view address) {
    if (!limit_.enabled()) return true;
    std::string key = client_key(address);
    const double now = clock_();
    std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    Lru::iterator it;
    if (found == buckets_.end()) {
        if (buckets_.size() >= max_clients_ && !make_room(now)) return false;
        lru_.push_front(Bucket{std::move(key), limit_.burst, now});
        it = lru_.begin();
        buckets_.emplace(it->key, it);
    } else {
        it = found->second;
        lru_.splice(lru_.begin(), lru_, it);
    }
    Bucket& b = *it;
    b.tokens = level(b, now);
    b.stamp = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

std::size_t RateLimiter::tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

OncePerWindow::OncePerWindow(double window_seconds, Clock clock, std::size_t max_entries)
    : window_(window_seconds), clock_(clock ? std::move(clock) : Clock(steady_seconds)), max_entries_(max_entries) {}

bool OncePerWindow::first(std::string_view address, std::int64_t what) {
    if (window_ <= 0) return true;
    std::string key = client_key(address) + ' ' + std::to_string(what);
    const double now = clock_();
    std::lock_guard lock(mutex_);
    // Entries go out in the order they came, since every one lasts the same window.
    while (!order_.empty() && order_.front().first + window_ <= now) {
        // A key forgotten and counted again has a later entry of its own.
        auto it = seen_.find(order_.front().second);
        if (it != seen_.end() && it->second == order_.front().first) seen_.erase(it);
        order_.pop_front();
    }
    if (auto it = seen_.find(key); it != seen_.end()) return false;
    if (seen_.size() >= max_entries_) return false;
    seen_.emplace(key, now);
    order_.emplace_back(now, std::move(key));
    return true;
}

void OncePerWindow::forget(std::string_view address, std::int64_t what) {
    if (window_ <= 0) return;
    std::lock_guard lock(mutex_);
    seen_.erase(client_key(address) + ' ' + std::to_string(what));  // its entry in `order_` expires harmlessly
}

std::size_t OncePerWindow::tracked() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

}  // namespace level_server
