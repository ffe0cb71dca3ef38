// The two showcase arenas, the foundry (nivel43) and the laser hall (nivel61): most of the arena's kinds,
// free spawns, and nobody killed by standing still through the first 60 frames after the countdown.
#include <gtest/gtest.h>

#include <string>

#include "arena/mundo_arena.h"

using namespace korbo_test;

namespace {

const char* const tipos_de_arena[] = {"arbol_chico",  "arbol_grande", "cajas",      "bloque_romper_armas",
                                      "bloque_romper", "laser_fijo",   "laser_mov",  "bloque_laser",
                                      "trampa_fuego",  "explosivos",   "bloque_explosivos"};

class Muestra : public ::testing::TestWithParam<const char*> {};

TEST_P(Muestra, HoldsMostArenaKindsSpawnsFreeAndSparesFightersStandingStill) {
    for (uint64_t semilla = 1; semilla <= 5; ++semilla) {  // the background is drawn at random
        SCOPED_TRACE("seed " + std::to_string(semilla));
        World w(semilla);
        w.start(GetParam());
        int presentes = 0;
        for (const char* t : tipos_de_arena) presentes += w.room().count(w.game().kinds().by_name(t)->code) > 0;
        EXPECT_GE(presentes, 9) << "a showcase holds most of the arena's kinds";
        w.step(2);
        ASSERT_EQ(w.room().count<personaje>(), 4) << "four fighters spawned";
        // They stand still, as the player's fighter does without input: the computer's would fight.
        w.room().each<personaje>([](personaje& p) { p.jugador = 1; });
        w.room().each<personaje>([&](personaje& p) {
            EXPECT_TRUE(w.room().place_free(p, p.x, p.y)) << "fighter " << *p.num << " spawned inside a piece";
        });
        ASSERT_EQ(w.g().jugabilidad, 0);
        int f = 2;
        while (w.g().jugabilidad == 0 && f < 100) {
            w.step(1);
            ++f;
        }
        ASSERT_EQ(w.g().jugabilidad, 1) << "the countdown ends";
        for (int k = 0; k < 60; ++k) {
            w.step(1);
            ASSERT_EQ(w.room().count<personaje>(), 4) << (k + 1) << " frames after the countdown";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Arenas, Muestra, ::testing::Values("nivel43", "nivel61"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
