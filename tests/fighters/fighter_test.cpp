// The fighter's update: deadly contacts, leaving the room, the lone-fighter test, death and sounds.
#include <gtest/gtest.h>

#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// A fight room without a controller: a floor, and fighters the test places itself.
struct Arena : ::testing::Test {
    World w;
    void SetUp() override { w.start_layout("arena", {floor_row(672)}); }

    // The order of calls matters: fighters update in the order they are created, and several tests
    // depend on who goes first. num must differ between fighters, or the later one takes over the
    // slot in jugador. The field jugador on the fighter is left alone, so a test that needs the
    // player's fighter sets it itself.
    personaje* fighter(double x, double y, int num) {
        personaje* p = w.room().create<personaje>(x, y);
        p->num = num;
        w.g().jugador[num] = engine::Room::ref(p);
        return p;
    }
};

TEST_F(Arena, SpikesKillOnFirstContactWhateverTheHealth) {
    w.room().create(level::code(level::Kind::bloque_pinche), 600, 624);
    personaje* a = fighter(624, 560, 0);
    personaje* b = fighter(200, 600, 1);
    a->vida = 20;
    // The reference is taken while the fighter exists. After the loop a may point to a destroyed
    // instance, so only ra is used to ask about it.
    auto ra = engine::Room::ref(a);
    int frames = 0;
    while (w.room().exists(ra) && frames < 30) {
        w.step(1);
        ++frames;
    }
    EXPECT_FALSE(w.room().exists(ra)) << "a fighter landing on spikes must die";
    EXPECT_LT(frames, 30);
    EXPECT_EQ(w.audio().plays("morir"), 1);
    EXPECT_TRUE(w.room().exists(engine::Room::ref(b)));
}

TEST_F(Arena, LeavingTheRoomKills) {
    personaje* a = fighter(-200, 600, 0);  // entirely outside the room on the left
    // A second fighter keeps the first from being alone, so the lone-fighter rule plays no part.
    fighter(600, 600, 1);
    auto ra = engine::Room::ref(a);
    w.step(1);
    EXPECT_FALSE(w.room().exists(ra));
}

TEST_F(Arena, TheSurvivorWinsScoresOnceAndCannotAttack) {
    personaje* a = fighter(300, 600, 0);
    personaje* b = fighter(900, 600, 1);
    w.step(2);
    EXPECT_FALSE(w.g().ganador_partida);
    b->vida = 0;
    w.step(1);  // b dies in its own update, after a's
    EXPECT_FALSE(w.g().ganador_partida) << "a's update ran before b died";
    // Set by hand so that the 0 checked after the step must come from the fighter's own update.
    a->pegar = 1;
    w.step(1);
    // Must stop the test when empty, since the value is dereferenced next; the winner's number 0
    // could not be told from "no winner" without the optional.
    ASSERT_TRUE(w.g().ganador_partida);
    EXPECT_EQ(*w.g().ganador_partida, 0);
    EXPECT_EQ(w.g().ganador, 0);
    EXPECT_EQ(a->pegar, 0) << "a lone fighter never attacks";
    // The survivor stays alone for 20 more frames, so a score added per frame would show up as
    // more than 1.
    w.step(20);
    EXPECT_EQ(w.g().puntos_jugador[0], 1) << "the win is scored once";
    EXPECT_EQ(w.g().puntos_jugador[1], 0);
}

TEST_F(Arena, WhenTheLastTwoLoseTheirHealthTogetherTheOneUpdatedLaterScores) {
    personaje* a = fighter(300, 600, 0);
    personaje* b = fighter(900, 600, 1);
    w.step(2);
    a->vida = 0;
    b->vida = -1;
    // One frame settles it: a goes first and dies, then b finds itself alone and scores before its
    // own death in the same update.
    w.step(1);
    EXPECT_EQ(w.room().count<personaje>(), 0);
    ASSERT_TRUE(w.g().ganador_partida);
    EXPECT_EQ(*w.g().ganador_partida, 1);
    EXPECT_EQ(w.g().puntos_jugador[1], 1);
    EXPECT_EQ(w.g().puntos_jugador[0], 0);
}

TEST_F(Arena, NoLoneFighterWinsInAWalkThroughRoom) {
    World hub;
    hub.start_layout("nivel_principio", {floor_row(672)});
    personaje* a = hub.room().create<personaje>(300, 600);
    a->num = 0;
    // In the arena a single frame alone is enough to win, so five without a winner show that the
    // rule is off here.
    hub.step(5);
    EXPECT_FALSE(hub.g().ganador_partida);
    EXPECT_EQ(hub.g().puntos_jugador[0], 0);
}

TEST_F(Arena, KnockBackLastsTenFramesAndASecondBlowTurnsItWithoutExtendingIt) {
    personaje* a = fighter(600, 600, 0);
    fighter(100, 600, 1);
    w.step(20);
    recibir_golpe(*a, 1, 0);
    w.step(5);
    EXPECT_EQ(a->contr_impulso_golpe, 1);
    // Comes halfway through the push. If it restarted the count, the push would last until frame
    // 15 instead of ending after frame 10.
    recibir_golpe(*a, 1, 180);
    EXPECT_EQ(a->dir_recibe_golpe, 180);
    w.step(5);
    EXPECT_EQ(a->contr_impulso_golpe, 1) << "pushed in each of the 10 frames after the first blow";
    w.step(1);
    EXPECT_EQ(a->contr_impulso_golpe, 0) << "the knock-back ends 10 frames after the first blow";
    EXPECT_EQ(a->vida, 8);
}

TEST_F(Arena, KeysFAndDStepEveryFightersStyleWithinZeroToThree) {
    personaje* a = fighter(300, 600, 0);
    personaje* b = fighter(900, 600, 1);
    // Five presses go past the limit: 0, 1, 2, 3, 3, 3. The release gets its own frame so that the
    // next press is a new one.
    for (int i = 0; i < 5; ++i) {
        w.input("key F press");
        w.step(1);
        w.input("key F release");
        w.step(1);
    }
    EXPECT_EQ(a->tipo_lucha, 3);
    EXPECT_EQ(b->tipo_lucha, 3);
    w.input("key D press");
    w.step(1);
    // One press of D leads from 3 to 2, so the extra presses of F were not stored up.
    EXPECT_EQ(a->tipo_lucha, 2);
}

TEST_F(Arena, ThePlayersFighterTakesThePlayersNameOneFrameAfterCreation) {
    w.g().nombre = "Zaza";
    personaje* a = fighter(300, 600, 0);
    // Set after creation, so the name can be taken no earlier than the first update.
    a->jugador = 1;
    personaje* b = fighter(900, 600, 1);
    EXPECT_EQ(a->nombre, "Korbo");
    w.step(1);
    EXPECT_EQ(a->nombre, "Zaza");
    EXPECT_EQ(b->nombre, "Korbo");
}

TEST_F(Arena, AFighterWhoseStyleWearsOffLosesItsBeamInTheSameFrame) {
    personaje* a = fighter(300, 600, 0);
    fighter(900, 600, 1);
    personaje* beam_end = fighter(600, 100, 2);  // any instance stands in for the beam's far end
    // Kept from before the step, because the instance itself is expected to be gone afterwards.
    auto end_ref = engine::Room::ref(beam_end);
    a->tipo_lucha = 10;
    a->inst_laser = beam_end->handle;
    // Timer 2 ends the borrowed style; set to 1 it runs out in the very next frame, where both the
    // style and the beam's end are checked.
    a->set_timer(2, 1);
    w.step(1);
    EXPECT_EQ(a->tipo_lucha, 0);
    EXPECT_FALSE(w.room().exists(end_ref));
}

}  // namespace
