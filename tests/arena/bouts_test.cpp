// Computer-only bouts: the causes the bot table gives deaths, tried on small rooms where each cause is
// certain, and ten seeded bouts in every arena once computer fighters move.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "game/bouts.h"
#include "level/arena_grid.h"
#include "ui/salas.h"

namespace {

std::vector<std::string> layout_of(const std::vector<std::string>& bottom) {
    std::vector<std::string> rows(level::grid_rows - bottom.size(), std::string(level::grid_columns, '.'));
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    std::string text;
    for (std::string r : rows) {
        r.resize(level::grid_columns, '.');
        text += r + "\n";
    }
    std::string error;
    auto grid = level::parse_arena(text, error);
    EXPECT_TRUE(grid) << error;
    std::vector<std::string> out;
    if (grid)
        for (const std::string& l : level::arena_layout("prueba", *grid))
            if (l[0] != '#') out.push_back(l);
    return out;
}

struct CauseCase {
    const char* name;
    std::vector<std::string> rows;  ///< marker 1 meets the cause; 2 to 4 stand far off and safe
    const char* cause;
    int by_frame;                   ///< the death comes by this frame of the bout
};

const CauseCase kCauses[] = {
    {"Fall", {".....1................234..", "###.....###################"}, "fall", 60},
    {"Spikes", {".....1................234..", "#####^#####################"}, "bloque_pinche", 10},
    {"FixedLaser", {".....1................234..", "#####|#####################", "###########################"},
     "laser_fijo", 70},
    {"Barrel", {".....1x...............234..", "###########################"}, "explosion", 120},
    // The crossbow aims at the nearest fighter, the first marker; the others are out of its range.
    {"Arrow", {".Y...1................234..", "###########################"}, "flecha", 140},
};

class DeathCause : public ::testing::TestWithParam<CauseCase> {};

TEST_P(DeathCause, IsNamedInTheBoutsDeaths) {
    const CauseCase& c = GetParam();
    // The fighters stand where they land, as the player's does without input: each cause is met by
    // standing on it, and the computer's would go their own way.
    bouts::Bout b = bouts::play_layout("prueba", layout_of(c.rows), 1, 200, true);
    ASSERT_TRUE(b.played);
    EXPECT_EQ(b.deaths, (std::map<std::string, int>{{c.cause, 1}})) << "one death, by " << c.cause;
    EXPECT_GE(b.last_death, 1);
    EXPECT_LE(b.last_death, c.by_frame);
    EXPECT_FALSE(b.decided) << "three fighters are left";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const CauseCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Causes, DeathCause, ::testing::ValuesIn(kCauses), [](const auto& i) { return i.param.name; });

TEST(Bouts, AnIdleBoutRunsToTheTimerAndIsNotDecided) {
    bouts::Bout b =
        bouts::play_layout("prueba", layout_of({".....1................234..", "###########################"}), 1, 1100, true);
    ASSERT_TRUE(b.played);
    EXPECT_FALSE(b.decided);
    EXPECT_FALSE(b.emptied);
    EXPECT_EQ(b.frames, 1001) << "the timer runs out at 1000 frames and the bout is over in the frame after";
    EXPECT_TRUE(b.deaths.empty());
}

// Two spawns side by side with the room's edge behind them: the inner fighter's first blow throws the
// outer one out of the room at once, which the bouts count as a death in the first second. Spread
// over the floor, nobody dies that soon.
TEST(Bouts, ASpawnWithItsBackToTheEdgeBesideAnotherDiesInTheFirstSecond) {
    const std::vector<std::string> side_by_side = layout_of({"13" + std::string(23, '.') + "42", "###########################"});
    const std::vector<std::string> spread = layout_of({"..1....3.........4....2....", "###########################"});
    for (uint64_t seed : {1, 2, 3}) {
        bouts::Bout close = bouts::play_layout("prueba", side_by_side, seed, 300);
        ASSERT_TRUE(close.played);
        EXPECT_GE(close.first_death, 0) << "seed " << seed;
        EXPECT_LT(close.first_death, bouts::quick_death_frames) << "seed " << seed;
        EXPECT_GE(close.deaths["fall"], 1) << "seed " << seed;
        bouts::Bout apart = bouts::play_layout("prueba", spread, seed, 300);
        EXPECT_TRUE(apart.first_death < 0 || apart.first_death >= bouts::quick_death_frames) << "seed " << seed;
    }
}

// The idle player's bouts (markers 3 and 4 get no fighter), on three small rooms that each end one way: the computer walks over a bare
// floor and wins, walks into a spiked stretch before it meets the player, or, started under a ledge it
// cannot reach, stands there while the player lives.
TEST(Bouts, WhatAnIdlePlayersBoutsShow) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int winner;          ///< -1: the timer decides
        bool hazard_unmet;   ///< the computer dies to the arena before meeting the player
        bool standoff;       ///< the computer stands off
    };
    const Case cases[] = {
        {"BareFloor", {"3.1.....................2.4", "###########################"}, 1, false, false},
        {"SpikesOnTheWay", {"3.1.....................2.4", "##########^^^^^############"}, 0, true, false},
        {"LedgeOutOfReach",
         {".............1.............", "............###............", "...........................",
          "...........................", "...........................", "...........................",
          "3............2............4", "###########################"},
         -1, false, true},
    };
    for (const Case& c : cases) {
        bouts::Setup s;
        s.room = "prueba";
        s.layout = layout_of(c.rows);
        s.fighters = 2;
        s.steering = bouts::Steering::idle_player;
        s.seed = 3;
        bouts::Bout b = bouts::play(s);
        ASSERT_TRUE(b.played) << c.name;
        EXPECT_FALSE(b.slot[0].computer) << c.name;
        EXPECT_TRUE(b.slot[1].computer) << c.name;
        EXPECT_FALSE(b.slot[2].spawned) << c.name << ": two fighters only";
        EXPECT_EQ(b.winner, c.winner) << c.name;
        EXPECT_EQ(b.hazard_deaths_unmet(), c.hazard_unmet ? 1 : 0) << c.name << ": death " << b.slot[1].death;
        EXPECT_EQ(b.slot[1].standoff, c.standoff) << c.name;
        EXPECT_FALSE(b.slot[0].standoff) << c.name << ": the player's fighter is nobody's to steer";
        if (c.hazard_unmet) {
            EXPECT_EQ(b.slot[1].death, "bloque_pinche") << c.name;
        }
        if (c.winner == 1) {
            EXPECT_TRUE(b.slot[1].met && b.slot[0].died_at > 0) << c.name;
        }
    }
}

// Bouts on threads come back in the setups' order and as they come one at a time.
TEST(Bouts, ThreadsChangeNothingButTheTime) {
    std::vector<bouts::Setup> setups;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        bouts::Setup s;
        s.room = "nivel3";
        s.seed = seed;
        setups.push_back(s);
    }
    bouts::Run one, four;
    four.threads = 4;
    std::vector<bouts::Bout> a = bouts::play_all(setups, one), b = bouts::play_all(setups, four);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_TRUE(a[i].played);
        EXPECT_EQ(a[i].frames, b[i].frames) << "seed " << i + 1;
        EXPECT_EQ(a[i].winner, b[i].winner) << "seed " << i + 1;
        EXPECT_EQ(a[i].deaths, b[i].deaths) << "seed " << i + 1;
    }
}

// The fairness bar: two spawns that never win (as when they are thrown out at the bell) fail it, an
// even spread of wins and a mild lean do not.
TEST(Bouts, WinsByTwoSlotsOnlyAreUnfairAnEvenSpreadIsNot) {
    struct Case {
        int wins[4];
        bool unfair;
    };
    for (const Case& c : {Case{{0, 0, 25, 25}, true}, Case{{40, 4, 3, 3}, true}, Case{{13, 12, 13, 12}, false},
                          Case{{17, 12, 11, 10}, false}}) {
        bouts::Table t;
        std::copy(std::begin(c.wins), std::end(c.wins), t.wins);
        EXPECT_EQ(t.slots_unfair(), c.unfair) << c.wins[0] << " " << c.wins[1] << " " << c.wins[2] << " " << c.wins[3]
                                              << ": skew " << t.slot_skew();
    }
}

// What every arena is held to, through the bouts the bot program's --limits plays: the idle player's
// twenty seeds one-on-one and four-strong, and fifty seeds of four computers.
bouts::Limits arena_limits() {
    bouts::Limits l;
    l.idle_seeds = 20;
    l.computer_seeds = 50;
    return l;
}

std::string report(const bouts::ArenaReport& r) { return "\n" + bouts::limits_header() + "\n" + bouts::limits_row(r); }

class ArenaBouts : public ::testing::TestWithParam<std::string> {};

// A player who never touches the controls, against one computer and against three: the computer
// reaches him and wins (he wins at most one bout in ten one-on-one, one in twenty four-strong), and
// the arena does not kill the computer on its way to him (at most a tenth of its deaths come before
// it met anyone).
TEST_P(ArenaBouts, AnIdlePlayerRarelyWinsAndTheComputerReachesHim) {
    const bouts::ArenaReport r = bouts::measure_arena(GetParam(), arena_limits(), {}, true, false);
    ASSERT_EQ(r.idle_duel.bouts, 20);
    ASSERT_EQ(r.idle_four.bouts, 20);
    EXPECT_TRUE(r.idle_duel_ok()) << "the idle player won " << r.idle_duel.wins[0] << " of 20 one-on-one" << report(r);
    EXPECT_TRUE(r.idle_four_ok()) << "the idle player won " << r.idle_four.wins[0] << " of 20 against three" << report(r);
    EXPECT_TRUE(r.unmet_hazard_ok()) << "the arena killed the computer on its way to the player" << report(r);
}

// Seeded bouts of four computers. Of the first ten: most decided before the timer, none where everyone
// is dead by frame 100 or where a fighter dies in the first second of the fight (a spawn that gives no
// chance), and the player's slot reaches someone to attack. Over all of them: the wins by slot no more
// uneven than chance makes them once in a thousand tables, so that no spawn is better than another.
TEST_P(ArenaBouts, ComputerBoutsAreFoughtOutAndEverySpawnWinsItsShare) {
    const bouts::Limits limits = arena_limits();
    const bouts::ArenaReport r = bouts::measure_arena(GetParam(), limits, {}, false, true);
    ASSERT_EQ(r.first_ten.bouts, 10);
    ASSERT_EQ(r.computers.bouts, limits.computer_seeds);
    const bouts::Table& t = r.first_ten;
    EXPECT_GE(t.decided, 6) << bouts::row(t);
    EXPECT_EQ(t.early_wipes, 0) << bouts::row(t);
    EXPECT_EQ(t.quick_deaths, 0) << "a fighter died within " << bouts::quick_death_frames
                                 << " frames of the countdown: " << bouts::row(t);
    EXPECT_GE(t.slot0_attacked, 1) << "the player's slot never reached anyone: " << bouts::row(t);
    EXPECT_TRUE(r.slots_ok()) << "the wins by slot are uneven: " << bouts::row(r.computers);
}

INSTANTIATE_TEST_SUITE_P(Arenas, ArenaBouts, ::testing::ValuesIn(salas_de_lucha()), [](const auto& i) { return i.param; });

}  // namespace
