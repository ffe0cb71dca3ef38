// The change notifications between servers: what is written reads back, payloads stay under the
// database's limit, and a damaged line costs only itself.
#include <gtest/gtest.h>

#include "change_feed.h"

using namespace level_server;

namespace {

// encode_changes and decode_changes must be exact inverses, so each test here sends a ChangeSet
// through both and compares the result. The id 9007199254740993 is 2^53 + 1, which a double cannot
// hold, so a number read through floating point would fail.
TEST(ChangeFeed, ReadsBackWhatItWrites) {
    ChangeSet changes;
    changes.levels = {{{1, "Castle", 3, 27, 9, 2}, 31}, {{9007199254740993, "X", 5, 0, 0, 0}, 0}, {{42, "abc123", 1, 1, 500, 100}, 7}};
    changes.removals = {{1, 7}, {12, 9007199254740993}};
    auto payloads = encode_changes(changes);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0].substr(0, 23), "L 1 3 27 9 2 31 Castle\n");
    EXPECT_EQ(decode_changes(payloads[0]), changes);
    // An empty set gives no payload at all, not one empty payload.
    EXPECT_TRUE(encode_changes(ChangeSet{}).empty());
}

TEST(ChangeFeed, SplitsBetweenLinesBelowTheLimit) {
    ChangeSet changes;
    // The background 1 + i % 5 stays in 1 to 5, since the decoder refuses 0 and 6.
    for (int i = 0; i < 2000; ++i) changes.levels.push_back({{i + 1, "Level" + std::to_string(i), 1 + i % 5, i, 3 * i, i}, 2 * i});
    // The longest line, for i = 1999, is 39 bytes, so even the limit of 64 has room for a whole
    // line.
    for (std::size_t limit : {feed_payload_limit, std::size_t{64}}) {
        auto payloads = encode_changes(changes, limit);
        EXPECT_GT(payloads.size(), 1u);
        ChangeSet back;
        for (const auto& p : payloads) {
            EXPECT_LE(p.size(), limit);
            EXPECT_EQ(p.back(), '\n') << "a payload ends on a whole line";
            auto part = decode_changes(p);
            back.levels.insert(back.levels.end(), part.levels.begin(), part.levels.end());
        }
        EXPECT_EQ(back, changes) << "limit " << limit;
    }
}

TEST(ChangeFeed, SkipsAndCountsLinesThatDoNotParse) {
    const struct {
        const char* line;
    } bad[] = {{"L 1 3 27 9 2 5\n"},          {"L 1 6 27 9 2 5 Name\n"},   {"L x 3 27 9 2 5 Name\n"},
               {"L 1 3 27 9 2 5 Two Words\n"}, {"R 1\n"},                   {"R 1 2 3\n"},
               {"Q 1 2\n"},                    {"L 1 3 27 9 2x 5 Name\n"},  {"L 1 0 1 1 1 5 Name\n"},
               {"L 1 3 27 9 2 Name\n"}};
    for (const auto& b : bad) {
        int count = 0;
        // The bad line stands between two good ones, so the decoder must pick up again at the next
        // newline.
        auto got = decode_changes(std::string("L 5 1 1 0 0 3 Good\n") + b.line + "R 3 4\n", &count);
        EXPECT_EQ(count, 1) << b.line;
        EXPECT_EQ(got.levels, (std::vector<LevelState>{{{5, "Good", 1, 1, 0, 0}, 3}})) << b.line;
        EXPECT_EQ(got.removals.size(), 1u) << b.line;
    }
    // Starting at -1 shows that the count is set even for empty text.
    int count = -1;
    EXPECT_EQ(decode_changes("", &count), ChangeSet{});
    EXPECT_EQ(count, 0);
}

}  // namespace
