// A bout in the fight room nivel1, from entry to the decision, through the bout controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "level/kind_codes.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Shared access to the world. Fighters are looked up through the handle in jugador[slot] at each
// call, so a test sees the current occupant after a restart; the result can be null, which is why
// some tests assert on it first.
struct Bout : ::testing::Test {
    World w;
    contr_juego* controller() { return w.room().first<contr_juego>(); }
    personaje* fighter(int slot) { return w.room().get(w.g().jugador[slot]); }
};

// The steps add up to the 60 frames: 1 for the spawn, 58 that leave one frame on the countdown,
// and 1 that unlocks input. The bout timer loses one per frame over the same stretch, 1000 - 60 =
// 940.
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
    // The sum is tested because which of the three tunes plays is left open; exactly one must have
    // started, and once only.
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
    // The room is entered a second time so that the spawn uses the order set after start-up.
    // Values in g() outlive a restart, which the other tests that change cant_enemigos also rely
    // on.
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

/// A case reads as its name in test listings and failures.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << "order" + std::to_string(c.order); }

// Slots 0 and 3 are enough to tell the orders apart: slot 0 has a different colour in each one,
// while slot 3 changes only between orders 2 and 3.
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

// The frames are counted one by one because the result passes through several objects: the fighter
// dies, the survivor notices it is alone and records the win, and the controller reacts on its
// next update.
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
    // With the 5 frames above this makes 99, which takes timer 1 from 100 to 1; the next frame
    // expires it and leaves -1, the idle value.
    w.step(94);
    EXPECT_EQ(controller()->timer[1], 1);
    w.step(1);
    EXPECT_EQ(controller()->timer[1], -1) << "timer 1 expired";
    // Classic mode (0, the mode at start): the decided bout stays on screen, banner and all.
    EXPECT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().jugabilidad, 1) << "no new countdown: the room did not start over";
    EXPECT_EQ(controller()->x, 630) << "the banner slides 50 a frame from 1580 and stops past the middle, at 630";
    // A long wait shows that the decided state is stable: the room stays and the win is not
    // counted a second time.
    w.step(200);
    EXPECT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().ganador_partida, 0);
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
}

TEST_F(Bout, NobodyWinsWhenTheTimerRunsOut) {
    w.start("nivel1");
    w.step(2);
    // The fighters stand still, as the player's does without input: the computer's would fight it out.
    w.room().each<personaje>([](personaje& p) { p.jugador = 1; });
    // Together with the 2 frames above this is frame 999, the last one before the timer of 1000 is
    // used up; the single step after it decides the bout.
    w.step(997);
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

// After 70 frames input is unlocked and the timer has run down, so finding 0 and 1000 again shows
// that the room was entered anew. The wins are kept outside the room and must not be reset by that
// entry.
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

// Stands in for a dropped item whose kind is not built: it stays where it was created.
struct caida : engine::Instance {};

// Every drop code without a kind of its own gets the stand-in, so that drops can be seen.
void register_drop_stand_ins(engine::KindRegistry& kinds) {
    for (const level::KindCode& k : level::kind_codes)
        if (k.drop != level::Drop::none && !kinds.by_code(level::code(k.kind)))
        {
            engine::KindInfo info;
            info.name = "caida_" + std::to_string(level::code(k.kind));
            info.code = level::code(k.kind);
            info.make = [] { return std::make_unique<caida>(); };
            kinds.add(std::move(info));
        }
}

// A code without an entry counts as no drop, so other instances in the room are passed over.
bool drop_code(int code) {
    for (const level::KindCode& k : level::kind_codes)
        if (level::code(k.kind) == code) return k.drop != level::Drop::none;
    return false;
}

struct Drops : Bout {
    std::vector<int64_t> seen;
    // Registration happens before the test body calls start, so the kinds are known by the time
    // the controller creates its first drop.
    void SetUp() override { register_drop_stand_ins(w.game().kinds()); }
    // Steps one frame and returns the drops created in it.
    std::vector<engine::Instance*> step_and_collect() {
        w.step(1);
        std::vector<engine::Instance*> fresh;
        for (engine::Instance* i : w.room().instances()) {
            if (i->destroyed || !drop_code(i->code)) continue;
            // Identifiers are remembered rather than pointers, because an instance may be gone by
            // a later frame. An item still lying in the room is thus reported only in the frame it
            // appeared.
            if (std::find(seen.begin(), seen.end(), i->id) != seen.end()) continue;
            seen.push_back(i->id);
            fresh.push_back(i);
        }
        return fresh;
    }
};

TEST_F(Drops, TheFirstFallsFromAboveTheRoomWhenTimerTwoExpiresAndTheTimerStartsAgain) {
    w.start("nivel1");
    const int t = controller()->timer[2];
    EXPECT_GE(t, 50);
    EXPECT_LE(t, 250);
    // Runs one frame fewer than the timer holds. For t = 50 that is 49 frames without a drop, and
    // the 50th must bring one.
    for (int f = 1; f < t; ++f) ASSERT_TRUE(step_and_collect().empty()) << "a drop before timer 2 expired, frame " << f;
    auto fresh = step_and_collect();
    ASSERT_EQ(fresh.size(), 1u) << "timer 2 expired at frame " << t << " without a drop";
    EXPECT_EQ(fresh[0]->ystart, -32) << "drops start just above the top edge";
    EXPECT_GE(fresh[0]->xstart, 32);
    EXPECT_LE(fresh[0]->xstart, 1280 - 32);
    const int next = controller()->timer[2];
    EXPECT_GE(next, 50) << "the player's fighter lives: the next drop comes in 50..250 frames";
    EXPECT_LE(next, 250);
}

TEST_F(Drops, KeepComingAfterThePlayersFighterDies) {
    w.start("nivel1");
    w.step(2);
    ASSERT_NE(fighter(0), nullptr);
    fighter(0)->destroy();
    std::vector<int> frames;  // of every drop
    // 900 frames are enough for three drops: the first comes within 250 frames and the next two
    // within 300 each, at most 850 together.
    for (int f = 0; f < 900; ++f) {
        auto fresh = step_and_collect();
        ASSERT_LE(fresh.size(), 1u);
        if (!fresh.empty()) {
            frames.push_back(f);
            EXPECT_EQ(fresh[0]->ystart, -32);
        }
    }
    ASSERT_GE(frames.size(), 3u) << "one drop at least every 300 frames";
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 50) << "drop " << i;
        EXPECT_LE(frames[i] - frames[i - 1], 300) << "drop " << i;
    }
}

}  // namespace
