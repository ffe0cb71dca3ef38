// Round trips and refusals of the level string.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "level/level_string.h"
#include "level/piece_bounds.h"

using level::List;

namespace {

struct RoundTripCase {
    const char* name;
    List list;
};

class LevelStringRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Writes the list, checks the characters of the line, reads it back and compares element by
// element. The ASSERTs on the optional and on the size come first because the loop dereferences
// the one and indexes by the other.
TEST_P(LevelStringRoundTrip, ReadsBackExactly) {
    const List& list = GetParam().list;
    std::string line = level::write(list);
    // None of these may appear raw, whatever the list holds. The "texts" case contains most of
    // them inside a string and "escapes" has a newline, so the writer has to encode them.
    for (char bad : std::string("&=?+% \n\r"))
        EXPECT_EQ(line.find(bad), std::string::npos) << "line carries '" << bad << "': " << line;
    auto back = level::read(line);
    ASSERT_TRUE(back.has_value()) << "could not read back: " << line;
    ASSERT_EQ(back->size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // The variant index is compared before the value, since std::get on the wrong alternative
        // throws. It also keeps the string "1" apart from the number 1.0 in the "mixed" case.
        ASSERT_EQ(back->at(i).index(), list[i].index()) << "element " << i << " changed type";
        if (auto* d = std::get_if<double>(&list[i])) {
            double b = std::get<double>(back->at(i));
            // -0.0 == 0.0 is true, so the value comparison alone would not notice a lost minus
            // sign.
            EXPECT_EQ(std::signbit(b), std::signbit(*d)) << "element " << i;
            // Equality is exact, with no tolerance: 1.0 / 3.0 and 5e-324, the smallest positive
            // double, must survive the trip through text unchanged.
            EXPECT_EQ(b, *d) << "element " << i << " in " << line;
        } else {
            EXPECT_EQ(std::get<std::string>(back->at(i)), std::get<std::string>(list[i]));
        }
    }
}

/// A case reads as its name in test listings and failures.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(
    AwkwardLists, LevelStringRoundTrip,
    ::testing::Values(
        RoundTripCase{"empty", {}},
        RoundTripCase{"pieces", {0.0, 48.0, 672.0, 48.0, 120.0, 600.0}},
        RoundTripCase{"negative", {-1.0, -0.0, -48.0, -1e-300}},
        RoundTripCase{"fractional", {0.1, 2.5, 1.0 / 3.0, 123456.789, 1e20, 5e-324}},
        RoundTripCase{"extremes", {std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()}},
        RoundTripCase{"texts", {std::string(""), std::string("Korbo"), std::string("a b&c=d?e+f%g")}},
        RoundTripCase{"escapes", {std::string("\"quoted\" \\back\\ ,[]"), std::string("línea\nnueva\x01")}},
        RoundTripCase{"mixed", {std::string("x"), 1.0, std::string("1"), -2.25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelString, RefusesMalformedText) {
    for (const char* bad : {"", "[", "]", "[1,", "[1,]", "[,1]", "[1 2]", "[\"open]", "[\"bad\\zz\"]",
                            "[1]x", "1,2,3", "[abc]", "[\"a b\"]", "[1,,2]",
                            // numbers that are not finite, in every spelling the number parser takes
                            "[nan]", "[NaN]", "[-nan]", "[inf]", "[-inf]", "[infinity]", "[INF]", "[1e400]",
                            "[-1e400]"}) {
        EXPECT_FALSE(level::read(bad).has_value()) << "accepted: " << bad;
    }
}

// A piece is three consecutive list elements, the code and then two coordinates. The code has to
// be a whole number, while coordinates may be negative or fractional, as in {11, -48, 12.5}.
TEST(LevelString, PiecesRoundTripAndRefuseBadShapes) {
    std::vector<level::Piece> pieces{{48, 72, 600}, {0, 0, 672}, {11, -48, 12.5}};
    auto back = level::read_pieces(level::write_pieces(pieces));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, pieces);

    // An empty list is valid and means no pieces: zero is a multiple of three.
    EXPECT_TRUE(level::read_pieces("[]").has_value());
    EXPECT_FALSE(level::read_pieces("[1,2]")) << "length not a multiple of three";
    EXPECT_FALSE(level::read_pieces("[1.5,2,3]")) << "fractional code";
    EXPECT_FALSE(level::read_pieces("[\"a\",2,3]")) << "text code";
    EXPECT_FALSE(level::read_pieces("[1,2,\"y\"]")) << "text coordinate";
    EXPECT_FALSE(level::read_pieces("[0,nan,0]")) << "position not a number";
    EXPECT_FALSE(level::read_pieces("[0,0,-inf]")) << "infinite position";
    // Writing does not have to reject a NaN; the refusal is required on the reading side.
    EXPECT_FALSE(level::read_pieces(level::write_pieces({{0, std::nan(""), 0}}))) << "a NaN written is not read back";
}

// A number too small for a double is nearer 0 than anything else and reads as 0, however it is
// spelled; one too large is no position at all.
TEST(LevelString, NumbersBeyondTheRangeOfADouble) {
    const std::string zeros(5000, '0');
    struct Case {
        std::string number;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"0." + zeros + "1", 0.0},
        {"-0." + zeros + "1", -0.0},
        {"1e-400", 0.0},
        {"0.001e-99999999999999", 0.0},
        {"1" + zeros + "e-5400", 0.0},
        {"1" + zeros + "e-5200", 1e-200},
        {"1" + zeros, std::nullopt},
        {"1e400", std::nullopt},
        {"0.01e311", std::nullopt},
        {"-1e400", std::nullopt},
    };
    for (const Case& c : cases) {
        auto list = level::read("[" + c.number + "]");
        ASSERT_EQ(list.has_value(), c.read.has_value()) << c.number.substr(0, 40);
        if (!c.read) continue;
        double v = std::get<double>(list->at(0));
        EXPECT_EQ(v, *c.read) << c.number.substr(0, 40);
        EXPECT_EQ(std::signbit(v), std::signbit(*c.read)) << c.number.substr(0, 40);
    }
}

struct BoundsCase {
    const char* name;
    double x, y;
    bool inside;
};

class PieceBounds : public ::testing::TestWithParam<BoundsCase> {};

// The limits are inclusive. With cells of 48, two cells are 96, so x runs from -96 to 1280 + 96 =
// 1376 and y from -96 to 720 + 96 = 816.
TEST_P(PieceBounds, TheRoomAndTwoCellsAroundIt) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(level::piece_in_bounds(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(
    Positions, PieceBounds,
    ::testing::Values(BoundsCase{"room_corner", 0, 0, true}, BoundsCase{"far_corner", 1280, 720, true},
                      BoundsCase{"top_left_margin", -96, -96, true}, BoundsCase{"bottom_right_margin", 1376, 816, true},
                      BoundsCase{"past_left", -96.5, 0, false}, BoundsCase{"past_right", 1376.5, 0, false},
                      BoundsCase{"past_top", 0, -97, false}, BoundsCase{"past_bottom", 0, 817, false},
                      BoundsCase{"huge", 1e300, 0, false}, BoundsCase{"nan_x", std::nan(""), 0, false},
                      BoundsCase{"nan_y", 0, std::nan(""), false},
                      BoundsCase{"infinite", 0, -std::numeric_limits<double>::infinity(), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Mutations of a good line (cut, flipped and inserted characters) are read back or refused, never
// misread: whatever is accepted writes back to a line that reads the same.
TEST(LevelString, MutatedLinesAreRefusedOrReadConsistently) {
    // The sample mixes a negative fraction, an escaped quote and a very small number, so that
    // mutations reach the different branches of the reader.
    const std::string good = level::write({0.0, 48.0, -672.5, std::string("a\"b"), 1e-7});
    const std::string alphabet = "[]\",.-+e0123456789\\x ";
    // A fixed seed and a generator written out here give the same 5000 lines on every run and
    // platform, so a failure can be repeated.
    uint64_t seed = 12345;
    auto next = [&seed]() {
        // The unsigned product wraps modulo 2^64 by definition. The shift keeps the upper 31 bits
        // because the low bits of such a generator repeat with short periods, which the small
        // remainders below would expose.
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>(seed >> 33);
    };
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string s = good;
        for (int m = 0, n = 1 + static_cast<int>(next() % 3); m < n; ++m) {
            // The position may equal the length: erase then removes nothing, insert appends, and
            // the replacement checks for it.
            size_t at = next() % (s.size() + 1);
            switch (next() % 3) {
                case 0: s.erase(at, 1); break;
                case 1: s.insert(at, 1, alphabet[next() % alphabet.size()]); break;
                default: if (at < s.size()) s[at] = alphabet[next() % alphabet.size()];
            }
        }
        auto list = level::read(s);
        if (!list) continue;
        ++accepted;
        // The comparison is between written forms, not with s, because a mutated line may spell an
        // accepted number in a way the writer would not.
        auto again = level::read(level::write(*list));
        ASSERT_TRUE(again) << s;
        EXPECT_EQ(level::write(*again), level::write(*list)) << s;
    }
    // Without this the loop could pass by refusing every line.
    EXPECT_GT(accepted, 0) << "some mutations (a digit changed) must still read";
}

struct SalvageCase {
    const char* name;
    std::string text;
    std::vector<level::Piece> pieces;
};

// What a damaged level still gives: whole triplets up to where the list breaks, spoiled triplets skipped.
TEST(LevelString, SalvageKeepsTheWholeTripletsOfADamagedLevel) {
    const std::vector<level::Piece> two = {{0, 96, 288}, {13, 144, 288}};
    const SalvageCase cases[] = {
        {"whole", "[0,96,288,13,144,288]", two},
        {"line break", "[0,96,288,13,144,288]\r\n", two},
        {"empty", "", {}},
        {"no list", "hello", {}},
        {"empty list", "[]", {}},
        {"cut after a triplet", "[0,96,288,13,144,288,7", two},
        {"cut inside a number", "[0,96,288,13,144,28", {{0, 96, 288}}},
        {"cut after a comma", "[0,96,288,", {{0, 96, 288}}},
        {"broken text stops it", "[0,96,288,\"ab\x01\",1,2,13,144,288]", {{0, 96, 288}}},
        {"a text spoils its triplet", "[0,96,288,\"x\",1,2,13,144,288]", two},
        {"not finite", "[0,nan,1,0,96,288,0,1,inf,13,144,288]", two},
        {"code not whole", "[0.5,1,2,0,96,288,13,144,288]", two},
        {"garbage word", "[0,96,288,zz,1,2,13,144,288]", two},
        {"leftover items", "[0,96,288,13,144,288,5,6]", two},
    };
    for (const SalvageCase& c : cases) EXPECT_EQ(level::salvage_pieces(c.text), c.pieces) << c.name;
}

}  // namespace

