// The death burst: how many pieces, where, in which colours and pictures, their throw, turn and fade.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "art/art.h"
#include "fighters/particulas.h"
#include "fighters/personaje.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Kills fighters of different styles and checks the debris and blood that the death leaves behind.
// Destroying a fighter creates the pieces at once, so the tests count and inspect them before the
// room takes a step, then step the room to follow throw, turn and fade. The table-driven test
// builds a fresh world for each row, while the others share the fixture's world. A last test
// reaches the same burst through a hazard in play instead of a direct call.
struct Estallido {
    const char* caso;
    int estilo;
    const char* sprite_resto;  ///< the debris' picture
    bool color_propio;         ///< debris and blood in the fighter's colour, else white
                               ///< debris and red blood
};

// Differs from both white and the blood's red, so a piece that wrongly kept or lost the fighter's
// colour shows up in the comparisons.
const engine::Color verde{60, 200, 80};

struct Muerte : ::testing::Test {
    World w;
    personaje* p = nullptr;
    void SetUp() override { w.start_layout("arena", {floor_row(672)}); }
    /// A fighter of a style and colour, killed where it stands in mid-air.
    void morir(int estilo) {
        // The tests measure the pieces' offsets from this point, so a change here must be made in
        // their 640 and 300 too.
        p = w.room().create<personaje>(640, 300);
        p->num = 0;
        p->tipo_lucha = estilo;
        p->color = verde;
        w.room().create<personaje>(100, 630)->num = 1;
        p->destroy();
    }
};

TEST_F(Muerte, ADyingFighterBurstsIntoTwentyPiecesAndFortyDropsColouredByItsStyle) {
    const Estallido casos[] = {
        {"fists", 0, "particulas", true},
        {"a green fighter with the smg", 3, "particulas", true},
        {"the laser gun", 10, "particulas", true},
        {"the first skin", 11, "particula_skin1", false},
        {"the wrestler", 16, "particula_skin6", false},
        {"the last skin", 21, "particula_skin11", false},
    };
    // One world a row keeps the counts to a single death; in a shared room the second row would
    // find the first row's pieces as well.
    for (const Estallido& c : casos) {
        SCOPED_TRACE(c.caso);
        World m;
        m.start_layout("arena", {floor_row(672)});
        personaje* f = m.room().create<personaje>(640, 300);
        f->num = 0;
        f->tipo_lucha = c.estilo;
        f->color = verde;
        f->destroy();
        ASSERT_EQ(m.room().count<particulas>(), 20);
        ASSERT_EQ(m.room().count<part_sangre>(), 40);
        m.room().each<particulas>([&](particulas& d) {
            // For the skins the picture's number is the style less 10: style 16 wears
            // particula_skin6 and style 21 particula_skin11.
            EXPECT_EQ(d.sprite_index, art::sprite_id(c.sprite_resto));
            EXPECT_EQ(d.color, c.color_propio ? verde : engine::c_white);
            EXPECT_GE(d.image_index, 0);
            EXPECT_LE(d.image_index, 4);
            // With speed 0 each piece keeps the one picture frame it was given instead of playing
            // through them.
            EXPECT_EQ(d.image_speed, 0);
            EXPECT_GE(d.escala, 1);
            EXPECT_LE(d.escala, 1.5);
        });
        m.room().each<part_sangre>([&](part_sangre& g) {
            EXPECT_EQ(g.color, c.color_propio ? verde : (engine::Color{255, 0, 0}));
            EXPECT_GE(g.escala, 0.25);
            EXPECT_LE(g.escala, 0.75);
        });
    }
}

TEST_F(Muerte, ThePiecesStartOnTheCentreOrOffItByUpToFifteenAcrossAndThirtyDown) {
    int en_x = 0, en_y = 0, total = 0;
    morir(0);
    w.room().each<particulas>([&](particulas& d) {
        // The creation point is compared, not the current position, so movement cannot blur the
        // offsets.
        double dx = d.xstart - 640, dy = d.ystart - 300;
        EXPECT_LE(std::fabs(dx), 15);
        EXPECT_LE(std::fabs(dy), 30);
        en_x += dx == 0;
        en_y += dy == 0;
        ++total;
        EXPECT_GE(d.dir, 0);
        EXPECT_LE(d.dir, 360);
    });
    w.room().each<part_sangre>([&](part_sangre& g) {
        double dx = g.xstart - 640, dy = g.ystart - 300;
        EXPECT_LE(std::fabs(dx), 15);
        EXPECT_LE(std::fabs(dy), 30);
        en_x += dx == 0;
        en_y += dy == 0;
        ++total;
    });
    // The bounds below are sized for 60 pieces: one in three is about 20, and 8 to 35 leaves room
    // for chance. Always shifting a piece would fall below them, and never shifting it would give
    // 60.
    ASSERT_EQ(total, 60);
    // One in three lies on the centre line of each axis (a little more, where the offset drawn is 0).
    EXPECT_GT(en_x, 8);
    EXPECT_LT(en_x, 35);
    EXPECT_GT(en_y, 8);
    EXPECT_LT(en_y, 35);
}

TEST_F(Muerte, DebrisTurnsAndLastsAHundredFramesBloodFiftyAndBothFadeOverTwenty) {
    morir(0);
    particulas* d = w.room().first<particulas>();
    part_sangre* g = w.room().first<part_sangre>();
    // Thrown along their directions: the push shows across at once.
    int de_acuerdo = 0, mirados = 0;
    w.step(1);
    w.room().each<particulas>([&](particulas& r) {
        double c = std::cos(engine::degtorad(r.dir));
        // Pieces thrown within about 17 degrees of straight up or down have too little sideways
        // speed for its sign to tell anything.
        if (std::fabs(c) < 0.3) return;
        ++mirados;
        de_acuerdo += (r.phy_speed_x() > 0) == (c > 0);
    });
    EXPECT_EQ(de_acuerdo, mirados);
    double angulo = d->image_angle;
    w.step(1);
    // The remainder brings the difference into -180 to 180, so a turn past the full circle still
    // counts as 5: from 358 to 3 gives 3 - 358 - 5 = -360, which becomes 0.
    EXPECT_NEAR(std::remainder(d->image_angle - angulo - 5, 360), 0, 0.5) << "5 degrees a frame";
    EXPECT_EQ(g->image_angle, 0) << "blood does not turn";
    // Handles are taken while both pieces live, because the pointers must not be followed once the
    // pieces are gone.
    const engine::Handle hd = d->handle, hg = g->handle;
    w.step(47);  // frame 49
    EXPECT_EQ(g->alfa, 0);
    w.step(1);  // frame 50
    EXPECT_EQ(g->alfa, 1);
    // Each fading frame takes 0.05, so the first, frame 50, leaves 0.95 and the twentieth, frame
    // 69, reaches 0 and removes the drop. Debris does the same from frame 100 to 119.
    EXPECT_NEAR(g->image_alpha, 0.95, 1e-9);
    w.step(18);  // frame 68
    EXPECT_TRUE(w.room().exists(hg));
    w.step(1);  // frame 69: the twentieth frame of its fade
    EXPECT_FALSE(w.room().exists(hg));
    w.step(30);  // frame 99
    EXPECT_EQ(d->alfa, 0);
    w.step(1);  // frame 100
    EXPECT_EQ(d->alfa, 1);
    w.step(18);
    EXPECT_TRUE(w.room().exists(hd));
    w.step(1);
    EXPECT_FALSE(w.room().exists(hd));
    EXPECT_EQ(w.room().count<particulas>() + w.room().count<part_sangre>(), 0);
}

TEST_F(Muerte, ADeathByAHazardBurstsToo) {
    w.room().create(level::code(level::Kind::bloque_pinche), 600, 624);
    personaje* f = w.room().create<personaje>(624, 560);
    f->num = 0;
    w.room().create<personaje>(100, 630)->num = 1;
    auto ref = engine::Room::ref(f);
    // Stops on the frame the fighter goes. Even the full 30 frames are fewer than the 69 a drop of
    // blood lasts, so the counts below are still complete.
    for (int k = 0; k < 30 && w.room().exists(ref); ++k) w.step(1);
    ASSERT_FALSE(w.room().exists(ref));
    EXPECT_EQ(w.room().count<particulas>(), 20);
    EXPECT_EQ(w.room().count<part_sangre>(), 40);
}

}  // namespace
