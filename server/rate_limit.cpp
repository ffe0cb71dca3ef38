// Token buckets keyed by client, the fullest dropped first when the table is full; and a window of counted acts.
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

double RateLimiter::full_at(const Bucket& b) const {
    return b.stamp + (limit_.burst - b.tokens) * 60.0 / limit_.per_minute;
}

// Every bucket refills at the same rate up to the same burst, so the one that is full again soonest
// is the one holding the most tokens now. It makes room unless even it is empty, in which case
// every tracked client is being limited.
bool RateLimiter::make_room(double now) {
    if (by_full_.empty()) return false;
    Bucket* fullest = by_full_.begin()->second;
    if (level(*fullest, now) < 1) return false;
    by_full_.erase(fullest->full_at);
    buckets_.erase(std::string(fullest->key));
    return true;
}

bool RateLimiter::allow(std::string_view address) {
    if (!limit_.enabled()) return true;
    std::string key = client_key(address);
    const double now = clock_();
    std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        if (buckets_.size() >= max_clients_ && !make_room(now)) return false;
        found = buckets_.emplace(std::move(key), Bucket{limit_.burst, now, by_full_.end(), {}}).first;
        found->second.key = found->first;
    } else {
        by_full_.erase(found->second.full_at);
    }
    Bucket& b = found->second;
    b.tokens = level(b, now);
    b.stamp = now;
    const bool allowed = b.tokens >= 1;
    if (allowed) b.tokens -= 1;
    b.full_at = by_full_.emplace(full_at(b), &b);
    return allowed;
}

std::size_t RateLimiter::tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

namespace {

double wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

OncePerWindow::OncePerWindow(double window_seconds, Clock clock, std::size_t max_entries)
    : window_(window_seconds), clock_(clock ? std::move(clock) : Clock(wall_seconds)), max_entries_(std::max<std::size_t>(1, max_entries)) {}

OncePerWindow::Key OncePerWindow::key_of(std::string_view client, std::int64_t level) {
    return Key{static_cast<std::uint64_t>(std::hash<std::string_view>{}(client)), level};
}

// Entries go out in the order they came, since every one lasts the same window.
void OncePerWindow::expire(double now) {
    while (!order_.empty() && order_.front().first + window_ <= now) {
        auto it = seen_.find(order_.front().second);
        if (it != seen_.end() && it->second == order_.front().first) seen_.erase(it);
        order_.pop_front();
    }
}

void OncePerWindow::insert(const Key& key, double at) {
    // Full: the oldest entries make room (stale ones in the queue free nothing and go too).
    while (seen_.size() >= max_entries_ && !order_.empty()) {
        auto it = seen_.find(order_.front().second);
        if (it != seen_.end() && it->second == order_.front().first) seen_.erase(it);
        order_.pop_front();
    }
    seen_[key] = at;
    order_.emplace_back(at, key);
    // Forgotten entries leave stale ones in the queue; they never outnumber the live ones for long.
    if (order_.size() > 2 * max_entries_ + 1024) {
        std::deque<std::pair<double, Key>> live;
        for (const auto& e : order_)
            if (auto it = seen_.find(e.second); it != seen_.end() && it->second == e.first) live.push_back(e);
        order_.swap(live);
    }
}

std::optional<double> OncePerWindow::first(std::string_view client, std::int64_t level) {
    const double now = clock_();
    if (window_ <= 0) return now;
    const Key key = key_of(client, level);
    std::lock_guard lock(mutex_);
    expire(now);
    if (seen_.count(key)) return std::nullopt;
    insert(key, now);
    return now;
}

void OncePerWindow::forget(std::string_view client, std::int64_t level) {
    if (window_ <= 0) return;
    std::lock_guard lock(mutex_);
    seen_.erase(key_of(client, level));  // its entry in `order_` goes out harmlessly
}

void OncePerWindow::remember(std::string_view client, std::int64_t level, double at) {
    if (window_ <= 0) return;
    if (at + window_ <= clock_()) return;
    const Key key = key_of(client, level);
    std::lock_guard lock(mutex_);
    insert(key, at);
}

std::size_t OncePerWindow::tracked() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

}  // namespace level_server
