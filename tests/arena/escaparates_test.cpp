// The two showcase arenas of the turrets and moving hazards, the bunkers (nivel42) and the mill (nivel57): most of
// their kinds, free spawns, and nobody killed by standing still through the countdown and the first 60 frames after it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "arena/mundo_arena.h"

using namespace korbo_test;

namespace {

const char* const tipos_de_peligro[] = {"arma_disparo", "arma_disparo2", "ballesta", "arma_misil", "arma_lanzallamas",
                                        "pelota_gigante_izq", "pelota_grande_der", "pelota_chica", "trampa_cae",
                                        "cuchilla", "cuchilla2", "cierra", "cierra2"};

class Escaparate : public ::testing::TestWithParam<const char*> {};

TEST_P(Escaparate, HoldsTurretsAndMovingHazardsSpawnsFreeAndSparesFightersStandingStill) {
    for (uint64_t semilla = 1; semilla <= 5; ++semilla) {  // the background is drawn at random
        SCOPED_TRACE("seed " + std::to_string(semilla));
        World w(semilla);
        w.start(GetParam());
        int presentes = 0;
        for (const char* t : tipos_de_peligro) presentes += w.room().count(w.game().kinds().by_name(t)->code) > 0;
        EXPECT_GE(presentes, 5) << "a showcase is built around turrets and moving hazards";
        w.step(2);
        ASSERT_EQ(w.room().count<personaje>(), 4) << "four fighters spawned";
        // They stand still, as the player's fighter does without input: the computer's would fight.
        w.room().each<personaje>([](personaje& p) { p.jugador = 1; });
        w.room().each<personaje>([&](personaje& p) {
            EXPECT_TRUE(w.room().place_free(p, p.x, p.y)) << "fighter " << *p.num << " spawned inside a piece";
        });
        int f = 2;
        while (w.g().jugabilidad == 0 && f < 100) {
            w.step(1);
            ++f;
        }
        ASSERT_EQ(w.g().jugabilidad, 1) << "the countdown ends";
        ASSERT_EQ(w.room().count<personaje>(), 4) << "a fighter died in the countdown";
        for (int k = 0; k < 60; ++k) {
            w.step(1);
            ASSERT_EQ(w.room().count<personaje>(), 4) << (k + 1) << " frames after the countdown";
        }
    }
}

TEST(Escaparates, BetweenThemTheyHoldEveryTurretAndMostMovingHazards) {
    std::set<std::string> vistos;
    for (const char* sala : {"nivel42", "nivel57"}) {
        World w;
        w.start(sala);
        for (const char* t : tipos_de_peligro)
            if (w.room().count(w.game().kinds().by_name(t)->code) > 0) vistos.insert(t);
    }
    for (const char* t : {"arma_disparo", "arma_disparo2", "ballesta", "arma_misil", "arma_lanzallamas"})
        EXPECT_TRUE(vistos.count(t)) << t;
    EXPECT_GE(vistos.size(), 11u);
}

INSTANTIATE_TEST_SUITE_P(Arenas, Escaparate, ::testing::Values("nivel42", "nivel57"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
