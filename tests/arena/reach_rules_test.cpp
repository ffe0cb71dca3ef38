// The reach rules that every arena is built to, tried by the real fighter on the pad: each jump the
// rules allow, the fighter makes; the first one beyond them, it does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fighters/personaje.h"
#include "level/arena_grid.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// The layout lines of a grid, without the comments a file would hold.
std::vector<std::string> layout_of(const level::ArenaGrid& g) {
    std::vector<std::string> out;
    for (const std::string& l : level::arena_layout("prueba", g))
        if (l[0] != '#') out.push_back(l);
    return out;
}

struct JumpCase {
    const char* name;
    std::vector<std::string> rows;  ///< marker 1 is the jumper
    level::Spot target;             ///< where it means to land
    bool rules_allow;               ///< whether the rules say the target is one move from the start
    int hold;                       ///< frames the pad is held up and to the right
};

// Fifteen rows: sky above the rows each case draws.
std::vector<std::string> with_sky(std::vector<std::string> bottom) {
    std::vector<std::string> rows(level::grid_rows - bottom.size(), std::string(level::grid_columns, '.'));
    rows.insert(rows.end(), bottom.begin(), bottom.end());
    return rows;
}

// The jumper stands on column 6 of the floor (row 14); markers 2 to 4 wait far to the right.
const JumpCase kCases[] = {
    // Two rows up from a run-up of one column, under a ceiling that leaves exactly the headroom a jump needs.
    {"ClimbTwoRowsFromARunUp",
     with_sky({"....#######................",
               "...........................",
               "...........................",
               "........###................",
               "......1.###............234.",
               "###########################"}),
     {8, 12}, true, 25},
    // Two rows up over a gap of one column.
    {"ClimbTwoRowsOverOneGap",
     with_sky({"....#######.........234....",
               "...........................",
               "...........................",
               "........###################",
               "......1.###################",
               "#######.###################"}),
     {8, 12}, true, 25},
    // One row up over a gap of two columns.
    {"ClimbOneRowOverTwoGaps",
     with_sky({"......................234..",
               "......1..##################",
               "#######..##################"}),
     {9, 13}, true, 25},
    // One row up from against its wall.
    {"ClimbOneRowFromTheWall",
     with_sky({"......................234..",
               "......1####################",
               "###########################"}),
     {7, 13}, true, 25},
    // Level, over a gap of two columns.
    {"LevelOverTwoGaps",
     with_sky({"......1...............234..",
               "#######..##################"}),
     {9, 14}, true, 25},
    // Level over a block one row high and a gap of one column: the fighter rubs up the block and over.
    {"LevelOverAOneRowBlockAndAGap",
     with_sky({"......................234..",
               "......1#...................",
               "########.##################"}),
     {9, 14}, true, 25},
    // Under a ceiling one row lower: one row up onto the next column.
    {"HopOneRowUnderALowCeiling",
     with_sky({"####################.......",
               "...........................",
               "...................234.....",
               "......1####################",
               "###########################"}),
     {7, 13}, true, 25},
    // Under a ceiling one row lower: level over a gap of one column.
    {"HopOverOneGapUnderALowCeiling",
     with_sky({"####################.......",
               "......................234..",
               "...........................",
               "......1....................",
               "#######.###################"}),
     {8, 14}, true, 25},
    // Beyond the rules: level over two columns under that ceiling.
    {"NotOverTwoGapsUnderALowCeiling",
     with_sky({"####################.......",
               "......................234..",
               "...........................",
               "......1....................",
               "#######..##################"}),
     {9, 14}, false, 25},
    // Beyond the rules: one row up over a gap under that ceiling.
    {"NotOneRowOverAGapUnderALowCeiling",
     with_sky({"####################.......",
               "...........................",
               "...................234.....",
               "......1.###################",
               "#######.###################"}),
     {8, 13}, false, 25},
    // Beyond the rules: two rows up with one row less of headroom.
    {"NotTwoRowsUnderALowerCeiling",
     with_sky({"....#######................",
               "...........................",
               "........###................",
               "......1.###............234.",
               "###########################"}),
     {8, 12}, false, 60},
    // Beyond the rules: three rows up from a run-up.
    {"NotThreeRowsUp",
     with_sky({"........###................",
               "........###................",
               "........###................",
               "......1.###............234.",
               "###########################"}),
     {8, 11}, false, 60},
    // Beyond the rules: level over a block three rows high.
    {"NotLevelOverAThreeRowBlock",
     with_sky({"......................234..",
               ".......#...................",
               ".......#...................",
               "......1#...................",
               "###########################"}),
     {8, 14}, false, 25},
    // Beyond the rules: level over a gap of four columns (three are crossed only onto the lip).
    {"NotOverFourGaps",
     with_sky({"......1...............234..",
               "#######....################"}),
     {11, 14}, false, 25},
};

class Jump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jump, TheRulesAndTheFighterAgree) {
    const JumpCase& c = GetParam();
    std::vector<std::string> rows = c.rows;
    for (std::string& r : rows) r.resize(level::grid_columns, '.');
    std::string text;
    for (const std::string& r : rows) text += r + "\n";
    std::string error;
    auto grid = level::parse_arena(text, error);
    ASSERT_TRUE(grid) << error;

    level::ArenaReach reach(*grid);
    ASSERT_TRUE(reach.marker_spots()[0]);
    std::vector<level::Spot> moves = reach.moves_from(*reach.marker_spots()[0]);
    bool allowed = std::find(moves.begin(), moves.end(), c.target) != moves.end();
    ASSERT_EQ(allowed, c.rules_allow) << "the rules changed: this case no longer shows their limit";

    World w;
    w.g().cant_enemigos = 2;
    w.start_layout("prueba", layout_of(*grid));
    w.step(61);  // the countdown
    personaje* p = w.room().get(w.g().jugador[0]);
    ASSERT_NE(p, nullptr);
    w.input("touch 0 down 240 510");  // the pad held at 45 degrees: walk right and jump
    w.step(c.hold);
    w.input("touch 0 up");
    w.step(40);
    // On the target: standing on its row, at or past its column (the platforms run on to the right).
    p = w.room().get(w.g().jugador[0]);
    double left = level::cell_x(c.target.col);
    bool on_target = p && std::fabs(p->y + level::fighter_height / 2 - level::cell_y(c.target.row)) < 4 &&
                     p->x > left - level::fighter_half_width;
    EXPECT_EQ(on_target, c.rules_allow)
        << (p ? "the fighter ended at (" + std::to_string(p->x) + ", " + std::to_string(p->y) + ")" : "the fighter died")
        << "; the target is row " << c.target.row << " from x " << left;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const JumpCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Rules, Jump, ::testing::ValuesIn(kCases), [](const auto& i) { return i.param.name; });

// A spinning saw is twice as wide as its cell: the rules close the cells beside it, and a fighter standing
// in one dies there, while one a column further off lives.
TEST(Rules, ASawClosesTheCellsBesideItAndNoFurther) {
    std::string text;
    for (const std::string& r : with_sky({"....1s.3..............24...", "###########################"})) text += r + "\n";
    std::string error;
    auto grid = level::parse_arena(text, error);
    ASSERT_TRUE(grid) << error;
    level::ArenaReach reach(*grid);
    EXPECT_FALSE(reach.passable(4, 13)) << "the cell beside the saw is closed";
    EXPECT_TRUE(reach.passable(7, 13)) << "two columns off, the cell is open";
    World w;
    w.g().cant_enemigos = 4;
    w.start_layout("prueba", layout_of(*grid));
    w.step(90);
    EXPECT_FALSE(w.room().exists(w.g().jugador[0])) << "the fighter beside the saw lives";
    EXPECT_TRUE(w.room().exists(w.g().jugador[2])) << "the fighter two columns off the saw died";
}

// Explosive blocks are bodies that fall: one over thin air is a problem the checker names, and in play
// it drops out of the room before anyone comes near; one on the ground is still there to be set off.
TEST(Rules, AFallingPieceMustRestOnSomething) {
    std::string text;
    for (const std::string& r : with_sky({"1.X...X.................234",
                                          "#...X######################",
                                          "#...#######################"}))
        text += r + "\n";
    std::string error;
    auto grid = level::parse_arena(text, error);
    ASSERT_TRUE(grid) << error;
    const std::vector<std::string> problems = level::check_arena(*grid);
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& p) { return p.find("has nothing under it and falls") != std::string::npos; }),
              1)
        << "only the block over the hole at column 2 hangs in the air";

    World w;
    w.g().cant_enemigos = 4;
    w.start_layout("prueba", layout_of(*grid));
    w.step(60);  // the countdown: nobody moves, nothing is set off
    int fell = 0, stayed = 0;
    for (const engine::Instance* i : w.room().instances())
        if (!i->destroyed && i->code == level::code(level::Kind::bloque_explosivos)) {
            if (i->y > w.room().height()) ++fell;
            else if (std::fabs(i->y - level::cell_y(i->x < 200 ? 13 : 12)) < 1) ++stayed;  // column 4 lies in the floor
        }
    EXPECT_EQ(fell, 1) << "the block over the hole drops out of the room";
    EXPECT_EQ(stayed, 2) << "the blocks resting on stone stay where they were laid";
}

}  // namespace
