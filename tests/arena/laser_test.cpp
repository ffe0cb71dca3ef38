// Lasers: the muzzle by angle, the beam walk and its ends, one kill a frame, the rotating laser's turn, its place in
// authored and level rooms, its base, and the beam ends' sparks.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/cajas.h"
#include "arena/explosivos.h"
#include "arena/laser.h"
#include "arena/mundo_arena.h"
#include "arena/romper.h"

using namespace korbo_test;

namespace {

struct Laser : MundoArena {};

struct Boca {
    double angulo;
    double tx, ty;  ///< from the emitter's position
};

TEST_F(Laser, TheMuzzleIsTheCellCentreOfTheTurnedEmitterAndOtherAnglesKeepIt) {
    w.g().editor = 1;  // held in place
    auto* l = crear<laser_fijo>(480, 336);
    const Boca casos[] = {{0, 24, 24},    {90, 24, -24},  {180, -24, -24},
                          {270, -24, 24}, {-90, -24, 24}, {45, -24, 24} /* kept from the last right angle */,
                          {360, 24, 24},  {200, 24, 24}};
    for (const Boca& c : casos) {
        SCOPED_TRACE(c.angulo);
        l->set_rotation(c.angulo);
        w.step(1);
        EXPECT_NEAR(l->tx, 480 + c.tx,
                    1e-3);  // the body keeps its place in single precision
        EXPECT_NEAR(l->ty, 336 + c.ty, 1e-3);
    }
}

struct Largo {
    const char* caso;
    double bloque_y;  ///< a block over the emitter's column at this height; < 0 none
    double dis;
};

TEST_F(Laser, TheBeamRunsToTheFirstSolidPieceOrTwelveHundredEightyPixels) {
    // The emitter stands on the floor; its muzzle is at (624, 648); the end marker's box is 6 x 6.
    const Largo casos[] = {
        {"nothing in the way", -1, 1275},
        {"a block high up", 336, 260},
        {"a block low down", 528, 65},
        {"a block on the muzzle from the start", 600, 0},
    };
    for (const Largo& c : casos) {
        SCOPED_TRACE(c.caso);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        auto* l = m.room().create<laser_fijo>(600, 624);
        if (c.bloque_y >= 0) m.room().create(level::code(level::Kind::bloque_normal), 600, c.bloque_y);
        m.step(5);
        auto* marca = m.room().get(l->inst_laser);
        ASSERT_NE(marca, nullptr);
        EXPECT_EQ(marca->dis, c.dis);
        EXPECT_NEAR(marca->x, 624, 1e-6);
        EXPECT_NEAR(marca->y, l->ty - (c.dis + 5), 1e-6) << "the end lies 5 pixels past the last free step";
        EXPECT_NEAR(l->ty, 648, 0.5) << "resting on the floor";
    }
}

TEST_F(Laser, ABeamWhoseFirstStepIsBlockedKeepsItsLastLength) {
    auto* l = crear<laser_fijo>(600, 624);
    w.step(5);
    auto* marca = w.room().get(l->inst_laser);
    ASSERT_EQ(marca->dis, 1275);
    w.room().create(level::code(level::Kind::bloque_normal), 600,
                    600);  // over the muzzle
    w.step(3);
    EXPECT_EQ(marca->dis, 1275);
}

TEST_F(Laser, TwoFightersOnABeamDieOneAFrameNearestFirst) {
    w.g().jugabilidad = 0;
    auto* l = crear<laser_fijo>(600, 624);
    personaje* cerca = luchador(624, 450, 0);
    personaje* lejos = luchador(624, 250, 1);
    luchador(200, de_pie, 2);
    w.step(3);
    ASSERT_TRUE(vive(cerca) && vive(lejos)) << "no kill during the countdown";
    w.g().jugabilidad = 1;
    w.step(1);
    EXPECT_FALSE(vive(cerca));
    EXPECT_TRUE(vive(lejos)) << "one fighter a frame";
    w.step(1);
    EXPECT_FALSE(vive(lejos));
    EXPECT_TRUE(w.room().exists(l->inst_laser));
}

TEST_F(Laser, ABeamStoppedByABlockSparesWhoeverIsBeyondIt) {
    crear<laser_fijo>(600, 624);
    w.room().create(level::code(level::Kind::bloque_normal), 600, 336);
    w.room().create(level::code(level::Kind::bloque_normal2), 600,
                    288);  // a ledge to stand on above it
    personaje* arriba = luchador(624, 246, 0);
    personaje* abajo = luchador(1000, de_pie, 1);
    w.step(30);
    EXPECT_TRUE(vive(arriba));
    abajo->move_to(624, 500);
    w.step(2);
    EXPECT_FALSE(vive(abajo));
}

struct Giro {
    const char* caso;
    double bajo_y;  ///< top of a block under the rotating laser; < 0 none
    bool gira;
};

TEST_F(Laser, ARotatingLaserTurnsADegreeAFrameClockwiseWhileNothingSolidIsJustBelowIt) {
    // Placed at the corner (480, 240) it sits at (504, 264); its box reaches 14 pixels around, and up to 20 as it
    // turns.
    const Giro casos[] = {
        {"nothing below", -1, true},
        {"a block in the cell below", 288, true},
        {"a block its box moved down touches", 278, false},
        {"a block over its box", 270, false},
    };
    for (const Giro& c : casos) {
        SCOPED_TRACE(c.caso);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        auto* l = m.room().create<laser_mov>(480, 240);
        ASSERT_EQ(l->x, 504);
        ASSERT_EQ(l->y, 264);
        if (c.bajo_y >= 0) m.room().create(level::code(level::Kind::bloque_normal), 480, c.bajo_y);
        m.step(90);
        EXPECT_NEAR(l->image_angle, c.gira ? -90 : 0, 1e-3);
    }
    World m;
    m.start_layout("arena", {floor_row(suelo)});
    auto* l = m.room().create<laser_mov>(480, 240);
    m.step(360);
    EXPECT_NEAR(std::remainder(l->image_angle, 360), 0, 0.01) << "a full circle in 360 frames";
}

TEST_F(Laser, ARotatingLaserSweepsItsBeamOverAFighter) {
    luchador(200, de_pie, 1);
    crear<laser_mov>(480, 240);
    personaje* p = luchador(804, de_pie, 0);  // about 51 degrees below the laser's right
    int f = pasos_hasta([&] { return !vive(p); }, 120);
    EXPECT_GE(f, 44);
    EXPECT_LE(f, 58);
}

TEST_F(Laser, ARotatingLaserWhoseBaseWasRemovedStaysButStillKills) {
    auto* l = crear<laser_mov>(480, 240);
    w.step(1);
    w.room().first<bloque_laser>()->destroy();
    w.step(30);
    EXPECT_NEAR(l->image_angle, -1, 1e-3) << "it turned once, before its base went";
    personaje* p = luchador(800, 260, 0);  // on its beam, to the right
    luchador(200, de_pie, 1);
    w.step(2);
    EXPECT_FALSE(vive(p));
}

struct Sala {
    const char* sala;
    bool centra;
};

TEST_F(Laser, ARotatingLaserMovesIntoItsCellCentreOnlyInAuthoredRooms) {
    for (Sala c :
         {Sala{"arena", true}, Sala{"editor", false}, Sala{"nivel_archivo", false}, Sala{"nivel_comunidad", false}}) {
        SCOPED_TRACE(c.sala);
        World m;
        m.start_layout(c.sala, {floor_row(suelo)});
        auto* l = m.room().create<laser_mov>(504, 264);
        const double d = c.centra ? 24 : 0;
        EXPECT_EQ(l->x, 504 + d);
        EXPECT_EQ(l->y, 264 + d);
        ASSERT_EQ(m.room().count<bloque_laser>(), 1);
        EXPECT_EQ(m.room().first<bloque_laser>()->x, l->x - 24);
        EXPECT_EQ(m.room().first<bloque_laser>()->y, l->y - 24);
    }
}

TEST_F(Laser, AnEmitterThatLeavesTheRoomGoesWithItsBeam) {
    auto* l = crear<laser_fijo>(-300, 300);
    engine::Handle marca = l->inst_laser.handle;
    ASSERT_TRUE(w.room().exists(marca));
    w.step(1);
    EXPECT_FALSE(vive(l));
    EXPECT_FALSE(w.room().exists(marca));
    auto* m = crear<laser_mov>(480, 240);
    engine::Handle marca_mov = m->inst_laser.handle;
    m->destroy();
    EXPECT_FALSE(w.room().exists(marca_mov));
}

TEST_F(Laser, TheBeamEndSparksFiveNewSparksAFrameAddedOntoThePicture) {
    CanvasQueAnota canvas;
    w.game().use_canvas(&canvas);
    crear<laser_fijo>(600, 624);
    // Each frame: the sparks alive, and the hot spot where the beam ends.
    for (int f = 1; f <= 10; ++f) {
        w.step(1);
        EXPECT_EQ(canvas.sprites_sumados, 5 * f + 1)
            << "frame " << f << ": five a frame, each living 10 frames or more";
    }
    w.step(30);
    EXPECT_GE(canvas.sprites_sumados, 5 * 10 + 1);
    EXPECT_LE(canvas.sprites_sumados, 5 * 20 + 1) << "and none more than 20";
    w.game().use_canvas(nullptr);
}

// The walk finds its candidates through the physics world's broad phase; it must end where a walk that asks the room
// about every step ends.
TEST_F(Laser, TheBeamWalkEndsWhereAStepByStepSearchOfTheRoomEnds) {
    engine::Rng dado(7);
    w.g().editor = 1;  // everything stays where it is made
    for (int k = 0; k < 120; ++k) {
        double x = 48 * static_cast<double>(dado.irandom_range(0, 26)),
               y = 48 * static_cast<double>(dado.irandom_range(0, 13));
        switch (dado.irandom_range(0, 4)) {
            case 0: w.room().create<cajas>(x, y); break;
            case 1: w.room().create<bloque_explosivos>(x, y); break;
            case 2: cambiar_escala(*w.room().create<bloque_romper>(x, y), 1.2); break;
            case 3: w.room().create<explosivos>(x, y); break;  // not solid: beams pass it
            default: w.room().create(level::code(level::Kind::bloque_normal), x, y); break;
        }
    }
    auto* marca = crear<contr_laser_fijo>(0, 0);
    std::vector<engine::Instance*> cerca;
    int con_bloqueo = 0;
    for (int k = 0; k < 400; ++k) {
        double x0 = dado.random_range(0, 1280), y0 = dado.random_range(0, 720), dir = dado.random_range(0, 360);
        double paso_a_paso = -1;
        for (int i = 0; i < 1280; i += 5) {
            if (!w.room().place_free(*marca, x0 + engine::lengthdir_x(i, dir), y0 + engine::lengthdir_y(i, dir))) break;
            paso_a_paso = i;
        }
        const double dis = caminar_rayo(*marca, x0, y0, dir, -1, cerca);
        EXPECT_EQ(dis, paso_a_paso) << "from (" << x0 << ", " << y0 << ") at " << dir;
        con_bloqueo += paso_a_paso < 1275;
    }
    EXPECT_GT(con_bloqueo, 300) << "most walks should meet something in so full a room";
}

}  // namespace
