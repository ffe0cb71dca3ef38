// The items that fall: their lifetimes, the spin, the fall out of the room, what each does to the
// fighter that takes it, the coin on disk, and the bout controller's drops.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/ini.h"
#include "fighters/personaje.h"
#include "level/kind_codes.h"
#include "match/contr_juego.h"
#include "support/nombres_casos.h"
#include "support/world.h"
#include "ui/ajustes.h"
#include "weapons/objetos.h"

using namespace korbo_test;

namespace {

using K = level::Kind;

struct Items : ::testing::Test {
    World w{5};
    void SetUp() override { w.start_layout("objetos", {floor_row(672)}); }

    personaje* fighter(double x, int num, int jugador) {
        personaje* p = w.room().create<personaje>(x, 630);
        p->num = num;
        p->jugador = jugador;
        w.g().jugador[num] = engine::Room::ref(p);
        return p;
    }
    engine::Instance* item(K k, double x, double y = 648) { return w.room().create(level::code(k), x, y); }
    /// An item dropped onto a fighter's head, and the frames it takes to be taken.
    int drop_on(personaje& p, K k) {
        engine::Instance* i = item(k, p.x, p.y - 80);
        auto h = i->handle;
        for (int f = 1; f <= 30; ++f) {
            w.step(1);
            if (!w.room().exists(h)) return f;
        }
        return -1;
    }
};

struct LifetimeCase {
    const char* name;
    K kind;
    int frames;
};

class Lifetimes : public Items, public ::testing::WithParamInterface<LifetimeCase> {};

// An item nobody takes is gone when its lifetime runs out, lying on the floor or not.
TEST_P(Lifetimes, AnItemNobodyTakesIsGoneAfterItsLifetime) {
    const LifetimeCase& c = GetParam();
    auto h = item(c.kind, 600)->handle;
    w.step(c.frames - 1);
    ASSERT_TRUE(w.room().exists(h)) << c.name << " went early";
    w.step(1);
    EXPECT_FALSE(w.room().exists(h)) << c.name << " outlived its " << c.frames << " frames";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const LifetimeCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Kinds, Lifetimes,
                         ::testing::Values(LifetimeCase{"knife", K::cuchillo, 150}, LifetimeCase{"sword", K::espada, 150},
                                           LifetimeCase{"magnum", K::magnum, 100},
                                           LifetimeCase{"laser_gun", K::lanzalaser, 100},
                                           LifetimeCase{"machete", K::machete_skin1, 300},
                                           LifetimeCase{"life_ball", K::bola_vida, 300},
                                           LifetimeCase{"coin", K::moneda, 300}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Items, AnItemWithNoFloorUnderItLeavesByTheBottomBeforeItsTimeIsUp) {
    w.start_layout("sin_suelo", {pieces({})});
    engine::Instance* i = item(K::magnum, 600, -32);
    auto h = i->handle;
    int frames = 0;
    double y_antes = i->y, y_removida = i->y;  // where it was in the frame before its removal, and in that frame
    while (w.room().exists(h) && frames < 100) {
        y_antes = y_removida;
        y_removida = i->y;
        w.step(1);
        ++frames;
    }
    EXPECT_FALSE(w.room().exists(h));
    EXPECT_LT(frames, 100) << "gone by falling out, not by its lifetime";
    EXPECT_GT(y_removida, w.room().height()) << "removed once below the room";
    EXPECT_LE(y_antes, w.room().height()) << "and not before";
}

TEST_F(Items, AnItemSpinsFiveDegreesAFrameFallingAndLyingButNotInsideASolid) {
    engine::Instance* cae = item(K::arma, 300, -32);
    engine::Instance* yace = item(K::escopeta, 900);
    w.step(1);
    double a0 = cae->image_angle, b0 = yace->image_angle;
    w.step(10);
    EXPECT_NEAR(cae->image_angle - a0, 50, 1e-3) << "falling";
    EXPECT_NEAR(yace->image_angle - b0, 50, 1e-3) << "lying on the floor: its round box clears the floor";
    engine::Instance* dentro = item(K::magnum, 600, 690);  // inside the floor row
    ASSERT_FALSE(w.room().place_free(*dentro, dentro->x, dentro->y));
    double c0 = dentro->image_angle;
    w.step(1);  // its step sees it inside the floor; the physics then pushes it out
    EXPECT_EQ(dentro->image_angle, c0) << "no spin while overlapping a solid";
}

struct StyleCase {
    const char* name;
    K kind;
    int style, frames;
};

class StyleItems : public Items, public ::testing::WithParamInterface<StyleCase> {};

// A weapon replaces whatever the fighter held, with its own time: a pistol with 120 frames left
// that meets a sword has the sword for 175.
TEST_P(StyleItems, GiveTheirStyleForTheirTimeReplacingWhatWasLeft) {
    const StyleCase& c = GetParam();
    personaje* p = fighter(600, 0, 1);
    fighter(100, 1, 1);
    p->tipo_lucha = 2;
    p->set_timer(2, 120);
    int plays = w.audio().plays("agarrar_objetos");
    ASSERT_GT(drop_on(*p, c.kind), 0) << c.name << " was not taken";
    EXPECT_EQ(p->tipo_lucha, c.style) << c.name;
    EXPECT_EQ(p->timer[2], c.frames) << c.name << ": the style's time starts afresh";
    EXPECT_EQ(w.audio().plays("agarrar_objetos"), plays + 1);
    w.step(c.frames - 1);
    EXPECT_EQ(p->tipo_lucha, c.style);
    w.step(1);
    EXPECT_EQ(p->tipo_lucha, 0) << c.name << ": back to the fists when the time runs out";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Kinds, StyleItems,
                         ::testing::Values(StyleCase{"sword", K::espada, 6, 175}, StyleCase{"knife", K::cuchillo, 1, 300},
                                           StyleCase{"shotgun", K::escopeta, 5, 150},
                                           StyleCase{"heavy_machine_gun", K::ametralladora, 8, 100},
                                           StyleCase{"dagger", K::daga_skin2, 12, 300},
                                           StyleCase{"web", K::bola_skin5, 15, 300},
                                           StyleCase{"rocket", K::casco_skin11, 21, 300}),
                         [](const auto& i) { return std::string(i.param.name); });

// The 21 items the computer seeks each give the style of their code, kind 71 + n.
TEST_F(Items, EveryWeaponAndSkinItemGivesTheStyleOfItsCode) {
    for (int code = 71; code <= 91; ++code) {
        DatosObjeto d = datos_objeto(static_cast<K>(code));
        EXPECT_EQ(d.efecto, Efecto::estilo) << code;
        EXPECT_EQ(d.estilo, code - 70) << code;
    }
}

TEST_F(Items, AStyleThatWearsOffForgetsThePickupSoughtAndTheSkinStyleToo) {
    personaje* p = fighter(600, 0, 1);
    fighter(100, 1, 1);
    p->tipo_lucha = 12;  // began the bout with the dagger's skin
    ASSERT_GT(drop_on(*p, K::magnum), 0);
    p->buscar_arma = item(K::cuchillo, 1000)->handle;
    w.step(150);
    EXPECT_EQ(p->tipo_lucha, 0);
    EXPECT_FALSE(w.room().exists(p->buscar_arma));
}

struct LifeCase {
    double before, after;
};
std::string nombre_caso(const LifeCase& c) { return "from_" + como_nombre(c.before); }
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.before << " to " << c.after; }

class LifeBall : public Items, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(LifeBall, DoublesHealthWithNoUpperLimit) {
    personaje* p = fighter(600, 0, 1);
    fighter(100, 1, 1);
    p->vida = GetParam().before;
    ASSERT_GT(drop_on(*p, K::bola_vida), 0);
    EXPECT_DOUBLE_EQ(p->vida, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, LifeBall,
                         ::testing::Values(LifeCase{10, 20}, LifeCase{3, 6}, LifeCase{0.5, 1}, LifeCase{40, 80}),
                         [](const auto& i) { return nombre_caso(i.param); });

TEST_F(Items, TwoSpeedBallsMakeTheSpeedThreeForTheRestOfTheBout) {
    personaje* p = fighter(600, 0, 1);
    fighter(100, 1, 1);
    ASSERT_GT(drop_on(*p, K::bola_velocidad), 0);
    ASSERT_GT(drop_on(*p, K::bola_velocidad), 0);
    EXPECT_EQ(p->velocidad, 3);
    w.step(500);
    EXPECT_EQ(p->velocidad, 3) << "no time limit";
}

TEST_F(Items, AComputersCoinIsGoneAndThePlayersCoinsStayAsTheyWere) {
    w.g().jugabilidad = 0;  // the computer fighter stands where it is
    personaje* c = fighter(600, 1, 0);
    fighter(100, 0, 1);
    w.g().monedas = 4;
    ASSERT_GT(drop_on(*c, K::moneda), 0) << "a computer fighter takes a coin it touches";
    EXPECT_EQ(w.g().monedas, 4);
    engine::IniFile ini(w.game().workdir(), archivo_ajustes);
    EXPECT_FALSE(ini.key_exists("extra", "monedas")) << "nothing is written for a computer's coin";
    EXPECT_EQ(w.audio().plays("agarrar_objetos"), 1);
}

TEST_F(Items, ThePlayersCoinIsOnDiskInTheFrameItIsTaken) {
    personaje* p = fighter(600, 0, 1);
    fighter(100, 1, 1);
    w.g().monedas = 4;
    ASSERT_GT(drop_on(*p, K::moneda), 0);
    EXPECT_EQ(w.g().monedas, 5);
    engine::IniFile ini(w.game().workdir(), archivo_ajustes);
    EXPECT_EQ(ini.read_real("extra", "monedas", -1), 5);
}

// The bout controller's drops: four in five one of the ten weapons, one in five one of the other
// fourteen, coin included, just above the top edge, and the next drop 50..250 frames later while
// the player's fighter lives, 50..300 once it is gone.
TEST(Drops, FourInFiveAreWeaponsTheRestSkinItemsAndPowerUpsAboveTheTopEdge) {
    World w(11);
    w.start("nivel1");
    w.step(3);
    auto* c = w.room().first<contr_juego>();
    ASSERT_NE(c, nullptr);
    std::map<int, int> veces;
    int armas = 0, n = 1000;
    int mas_tarde_min = 1000, mas_tarde_max = 0;
    for (int i = 0; i < n; ++i) {
        if (i == n / 2) w.room().destroy(w.g().jugador[0].handle);
        size_t antes = w.room().instances().size();
        c->on_timer(2);
        ASSERT_EQ(w.room().instances().size(), antes + 1) << "one item a drop";
        engine::Instance* it = w.room().instances().back();
        ++veces[it->code];
        armas += it->code >= 71 && it->code <= 80;
        EXPECT_GE(it->code, 71);
        EXPECT_LE(it->code, 94);
        EXPECT_EQ(it->y, -32);
        EXPECT_GE(it->x, 32);
        EXPECT_LE(it->x, w.room().width() - 32);
        if (i < n / 2) {
            EXPECT_GE(c->timer[2], 50);
            EXPECT_LE(c->timer[2], 250);
        } else {
            mas_tarde_min = std::min(mas_tarde_min, c->timer[2]);
            mas_tarde_max = std::max(mas_tarde_max, c->timer[2]);
        }
        it->destroy();
    }
    EXPECT_EQ(veces.size(), 24u) << "every one of the 24 kinds falls";
    EXPECT_NEAR(armas / double(n), 0.8, 0.04);
    EXPECT_GE(mas_tarde_min, 50);
    EXPECT_LE(mas_tarde_max, 300);
    EXPECT_GT(mas_tarde_max, 250) << "without the player's fighter the wait reaches past 250";
}

TEST_F(Items, OnlyOneFighterTakesAnItemTwoTouchAtOnce) {
    personaje* a = fighter(580, 0, 1);
    personaje* b = fighter(620, 1, 1);
    engine::Instance* i = item(K::espada, 600, 500);
    auto h = i->handle;
    for (int f = 0; f < 30 && w.room().exists(h); ++f) w.step(1);
    ASSERT_FALSE(w.room().exists(h));
    EXPECT_EQ((a->tipo_lucha == 6) + (b->tipo_lucha == 6), 1) << "exactly one of them has the sword";
    EXPECT_EQ(w.audio().plays("agarrar_objetos"), 1);
}

// The edited and shared levels drop from the same lists, without the coin.
TEST(Drops, WithoutTheCoinTheOtherTwentyThreeStillFall) {
    World w(12);
    w.start_layout("caidas", {floor_row(672)});
    std::map<int, int> veces;
    for (int i = 0; i < 1000; ++i) {
        int code = soltar_objeto(w.room(), w.game().rng, false);
        ++veces[code];
        w.room().instances().back()->destroy();
    }
    EXPECT_EQ(veces.count(level::code(K::moneda)), 0u);
    EXPECT_EQ(veces.size(), 23u);
}

}  // namespace
