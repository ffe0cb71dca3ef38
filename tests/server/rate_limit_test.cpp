// Token buckets per client: bursts, refills, keys by address and bounded memory.
#include <gtest/gtest.h>

#include <thread>

#include "rate_limit.h"

using namespace level_server;

namespace {

// A clock that moves only when a test changes `now`, in seconds, so refill times are exact. The
// function it hands out holds a pointer to this object, so the clock must outlive every limiter
// built on it and must stay where it is.
struct FakeClock {
    double now = 1000;
    RateLimiter::Clock fn() {
        return [this] { return now; };
    }
};

// Makes all the attempts even after a refusal, adding 1 for each one let through, so the result
// also shows that no later attempt slips in.
int allowed_in_a_row(RateLimiter& limiter, const std::string& address, int attempts) {
    int n = 0;
    for (int i = 0; i < attempts; ++i) n += limiter.allow(address);
    return n;
}

TEST(RateLimit, ParsesRateAndBurst) {
    EXPECT_EQ(parse_rate_limit("6:10"), (RateLimit{6, 10}));
    // Without a burst the rate serves as the burst, but never below one token: 0.5 gives a burst
    // of 1, since a smaller bucket could never let a request through.
    EXPECT_EQ(parse_rate_limit("60"), (RateLimit{60, 60}));
    EXPECT_EQ(parse_rate_limit("0.5"), (RateLimit{0.5, 1}));
    // A rate of zero means no limit, and a burst given with it is dropped.
    EXPECT_EQ(parse_rate_limit("0"), RateLimit{});
    EXPECT_EQ(parse_rate_limit("0:5"), RateLimit{});
    for (const char* bad : {"", ":", "a", "6:", "6:0", "-1", "6:x", "nan", "6:10:2"}) EXPECT_FALSE(parse_rate_limit(bad)) << bad;
}

TEST(RateLimit, AllowsTheBurstThenRefillsAtTheRate) {
    FakeClock clock;
    RateLimiter limiter({6, 3}, clock.fn());  // one token every 10 s
    EXPECT_EQ(allowed_in_a_row(limiter, "10.0.0.1", 10), 3);
    clock.now += 9.9;
    // At 6 a minute, 9.9 s bring 0.99 of a token, not yet a whole one. The 0.2 s added next make
    // it 1.01, which also shows that refused attempts do not restart the wait.
    EXPECT_FALSE(limiter.allow("10.0.0.1")) << "refilled early";
    clock.now += 0.2;
    EXPECT_TRUE(limiter.allow("10.0.0.1"));
    EXPECT_FALSE(limiter.allow("10.0.0.1"));
    // An hour would bring 360 tokens; the bucket holds 3.
    clock.now += 3600;
    EXPECT_EQ(allowed_in_a_row(limiter, "10.0.0.1", 10), 3) << "a long pause must not store more than the burst";
}

TEST(RateLimit, OffAllowsEverything) {
    FakeClock clock;
    RateLimiter limiter(RateLimit{}, clock.fn());
    EXPECT_EQ(allowed_in_a_row(limiter, "10.0.0.1", 1000), 1000);
    // With the limit off no bucket is stored, so the addresses seen take no memory.
    EXPECT_EQ(limiter.tracked(), 0u);
}

TEST(RateLimit, ClientsHaveTheirOwnBuckets) {
    FakeClock clock;
    RateLimiter limiter({1, 2}, clock.fn());
    EXPECT_EQ(allowed_in_a_row(limiter, "10.0.0.1", 5), 2);
    EXPECT_EQ(allowed_in_a_row(limiter, "10.0.0.2", 5), 2);
    EXPECT_EQ(allowed_in_a_row(limiter, "2001:db8:1:2::1", 5), 2);
    // The address before it has already spent both tokens of this /64, hence 0 here rather than 2.
    EXPECT_EQ(allowed_in_a_row(limiter, "2001:db8:1:2:ffff::9", 5), 0) << "one /64 is one client";
    EXPECT_EQ(allowed_in_a_row(limiter, "2001:db8:1:3::1", 5), 2);
    EXPECT_EQ(allowed_in_a_row(limiter, "::ffff:10.0.0.1", 5), 0) << "IPv4-mapped is the IPv4 client";
}

TEST(RateLimit, ClientKeys) {
    EXPECT_EQ(client_key("192.168.1.7"), "192.168.1.7");
    EXPECT_EQ(client_key("2001:db8:aa:bb:cc:dd:ee:ff"), "2001:db8:aa:bb::/64");
    EXPECT_EQ(client_key("::ffff:192.168.1.7"), "192.168.1.7");
    // Text that is no address is its own key, which lets the pruning test below use plain letters
    // as clients.
    EXPECT_EQ(client_key("not an address"), "not an address");
}

TEST(RateLimit, MemoryStaysBoundedUnderAFloodOfAddresses) {
    FakeClock clock;
    RateLimiter limiter({60, 5}, clock.fn(), 1000);
    // The clock stands still here, so no bucket refills: the bound must hold even when there is no
    // full bucket to drop.
    for (int i = 0; i < 20000; ++i) {
        limiter.allow("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256));
        ASSERT_LE(limiter.tracked(), 1000u);
    }
    // Buckets that have refilled are pruned first, so a limited client keeps its empty bucket.
    RateLimiter keeps({1, 1}, clock.fn(), 8);
    EXPECT_TRUE(keeps.allow("a"));
    EXPECT_FALSE(keeps.allow("a"));
    // With "a" these seven make eight buckets, exactly the maximum given to the limiter.
    for (const char* other : {"b", "c", "d", "e", "f", "g", "h"}) keeps.allow(other);
    clock.now += 120;  // every bucket refills
    EXPECT_TRUE(keeps.allow("a"));
    EXPECT_FALSE(keeps.allow("a"));
    keeps.allow("i");  // the ninth client forces a prune: b..h have refilled, a is empty
    EXPECT_EQ(keeps.tracked(), 2u);
    EXPECT_FALSE(keeps.allow("a")) << "pruning forgot a client that is being limited";
}

TEST(RateLimit, CountsExactlyFromManyThreads) {
    FakeClock clock;  // frozen: no refill while the threads run
    RateLimiter limiter({1, 500}, clock.fn());
    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // 1600 attempts compete for 500 tokens; a lost update between threads would let more
            // than 500 through.
            for (int i = 0; i < 200; ++i) allowed += limiter.allow("10.0.0.1");
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(allowed.load(), 500);
}

}  // namespace
