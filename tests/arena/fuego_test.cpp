// Fire: the trap's 20 + 5 frame start and its spells, the flame's kill, place, angle and roar, the countdown, the
// trap's end, and the turret's flame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "arena/fuego.h"
#include "arena/laser.h"
#include "arena/mundo_arena.h"

using namespace korbo_test;

namespace {

// Follows a trap and the flame it creates, reached through inst_fuego: the trap's fuego switches
// between 1 and 0 in spells of random length, and during play the flame shows, burns and roars in
// time with it. The helpers hold fighters inside the flame frame by frame and count the roar's
// starts and stops in the recorded audio events, which add up over a whole test. The last test
// links a turret's flame to its source through id_creador instead.
constexpr const char* rugido = "disparar_lanzallama";

struct Fuego : MundoArena {
    /// Puts the fighter back at (x, y) at rest, as if it stood there, and steps `frames` frames.
    void sostener(personaje* p, double x, double y, int frames) {
        // With frames at 0 the loop still runs once and places the fighter without a step, so
        // several fighters can be set before one shared step.
        for (int k = 0; k < std::max(frames, 1); ++k) {
            // Once the fighter is dead p must not be used, but the steps go on so that the
            // caller's frame count holds.
            if (vive(p)) {
                p->move_to(x, y);
                p->set_phy_speed(0, 0);
            }
            if (frames > 0) w.step(1);
        }
    }
    int cuenta(const char* que) {
        int n = 0;
        for (const auto& e : w.audio().events()) n += e.what == que && e.name == rugido;
        return n;
    }
};

TEST_F(Fuego, TheFlameFirstShowsTwentyFiveFramesAfterTheTrapThenBurnsAndRestsFortyToHundredFrames) {
    auto* t = crear<trampa_fuego>(600, 624);
    auto* f = w.room().get(t->inst_fuego);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->visible) << "hidden at creation";
    EXPECT_EQ(f->image_angle, 0);
    for (int k = 1; k < 25; ++k) {
        w.step(1);
        ASSERT_FALSE(f->visible) << "frame " << k;
    }
    w.step(1);
    EXPECT_TRUE(f->visible) << "frame 25";
    EXPECT_EQ(t->fuego, 1);
    EXPECT_EQ(t->contr_fuego, 1);

    std::vector<int> tramos;
    bool antes = true;
    int desde = 25;
    for (int k = 26; k < 4000; ++k) {
        w.step(1);
        ASSERT_EQ(f->visible, t->fuego == 1);
        if (f->visible != antes) {
            // Each entry is the length of a finished spell, burning at even indexes and resting at
            // odd ones; the spell still running at the end is left out.
            tramos.push_back(k - desde);
            desde = k;
            antes = f->visible;
        }
    }
    ASSERT_GT(tramos.size(), 40u);
    std::set<int> largos(tramos.begin(), tramos.end());
    EXPECT_GE(*largos.begin(), 40);
    EXPECT_LE(*largos.rbegin(), 100);
    EXPECT_GT(largos.size(), 20u) << "the spells are drawn at random";
    // The first showing came before the list began, so four changes mean 3 starts and 2 stops, and
    // five mean 3 and 3.
    EXPECT_EQ(cuenta("loop"), (static_cast<int>(tramos.size()) + 2) / 2) << "the roar starts each time the flame shows";
    EXPECT_EQ(cuenta("stop_sound"), (static_cast<int>(tramos.size()) + 1) / 2) << "and stops each time it hides";
}

TEST_F(Fuego, TheFlameKillsOneFighterItOverlapsAFrameOnlyWhileShown) {
    // The flame stands from (610, 556) to (638, 644) over the trap's muzzle at (624, 648).
    crear<trampa_fuego>(600, 624);
    personaje* a = luchador(618, 600, 0);
    personaje* b = luchador(630, 516, 1);
    personaje* lejos = luchador(200, de_pie, 2);
    // Each round makes one step, through the second call, so the step after the loop is the 25th,
    // when the flame first shows.
    for (int k = 0; k < 24; ++k) {
        sostener(a, 618, 600, 0);  // placed only
        sostener(b, 630, 516, 1);  // placed, and a frame
    }
    ASSERT_TRUE(vive(a) && vive(b)) << "a hidden flame burns nobody";
    sostener(a, 618, 600, 0);
    sostener(b, 630, 516, 1);
    EXPECT_NE(vive(a), vive(b)) << "one of the two, in the frame it shows";
    w.step(1);
    EXPECT_FALSE(vive(a) || vive(b)) << "the other in the next";
    EXPECT_TRUE(vive(lejos));
}

TEST_F(Fuego, TheFlameFollowsItsTrapsMuzzleAndPointsOutOfItsTop) {
    auto* t = crear<trampa_fuego>(600, 624);
    auto* f = w.room().get(t->inst_fuego);
    w.step(1);
    EXPECT_EQ(f->x, t->tx);
    EXPECT_EQ(f->y, t->ty);
    EXPECT_NEAR(t->tx, 624, 0.2);
    EXPECT_NEAR(t->ty, 648, 0.2);
    // The flame's angle is the trap's rotation plus 90: 0 gives 90, and 180 gives 270. It is kept
    // in place even while hidden.
    EXPECT_NEAR(f->image_angle, 90, 1e-3);
    t->set_rotation(180);
    w.step(1);
    EXPECT_NEAR(f->image_angle, 270, 1e-3);
    EXPECT_EQ(f->x, t->tx);
    EXPECT_EQ(f->y, t->ty);
}

TEST_F(Fuego, ThroughTheCountdownTheFlameIsHiddenAndSilentAndAfterItWaitsForItsNextSpell) {
    w.g().jugabilidad = 0;
    auto* t = crear<trampa_fuego>(600, 624);
    auto* f = w.room().get(t->inst_fuego);
    personaje* p = luchador(618, 600, 0);
    luchador(200, de_pie, 1);
    // The first spell starts at frame 25 and lasts at least 40 frames, so at frame 60 the trap is
    // still in it.
    sostener(p, 618, 600, 60);
    EXPECT_EQ(t->fuego, 1) << "the trap's cycle runs on regardless";
    EXPECT_FALSE(f->visible);
    EXPECT_EQ(cuenta("loop"), 0);
    w.g().jugabilidad = 1;
    int k = 0;
    while (t->fuego == 1 && k++ < 200) sostener(p, 618, 600, 1);
    ASSERT_EQ(t->fuego, 0);
    EXPECT_FALSE(f->visible) << "the spell that ends was never shown";
    // The fighter was held in the flame's place to the end of that spell, so its survival shows
    // that play starting midway does not light the flame.
    EXPECT_TRUE(vive(p));
    k = 0;
    while (t->fuego == 0 && k++ < 200) sostener(p, 618, 600, 1);
    ASSERT_EQ(t->fuego, 1);
    EXPECT_TRUE(f->visible) << "the next spell shows";
    EXPECT_FALSE(vive(p));
    EXPECT_EQ(cuenta("loop"), 1);
}

TEST_F(Fuego, ATrapThatGoesTakesItsFlameAndItsRoar) {
    auto* t = crear<trampa_fuego>(600, 624);
    engine::Handle f = t->inst_fuego.handle;
    // Frame 30 lies inside the first spell, which runs from 25 to 65 at the earliest, so the roar
    // has started once and not yet stopped.
    w.step(30);
    ASSERT_EQ(cuenta("loop"), 1);
    t->destroy();
    EXPECT_FALSE(w.room().exists(f));
    EXPECT_EQ(cuenta("stop_sound"), 1);
    auto* fuera = crear<trampa_fuego>(1500, 300);  // leaves the room
    engine::Handle g = fuera->inst_fuego.handle;
    w.step(1);
    EXPECT_FALSE(vive(fuera));
    EXPECT_FALSE(w.room().exists(g));
}

TEST_F(Fuego, TheTurretsFlameRoarsFromCreationToEndFollowsItsTurretAndKills) {
    // A fixed laser stands in for the turret: it has an angle and a muzzle.
    auto* torreta = crear<laser_fijo>(600, 624);
    auto* llama = crear<llama_arma>(0, 0);
    EXPECT_EQ(cuenta("loop"), 1);
    EXPECT_EQ(llama->image_speed, 0.5);
    personaje* p = luchador(700, 620, 0);  // to the right of the muzzle, where the flame points
    luchador(200, de_pie, 1);
    w.step(2);
    EXPECT_TRUE(vive(p)) << "without a turret it burns nobody";
    llama->id_creador = torreta->handle;
    w.step(1);
    EXPECT_EQ(llama->x, torreta->tx);
    EXPECT_EQ(llama->y, torreta->ty);
    EXPECT_NEAR(llama->image_angle, 0, 1e-3) << "the turret's own angle";
    // The fighter has moved freely for three frames, so it is put back in the flame's path now
    // that the flame has reached the muzzle.
    p->move_to(700, 620);
    w.step(1);
    EXPECT_FALSE(vive(p));
    personaje* q = luchador(700, 620, 2);
    llama->visible = false;
    w.step(1);
    EXPECT_TRUE(vive(q)) << "hidden, it burns nobody";
    llama->destroy();
    EXPECT_EQ(cuenta("stop_sound"), 1);
}

}  // namespace
