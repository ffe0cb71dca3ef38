// The movement pad and the attack button, driven by scripted touches.
#include <gtest/gtest.h>

#include <cmath>

#include "fighters/controles.h"
#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

struct Controls : ::testing::Test {
    World w;
    personaje* p = nullptr;
    void SetUp() override {
        w.start_layout("controles", {floor_row(672), pieces({{5, 140, 610}, {6, 1140, 610}})});
        p = w.room().create<personaje>(400, 600);
        p->jugador = 1;
        p->num = 0;
        w.g().jugador[0] = engine::Room::ref(p);
        w.room().create<personaje>(900, 600)->num = 1;  // an opponent, so nobody stands alone
        w.step(30);
    }
};

struct PadCase {
    double dx, dy;            // touch offset from the pad's centre, screen pixels
    std::optional<int> dir;   // expected direccion
    int push;                 // expected facing after walking, 0 = no walk
    bool jumps;
};

class PadDirections : public Controls, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadDirections, TouchSetsDirectionWalkAndJump) {
    const PadCase& c = GetParam();
    double x0 = p->x;
    p->set_facing(-c.push == 0 ? 1 : -c.push);
    w.input("touch 0 down " + std::to_string(140 + c.dx) + " " + std::to_string(610 + c.dy));
    w.step(1);
    EXPECT_EQ(w.g().direccion, c.dir);
    EXPECT_EQ(p->salto, c.jumps ? 1 : 0);
    w.step(5);
    if (c.push != 0) {
        EXPECT_EQ(p->facing(), c.push);
        EXPECT_GT((p->x - x0) * c.push, 5) << "should walk that way";
    } else {
        EXPECT_LT(std::fabs(p->x - x0), 3) << "should not walk";
    }
}

INSTANTIATE_TEST_SUITE_P(Directions, PadDirections,
                         ::testing::Values(PadCase{100, 0, 0, 1, false},        // right
                                           PadCase{100, -100, 45, 1, true},     // up-right walks and jumps
                                           PadCase{0, -100, 90, 0, true},       // straight up only jumps
                                           PadCase{-100, 0, 180, -1, false},    // left
                                           PadCase{0, 100, 270, 0, false},      // down does nothing
                                           PadCase{100, 100, 315, 1, false}),  // down-right walks
                         [](const auto& info) {
                             return "to_" + (info.param.dir ? std::to_string(*info.param.dir) : std::string("none"));
                         });

TEST_F(Controls, ATouchWithinFivePixelsOfTheCentreKeepsTheLastDirection) {
    w.input("touch 0 down 240 610");
    w.step(1);
    ASSERT_EQ(w.g().direccion, 0);
    w.input("touch 0 move 143 610");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0);
}

TEST_F(Controls, SlidingIntoTheRightHalfKeepsTheLastDirectionUntilLifted) {
    w.input("touch 0 down 140 510");
    w.step(1);
    ASSERT_EQ(w.g().direccion, 90);
    w.input("touch 0 move 900 300");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 90);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_FALSE(w.g().direccion);
}

TEST_F(Controls, LiftingAnyFingerClearsTheDirectionForThatFrame) {
    w.input("touch 0 down 1100 650");  // on the attack button
    w.input("touch 1 down 240 610");   // on the pad
    w.step(1);
    ASSERT_EQ(w.g().direccion, 0);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0) << "the pad finger has a higher number and sets it again at once";
}

// How long one press keeps `pegar` at 1, holding the finger down, by style.
struct PressCase {
    int style;
    int hold;        // frames the finger stays down
    int attack_len;  // frames with pegar = 1 counted over the first 24 frames
};

class AttackLengths : public Controls, public ::testing::WithParamInterface<PressCase> {};

TEST_P(AttackLengths, OnePressLastsAsLongAsTheStyleSays) {
    const PressCase& c = GetParam();
    p->tipo_lucha = c.style;
    w.input("touch 2 down 1100 650");
    int attacking = 0;
    for (int f = 0; f < 24; ++f) {
        if (f == c.hold) w.input("touch 2 up");
        w.step(1);
        attacking += p->pegar;
    }
    EXPECT_EQ(attacking, c.attack_len) << "style " << c.style;
}

INSTANTIATE_TEST_SUITE_P(
    ByStyle, AttackLengths,
    ::testing::Values(PressCase{0, 24, 5}, PressCase{0, 2, 2},     // fists: 5 frames, or until lifted
                      PressCase{12, 24, 3},                        // dagger: 3
                      PressCase{2, 2, 10}, PressCase{2, 24, 10},   // pistol: 10 whether tapped or held
                      PressCase{3, 24, 20},                        // machine gun: 20
                      PressCase{4, 24, 24}, PressCase{4, 7, 7},    // flamethrower: while held
                      PressCase{10, 24, 20}, PressCase{10, 4, 4},  // laser gun: 20 or until lifted
                      PressCase{19, 24, 24}, PressCase{15, 24, 20}),
    [](const auto& info) {
        return "style" + std::to_string(info.param.style) + "_held" + std::to_string(info.param.hold);
    });

TEST_F(Controls, HoldingTheButtonWithFistsPunchesFiveFramesEveryTwentyFive) {
    w.input("touch 2 down 1100 650");
    std::string pattern;
    for (int f = 0; f < 55; ++f) {
        w.step(1);
        pattern += p->pegar ? '1' : '0';
    }
    EXPECT_EQ(pattern, std::string(5, '1') + std::string(20, '0') + std::string(5, '1') + std::string(20, '0') +
                           std::string(5, '1'));
}

TEST_F(Controls, ATouchInTheUpperRightQuarterDoesNothing) {
    w.input("touch 2 down 1100 200");
    w.step(3);
    EXPECT_EQ(p->pegar, 0);
}

TEST_F(Controls, APistolTapWhoseStyleWearsOffGoesOnAsFistsUntilTheNextPress) {
    p->tipo_lucha = 2;
    p->set_timer(2, 7);  // the pistol wears off after the button's 5-frame timer, within its 10
    w.input("touch 2 down 1100 650");
    w.step(1);
    w.input("touch 2 up");
    w.step(15);
    EXPECT_EQ(p->tipo_lucha, 0);
    EXPECT_EQ(p->pegar, 1) << "timer 2 found style 0 and did not end the attack";
    w.input("touch 2 down 1100 650");
    w.step(5);
    EXPECT_EQ(p->pegar, 1);
    w.step(1);
    EXPECT_EQ(p->pegar, 0) << "the next press ends it after 5 frames";
}

TEST_F(Controls, ArrowKeysAndSpaceStandInForFingers) {
    w.input("key right press");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 0);
    w.input("key up press");
    w.step(1);
    EXPECT_EQ(w.g().direccion, 45);
    w.input("key right release");
    w.input("key up release");
    w.step(1);
    EXPECT_FALSE(w.g().direccion);
    w.input("key space press");
    w.step(1);
    EXPECT_EQ(p->pegar, 1);
}

}  // namespace
