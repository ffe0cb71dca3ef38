// A bout in the fight room nivel1, from entry to the decision, through the bout controller.
#include <gtest/gtest.h>

#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

struct Bout : ::testing::Test {
    World w;
    contr_juego* controller() { return w.room().first<contr_juego>(); }
    personaje* fighter(int slot) { return w.room().get(w.g().jugador[slot]); }
};

TEST_F(Bout, EntryLocksInputForSixtyFramesAndSpawnsOneFrameLater) {
    w.start("nivel1");
    EXPECT_EQ(w.g().jugabilidad, 0);
    EXPECT_EQ(w.g().fondo, 1) << "nivel1 always shows background 1";
    EXPECT_EQ(w.g().temp, 1000);
    EXPECT_EQ(w.room().count<personaje>(), 0);
    w.step(1);
    EXPECT_EQ(w.room().count<personaje>(), 4);
    w.step(58);
    EXPECT_EQ(w.g().jugabilidad, 0);
    EXPECT_EQ(controller()->temp_jugabilidad, 1);
    w.step(1);
    EXPECT_EQ(w.g().jugabilidad, 1) << "input unlocks 60 frames after entry";
    EXPECT_EQ(w.g().temp, 940) << "the bout timer runs during the countdown";
    EXPECT_EQ(w.audio().plays("musica1") + w.audio().plays("musica2") + w.audio().plays("musica3"), 1);
}

struct ColourCase {
    int order;
    engine::Color slot0, slot3;
};

class SpawnColours : public Bout, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SpawnColours, FightersTakeTheirSlotsColoursFromTheColourOrder) {
    w.g().cant_enemigos = 4;
    w.g().color_personaje = GetParam().order;
    w.start("nivel1");
    w.g().color_personaje = GetParam().order;  // start-up read the (empty) settings file
    w.game().restart_room();
    w.step(2);
    ASSERT_NE(fighter(0), nullptr);
    ASSERT_NE(fighter(3), nullptr);
    EXPECT_EQ(fighter(0)->color, GetParam().slot0);
    EXPECT_EQ(fighter(3)->color, GetParam().slot3);
    EXPECT_EQ(fighter(0)->jugador, 1);
    EXPECT_EQ(fighter(1)->jugador, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fighter(i)->num, i);
}

INSTANTIATE_TEST_SUITE_P(Orders, SpawnColours,
                         ::testing::Values(ColourCase{1, {98, 211, 32}, {64, 131, 204}},
                                           ColourCase{2, {216, 185, 30}, {64, 131, 204}},
                                           ColourCase{3, {219, 42, 42}, {98, 211, 32}},
                                           ColourCase{4, {64, 131, 204}, {98, 211, 32}}),
                         [](const auto& info) { return "order" + std::to_string(info.param.order); });

TEST_F(Bout, TwoFightersSpawnOnTheFirstTwoMarkersAndThePlayerStartsInTheSkinStyle) {
    w.start("nivel1");
    w.g().cant_enemigos = 2;
    w.g().skin_personaje = 12;
    w.game().restart_room();
    w.step(2);
    EXPECT_EQ(w.room().count<personaje>(), 2);
    EXPECT_EQ(fighter(0)->tipo_lucha, 12);
    EXPECT_EQ(fighter(1)->tipo_lucha, 0);
    EXPECT_FALSE(w.room().exists(w.g().jugador[2]));
}

TEST_F(Bout, KillingTheOpponentGivesSlotZeroABoutWinAndTimerOneFiresAHundredFramesLater) {
    w.start("nivel1");
    w.g().cant_enemigos = 2;
    w.game().restart_room();
    w.step(61);
    fighter(1)->vida = 0;
    w.step(2);  // it dies; then the survivor finds itself alone
    EXPECT_EQ(w.g().ganador_partida, 0);
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
    w.step(1);  // the controller, first in the room, sees the winner a frame later
    EXPECT_EQ(controller()->contr_ganador_partida, 1);
    EXPECT_EQ(controller()->timer[1], 100);
    int temp = w.g().temp;
    w.step(5);
    EXPECT_EQ(w.g().temp, temp) << "the bout timer stops once the bout is decided";
    EXPECT_LT(controller()->x, 1280 + 300) << "the banner slides in";
    w.step(94);
    EXPECT_EQ(w.g().jugabilidad, 1);
    w.step(1);
    EXPECT_EQ(w.g().puntos_jugador[0], 1) << "bout wins outlive the restart";
    EXPECT_EQ(w.g().jugabilidad, 0) << "timer 1 moved on: the bout starts over with its countdown";
}

TEST_F(Bout, NobodyWinsWhenTheTimerRunsOut) {
    w.start("nivel1");
    w.step(999);
    EXPECT_EQ(controller()->contr_ganador_partida, 0);
    w.step(1);
    EXPECT_EQ(controller()->contr_ganador_partida, 1);
    EXPECT_EQ(controller()->timer[1], 100);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(w.g().puntos_jugador[s], 0);
}

TEST_F(Bout, AnEmptyArenaEndsTheBoutWithoutAWinner) {
    w.start("nivel1");
    w.g().cant_enemigos = 2;
    w.game().restart_room();
    w.step(61);
    // Both die outside their own updates, as on spikes in the same frame.
    fighter(0)->destroy();
    fighter(1)->destroy();
    w.step(1);
    EXPECT_FALSE(w.g().ganador_partida);
    EXPECT_EQ(controller()->contr_ningun_personaje, 1);
    EXPECT_EQ(controller()->timer[1], 100);
}

TEST_F(Bout, KeyARestartsTheBoutAndKeepsTheBoutWins) {
    w.start("nivel1");
    w.step(70);
    w.g().puntos_jugador[2] = 3;
    w.input("key A press");
    w.step(1);
    EXPECT_EQ(w.g().jugabilidad, 0);
    EXPECT_EQ(w.g().temp, 1000);
    EXPECT_EQ(w.g().puntos_jugador[2], 3);
}

TEST_F(Bout, DropsComeEveryFiftyToTwoHundredFiftyFrames) {
    w.start("nivel1");
    int t = controller()->timer[2];
    EXPECT_GE(t, 50);
    EXPECT_LE(t, 250);
}

}  // namespace
