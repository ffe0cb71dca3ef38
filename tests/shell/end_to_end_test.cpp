// From the title through the hub and the mode screen into a bout of each mode, by touches and keys only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

struct Player {
    World& w;
    personaje* fighter() { return w.room().get(w.g().jugador[0]); }
    void tap(double x, double y) {
        w.input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
    }
    void wait(int frames) { w.step(frames); }
    /// Holds the movement pad towards x until the fighter stands near it on the floor, then lets go
    /// and waits for a room change; false when the room did not change within `limit` frames. The
    /// hub's fighter starts on the middle ledge: it first walks off the ledge's end on the door's side.
    bool walk_through_door_at(double x, int limit = 400) {
        const std::string here = w.room().name();
        const int lado = x < 672 ? -1 : 1;
        int held = 0;  // -1 left, 1 right
        for (int f = 0; f < limit && w.room().name() == here; ++f) {
            personaje* p = fighter();
            int want = 0;
            if (p && p->y < 560) want = lado;  // still up on the ledge
            else if (p && std::fabs(p->x - x) > 14) want = p->x < x ? 1 : -1;
            if (want != held) {
                if (held != 0) w.input("touch 4 up");
                if (want != 0) w.input(want > 0 ? "touch 4 down 240 610" : "touch 4 down 40 610");
                held = want;
            }
            w.step(1);
        }
        if (held != 0) {
            w.input("touch 4 up");
            w.step(1);
        }
        return w.room().name() != here;
    }
    void back_key() {
        w.input("key back press");
        w.step(1);
        w.input("key back release");
        w.step(1);
    }
};

TEST(EndToEnd, FromTheTitleIntoABoutOfEachMode) {
    World w(21);
    Player p{w};
    w.start("menu");
    p.wait(5);

    // The title's tap leads to the hub, in mode 0.
    p.tap(640, 420);
    ASSERT_EQ(w.room().name(), "nivel_principio");
    p.wait(70);  // the fighter drops onto the middle ledge and the countdown unlocks the pad
    ASSERT_NE(p.fighter(), nullptr);

    // The classic door: one classic bout in the first arena.
    ASSERT_TRUE(p.walk_through_door_at(810)) << "the classic door did not open";
    ASSERT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().modo_niveles, 0);
    p.wait(3);
    EXPECT_EQ(w.room().count<personaje>(), 4);
    p.back_key();
    ASSERT_EQ(w.room().name(), "nivel_principio");
    p.wait(70);

    // The play door, then the level sequence from the mode screen.
    ASSERT_TRUE(p.walk_through_door_at(470)) << "the play door did not open";
    ASSERT_EQ(w.room().name(), "nivel_principio2");
    p.wait(3);
    p.tap(640, 270);
    ASSERT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().modo_niveles, 1);
    EXPECT_EQ(w.g().pasada_nivel, 1);
    p.wait(3);
    EXPECT_EQ(w.room().count<personaje>(), 4);
    p.back_key();
    ASSERT_EQ(w.room().name(), "nivel_principio");
    EXPECT_EQ(w.g().modo_niveles, 1) << "the hub keeps the mode";
    p.wait(70);

    // And the random arenas.
    ASSERT_TRUE(p.walk_through_door_at(470));
    ASSERT_EQ(w.room().name(), "nivel_principio2");
    p.wait(3);
    p.tap(640, 390);
    EXPECT_EQ(w.g().modo_niveles, 2);
    EXPECT_NE(std::find(std::begin(w.g().level), std::end(w.g().level), w.room().name()), std::end(w.g().level))
        << w.room().name() << " is not an arena of the level table";
    p.wait(3);
    EXPECT_EQ(w.room().count<personaje>(), 4);

    // The back key and the hub's back button lead back to the title, which resets the match.
    p.back_key();
    ASSERT_EQ(w.room().name(), "nivel_principio");
    p.tap(1200, 48);
    ASSERT_EQ(w.room().name(), "menu");
    EXPECT_EQ(w.g().modo_niveles, 0);
}

}  // namespace
