// Turrets and their shots: the muzzle, aiming, arming by distance and shooting by the gap, the delays, holding fire for
// the last fighter, the crossbow's pictures and loading, the countdown and the editor, and the projectiles' flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "arena/balas_torreta.h"
#include "arena/bloques.h"
#include "arena/cuchillas.h"
#include "arena/torretas.h"
#include "art/art.h"
#include "mundo_peligros.h"

using namespace korbo_test;

namespace {

using Torretas = MundoPeligros;

// The entry found is dereferenced without a check, so k must be a kind the level table knows. The
// result points into that entry's name and is read as a C string.
const char* nombre(level::Kind k) { return level::find_code(level::code(k))->name.data(); }

/// The fields every turret has, whatever its kind.
struct Vista {
    engine::Instance* i;
    // These are references into the turret itself, so a view taken once shows later changes after
    // more steps. It must not be used once the turret is gone.
    engine::Handle& inst;
    double& direction;
    int& contr_disparo;
    double &tx, &ty;
};

// The turret types are read through their own fields of the same names, so one template serves
// them all. The cast is unchecked: T must be the instance's real type.
template <typename T>
Vista vista_de(engine::Instance* i) {
    auto* t = static_cast<T*>(i);
    return {i, t->inst.handle, t->direction, t->contr_disparo, t->tx, t->ty};
}

// Chooses the type from the instance's code. Whatever isn't one of the four listed kinds is
// treated as a flamethrower, so pass turrets and nothing else.
Vista vista(engine::Instance* i) {
    switch (static_cast<level::Kind>(i->code)) {
        case level::Kind::arma_disparo: return vista_de<arma_disparo>(i);
        case level::Kind::arma_disparo2: return vista_de<arma_disparo2>(i);
        case level::Kind::ballesta: return vista_de<ballesta>(i);
        case level::Kind::arma_misil: return vista_de<arma_misil>(i);
        default: return vista_de<arma_lanzallamas>(i);
    }
}

/// The projectile a shooting turret fires.
level::Kind su_bala(level::Kind t) {
    switch (t) {
        case level::Kind::ballesta: return level::Kind::flecha;
        case level::Kind::arma_misil: return level::Kind::misil;
        default: return level::Kind::bala_normal;
    }
}

/// The ids of the instances of a kind made since the last call.
struct Nuevos {
    // Ids are remembered instead of pointers, so a new instance that reuses the memory of a dead
    // one still counts as new.
    std::set<int64_t> vistos;
    // The insertion stands last in the condition, so an id is marked as seen only when its kind is
    // the one asked for; a later call for another kind can still return it. Asking twice in one
    // frame gives an empty second answer, so callers keep the first. An instance made and
    // destroyed between two calls is missed.
    std::vector<engine::Instance*> de(engine::Room& r, level::Kind k) {
        std::vector<engine::Instance*> out;
        for (engine::Instance* i : r.instances())
            if (!i->destroyed && i->code == level::code(k) && vistos.insert(i->id).second) out.push_back(i);
        return out;
    }
};

/// Sets a turret projectile's flight direction, as its turret does.
void poner_direccion(engine::Instance* b, double dir) {
    // The direction is a field of each projectile type, hence the cast by code; a kind not listed
    // is taken for a normal bullet. The tests call this before the first step, so the shot has its
    // course when it starts to move.
    switch (static_cast<level::Kind>(b->code)) {
        case level::Kind::flecha: static_cast<flecha*>(b)->direccion = dir; break;
        case level::Kind::misil: static_cast<misil*>(b)->direccion = dir; break;
        default: static_cast<bala_normal*>(b)->direccion = dir; break;
    }
}

// --- the muzzle ---

struct CasoBoca {
    level::Kind tipo;
    double dx, dy;      ///< where the fighter is from the turret
    double bx, by;      ///< the muzzle from the turret, by the game's factors
};

TEST_F(Torretas, TheMuzzleTurnsWithTheGamesOwnFactors) {
    // An exact turn of (68, 5) by 90 degrees would be (5, -68); the game's factors put it at (3.53, -68.09).
    const CasoBoca casos[] = {
        {level::Kind::arma_disparo, 300, 0, 67.997, 5.044},    {level::Kind::arma_disparo, 0, -300, 3.534, -68.092},
        {level::Kind::arma_disparo, -300, 0, -68.154, -2.021}, {level::Kind::arma_disparo2, 0, 300, -0.507, 68.182},
        {level::Kind::ballesta, 0, -300, -0.488, -21.995},     {level::Kind::arma_misil, 300, 0, 77.997, 5.044},
        {level::Kind::arma_misil, 0, -300, 3.312, -78.09},     {level::Kind::arma_lanzallamas, -300, 0, -79.921, 3.551},
    };
    for (const CasoBoca& c : casos) {
        SCOPED_TRACE(std::string(nombre(c.tipo)) + " aiming at (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ")");
        sala("arena");
        // In the countdown a turret turns but doesn't arm, so the muzzle can be read without a
        // shot killing the fighter.
        w.g().jugabilidad = 0;
        engine::Instance* t = w.room().create(level::code(c.tipo), 616, 336);  // centred at (640, 360)
        // y grows downwards, so an offset of (0, -300) puts the fighter above and makes the turret
        // aim at 90 degrees.
        luchador(640 + c.dx, 360 + c.dy);
        w.step(1);
        Vista v = vista(t);
        EXPECT_NEAR(v.tx - 640, c.bx, 0.002);
        EXPECT_NEAR(v.ty - 360, c.by, 0.002);
    }
}

TEST_F(Torretas, TheMuzzleLiesWithinAFewPixelsOfTheExactTurnAtEveryAngle) {
    auto* t = crear<arma_disparo>(616, 336);
    personaje* p = luchador(900, 360);
    w.g().jugabilidad = 0;
    for (int a = 0; a < 360; a += 15) {
        // The fighter goes round the turret on a circle of 250 pixels, one step for each of 24
        // angles. The sine is subtracted because y grows downwards while angles turn
        // anticlockwise.
        p->move_to(640 + 250 * std::cos(engine::degtorad(a)), 360 - 250 * std::sin(engine::degtorad(a)));
        // Without this the speed gained by falling would build up from one angle to the next and
        // carry the fighter off its circle.
        p->set_phy_speed(0, 0);
        t->move_to(640, 360);
        w.step(1);
        // The turret's own direction is used, not the angle a, because the fighter can move a
        // little within the step.
        const double th = engine::degtorad(t->direction);
        // The exact turn of (68, 5) in screen coordinates: at 0 degrees it gives (68, 5) and at 90
        // degrees (5, -68).
        const double ex = 68 * std::cos(th) + 5 * std::sin(th), ey = -68 * std::sin(th) + 5 * std::cos(th);
        // A few pixels: the factors' error grows with the angle, to about 6 pixels just short of a full turn.
        EXPECT_LT(std::hypot(t->tx - t->x - ex, t->ty - t->y - ey), 6.5) << "at " << a << " degrees";
    }
}

// --- aiming and arming ---

struct CasoAlcance {
    level::Kind tipo;
    double alcance;
};

TEST_F(Torretas, ATurretArmsForAFighterWithinItsRangeOfItsPosition) {
    const CasoAlcance casos[] = {{level::Kind::arma_disparo, 640}, {level::Kind::arma_disparo2, 700},
                                 {level::Kind::ballesta, 800},     {level::Kind::arma_misil, 640}};
    for (const CasoAlcance& c : casos)
        for (double extra : {0.0, 1.0}) {
            SCOPED_TRACE(std::string(nombre(c.tipo)) + (extra > 0 ? " one pixel beyond its range" : " at its range"));
            sala("arena");
            engine::Instance* t = w.room().create(level::code(c.tipo), 0, 216);  // centred at (24, 240)
            // Turret centre and fighter share the height 240, so their distance is just the
            // difference in x: for a range of 640 the fighter stands at 664, and then at 665.
            personaje* p = luchador(24 + c.alcance + extra, 240);
            w.step(1);
            Vista v = vista(t);
            // The target is set in both rounds, in range or not: aiming comes before the test of
            // the range and doesn't depend on it.
            EXPECT_EQ(w.room().get(v.inst), p) << "aimed at the only fighter";
            EXPECT_EQ(v.contr_disparo, extra > 0 ? 0 : 1);
            // An exact match of the range still arms, and the timer runs in that case alone.
            EXPECT_EQ(t->timer[1] > 0, extra == 0) << "the shot's delay starts as it arms";
        }
}

TEST_F(Torretas, TheShotItselfNeedsOnlyTheGapBetweenTheCollisionAreasWithinRange) {
    // Armed at 630 pixels; just before its shot the fighter is moved to 660 (a gap of 627: it shoots) or 700 (667: not).
    for (double lejos : {660.0, 700.0}) {
        SCOPED_TRACE(lejos);
        sala("arena");
        // A second fighter is needed because this turret holds its fire when one is left. At 1200
        // it is too far away to become the nearest.
        luchador(1200, 630, 1);
        personaje* p = luchador(24 + 630, 630, 0);
        w.step(5);
        auto* t = crear<arma_disparo>(0, 606);  // centred at (24, 630), the fighters' height
        Nuevos balas;
        // Stops the world one step short of the shot, with the timer at 1, so the next step is the
        // one that decides whether to fire.
        ASSERT_GT(pasos_hasta([&] { return t->timer[1] == 1; }, 60), 0) << "it never armed";
        ASSERT_TRUE(balas.de(w.room(), level::Kind::bala_normal).empty());
        p->move_to(24 + lejos, p->y);
        w.step(1);
        // At 660 the positions are already further apart than the 640 that arming allows, yet it
        // fires, because the gap of 627 is what counts here. At 700 the gap of 667 is too wide,
        // and neither bullet nor sound may appear.
        EXPECT_EQ(balas.de(w.room(), level::Kind::bala_normal).size(), lejos < 700 ? 1u : 0u);
        EXPECT_EQ(w.audio().plays("disparar_pistola"), lejos < 700 ? 1 : 0);
    }
}

struct CasoCadencia {
    level::Kind tipo;
    int min, max;
    const char* sonido;
};

TEST_F(Torretas, ShotsFollowOneAnotherAtADelayDrawnAnewEachTime) {
    const CasoCadencia casos[] = {{level::Kind::arma_disparo, 30, 50, "disparar_pistola"},
                                  {level::Kind::arma_disparo2, 15, 30, "disparar_pistola"},
                                  {level::Kind::arma_misil, 50, 50, "disparar_misil"}};
    for (const CasoCadencia& c : casos) {
        SCOPED_TRACE(nombre(c.tipo));
        // A wall between the turret and its target takes the shots.
        sala("arena", {{0, 240, 528}, {0, 240, 576}, {0, 240, 624}, {0, 240, 480}});
        luchador(480, 630, 0);
        // The far fighter stays alive behind the wall as well, so the turret doesn't fall silent
        // for want of a second one.
        luchador(1100, 630, 1);
        w.room().create(level::code(c.tipo), 0, 576);
        Nuevos balas;
        std::vector<int> cuando;
        for (int f = 1; f <= 400; ++f) {
            w.step(1);
            // The new projectiles are fetched once, in the loop's first clause, and the frame is
            // noted once for each. Two shots in one frame would give a gap of 0 and fail the lower
            // bound.
            for (size_t n = balas.de(w.room(), su_bala(c.tipo)).size(); n > 0; --n) cuando.push_back(f);
        }
        // Even the slowest turret, with 50 frames between shots, has time for more than six in 400
        // frames.
        ASSERT_GE(cuando.size(), 6u);
        std::set<int> esperas;
        for (size_t i = 1; i < cuando.size(); ++i) {
            const int e = cuando[i] - cuando[i - 1];
            EXPECT_GE(e, c.min);
            EXPECT_LE(e, c.max);
            esperas.insert(e);
        }
        // The missile launcher's delay is 50 to 50, so there is no spread to look for.
        if (c.min < c.max) {
            EXPECT_GT(esperas.size(), 2u) << "the delay is drawn anew before each shot";
        }
        // Comparing with the shots that were seen also shows whether one vanished within its own
        // frame: it would have sounded without being counted.
        EXPECT_EQ(w.audio().plays(c.sonido), static_cast<int>(cuando.size())) << "one sound a shot";
        for (const auto& e : w.audio().events()) {
            // Each sound that was started must be in the art's list, so a misspelt name in a
            // turret fails here.
            const auto& nombres = art::sound_names();
            if (e.what == "play" || e.what == "loop") {
                EXPECT_NE(std::find(nombres.begin(), nombres.end(), e.name), nombres.end()) << e.name;
            }
        }
    }
}

struct CasoUltimo {
    level::Kind tipo;
    bool sigue;  ///< shoots at a lone fighter
};

TEST_F(Torretas, WhenOneFighterIsLeftOnlyTheMissileLauncherShootsOnTime) {
    const CasoUltimo casos[] = {{level::Kind::arma_disparo, false}, {level::Kind::arma_disparo2, false},
                                {level::Kind::arma_misil, true}};
    for (const CasoUltimo& c : casos)
        for (int luchadores : {1, 2}) {
            SCOPED_TRACE(std::string(nombre(c.tipo)) + " with " + std::to_string(luchadores) + " fighters");
            sala("arena", {{0, 240, 528}, {0, 240, 576}, {0, 240, 624}, {0, 240, 480}});
            luchador(480, 630, 0);
            if (luchadores == 2) luchador(1100, 630, 1);
            w.room().create(level::code(c.tipo), 0, 576);
            // More than twice the longest delay of 50 frames, so a turret that is willing to shoot
            // has done so.
            w.step(120);
            // A shot may already have ended at the wall, so the sound counts as proof too. The sum
            // of the two counts is taken first, then compared with 0.
            const bool disparo = w.room().count(level::code(su_bala(c.tipo))) > 0 || w.audio().plays("disparar_pistola") +
                                                                                          w.audio().plays("disparar_misil") >
                                                                                      0;
            EXPECT_EQ(disparo, luchadores == 2 || c.sigue);
        }
}

TEST_F(Torretas, DuringTheCountdownTurretsTurnToTheNearestFighterButDoNotArm) {
    for (level::Kind k : {level::Kind::arma_disparo, level::Kind::arma_disparo2, level::Kind::ballesta,
                          level::Kind::arma_misil, level::Kind::arma_lanzallamas}) {
        SCOPED_TRACE(nombre(k));
        sala("arena");
        w.g().jugabilidad = 0;
        engine::Instance* t = w.room().create(level::code(k), 616, 336);
        // From the turret at (640, 360) this fighter is about 314 pixels away and the other about
        // 604. Moved to x = 1250 it is about 667 away, so the other becomes the nearest.
        personaje* cerca = luchador(800, 630, 0);
        personaje* otro = luchador(100, 630, 1);
        w.step(30);
        Vista v = vista(t);
        EXPECT_NEAR(v.direction, engine::point_direction(t->x, t->y, cerca->x, cerca->y), 1e-3);
        EXPECT_NEAR(t->image_angle, v.direction, 1e-3) << "its picture points where it aims";
        EXPECT_EQ(v.contr_disparo, 0);
        // An idle timer holds -1; the shot's delay hasn't even been started.
        EXPECT_EQ(t->timer[1], -1);
        cerca->move_to(1250, cerca->y);  // now the other is nearer
        w.step(1);
        EXPECT_EQ(w.room().get(v.inst), otro);
        EXPECT_NEAR(v.direction, engine::point_direction(t->x, t->y, otro->x, otro->y), 0.5)
            << "it turns to whichever fighter is nearest";
        // Sixty more frames outlast the longest delay, so a timer started by the change of target
        // would have fired.
        w.step(60);
        for (level::Kind b : {level::Kind::bala_normal, level::Kind::flecha, level::Kind::misil})
            EXPECT_EQ(cuantos(b), 0) << "shooting in the countdown";
        EXPECT_TRUE(w.audio().events().empty());
    }
}

TEST_F(Torretas, InTheEditorTurretsNeitherTurnNorShoot) {
    for (level::Kind k : {level::Kind::arma_disparo, level::Kind::arma_disparo2, level::Kind::ballesta,
                          level::Kind::arma_misil, level::Kind::arma_lanzallamas}) {
        SCOPED_TRACE(nombre(k));
        sala("editor");
        // The room's name and the flag are both set, as the turrets are tested in the state the
        // editor leaves them in.
        w.g().editor = 1;
        engine::Instance* t = w.room().create(level::code(k), 624, 360);
        luchador(800, 630, 0);
        luchador(100, 630, 1);
        w.step(90);
        EXPECT_NEAR(t->x, 624, 1e-3) << "the palette places it at its cell's centre already";
        // With a fighter below and to the right, a turret that turned would show another angle
        // here.
        EXPECT_EQ(t->image_angle, 0);
        EXPECT_EQ(vista(t).contr_disparo, 0);
        for (level::Kind b : {level::Kind::bala_normal, level::Kind::flecha, level::Kind::misil})
            EXPECT_EQ(cuantos(b), 0);
        EXPECT_TRUE(w.audio().events().empty()) << "nothing sounds in the editor";
    }
}

// --- the centred kinds ---

TEST_F(Torretas, TheCentredKindsMoveToTheirCellsCentreInAFightRoomOnly) {
    const level::Kind tipos[] = {level::Kind::arma_disparo, level::Kind::arma_disparo2, level::Kind::ballesta,
                                 level::Kind::arma_misil,   level::Kind::arma_lanzallamas, level::Kind::cuchilla,
                                 level::Kind::cuchilla2,    level::Kind::cierra,         level::Kind::cierra2};
    struct Sala {
        const char* nombre;
        double corrido;
    };
    for (const Sala& s : {Sala{"arena", 24}, Sala{"editor", 0}, Sala{"nivel_archivo", 0}, Sala{"nivel_comunidad", 0}})
        for (level::Kind k : tipos) {
            SCOPED_TRACE(std::string(nombre(k)) + " in " + s.nombre);
            sala(s.nombre);
            // Keeps the turrets from arming, though this test has no fighter to aim at anyway;
            // what counts is the place after one step.
            w.g().jugabilidad = 0;
            engine::Instance* p = w.room().create(level::code(k), 480, 240);
            ASSERT_NE(p, nullptr);
            w.step(1);
            EXPECT_NEAR(p->x, 480 + s.corrido, 1e-3);
            // For cierra2 the shift is checked across and its height is left out of the test.
            if (k != level::Kind::cierra2) {
                EXPECT_NEAR(p->y, 240 + s.corrido, 1e-3);
            }
        }
}

// --- the crossbow ---

TEST_F(Torretas, TheCrossbowShowsAWholePictureForEachBackground) {
    // Runs from one below the five pictures to one above them, to cover backgrounds that have no
    // crossbow of their own.
    for (int fondo = 0; fondo <= 6; ++fondo) {
        SCOPED_TRACE(fondo);
        sala("arena");
        w.g().fondo = fondo;
        auto* b = crear<ballesta>(480, 240);
        EXPECT_EQ(b->sprite_index, art::sprite_id("ballesta1"));
        w.step(1);
        // Backgrounds 1 to 5 pick their own picture, so 3 gives ballesta3, while 0 and 6 fall back
        // to the first. Before the first step the crossbow shows ballesta1 whatever the
        // background.
        const int f = fondo >= 1 && fondo <= 5 ? fondo : 1;
        EXPECT_EQ(b->sprite_index, art::sprite_id("ballesta" + std::to_string(f)));
        EXPECT_EQ(b->image_index, 0);
        EXPECT_EQ(b->image_speed, 0);
    }
}

TEST_F(Torretas, TheCrossbowLoosesAnExtraArrowWhenItsLoadingReachesItsFourthPicture) {
    // Alone, the last fighter draws no timed arrows: every arrow is one of the loading's.
    for (int luchadores : {1, 2}) {
        SCOPED_TRACE(luchadores);
        sala("arena", {{0, 240, 528}, {0, 240, 576}, {0, 240, 624}, {0, 240, 480}});
        luchador(480, 630, 0);
        if (luchadores == 2) luchador(1100, 630, 1);
        auto* b = crear<ballesta>(0, 576);
        Nuevos flechas;
        int de_carga = 0, a_tiempo = 0;
        for (int f = 0; f < 300; ++f) {
            // Read before the step, because the step that looses the loading's arrow puts the
            // picture back to 0 and would hide where it came from.
            const double antes = b->image_index;
            w.step(1);
            for (engine::Instance* a : flechas.de(w.room(), level::Kind::flecha)) {
                EXPECT_FALSE(a->visible) << "an arrow is hidden for its first frame";
                // The picture is fractional while it runs, so its whole part is compared. An arrow
                // that appears at any other picture is counted as one of the timer's.
                if (static_cast<int>(antes) == ballesta_cuadro_disparo) {
                    ++de_carga;
                    EXPECT_EQ(b->image_index, 0) << "the loading stops at its first picture";
                    EXPECT_EQ(b->image_speed, 0);
                } else {
                    ++a_tiempo;
                }
            }
        }
        EXPECT_GT(de_carga, 1);
        // Timed arrows must appear with two fighters and be absent with one, while those of the
        // loading come in both rounds.
        EXPECT_EQ(a_tiempo > 0, luchadores == 2);
        EXPECT_EQ(w.audio().plays("disparar_flecha"), de_carga + a_tiempo);
    }
}

// --- the projectiles ---

TEST_F(Torretas, AShotFiredInsideABlockIsGoneByTheThirdFrameUnlessItComesOut) {
    struct Caso {
        level::Kind tipo;
        // Counted in steps after which the shot still exists: bullet and arrow last two and go in
        // the third, the missile goes in its first.
        int vive;  ///< frames it lives inside
    };
    for (const Caso& c : {Caso{level::Kind::bala_normal, 2}, Caso{level::Kind::flecha, 2}, Caso{level::Kind::misil, 0}}) {
        SCOPED_TRACE(nombre(c.tipo));
        sala("arena", {{0, 480, 240}, {0, 528, 240}, {0, 576, 240}, {0, 624, 240}});
        engine::Instance* b = w.room().create(level::code(c.tipo), 490, 264);  // deep in a wall of four blocks
        ASSERT_NE(b, nullptr);
        auto ref = b->handle;
        poner_direccion(b, 0);
        for (int f = 1; f <= c.vive; ++f) {
            w.step(1);
            EXPECT_TRUE(w.room().exists(ref)) << "gone in frame " << f;
        }
        w.step(1);
        EXPECT_FALSE(w.room().exists(ref));
        // A missile that starts inside a block doesn't explode, unlike one that flies into a wall.
        EXPECT_EQ(cuantos(level::Kind::explosion), 0) << "it goes without a trace";
    }
    // One made at the block's edge, flying out, comes free in time and flies on.
    sala("arena", {{0, 480, 240}, {0, 528, 240}, {0, 576, 240}, {0, 624, 240}});
    // The last block ends at 624 + 48 = 672, so the bullet's centre is 6 pixels outside while its
    // body still overlaps the wall.
    auto* b = crear<bala_normal>(678, 264);
    b->direccion = 0;
    // Set from creation on and cleared once the bullet is out of the block. Four steps take it
    // past the third frame, in which it would otherwise have gone.
    EXPECT_EQ(b->contr_col, 1);
    w.step(4);
    ASSERT_TRUE(vive(b));
    EXPECT_EQ(b->contr_col, 0);
    EXPECT_GT(b->x, 700);
}

}  // namespace

namespace {

TEST_F(Torretas, BulletsAndArrowsKillTheFighterTheyTouchAndGo) {
    for (level::Kind k : {level::Kind::bala_normal, level::Kind::flecha}) {
        SCOPED_TRACE(nombre(k));
        sala("arena");
        personaje* p = luchador(700, 630, 1);  // any fighter: the shot has no owner
        luchador(100, 630, 0);
        w.step(5);
        engine::Instance* b = w.room().create(level::code(k), 400, 620);
        poner_direccion(b, 0);
        // Taken while the shot still exists; by the time the fighter is dead the shot has gone
        // too.
        auto ref = b->handle;
        EXPECT_GT(pasos_hasta([&] { return !vive(p); }, 40), 0) << "the fighter should die";
        EXPECT_FALSE(w.room().exists(ref));
    }
}

TEST_F(Torretas, ShotsEndAtTheFirstSolidTheyMeet) {
    for (level::Kind k : {level::Kind::bala_normal, level::Kind::flecha, level::Kind::misil}) {
        SCOPED_TRACE(nombre(k));
        sala("arena", {{0, 576, 576}, {0, 576, 624}, {0, 576, 528}});
        // The fighter stands behind the wall in the line of flight, so a shot that got through
        // would reach it and the last check would show it.
        personaje* p = luchador(800, 630, 0);
        luchador(100, 630, 1);
        engine::Instance* b = w.room().create(level::code(k), 400, 600);
        poner_direccion(b, 0);
        // A missile steers by its target, so it is given the fighter beyond the wall; bullets and
        // arrows keep the direction set above.
        if (k == level::Kind::misil) static_cast<misil*>(b)->inst = engine::Room::ref(p);
        auto ref = b->handle;
        const int f = pasos_hasta([&] { return !w.room().exists(ref); }, 120);
        EXPECT_GT(f, 0) << "it flew through the wall";
        EXPECT_TRUE(vive(p));
    }
}

TEST_F(Torretas, TheMissileHomesOnItsTargetAndDriftsOnOnceItIsGone) {
    personaje* p = luchador(1000, 630, 0);
    luchador(100, 630, 1);
    w.step(5);
    auto* m = crear<misil>(500, 200);
    m->inst = engine::Room::ref(p);
    m->direccion = 0;
    for (int f = 0; f < 15; ++f) {
        // Worked out before the step, since the missile steers by where both stand at the start of
        // the frame, not by where they are after it has moved.
        const double hacia = engine::point_direction(m->x, m->y, p->x, p->y);
        w.step(1);
        ASSERT_TRUE(m->direccion.has_value());
        EXPECT_NEAR(*m->direccion, hacia, 1e-6) << "it steers towards its target's current position";
    }
    const double rumbo = *m->direccion;
    // The missile has moved for fifteen frames, so its course may differ from the first bearing,
    // but by less than 15 degrees.
    EXPECT_NEAR(rumbo, engine::point_direction(500, 200, 1000, 630), 15);
    p->destroy();
    const double x0 = m->x, y0 = m->y;
    w.step(10);
    // Exact equality is meant: without a target the direction isn't recalculated at all, not
    // merely left close to its old value.
    EXPECT_EQ(*m->direccion, rumbo) << "no target, no steering";
    EXPECT_GT(std::hypot(m->x - x0, m->y - y0), 20) << "it drifts on";
    EXPECT_NEAR(engine::point_direction(x0, y0, m->x, m->y), rumbo, 10) << "along the way it was going";
}

TEST_F(Torretas, TheFastTurretsBulletIsThreeQuartersTheSize) {
    luchador(500, 630, 0);
    luchador(1100, 630, 1);
    crear<arma_disparo2>(0, 606);
    Nuevos balas;
    std::vector<engine::Instance*> hechas;
    pasos_hasta(
        [&] {
            // The list is kept in a variable outside because asking marks the bullets as seen; a
            // second call after the loop would return none.
            hechas = balas.de(w.room(), level::Kind::bala_normal);
            return !hechas.empty();
        },
        60);
    // Also covers the case where the wait ran out, since the list is then empty.
    ASSERT_EQ(hechas.size(), 1u);
    EXPECT_EQ(hechas[0]->image_xscale, 0.75);
    EXPECT_EQ(hechas[0]->image_yscale, 0.75);
    const engine::Rect r = hechas[0]->shape()->bounds;
    // The collision area must shrink with the picture: 0.75 * 26 = 19.5 pixels along its longer
    // side, which is taken because the bullet may be turned.
    EXPECT_NEAR(std::max(r.right - r.left, r.bottom - r.top), 0.75 * 26, 2);
}

}  // namespace

namespace {

TEST_F(Torretas, TheCrossbowsArrowsLeaveItAndFlyOn) {
    // The target behind a wall far off: every arrow flies the width of the room into it.
    sala("arena", {{0, 912, 480}, {0, 912, 528}, {0, 912, 576}, {0, 912, 624}});
    luchador(1000, 630, 0);
    luchador(1150, 630, 1);
    auto* b = crear<ballesta>(216, 582);  // centred at the fighters' height
    Nuevos flechas;
    struct Hecha {
        engine::Handle h;
        int frame;
    };
    std::vector<Hecha> hechas;
    int revisadas = 0;
    for (int f = 0; f < 300; ++f) {
        w.step(1);
        // The handle is stored with the frame the arrow appeared in, so it can be looked up later
        // even if the arrow has gone.
        for (engine::Instance* a : flechas.de(w.room(), level::Kind::flecha)) hechas.push_back({a->handle, f});
        // Each arrow is looked at once, four frames after it appeared: one from frame 10 is
        // checked in frame 14. Those of the last four frames are left unchecked.
        for (const Hecha& h : hechas)
            if (h.frame == f - 4) {
                engine::Instance* a = w.room().get(h.h);
                ASSERT_NE(a, nullptr) << "an arrow went within 4 frames, inside its own crossbow";
                EXPECT_GT(a->x, b->x + 50);
                ++revisadas;
            }
    }
    // Guards against an empty pass: without arrows the checks inside the loop would never run.
    EXPECT_GE(revisadas, 5);
}

}  // namespace

#include "arena/explosivos.h"
#include "arena/fuego.h"
#include "arena/romper.h"

namespace {

TEST_F(Torretas, AMissileThatTouchesAFighterExplodesWhereItIsAndTheBlastKills) {
    personaje* blanco = luchador(800, 630, 0);
    personaje* vecino = luchador(840, 630, 1);  // beside the target, inside the blast
    personaje* lejos = luchador(100, 630, 2);
    w.step(5);
    auto* m = crear<misil>(500, 560);
    m->inst = engine::Room::ref(blanco);
    double mx = 0, my = 0;
    // The position is noted after each step while the missile lives. Once it is gone the lambda
    // returns before reading it, so mx and my hold the last place it was seen.
    ASSERT_GT(pasos_hasta(
                  [&] {
                      if (!vive(m)) return true;
                      mx = m->x;
                      my = m->y;
                      return false;
                  },
                  120),
              0);
    ASSERT_EQ(cuantos(level::Kind::explosion), 1);
    const explosion* e = w.room().first<explosion>();
    // The missile can move on within its last frame, after the position was noted, so a distance
    // of up to 25 pixels is allowed.
    EXPECT_LT(std::hypot(e->x - mx, e->y - my), 25) << "the explosion is at the missile's own position";
    // The blast kills through contact in the frames after the explosion appears, not at the moment
    // it is made.
    w.step(2);
    EXPECT_FALSE(vive(blanco));
    EXPECT_FALSE(vive(vecino)) << "the blast kills every fighter it touches";
    EXPECT_TRUE(vive(lejos));
}

TEST_F(Torretas, AMissileThatHitsAWallExplodesThere) {
    // The first block works out at x = 672 - 144 = 528, in front of the others, which stand at 624
    // and end at 672.
    sala("arena", {{0, 672 - 48 * 3, 528}, {0, 624, 576}, {0, 624, 624}, {0, 624, 480}});
    personaje* p = luchador(900, 630, 0);
    luchador(100, 630, 1);
    auto* m = crear<misil>(400, 560);
    m->inst = engine::Room::ref(p);
    ASSERT_GT(pasos_hasta([&] { return !vive(m); }, 120), 0);
    ASSERT_EQ(cuantos(level::Kind::explosion), 1);
    // An explosion beyond the wall's right edge at 672 would mean the missile had got through; 680
    // leaves a little room.
    EXPECT_LT(w.room().first<explosion>()->x, 680);
    EXPECT_TRUE(vive(p));
}

struct CasoRomper {
    level::Kind bala;
    bool bloque_armas;   ///< the weapon-breakable block, else the crumbling one
    double vida;         ///< the weapon-breakable block's health after one hit; 0 = gone
    bool bala_sigue;     ///< the block's side leaves the shot alone
};

TEST_F(Torretas, TheBreakableBlocksTakeTheTurretShotsAsTheirRowsSay) {
    // The weapon-breakable block starts with 10: a bullet or an arrow takes 5 and leaves it
    // standing, a missile takes all of it. The crumbling block goes at the first hit of any of the
    // three.
    const CasoRomper casos[] = {
        {level::Kind::bala_normal, true, 5, true},  {level::Kind::flecha, true, 5, true},
        {level::Kind::misil, true, 0, true},        {level::Kind::bala_normal, false, 0, true},
        {level::Kind::flecha, false, 0, false},     {level::Kind::misil, false, 0, true},
    };
    for (const CasoRomper& c : casos) {
        SCOPED_TRACE(std::string(nombre(c.bala)) + (c.bloque_armas ? " on the weapon-breakable block" : " on the crumbling block"));
        // The block on the way from the shot to a fighter beyond it, whom the missile homes on.
        sala("arena");
        personaje* p = luchador(900, 630, 0);
        luchador(100, 630, 1);
        w.step(3);
        // The cast gives both branches of the conditional a common type, as the two block types
        // are unrelated apart from their base.
        engine::Instance* bloque = c.bloque_armas ? static_cast<engine::Instance*>(crear<bloque_romper_armas>(600, 588))
                                                  : crear<bloque_romper>(600, 588);
        const engine::Handle hb = bloque->handle;
        engine::Instance* b = w.room().create(level::code(c.bala), 400, 612);
        poner_direccion(b, 0);
        if (c.bala == level::Kind::misil) static_cast<misil*>(b)->inst = engine::Room::ref(p);
        const engine::Handle hs = b->handle;
        // Up to the frame the block has felt the shot.
        int f = 0;
        for (; f < 60; ++f) {
            w.step(1);
            // The loop must stop in the very frame of the hit, or a second contact could change
            // the result. The block's existence is tested first, so its health is read only while
            // it is there.
            if (!w.room().exists(hb) || (c.bloque_armas && static_cast<bloque_romper_armas*>(bloque)->vida < 10)) break;
        }
        ASSERT_LT(f, 60) << "the shot never reached the block";
        if (c.vida > 0) {
            EXPECT_EQ(static_cast<bloque_romper_armas*>(bloque)->vida, c.vida);
        } else {
            EXPECT_FALSE(w.room().exists(hb));
        }
        // Read in the frame of the hit: of the six cases, only the arrow on the crumbling block is
        // gone by then.
        EXPECT_EQ(w.room().exists(hs), c.bala_sigue);
    }
}

// --- the flamethrower ---

TEST_F(Torretas, TheFlamethrowerBurnsWhileAFighterIsWithin400AndPutsItOutAtOnceBeyond) {
    personaje* p = luchador(624 + 390, 630, 0);
    // At 524 pixels from the turret this fighter is out of range, so it can't keep the flame
    // burning once the other one leaves.
    luchador(100, 630, 1);
    w.step(3);
    auto* t = crear<arma_lanzallamas>(600, 606);  // centred at (624, 630)
    w.step(1);
    ASSERT_EQ(t->contr_disparo, 1);
    auto* f = static_cast<llama_arma*>(w.room().get(t->llama));
    ASSERT_NE(f, nullptr) << "no flame within 400 pixels";
    EXPECT_EQ(f->id_creador, t->handle);
    EXPECT_EQ(bucles("disparar_lanzallama"), 1);
    w.step(1);
    EXPECT_NEAR(f->x, t->tx, 1e-6) << "the flame sits at the turret's muzzle";
    EXPECT_NEAR(f->y, t->ty, 1e-6);
    EXPECT_NEAR(f->image_angle, t->image_angle, 1e-3) << "and points where the turret does";
    w.step(5);
    EXPECT_EQ(cuantos(level::Kind::llama_arma), 1) << "one flame for as long as it burns";
    // At 420 pixels this is still the nearest fighter, ahead of the one at 524, so the range puts
    // the flame out and not a change of target.
    p->move_to(624 + 420, p->y);
    // Clears the earlier events so that the stop found below belongs to this step.
    w.audio().clear();
    w.step(1);
    EXPECT_EQ(t->contr_disparo, 0);
    EXPECT_EQ(cuantos(level::Kind::llama_arma), 0) << "out at once beyond 400";
    bool parada = false;
    for (const auto& e : w.audio().events()) parada = parada || (e.what == "stop_sound" && e.name == "disparar_lanzallama");
    EXPECT_TRUE(parada) << "its roar stops with it";
    // Shows that the turret lets go of the old flame completely, so that coming back within range
    // lights one new flame.
    p->move_to(624 + 300, p->y);
    w.step(1);
    EXPECT_EQ(cuantos(level::Kind::llama_arma), 1) << "a new flame is lit once the old one went out";
}

TEST_F(Torretas, TheFlamethrowerBurnsTheLastFighterTooButNotInTheCountdownOrTheEditor) {
    struct Caso {
        const char* nombre;
        bool cuenta, editor;
        int llamas;
    };
    for (const Caso& c : {Caso{"play, one fighter", false, false, 1}, Caso{"countdown", true, false, 0},
                          Caso{"editor", false, true, 0}}) {
        SCOPED_TRACE(c.nombre);
        sala(c.editor ? "editor" : "arena");
        w.g().jugabilidad = c.cuenta ? 0 : 1;
        w.g().editor = c.editor;
        // The one fighter in the room, so the first case also shows that this turret doesn't hold
        // its fire for the last one.
        luchador(624 + 350, 630, 0);  // within 400, beyond the flame's reach
        w.step(3);
        crear<arma_lanzallamas>(600, 606);
        w.step(10);
        EXPECT_EQ(cuantos(level::Kind::llama_arma), c.llamas);
    }
}

TEST_F(Torretas, AFlamesFighterDiesInItAndTheFlameGoesWithItsTurret) {
    personaje* p = luchador(624 + 100, 630, 0);
    luchador(100, 630, 1);
    w.step(3);
    auto* t = crear<arma_lanzallamas>(600, 606);
    EXPECT_GT(pasos_hasta([&] { return !vive(p); }, 20), 0) << "a fighter in the flame dies";
    // Lights the flame again for the second half of the test: the fighter left at 100 is 524
    // pixels away, too far to do it.
    luchador(624 + 350, 630, 2);  // within 400, beyond the flame's reach
    w.step(2);
    ASSERT_EQ(cuantos(level::Kind::llama_arma), 1);
    // No step follows, so the flame must go within the turret's own removal and not in the next
    // frame.
    t->destroy();
    EXPECT_EQ(cuantos(level::Kind::llama_arma), 0);
}

}  // namespace

#include "weapons/efecto_anillo.h"

namespace {

TEST_F(Torretas, TheBulletLeavesASmallGreyRingWhereItEndsTheArrowOnlyWhereItKills) {
    struct Caso {
        level::Kind bala;
        bool muro;   ///< into a wall, else into a fighter
        bool anillo;
    };
    const Caso casos[] = {{level::Kind::bala_normal, true, true}, {level::Kind::bala_normal, false, true},
                          {level::Kind::flecha, true, false},     {level::Kind::flecha, false, true},
                          {level::Kind::misil, true, false},      {level::Kind::misil, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(nombre(c.bala)) + (c.muro ? " into a wall" : " into a fighter"));
        if (c.muro) sala("arena", {{0, 624, 576}, {0, 624, 624}, {0, 624, 528}});
        else sala("arena");
        personaje* p = luchador(800, 630, 0);
        luchador(100, 630, 1);
        w.step(3);
        engine::Instance* b = w.room().create(level::code(c.bala), 400, 612);
        poner_direccion(b, 0);
        if (c.bala == level::Kind::misil) static_cast<misil*>(b)->inst = engine::Room::ref(p);
        const engine::Handle h = b->handle;
        ASSERT_GT(pasos_hasta([&] { return !w.room().exists(h); }, 90), 0);
        // Counted in the frame the shot ended, before more steps are taken. The missile is
        // expected to leave no ring in either case, as it ends in an explosion.
        ASSERT_EQ(cuantos(level::Kind::efecto_anillo), c.anillo ? 1 : 0);
        w.step(2);  // the missile's explosion kills in the frames after it
        // Whoever stands behind the wall lives, even when a missile explodes against it; without a
        // wall each of the three shots kills.
        EXPECT_EQ(vive(p), c.muro);
        if (c.anillo) {
            const efecto_anillo* a = w.room().first<efecto_anillo>();
            EXPECT_EQ(a->color, (engine::Color{192, 192, 192}));
            EXPECT_EQ(a->tamano, 0) << "a small ring";
            // The ring must lie near the point of impact: the wall begins at 624 and the fighter
            // stands at 800, with some 30 pixels to spare.
            EXPECT_LT(a->x, c.muro ? 660 : 830);
        }
    }
}

}  // namespace
