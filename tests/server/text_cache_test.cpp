// The cache of download replies: its byte budget and which entries it keeps.
#include <gtest/gtest.h>

#include "text_cache.h"

using namespace level_server;

namespace {

std::shared_ptr<const std::string> text(std::size_t bytes, char fill = 'x') {
    return std::make_shared<const std::string>(bytes, fill);
}

// Ids that fall in one shard, so that one shard's budget decides.
std::int64_t in_shard(int n) { return 16 * n + 3; }

TEST(TextCache, ReturnsWhatWasPut) {
    TextCache cache(16 * 1000);
    EXPECT_EQ(cache.find(1), nullptr);
    cache.put(1, text(10, 'a'));
    ASSERT_NE(cache.find(1), nullptr);
    EXPECT_EQ(*cache.find(1), std::string(10, 'a'));
    cache.put(1, text(10, 'b'));  // texts never change: the first one stays
    EXPECT_EQ(*cache.find(1), std::string(10, 'a'));
}

TEST(TextCache, StaysWithinItsBudgetDroppingTheOldestFirst) {
    TextCache cache(16 * 1000);  // 1000 bytes a shard
    for (int i = 0; i < 5; ++i) cache.put(in_shard(i), text(300));
    EXPECT_LE(cache.bytes(), 1000u);
    EXPECT_EQ(cache.find(in_shard(0)), nullptr);
    EXPECT_EQ(cache.find(in_shard(1)), nullptr);
    for (int i = 2; i < 5; ++i) EXPECT_NE(cache.find(in_shard(i)), nullptr) << i;
}

TEST(TextCache, AnEntryAskedForGetsASecondRound) {
    TextCache cache(16 * 1000);
    for (int i = 0; i < 3; ++i) cache.put(in_shard(i), text(300));
    cache.find(in_shard(0));  // the oldest, but in use
    cache.put(in_shard(3), text(300));
    EXPECT_NE(cache.find(in_shard(0)), nullptr);
    EXPECT_EQ(cache.find(in_shard(1)), nullptr) << "the oldest unused entry goes";
}

TEST(TextCache, TooLargeOrNoBudgetKeepsNothing) {
    TextCache small(16 * 1000);
    small.put(1, text(1001));
    EXPECT_EQ(small.find(1), nullptr);
    TextCache none(0);
    none.put(1, text(1));
    EXPECT_EQ(none.find(1), nullptr);
    EXPECT_EQ(none.bytes(), 0u);
}

TEST(TextCache, AnErasedEntryIsGoneAndFreesItsBytes) {
    TextCache cache(16 * 1000);
    for (int i = 0; i < 3; ++i) cache.put(in_shard(i), text(300));
    cache.erase(in_shard(1));
    cache.erase(12345);  // not there: nothing happens
    EXPECT_EQ(cache.find(in_shard(1)), nullptr);
    EXPECT_EQ(cache.bytes(), 600u);
    // The freed room is used: two more fit before the oldest goes.
    cache.put(in_shard(3), text(300));
    EXPECT_NE(cache.find(in_shard(0)), nullptr);
    cache.put(in_shard(1), text(300, 'n'));
    EXPECT_EQ(*cache.find(in_shard(1)), std::string(300, 'n'));
    EXPECT_LE(cache.bytes(), 1000u);
}

}  // namespace
