// The style table, the pose routines and the sprites each style wears.
#include <gtest/gtest.h>

#include "art/art.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Checks how a style number leads to a family of sprites, walking factor and skin slot, first by
// direct lookups and then on a fighter in a room. The lookups also cover numbers outside the
// table, which give -1 for a sprite and a null pointer for a style.
TEST(Styles, EveryStyleHasItsFamilysPoses) {
    for (int s = 0; s < estilos_cantidad; ++s) {
        for (const char* pose : {"_corriendo", "_parado", "_saltando", "_cayendo", "_pegando"})
            EXPECT_GE(sprite_pose(s, pose), 0) << "style " << s << " has no " << pose;
        // Style 19 is the single exception, and the comparison works both ways: it fails if
        // another style loses the pose or if 19 gains it.
        bool sin_pegando_parado = s == 19;
        EXPECT_EQ(sprite_pose(s, "_pegando_parado") < 0, sin_pegando_parado) << "style " << s;
    }
    // This sprite's name lacks the final s of the family name, so joining family and pose would
    // not find it.
    EXPECT_EQ(sprite_pose(4, "_pegando_parado"), art::sprite_id("pers_lanzallama_pegando_parado"));
    EXPECT_EQ(sprite_pose(4, "_parado"), art::sprite_id("pers_lanzallamas_parado"));
    EXPECT_EQ(sprite_pose(13, "_soltando_saltando"), art::sprite_id("pers_skin3_soltando_saltando"));
    EXPECT_EQ(sprite_pose(22, "_parado"), -1);
}

TEST(Styles, WalkingFactorsAndSkinSlots) {
    EXPECT_EQ(estilo(15)->factor_andar, 1.5);
    EXPECT_EQ(estilo(19)->factor_andar, 2);
    EXPECT_EQ(estilo(0)->factor_andar, 1);
    EXPECT_EQ(estilo(12)->ranura_skin, 7);
    EXPECT_EQ(estilo(4)->familia, "pers_lanzallamas");
    EXPECT_EQ(estilo(-1), nullptr);
}

TEST(Styles, ARunningFighterThatTakesTheLaserGunShowsItsRunningPoseNextUpdate) {
    World w;
    w.start_layout("poses", {floor_row(672), pieces({{5, 140, 610}})});
    personaje* p = w.room().create<personaje>(400, 600);
    p->jugador = 1;
    w.g().jugador[0] = engine::Room::ref(p);
    w.room().create<personaje>(1000, 600);
    w.step(30);
    // The finger stays down to the end of the test, so the fighter is still running at each change
    // of style.
    w.input("touch 0 down 300 610");
    w.step(10);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_corriendo"));
    p->tipo_lucha = 10;
    w.step(1);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_lanzalaser_corriendo"));
    p->tipo_lucha = 99;
    w.step(1);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_lanzalaser_corriendo")) << "an unknown style keeps the sprite";
}

}  // namespace
