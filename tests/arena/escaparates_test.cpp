// The two showcase arenas of the turrets and moving hazards: their spawns stand free, and fighters that do not move
// live through the countdown and the first two seconds of play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

std::vector<std::string> layout(const std::string& sala) {
    const char* dir = std::getenv("KORBO_DATA");
    std::ifstream in(std::string(dir ? dir : "data") + "/rooms/" + sala + ".txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    return lines;
}

const char* const escaparates[] = {"nivel4", "nivel5"};

TEST(Escaparates, EverySpawnMarkerStandsFreeOverGround) {
    for (const char* sala : escaparates) {
        SCOPED_TRACE(sala);
        World w;
        auto lines = layout(sala);
        ASSERT_FALSE(lines.empty()) << "no layout";
        w.start_layout(sala, lines);
        const int marcador = level::code(level::Kind::contr_pos_jugadores);
        ASSERT_EQ(w.room().count(marcador), 4);
        for (int i = 0; i < 4; ++i) {
            engine::Instance* m = w.room().nth(marcador, i);
            // A fighter made there: nothing solid where it stands, and ground below it within the room.
            personaje* p = w.room().create<personaje>(m->x, m->y);
            EXPECT_TRUE(w.room().place_free(*p, p->x, p->y)) << "marker " << i << " is inside a piece";
            double y = p->y;
            while (y < w.room().height() && w.room().place_free(*p, p->x, y + 1)) ++y;
            EXPECT_LT(y, w.room().height()) << "marker " << i << " has no ground below it";
            p->destroy();
        }
    }
}

TEST(Escaparates, NobodyDiesInTheFirstTwoSecondsOfPlayWithoutMoving) {
    for (const char* sala : escaparates)
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE(std::string(sala) + " seed " + std::to_string(seed));
            World w(seed);
            w.start_layout(sala, layout(sala));
            w.step(61);  // the countdown, and the fighters spawned
            EXPECT_EQ(w.room().count<personaje>(), 4);
            EXPECT_EQ(w.g().jugabilidad, 1);
            w.step(60);
            EXPECT_EQ(w.room().count<personaje>(), 4);
        }
}

}  // namespace
