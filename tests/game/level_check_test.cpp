// The level check on small purpose-built levels: what it counts, that it repeats itself whatever the
// threads, that it can be stopped, and what it says of a text that is no level to play.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <string>
#include <vector>

#include "level/kind_codes.h"
#include "level/level_string.h"
#include "match/level_check.h"

namespace {

constexpr int floor_y = 672;

/// A floor of plain blocks over the room's width with a spawn marker over each of `marker_cells`
/// (cell columns, 0..26), a spike in the floor under each of `spike_cells`.
std::string level_of(const std::vector<int>& marker_cells, const std::vector<int>& spike_cells = {}) {
    std::vector<level::Piece> pieces;
    for (int c = 0; c < 27; ++c) {
        bool spike = false;
        for (int s : spike_cells) spike = spike || s == c;
        pieces.push_back({level::code(spike ? level::Kind::bloque_pinche : level::Kind::bloque_normal), 48.0 * c,
                          static_cast<double>(floor_y)});
    }
    for (int c : marker_cells)
        pieces.push_back({level::code(level::Kind::contr_pos_jugadores), 48.0 * c + 24, floor_y - 48.0});
    return level::write_pieces(pieces);
}

int sum(const std::vector<int>& v) { return std::accumulate(v.begin(), v.end(), 0); }

CheckOptions bouts(int n, int threads = 2, uint64_t seed = 1) {
    CheckOptions o;
    o.bouts = n;
    o.threads = threads;
    o.seed = seed;
    return o;
}

TEST(LevelCheck, AMirroredDuelIsDecidedAndBothSpawnsWinTheirShare) {
    LevelCheck c = check_level(level_of({8, 18}), bouts(40, 4));
    ASSERT_EQ(c.outcome, CheckOutcome::played) << c.message;
    EXPECT_EQ(c.markers, 2);
    EXPECT_EQ(c.bouts, 40);
    ASSERT_EQ(c.wins_by_spawn.size(), 2u);
    EXPECT_EQ(sum(c.wins_by_spawn), c.decided) << "every decided bout has its winner's spawn";
    EXPECT_GE(c.decided, 30) << check_json(c);
    // Two fighters alike on a flat floor, mirrored: either spawn wins at least a quarter of the bouts
    // (a one-sided 10 of 40 or fewer comes by chance less than once in a thousand).
    EXPECT_GE(c.wins_by_spawn[0], c.decided / 4) << check_json(c);
    EXPECT_GE(c.wins_by_spawn[1], c.decided / 4) << check_json(c);
    EXPECT_EQ(c.early_deaths, 0) << "nobody dies in the first second on a bare floor";
    EXPECT_GT(c.median_frames, 30) << "a bout lasts past its countdown";
    EXPECT_LE(c.median_frames, 1100);
    EXPECT_GE(c.frames, static_cast<long>(c.median_frames) * c.bouts / 2);
}

TEST(LevelCheck, SpawnsOverSpikesGiveEveryFighterAnEarlyDeath) {
    // A marker stands on the floor cell below it; here three of them stand on spikes.
    LevelCheck c = check_level(level_of({4, 13, 22}, {4, 13, 22}), bouts(6));
    ASSERT_EQ(c.outcome, CheckOutcome::played) << c.message;
    EXPECT_EQ(c.early_deaths, 3 * 6) << check_json(c);
    EXPECT_EQ(c.decided, 0) << "nobody is left to win";
    EXPECT_EQ(c.wins_by_spawn, (std::vector<int>{0, 0, 0}));
}

TEST(LevelCheck, TheSameSeedGivesTheSameFiguresWhateverTheThreads) {
    const std::string level = level_of({3, 10, 16, 23});
    const std::string one = check_json(check_level(level, bouts(12, 1, 7)));
    EXPECT_EQ(check_json(check_level(level, bouts(12, 3, 7))), one);
    EXPECT_EQ(check_json(check_level(level, bouts(12, 12, 7))), one);
    EXPECT_NE(check_json(check_level(level, bouts(12, 3, 8))), one) << "another seed plays other bouts";
}

TEST(LevelCheck, TheJsonHoldsTheFiguresInOrder) {
    LevelCheck c;
    c.outcome = CheckOutcome::played;
    c.bouts = 40;
    c.decided = 37;
    c.wins_by_spawn = {20, 17, 0};
    c.median_frames = 412.5;
    c.early_deaths = 2;
    c.frames = 17001;
    EXPECT_EQ(check_json(c),
              "{\"bouts\":40,\"decided\":37,\"wins_by_spawn\":[20,17,0],\"median_frames\":412.5,\"early_deaths\":2,"
              "\"frames\":17001}");
    c.median_frames = 400;
    EXPECT_NE(check_json(c).find("\"median_frames\":400,"), std::string::npos) << check_json(c);
}

// Only the first four markers get a fighter; the fifth is listed and never wins.
TEST(LevelCheck, AFifthMarkerIsCountedAndNeverWins) {
    LevelCheck c = check_level(level_of({2, 8, 13, 18, 24}), bouts(8));
    ASSERT_EQ(c.outcome, CheckOutcome::played) << c.message;
    EXPECT_EQ(c.markers, 5);
    ASSERT_EQ(c.wins_by_spawn.size(), 5u);
    EXPECT_EQ(c.wins_by_spawn[4], 0);
    EXPECT_EQ(sum(c.wins_by_spawn), c.decided);
}

TEST(LevelCheck, WhatIsNotPlayed) {
    struct Case {
        const char* name;
        std::string text;
        CheckOutcome outcome;
        const char* says;
    };
    const Case cases[] = {
        {"text", "hello", CheckOutcome::not_a_level, "not a level"},
        {"cut short", "[0,0,672,48,24]", CheckOutcome::not_a_level, "cut short"},
        {"no marker", level_of({}), CheckOutcome::too_few_markers, "0 spawn markers"},
        {"one marker", level_of({13}), CheckOutcome::too_few_markers, "1 spawn marker;"},
        // two markers on one spot: the room keeps one
        {"one spot", level_of({13, 13}), CheckOutcome::too_few_markers, "1 spawn marker;"},
    };
    for (const Case& k : cases) {
        int played = 0;
        CheckOptions o = bouts(4);
        o.progress = [&](int, int) { ++played; };
        LevelCheck c = check_level(k.text, o);
        EXPECT_EQ(c.outcome, k.outcome) << k.name << ": " << c.message;
        EXPECT_NE(c.message.find(k.says), std::string::npos) << k.name << ": " << c.message;
        EXPECT_EQ(played, 0) << k.name << ": no bout is played";
        EXPECT_EQ(c.bouts, 0) << k.name;
        EXPECT_EQ(c.frames, 0) << k.name;
    }
}

// The editor runs the check on a worker thread, hears of each bout and may stop it.
TEST(LevelCheck, ProgressIsToldBoutByBoutAndACancelStopsIt) {
    const std::string level = level_of({6, 20});
    std::mutex m;
    std::vector<std::pair<int, int>> told;
    CheckOptions o = bouts(10, 3);
    o.progress = [&](int done, int total) {
        std::lock_guard<std::mutex> lock(m);
        told.push_back({done, total});
    };
    LevelCheck full = check_level(level, o);
    ASSERT_EQ(full.outcome, CheckOutcome::played);
    ASSERT_EQ(told.size(), 10u);
    for (size_t i = 0; i < told.size(); ++i) EXPECT_EQ(told[i], std::make_pair(static_cast<int>(i) + 1, 10));

    std::atomic<bool> stop{false};
    int heard = 0;
    CheckOptions c = bouts(200, 2);
    c.cancel = &stop;
    c.progress = [&](int done, int) {
        heard = done;
        if (done >= 3) stop = true;
    };
    LevelCheck cut = check_level(level, c);
    EXPECT_EQ(cut.outcome, CheckOutcome::cancelled);
    EXPECT_EQ(cut.bouts, 0) << "a stopped check gives no figures";
    EXPECT_LT(heard, 10) << "the bouts stop soon after the cancel";
}

}  // namespace
