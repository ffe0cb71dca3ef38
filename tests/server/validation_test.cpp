// What the level server accepts and refuses from a client.
#include <gtest/gtest.h>

#include "server_fixtures.h"
#include "validation.h"

using namespace level_server;

namespace {

// The length limit is pinned from both sides: the 15 letters up to "o" pass, and the same text
// with "p" added, 16, fails. The other refused names each hold a character outside the plain
// letters and digits.
TEST(Validation, Names) {
    for (const char* good : {"a", "Castle", "Z9", "abcdefghijklmno", "0123456789"}) EXPECT_TRUE(valid_name(good)) << good;
    for (const char* bad : {"", "abcdefghijklmnop", "two words", "dash-name", "ñandu", "a;b", "a_b", "a.b", "x:y", "a\nb"})
        EXPECT_FALSE(valid_name(bad)) << bad;
}

TEST(Validation, SmallNumbers) {
    for (int v = 1; v <= 5; ++v) {
        EXPECT_EQ(parse_background(std::to_string(v)), v);
        EXPECT_EQ(parse_stars(std::to_string(v)), v);
    }
    // "01", "+1" and "1 " would all read as 1 in a lenient number parser, so they show that the
    // whole text must be exactly one digit from 1 to 5.
    for (const char* bad : {"", "0", "6", "-1", "+1", "01", "1.0", "1 ", "a", "10"}) {
        EXPECT_FALSE(parse_background(bad)) << bad;
        EXPECT_FALSE(parse_stars(bad)) << bad;
    }
}

TEST(Validation, Ids) {
    EXPECT_EQ(parse_id("1"), 1);
    EXPECT_EQ(parse_id("15"), 15);
    // Eighteen nines still fit a signed 64-bit integer, whose largest value is about 9.2e18. The
    // nineteen nines below do not and must be refused, not wrapped. A leading zero is refused as
    // well, unlike in parse_bounded.
    EXPECT_EQ(parse_id("999999999999999999"), 999999999999999999);
    for (const char* bad : {"", "0", "012", "-3", "+3", "3a", "1.5", "1e3", "9999999999999999999", " 1"})
        EXPECT_FALSE(parse_id(bad)) << bad;
}

TEST(Validation, PagingNumbers) {
    EXPECT_EQ(parse_bounded("8", 1, 100), 8);
    EXPECT_EQ(parse_bounded("100", 1, 100), 100);
    EXPECT_EQ(parse_bounded("08", 1, 100), 8);
    EXPECT_EQ(parse_bounded("1000000000", 1, 1'000'000'000), 1'000'000'000);
    // The eleven nines exceed a 32-bit int, so they must fail as a number before any comparison
    // with 100 could go wrong.
    for (const char* bad : {"", "0", "101", "-1", "1x", "99999999999", "  8"}) EXPECT_FALSE(parse_bounded(bad, 1, 100)) << bad;
}

TEST(Validation, EveryLevelPieceCodeAndNoOther) {
    const std::vector<int> pieces{0, 1, 2, 7, 11, 12, 13, 14, 15, 16, 17, 22, 23, 24, 25,
                                  26, 27, 28, 30, 31, 32, 34, 36, 38, 39, 40, 41, 42, 48};
    // The scan starts below zero and runs well past 48, the highest valid code, so gaps in the
    // list and both ends are checked.
    for (int code = -5; code < 120; ++code) {
        bool expected = std::find(pieces.begin(), pieces.end(), code) != pieces.end();
        EXPECT_EQ(level_piece_code(code), expected) << "code " << code;
    }
}

struct LevelCase {
    const char* name;
    std::string text;
    bool accepted;
};

std::string pieces_text(std::vector<level::Piece> pieces) { return level::write_pieces(pieces); }

TEST(Validation, LevelTexts) {
    // Pieces are written as code, x, y. The area's limits are inclusive: x from -96 to 1376 and y
    // from -96 to 816, so -96 passes and -96.5 fails.
    const LevelCase cases[] = {
        {"small level", server_test::level_text(3), true},
        {"the largest level", server_test::level_text(4096), true},
        {"one piece too many", server_test::level_text(4097), false},
        {"no pieces", "[]", false},
        {"not a list", "hello", false},
        {"pieces cut short", "[0,48]", false},
        {"a text where a number goes", "[0,\"a\",48]", false},
        {"a fractional code", "[0.5,48,48]", false},
        {"a dropped item is no piece", pieces_text({{3, 48, 48}}), false},
        {"a fighter is no piece", pieces_text({{47, 48, 48}}), false},
        {"every corner of the allowed area", pieces_text({{0, -96, -96}, {0, 1376, 816}, {48, 1376, -96}, {1, -96, 816}}), true},
        {"fractional positions", pieces_text({{13, 100.25, 200.75}}), true},
        {"left of the room", pieces_text({{0, -96.5, 48}}), false},
        {"right of the room", pieces_text({{0, 1376.5, 48}}), false},
        {"above the room", pieces_text({{0, 48, -97}}), false},
        {"below the room", pieces_text({{0, 48, 817}}), false},
        {"not a number", "[0,nan,48]", false},
        {"infinite", "[0,inf,48]", false},
        {"a line break at the end", server_test::level_text(3) + "\n", true},
    };
    for (const LevelCase& c : cases) {
        // No value means the text is accepted; otherwise the value is the reason, which is added
        // to the failure message.
        auto problem = level_text_problem(c.text);
        EXPECT_EQ(!problem.has_value(), c.accepted) << c.name << (problem ? ": " + *problem : "");
        if (problem) {
            EXPECT_EQ(problem->find('O'), std::string::npos) << c.name << ": the reason would break the refusal marker";
        }
    }
}

TEST(Validation, LowerCase) { EXPECT_EQ(to_lower("CaStLe09"), "castle09"); }

}  // namespace
