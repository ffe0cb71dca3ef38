// Explosives: arming under 150 pixels, the fuses, the warning light, the blast at the cell centre, the explosion's life
// and sound, no chain reaction, and two hundred barrels going off at once.
#include <gtest/gtest.h>

#include "arena/cajas.h"
#include "arena/explosivos.h"
#include "arena/mundo_arena.h"
#include "arena/romper.h"

using namespace korbo_test;

namespace {

// Times barrels and blocks step by step: a nearby fighter sets contr_expl to 1, a fuse runs, and
// the piece gives way to an explosion that lasts a fixed number of frames. Table-driven tests
// build a fresh World per case, so no fighter or counter carries over; the others use the
// fixture's w, the world that luchador, crear and vive work on. Step counts are exact, so one
// extra step shifts the results.
struct Explosivos : MundoArena {};

struct Distancia {
    double dx, dy;
    bool arma;
};

TEST_F(Explosivos, AFighterNearerThanOneHundredFiftyPixelsArmsBarrelAndBlock) {
    // The reach is a strict limit on straight-line distance: (105, 105) is about 148.5 away and
    // arms, (107, 107) about 151.3 and does not, and 150 itself is too far.
    const Distancia casos[] = {{149, 0, true},   {150, 0, false},   {0, -149, true}, {-150, 0, false},
                               {105, 105, true}, {107, 107, false}, {10, 5, true},   {400, 0, false}};
    for (int tipo : {explosivos::code_of, bloque_explosivos::code_of}) {
        for (const Distancia& c : casos) {
            SCOPED_TRACE(std::string(w.game().kinds().name_of(tipo)) + " at " + std::to_string(c.dx) + ", " +
                         std::to_string(c.dy));
            World m;
            m.start_layout("arena", {floor_row(suelo)});
            engine::Instance* e = m.room().create(tipo, 480, 240);
            personaje* p = m.room().create<personaje>(480 + c.dx, 240 + c.dy);
            p->num = 0;
            m.step(1);
            int contr_expl = tipo == explosivos::code_of ? static_cast<explosivos*>(e)->contr_expl
                                                         : static_cast<bloque_explosivos*>(e)->contr_expl;
            EXPECT_EQ(contr_expl, c.arma ? 1 : 0);
        }
    }
}

// The frames run from the step that arms the piece to the step that destroys it: a barrel armed in
// step 1 still stands after step 20 and goes in step 21, a block in step 51.
struct Mecha {
    int code;
    int frames;
};

TEST_F(Explosivos, OnceArmedTheyGoOffAfterTheirFuseAtTheCellCentreEvenIfTheFighterLeft) {
    for (Mecha c : {Mecha{explosivos::code_of, 20}, Mecha{bloque_explosivos::code_of, 50}}) {
        SCOPED_TRACE(w.game().kinds().name_of(c.code));
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        engine::Instance* e = m.room().create(c.code, 480, 624);
        const engine::Handle he = e->handle;
        personaje* p = m.room().create<personaje>(600, de_pie);
        p->num = 0;
        m.step(1);  // armed
        p->move_to(1100, de_pie);
        m.step(c.frames - 1);
        ASSERT_TRUE(m.room().exists(he)) << "the fuse is still burning";
        EXPECT_EQ(m.room().count<explosion>(), 0);
        // Read before the last step, since e must not be used once the piece is gone; 24 is half
        // of a 48-pixel cell.
        const double x = e->x, y = e->y;
        m.step(1);
        EXPECT_FALSE(m.room().exists(he));
        ASSERT_EQ(m.room().count<explosion>(), 1);
        EXPECT_NEAR(m.room().first<explosion>()->x, x + 24, 0.5);
        EXPECT_NEAR(m.room().first<explosion>()->y, y + 24, 0.5);
        EXPECT_EQ(m.audio().plays("explosion"), 1);
    }
}

TEST_F(Explosivos, TheWarningLightFlashesRedAndGreenEveryThreeFrames) {
    auto* b = crear<explosivos>(480, 624);
    luchador(600, de_pie);
    const engine::Color negro{0, 0, 0}, rojo{255, 0, 0}, verde{0, 128, 0};
    EXPECT_EQ(b->color_centro, negro);
    // Entry f is the colour after step f + 1: the arming step leaves the light black, and red
    // starts with step 2. Eleven steps end well before the 20-frame fuse, so b stays valid.
    const engine::Color esperado[] = {negro, rojo, rojo, rojo, verde, verde, verde, rojo, rojo, rojo, verde};
    for (size_t f = 0; f < std::size(esperado); ++f) {
        w.step(1);
        EXPECT_EQ(b->color_centro, esperado[f]) << "frame " << f + 1;
    }
}

TEST_F(Explosivos, TheExplosionDoesNothingButKill) {
    auto* a = crear<explosivos>(480, 624);
    auto* b = crear<explosivos>(432, 624);  // within the blast
    auto* bloque = crear<bloque_explosivos>(528, 624);
    auto* rompible = crear<bloque_romper_armas>(528, 528);
    auto* caja = crear<cajas>(384, 624);
    // From (600, 560) barrel a is 136 pixels away and arms, while b, at about 180, is out of
    // reach.
    personaje* p = luchador(600, 560, 0);  // arms the first barrel only
    luchador(1100, de_pie, 1);
    w.step(1);
    ASSERT_EQ(a->contr_expl, 1);
    ASSERT_EQ(b->contr_expl, 0);
    ASSERT_EQ(bloque->contr_expl, 1) << "the block is near the fighter too";
    p->move_to(1000, de_pie);  // away before it goes
    w.step(20);
    ASSERT_EQ(w.room().count<explosion>(), 1);
    auto* e = w.room().first<explosion>();
    // The barrel made this explosion, not crear, so vive needs its handle remembered first.
    recordar(e);
    w.step(cuadros_explosion());
    EXPECT_FALSE(vive(e));
    EXPECT_TRUE(vive(b));
    EXPECT_EQ(b->contr_expl, 0) << "no chain reaction";
    EXPECT_TRUE(vive(rompible));
    EXPECT_EQ(rompible->vida, 10);
    EXPECT_NEAR(caja->phy_speed_x(), 0, 0.01) << "it pushes nothing";
    // The block's 50-frame fuse was lit in the same step as the barrel's and must still be burning
    // here, or a second sound would count.
    EXPECT_EQ(w.audio().plays("explosion"), 1);
}

TEST_F(Explosivos, TheExplosionKillsWhoTouchesItWhileEachPictureOfItsAnimationShowsOnce) {
    luchador(100, de_pie, 0);
    auto* e = crear<explosion>(600, 560);
    for (int k = 0; k < cuadros_explosion(); ++k) {
        personaje* p = luchador(600 + (k % 2 ? 50 : -50), 560,
                                1);  // its edge, this side or that
        w.step(1);
        ASSERT_TRUE(vive(e));
        EXPECT_EQ(e->image_index, k);
        EXPECT_FALSE(vive(p)) << "frame " << k + 1 << ": a fighter touching the explosion dies";
    }
    // Made between steps, this explosion needs one step more than cuadros_explosion() to go; one
    // born inside a step, as in the test above, is gone after that many.
    w.step(1);
    EXPECT_FALSE(vive(e));
    personaje* tarde = luchador(600, 560, 2);
    w.step(1);
    EXPECT_TRUE(vive(tarde)) << "once gone it kills nobody";
    EXPECT_EQ(w.audio().plays("explosion"), 1);
}

TEST_F(Explosivos, TwoHundredBarrelsArmedAtOnceAllGoOff) {
    std::vector<std::string> capas{floor_row(suelo)};
    for (int fila = 0; fila < 8; ++fila) {
        double y = 96 + fila * 72;
        capas.push_back(floor_row(y + 48, 0, 1200));
        std::vector<level::Piece> barriles;
        for (int c = 0; c < 25; ++c) barriles.push_back({explosivos::code_of, 48.0 * c, y});
        capas.push_back(level::write_pieces(barriles));
    }
    w.start_layout("barriles", capas);
    ASSERT_EQ(w.room().count<explosivos>(), 200);
    // Setting the counter by hand arms all 200 without a fighter; the blast comes in step 21, as
    // it does when a fighter arms a barrel in step 1.
    w.room().each<explosivos>([](explosivos& b) { b.contr_expl = 1; });
    w.step(20);
    EXPECT_EQ(w.room().count<explosion>(), 0);
    w.step(1);  // 20 frames after they armed
    EXPECT_EQ(w.room().count<explosivos>(), 0);
    EXPECT_EQ(w.room().count<explosion>(), 200);
    w.step(cuadros_explosion());
    EXPECT_EQ(w.room().count<explosion>(), 0);
}

}  // namespace
