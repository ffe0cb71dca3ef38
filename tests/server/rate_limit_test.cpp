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
    for (int i = 0; i < 20000; ++i) {
        limiter.allow("10." + std::to_string(i / 65536) + "." + std::to_string(i / 256 % 256) + "." + std::to_string(i % 256));
        ASSERT_LE(limiter.tracked(), 1000u);
    }
    // The fullest bucket makes room, so a limited client keeps its empty bucket.
    RateLimiter keeps({1, 1}, clock.fn(), 8);
    EXPECT_TRUE(keeps.allow("a"));
    EXPECT_FALSE(keeps.allow("a"));
    for (const char* other : {"b", "c", "d", "e", "f", "g", "h"}) keeps.allow(other);
    clock.now += 120;  // every bucket refills
    EXPECT_TRUE(keeps.allow("a"));
    EXPECT_FALSE(keeps.allow("a"));
    EXPECT_TRUE(keeps.allow("i"));  // the ninth client takes the place of one of b..h, which have refilled
    EXPECT_EQ(keeps.tracked(), 8u);
    EXPECT_FALSE(keeps.allow("a")) << "pruning forgot a client that is being limited";
}

// A full table makes room for a newcomer with any client that is not being limited right now, the
// one closest to a full bucket first; only a table of clients that are all out of tokens refuses.
TEST(RateLimit, AFullTableServesANewcomerUnlessEveryClientIsLimited) {
    struct Case {
        const char* name;
        RateLimit limit;
        int uses_each;  // requests of each of the tracked clients, all at the same moment
        double later;   // seconds before the newcomer comes
        bool newcomer_served;
    };
    const Case cases[] = {
        {"each used once, none limited", {6, 10}, 1, 0, true},
        {"each used up to its last token", {6, 10}, 9, 0, true},
        {"each out of tokens", {6, 10}, 10, 0, false},
        {"each out of tokens, one refilled a token", {6, 10}, 10, 10, true},
        {"each out of tokens, not yet a whole one back", {6, 10}, 10, 9, false},
        {"bursts of one, each used once", {6, 1}, 1, 0, false},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        RateLimiter limiter(c.limit, clock.fn(), 50);
        for (int i = 0; i < 50; ++i)
            for (int k = 0; k < c.uses_each; ++k) limiter.allow("10.0.0." + std::to_string(i));
        clock.now += c.later;
        EXPECT_EQ(limiter.allow("10.9.9.9"), c.newcomer_served) << c.name;
        EXPECT_LE(limiter.tracked(), 50u) << c.name;
    }
    // Of clients that are not limited, the one with the most tokens goes, and the one that spent
    // most keeps its bucket.
    FakeClock clock;
    RateLimiter limiter({6, 10}, clock.fn(), 3);
    for (int k = 0; k < 9; ++k) limiter.allow("heavy");
    limiter.allow("light");
    for (int k = 0; k < 5; ++k) limiter.allow("middle");
    EXPECT_TRUE(limiter.allow("newcomer"));
    EXPECT_TRUE(limiter.allow("heavy")) << "the last token of a client that was kept";
    EXPECT_FALSE(limiter.allow("heavy")) << "the client that spent most lost its bucket and got a fresh burst";
}

// The window counts a client's play of a level once until the window has passed; full, it forgets
// its oldest entry, never a new play; a forgotten write may count again at once.
TEST(PlayWindow, CountsOncePerWindowAndForgetsTheOldestWhenFull) {
    FakeClock clock;
    clock.now = 1000;
    OncePerWindow window(60, clock.fn(), 3);
    EXPECT_TRUE(window.first("a", 1));
    EXPECT_FALSE(window.first("a", 1)) << "a repeat within the window";
    EXPECT_TRUE(window.first("a", 2)) << "another level";
    EXPECT_TRUE(window.first("b", 1)) << "another client";
    clock.now += 1;
    EXPECT_TRUE(window.first("c", 1)) << "a full window counts a new play";
    EXPECT_EQ(window.tracked(), 3u);
    EXPECT_TRUE(window.first("a", 1)) << "the oldest entry made room";
    EXPECT_FALSE(window.first("c", 1)) << "a recent entry was forgotten";
    window.forget("c", 1);
    EXPECT_TRUE(window.first("c", 1)) << "a play whose write failed counts again";
    clock.now += 60;
    EXPECT_TRUE(window.first("c", 1)) << "the window has passed";
    // Entries taken in from the database count like the server's own.
    OncePerWindow restarted(60, clock.fn(), 3);
    restarted.remember("e", 7, clock.now - 61);
    restarted.remember("d", 7, clock.now - 59);
    EXPECT_FALSE(restarted.first("d", 7));
    EXPECT_TRUE(restarted.first("e", 7)) << "a play older than the window";
    OncePerWindow off(0, clock.fn(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(off.first("a", 1)) << "a window of 0 counts every play";
    EXPECT_EQ(off.tracked(), 0u);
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
