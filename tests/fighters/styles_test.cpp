// The style table, the pose routines and the sprites each style wears.
#include <gtest/gtest.h>

#include "art/art.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "support/world.h"
#include "weapons/tabla_estilos.h"

using namespace korbo_test;

namespace {

int pose(Estilo e, std::string_view nombre) { return sprite_pose(tabla_estilos, e, nombre); }

TEST(Styles, EveryStyleHasItsFamilysPoses) {
    for (const FichaEstilo& e : tabla_estilos) {
        for (const char* p : {"_corriendo", "_parado", "_saltando", "_cayendo", "_pegando"})
            EXPECT_GE(pose(e.estilo, p), 0) << e.nombre << " has no " << p;
        bool sin_pegando_parado = e.estilo == Estilo::laser_superman;
        EXPECT_EQ(pose(e.estilo, "_pegando_parado") < 0, sin_pegando_parado) << e.nombre;
        bool suelta = e.estilo == Estilo::flecha;
        EXPECT_EQ(pose(e.estilo, "_soltando_parado") >= 0, suelta) << e.nombre;
    }
    EXPECT_EQ(pose(Estilo::lanzallamas, "_pegando_parado"), art::sprite_id("pers_lanzallama_pegando_parado"));
    EXPECT_EQ(pose(Estilo::lanzallamas, "_parado"), art::sprite_id("pers_lanzallamas_parado"));
    EXPECT_EQ(pose(Estilo::flecha, "_soltando_saltando"), art::sprite_id("pers_skin3_soltando_saltando"));
    EXPECT_EQ(pose(Estilo::flecha, "_soltando"), art::sprite_id("pers_skin3_soltando"));
    EXPECT_EQ(pose(Estilo::golpes, "_bailando"), -1);
}

TEST(Styles, TheTableHasARowPerStyleInOrderAndLooksUpOnlyItsNumbers) {
    for (int s = 0; s < estilos_cantidad; ++s) {
        ASSERT_NE(estilo(s), nullptr) << s;
        EXPECT_EQ(codigo(estilo(s)->estilo), s) << "row " << s << " holds another style";
        EXPECT_NE(estilo(s)->jugador, nullptr) << estilo(s)->nombre;
        EXPECT_NE(estilo(s)->enemigo, nullptr) << estilo(s)->nombre;
        EXPECT_EQ(estilo(s)->haz == Haz::rayo, estilo(s)->abre_rayo != nullptr) << estilo(s)->nombre;
    }
    EXPECT_EQ(estilo(-1), nullptr);
    EXPECT_EQ(estilo(estilos_cantidad), nullptr);
}

TEST(Styles, WalkingFactorsSkinSlotsAndPickups) {
    EXPECT_EQ(ficha(Estilo::tela_arana).factor_andar, 1.5);
    EXPECT_EQ(ficha(Estilo::laser_superman).factor_andar, 2);
    EXPECT_EQ(ficha(Estilo::golpes).factor_andar, 1);
    EXPECT_EQ(ficha(Estilo::daga).ranura_skin, 7);
    EXPECT_EQ(estilo_de_skin(7), Estilo::daga);
    EXPECT_EQ(estilo_de_skin(1), Estilo::golpes);
    EXPECT_EQ(estilo_de_skin(0), std::nullopt);
    EXPECT_EQ(estilo_de_skin(13), std::nullopt);
    EXPECT_EQ(estilo_de_recogida(level::Kind::casco_skin11), Estilo::misil_ironman);
    EXPECT_EQ(estilo_de_recogida(level::Kind::moneda), std::nullopt);
    EXPECT_EQ(ficha(Estilo::lanzallamas).familia, "pers_lanzallamas");
}

TEST(Styles, ARunningFighterThatTakesTheLaserGunShowsItsRunningPoseNextUpdate) {
    World w;
    w.start_layout("poses", {floor_row(672), pieces({{5, 140, 610}})});
    personaje* p = w.room().create<personaje>(400, 600);
    p->jugador = 1;
    w.g().jugador[0] = engine::Room::ref(p);
    w.room().create<personaje>(1000, 600);
    w.step(30);
    w.input("touch 0 down 300 610");
    w.step(10);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_corriendo"));
    p->tipo_lucha = codigo(Estilo::lanzalaser);
    w.step(1);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_lanzalaser_corriendo"));
    p->tipo_lucha = 99;
    w.step(1);
    EXPECT_EQ(p->sprite_index, art::sprite_id("pers_lanzalaser_corriendo")) << "an unknown style keeps the sprite";
}

}  // namespace
