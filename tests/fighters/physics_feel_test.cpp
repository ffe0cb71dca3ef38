// The physics ranges that make fighters feel right, measured headless on flat ground.
#include <gtest/gtest.h>

#include <algorithm>

#include "fighters/personaje.h"
#include "fighters/personaje_comun.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// A flat floor across the room at y 672, the movement pad, and one fighter standing on the floor.
struct FlatGround : ::testing::Test {
    World w;
    personaje* p = nullptr;

    void SetUp() override {
        w.start_layout("llano", {floor_row(672), pieces({{5, 140, 610}})});
        p = w.room().create<personaje>(400, 600);
        p->jugador = 1;
        w.g().jugador[0] = engine::Room::ref(p);
        w.step(30);  // falls onto the floor and settles
        ASSERT_FALSE(en_el_aire(*p)) << "the fighter should be standing on the floor";
    }
};

TEST_F(FlatGround, HoldingThePadRightWalksFourToEightPixelsAFrame) {
    w.input("touch 0 down 300 610");  // right of the pad's centre: direction 0
    w.step(30);
    double before = p->x;
    w.step(10);
    double per_frame = (p->x - before) / 10;
    EXPECT_GE(per_frame, 4.0) << "walking force too weak for the fighter's mass or friction";
    EXPECT_LE(per_frame, 8.0) << "walking force too strong for the fighter's mass";
    EXPECT_EQ(p->facing(), 1);
}

TEST_F(FlatGround, AJumpRisesOneToTwoHundredPixelsAndLandsWithinTwentyToFortyFrames) {
    double ground_y = p->y;
    w.input("touch 0 down 140 500");  // straight above the pad: direction 90
    w.step(1);
    w.input("touch 0 up");
    double top = ground_y;
    int landed_after = -1;
    for (int f = 1; f <= 80 && landed_after < 0; ++f) {
        w.step(1);
        top = std::min(top, p->y);
        if (f > 3 && !en_el_aire(*p)) landed_after = f;
    }
    double rise = ground_y - top;
    EXPECT_GE(rise, 100.0) << "jump impulse too weak, or gravity too strong";
    EXPECT_LE(rise, 200.0) << "jump impulse too strong, or gravity too weak";
    EXPECT_GE(landed_after, 20) << "the jump is over too soon";
    EXPECT_LE(landed_after, 40) << "the fighter hangs in the air too long";
}

// Stands in for the computer's chase, which sets the horizontal speed to `vel_mov` times
// `velocidad` in the fighter's update, after the speed limits. Created after the fighter, its
// update runs at that point of the frame too: after the fighter's, before the physics step.
struct persecucion : engine::Instance {
    static constexpr int code_of = 903;
    engine::Ref<personaje> quien;
    void on_step() override {
        if (personaje* p = room->get(quien)) p->set_phy_speed(p->vel_mov * p->velocidad, p->phy_speed_y());
    }
};

TEST_F(FlatGround, AComputerFighterSetToFivePixelsAFrameMovesAtThatSpeed) {
    w.game().kinds().add<persecucion>("persecucion");
    p->jugador = 0;
    p->vel_mov = 5;  // the chase's speed straight at a target on the right
    w.room().create<persecucion>(0, 0)->quien = engine::Room::ref(p);
    w.step(5);  // from standing to chasing
    double before = p->x;
    w.step(10);
    EXPECT_NEAR((p->x - before) / 10, 5.0, 0.25) << "friction or damping eats the chase speed";
    EXPECT_FALSE(en_el_aire(*p)) << "the chase should keep the fighter on the floor";
}

TEST_F(FlatGround, ABlowThrowsTheFighterBackASensibleDistance) {
    double start = p->x;
    recibir_golpe(*p, 1, 0);  // a blow towards the right
    w.step(10);               // the knock-back force lasts 10 frames
    w.step(30);               // and then it slides to rest
    double thrown = p->x - start;
    EXPECT_GE(thrown, 50.0) << "a blow barely moves the fighter";
    EXPECT_LE(thrown, 250.0) << "a blow throws the fighter across the room";
    EXPECT_EQ(p->vida, 9);
    EXPECT_EQ(p->contr_impulso_golpe, 0) << "the knock-back should end after 10 frames";
}

}  // namespace
