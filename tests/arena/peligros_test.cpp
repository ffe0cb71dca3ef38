// Moving hazards: the balls' pushes, turns and the small ball's one turn, the falling trap's band and fall, the blades'
// and saws' spin, the rail saw's run and kills, and what each does in the countdown and in the editor.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "arena/bloques.h"
#include "arena/cuchillas.h"
#include "arena/pelotas.h"
#include "arena/trampa_cae.h"
#include "art/art.h"
#include "mundo_peligros.h"

using namespace korbo_test;

namespace {

using Peligros = MundoPeligros;

/// An angle's distance from another, the short way round.
double diferencia(double a, double b) {
    // The difference is first brought into 0 to 360, then the shorter arc is taken, so the result
    // lies between 0 and 180. For 350 and 10 the remainder is 340 and the answer is 20, which lets
    // tests compare angles that have wrapped past a full turn.
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// --- balls ---

struct CasoPelota {
    level::Kind tipo;
    double radio;      ///< half its picture's width
    int sentido;       ///< -1 pushed left, 1 right
    double giro;       ///< picture turn a frame, counter-clockwise
    // The name the looping sound is logged under; `bucles` compares it exactly.
    const char* sonido;
};

// The order matters: the rolling test keeps its distances by index, comparing entries 0 and 1 as
// the large balls and entry 2 as the small one. Its array of distances and its loop also count on
// three entries.
const CasoPelota pelotas[] = {
    {level::Kind::pelota_gigante_izq, 72, -1, 1, "bola_grande"},
    {level::Kind::pelota_grande_der, 72, 1, -1, "bola_grande"},
    {level::Kind::pelota_chica, 48, -1, 5, "bola_chica"},
};

TEST_F(Peligros, BallsRestOnTheirRadiusRollTheirWayAndTurnTheirPicture) {
    double recorrido[3];
    for (int i = 0; i < 3; ++i) {
        const CasoPelota& c = pelotas[i];
        SCOPED_TRACE(level::find_code(level::code(c.tipo))->name);
        sala("arena");
        // The ball starts 10 pixels above its resting height and has to drop, so the final y shows
        // the real size of its body. With radius 72 it starts at 590 and should settle at 600.
        engine::Instance* b = w.room().create(level::code(c.tipo), 640, suelo_peligros - c.radio - 10);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(bucles(c.sonido), 1) << "its rumble loops from creation";
        const int frames = 40;
        w.step(frames);
        EXPECT_NEAR(b->y, suelo_peligros - c.radio, 0.5) << "its body is a disc as wide as its picture";
        // Adding 3600, ten whole turns, keeps the expected angle positive when the picture turns
        // clockwise: 40 frames at -1 give 3560, which leaves 320. At 5 a frame, 3800 leaves 200.
        EXPECT_LT(diferencia(b->image_angle, std::fmod(frames * c.giro + 3600, 360)), 0.01);
        // Multiplying by the direction makes travel the right way positive for both left and right
        // balls, so the distances can be compared with each other below.
        recorrido[i] = (b->x - 640) * c.sentido;
        EXPECT_GT(recorrido[i], 20) << "pushed the wrong way, or not at all";
    }
    EXPECT_NEAR(recorrido[0], recorrido[1], 0.02 * recorrido[0]) << "the two large balls share one size, weight and push";
    EXPECT_LT(recorrido[2], recorrido[0]) << "the small ball is pushed more gently";
}

TEST_F(Peligros, BallsStandStillThroughTheCountdown) {
    for (const CasoPelota& c : pelotas) {
        SCOPED_TRACE(level::find_code(level::code(c.tipo))->name);
        sala("arena");
        // The countdown is set before the ball is created, so the ball does not live a single
        // frame of play before the 30 still ones. It is also placed exactly at its resting height,
        // which leaves no drop to disturb it.
        w.g().jugabilidad = 0;
        engine::Instance* b = w.room().create(level::code(c.tipo), 640, suelo_peligros - c.radio);
        w.step(30);
        EXPECT_NEAR(b->x, 640, 0.01);
        EXPECT_EQ(b->image_angle, 0);
        w.g().jugabilidad = 1;
        w.step(5);
        EXPECT_GT((b->x - 640) * c.sentido, 0) << "play started and it does not roll";
    }
}

TEST_F(Peligros, ABallStopsItsRumbleWhenItGoes) {
    auto* b = crear<pelota_grande_der>(640, 500);
    // The handle is copied while the ball lives, because the ball must not be read after
    // `destroy`.
    const engine::SoundHandle h = b->sonido;
    ASSERT_GE(h, 0);
    w.step(1);
    // This rules out a stop logged earlier, so the one found below must come from `destroy`. No
    // frame is stepped in between: the sound has to stop within the call itself.
    EXPECT_FALSE(parado(h));
    b->destroy();
    EXPECT_TRUE(parado(h));
}

struct CasoGiro {
    const char* nombre;
    level::Kind bloque;
    double y_bloque;
    // 1 while the ball pushes left, as it does from the start, and 2 once it has turned to roll
    // right.
    int dir;  ///< contr_dir once it has met the block
};

TEST_F(Peligros, TheSmallBallTurnsOnlyAtAPlainBlockOfItsOwnRow) {
    // The ball, 96 pixels wide, rests on the floor with its centre where a block on the floor has its corner.
    const CasoGiro casos[] = {
        {"plain block on its row", level::Kind::bloque_normal, suelo_peligros - 48, 2},
        {"second plain block", level::Kind::bloque_normal2, suelo_peligros - 48, 1},
        {"plain block off its row", level::Kind::bloque_normal, suelo_peligros - 70, 1},
    };
    for (const CasoGiro& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Blocks are placed by their corner and balls by their centre. The ball rests with its
        // centre at y 624, which equals the corner of a block standing on the floor; the block off
        // its row has its corner at 602, still low enough to stop the ball but not to turn it. The
        // second block, at 1104, ends the run to the right.
        sala("arena", {{level::code(c.bloque), 480, c.y_bloque}, {level::code(level::Kind::bloque_normal), 1104, 624}});
        auto* b = crear<pelota_chica>(760, suelo_peligros - 48);
        w.step(330);
        EXPECT_EQ(b->contr_dir, c.dir);
        if (c.dir == 2) {
            // Rolling right now, against the block on its right: meeting a plain block from its left turns it no more.
            EXPECT_NEAR(b->x, 1104 - 48, 2);
        } else {
            // The block's right side is at 480 + 48 = 528, and the ball's radius of 48 puts its
            // centre at 576.
            EXPECT_NEAR(b->x, 480 + 48 + 48, 2) << "it keeps pushing left against the block";
        }
    }
}

TEST_F(Peligros, OnlyTheSmallBallIsRemovedWhenItRollsOutOfTheRoom) {
    sala("abierta");  // a floor and no walls
    auto* chica = crear<pelota_chica>(150, suelo_peligros - 48);
    auto* gigante = crear<pelota_gigante_izq>(300, suelo_peligros - 72 - 200);
    const engine::SoundHandle h = chica->sonido;
    // `pasos_hasta` gives -1 when the frames run out, so a positive result means the ball really
    // went. The sound handle was taken beforehand because the ball can no longer be read here.
    EXPECT_GT(pasos_hasta([&] { return !vive(chica); }, 400), 0) << "the small ball should leave and go";
    EXPECT_TRUE(parado(h));
    w.step(60);
    EXPECT_TRUE(vive(gigante)) << "the large balls live until the room is left";
    // With a radius of 72, a centre left of -100 puts the whole ball outside the room, so it is
    // still alive after fully leaving.
    EXPECT_LT(gigante->x, -100);
}

// --- the falling trap ---

struct CasoBanda {
    const char* nombre;
    double dx, y;  ///< the trap's corner, from the fighter's x, and its y
    bool despierta;
};

TEST_F(Peligros, TheFallingTrapWakesOnlyForAFighterInItsBand) {
    // The fighter stands on the floor at x = 624, its box from 609 to 639 and from 588 to 672.
    // The band runs from 144 to 384 pixels below the trap's top and 30 pixels beyond its cell on either side.
    const CasoBanda casos[] = {
        {"right above, the band starting below its feet", -24, 530, false},
        {"the band's top reaching its feet", -24, 524, true},
        {"the band holding it", -24, 480, true},
        {"the band's end reaching its head", -24, 207, true},
        {"the band's end short of its head", -24, 199, false},
        {"the band's left edge reaching it", 41, 480, true},
        {"the band's left edge short of it", 49, 480, false},
        {"the band's right edge reaching it", -90, 480, true},
        {"the band's right edge short of it", -98, 480, false},
    };
    for (const CasoBanda& c : casos) {
        SCOPED_TRACE(c.nombre);
        sala("arena");
        luchador(624, 630);
        w.step(5);  // standing
        // The vertical limits, worked out: a trap at 530 has its band start at 674, below the feet
        // at 672, while one at 524 starts it at 668. At 207 the band ends at 591, past the head at
        // 588; at 199 it ends at 583. Sideways, an offset of 41 puts the left edge at 635, inside
        // the box's 639, and 49 puts it at 643.
        auto* t = crear<trampa_cae>(624 + c.dx, c.y);
        w.step(1);
        // The trap can still be read after this single step: the lowest one that wakes, at 524,
        // has its bottom at 582 after moving, short of the fighter's head at 588.
        EXPECT_EQ(t->mov, c.despierta ? 1 : 0);
    }
}

TEST_F(Peligros, TheFallingTrapSleepsThroughTheCountdown) {
    luchador(624, 630);
    w.step(5);
    w.g().jugabilidad = 0;
    auto* t = crear<trampa_cae>(600, 300);
    w.step(10);
    EXPECT_EQ(t->mov, 0);
    EXPECT_EQ(t->y, 300);
    w.g().jugabilidad = 1;
    w.step(1);
    EXPECT_EQ(t->mov, 1);
}

TEST_F(Peligros, TheFallingTrapDropsTenPixelsAFrameUntilItLands) {
    // The fighter's box begins at 653. The band reaches 600 + 48 + 30 = 678, so the trap wakes,
    // but its own cell ends at 648, so it falls past without touching.
    luchador(600 + 68, 630);  // in the band, beside the trap's fall
    w.step(5);
    auto* t = crear<trampa_cae>(600, 480);
    std::vector<double> ys;
    const int frames = pasos_hasta(
        [&] {
            // The trap must be known to live before its y is read, since the last call comes after
            // it has gone.
            if (vive(t)) ys.push_back(t->y);
            return !vive(t);
        },
        40);
    ASSERT_GT(frames, 0);
    // It wakes and moves in the same frame, and goes in the frame its next step would reach the floor.
    ASSERT_EQ(ys.size(), 14u);
    // The first value is 490 because each frame is stepped before the condition is asked. The last
    // is 620, with the trap's bottom at 668; another 10 would take it past the floor at 672, so it
    // goes in frame 15.
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(ys[i], 490 + 10 * static_cast<double>(i));
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(w.audio().plays("disparar_misil"), 1) << "its falling sound, once";
}

TEST_F(Peligros, TheFallingTrapGoesThirtyFramesAfterItWoke) {
    // The fighter stands on a block beside the trap's fall, within its band; the floor is too far to land on in time.
    sala("arena", {{level::code(level::Kind::bloque_normal), 648, 336}});
    // A block's top at 336 less 42 gives the standing height of 294. The fighter's box then runs
    // from 252 to 336, inside the band of 144 to 384 below a trap at 0.
    luchador(672, 294);
    w.step(5);
    auto* t = crear<trampa_cae>(600, 0);
    const int desperto = pasos_hasta([&] { return t->mov == 1; }, 60);
    ASSERT_GT(desperto, 0);
    // The waking frame has already moved the trap 10 pixels, so this recovers the height it slept
    // at.
    const double y0 = t->y - 10;
    double y = t->y;  // read only while it lives
    // The comma expression notes the height while the trap lives and yields false, so the stepping
    // goes on. After the waking frame's 10 pixels come 29 more steps, reaching 300, and the trap
    // goes in the 30th frame counted from there.
    EXPECT_EQ(pasos_hasta([&] { return !vive(t) || (y = t->y, false); }, 40), 30);
    EXPECT_EQ(y, y0 + 300) << "at most 300 pixels of fall";
}

TEST_F(Peligros, AFighterTouchingTheFallingTrapSetsItOffAtOnceEvenInTheCountdown) {
    w.g().jugabilidad = 0;
    luchador(624, 630);
    w.step(5);
    auto* t = crear<trampa_cae>(600, 600);  // overlapping the fighter's head
    // Touching has no effect until a frame is stepped. With the countdown on, the band cannot wake
    // the trap, so its going in the next frame can come from the touch alone.
    EXPECT_EQ(t->mov, 0);
    w.step(1);
    EXPECT_FALSE(vive(t));
}

TEST_F(Peligros, TheFallingTrapThatFallsOnAFighterGoesAsItTouches) {
    luchador(624, 630);
    w.step(5);
    auto* t = crear<trampa_cae>(600, 440);  // right above: the band holds the fighter, the fall meets its head
    double y = t->y;  // read only while it lives
    const int frames = pasos_hasta([&] { return !vive(t) || (y = t->y, false); }, 40);
    EXPECT_GT(frames, 0);
    // The trap's bottom is at y + 48, and one more step of 10 must bring it to the head at 588.
    // The last height seen is therefore at least 530.
    EXPECT_GE(y + 48 + 10, 588) << "it went where it met the fighter, at most one step short";
    EXPECT_LT(y, 588);
}

// --- blades and saws ---

TEST_F(Peligros, BladesDrawTheirSpinFromFiveToTenAndTurnByItInPlayOnly) {
    for (level::Kind k : {level::Kind::cuchilla, level::Kind::cuchilla2}) {
        SCOPED_TRACE(level::find_code(level::code(k))->name);
        sala("arena");
        std::set<int> vistos;
        std::vector<engine::Instance*> hojas;
        for (int i = 0; i < 40; ++i) {
            // Nine blades to a row, 144 pixels apart, with rows 96 apart: blade 10 stands at x
            // 144, y 120. The 40 blades fill four rows and part of a fifth.
            engine::Instance* h = w.room().create(level::code(k), 144.0 * (i % 9), 24 + 96.0 * (i / 9));
            ASSERT_NE(h, nullptr);
            int r = 0;
            // `rotacion` is read through the concrete class, and the cast is valid because `k` is
            // the kind the instance was created as. A kind added to the loop needs its own branch
            // here and below.
            if (k == level::Kind::cuchilla) r = static_cast<cuchilla*>(h)->rotacion;
            else r = static_cast<cuchilla2*>(h)->rotacion;
            EXPECT_GE(r, 5);
            EXPECT_LE(r, 10);
            vistos.insert(r);
            hojas.push_back(h);
        }
        // With each value held between 5 and 10 by the checks above, six different ones can only
        // be the full range.
        EXPECT_EQ(vistos.size(), 6u) << "every whole spin from 5 to 10 should come up among 40 blades";
        EXPECT_EQ(bucles("cuchilla_girando"), 40);
        w.g().jugabilidad = 0;
        w.step(10);
        for (engine::Instance* h : hojas) EXPECT_EQ(h->image_angle, 0) << "turning in the countdown";
        w.g().jugabilidad = 1;
        w.step(10);
        for (engine::Instance* h : hojas) {
            int r = k == level::Kind::cuchilla ? static_cast<cuchilla*>(h)->rotacion : static_cast<cuchilla2*>(h)->rotacion;
            // Only the ten frames of play count; the ten countdown frames before them must add
            // nothing. A spin of 7 gives 70 degrees.
            EXPECT_LT(diferencia(h->image_angle, 10.0 * r), 0.01);
            EXPECT_NEAR(h->x, h->xstart + 24, 1e-3) << "it turns where it stands, centred in its cell";
        }
    }
}

TEST_F(Peligros, TheSawSpinsFifteenDegreesAFrameThroughTheCountdownToo) {
    w.g().jugabilidad = 0;
    auto* s = crear<cierra>(480, 480);
    EXPECT_EQ(bucles("cierra"), 1);
    // Four countdown frames give 60 degrees, and the two frames of play below bring it to 90: the
    // change of state neither resets the angle nor alters the speed.
    w.step(4);
    EXPECT_LT(diferencia(s->image_angle, 60), 0.01);
    w.g().jugabilidad = 1;
    w.step(2);
    EXPECT_LT(diferencia(s->image_angle, 90), 0.01);
    EXPECT_NEAR(s->x, 504, 1e-3);
    EXPECT_NEAR(s->y, 504, 1e-3);
}

TEST_F(Peligros, BladesAndSawsStopTheirWhirrWhenTheyGo) {
    for (level::Kind k : {level::Kind::cuchilla, level::Kind::cuchilla2, level::Kind::cierra, level::Kind::cierra2}) {
        SCOPED_TRACE(level::find_code(level::code(k))->name);
        sala("arena");
        engine::Instance* p = w.room().create(level::code(k), 480, 240);
        // `sala` cleared the log, so a single event must be this piece's own loop. Its handle is
        // taken from the log because the piece is held here as a plain instance, without its
        // class's members.
        ASSERT_EQ(w.audio().events().size(), 1u);
        const engine::SoundHandle h = w.audio().events().front().handle;
        w.step(1);
        p->destroy();
        EXPECT_TRUE(parado(h));
    }
}

TEST_F(Peligros, TheRailSawRisesAHundredThenSwingsTwoHundredEachWay) {
    auto* s = crear<cierra2>(480, 240);
    EXPECT_EQ(s->x_start, 504);
    EXPECT_EQ(s->y_start, 264);
    EXPECT_EQ(s->mov, 1);
    // The starting height is stored first, so `ys[n]` is the height after n frames.
    std::vector<double> ys{s->y};
    for (int f = 0; f < 200; ++f) {
        w.step(1);
        ys.push_back(s->y);
        EXPECT_EQ(s->x, 504);
        EXPECT_GE(s->y, 264 - 100);
        EXPECT_LE(s->y, 264 + 100);
    }
    // Up 5 a frame to the top in 20 frames, a turning frame, down 200 in 40, a turning frame, up again.
    EXPECT_EQ(ys[20], 164);
    EXPECT_EQ(ys[21], 164);
    EXPECT_EQ(ys[22], 169);
    EXPECT_EQ(ys[61], 364);
    EXPECT_EQ(ys[62], 364);
    EXPECT_EQ(ys[63], 359);
    EXPECT_EQ(ys[102], 164) << "a full swing takes 80 frames and its two turns";
    EXPECT_EQ(ys[103], 164);
    // A period is 82 frames, 80 of travel and 2 of turning, so frame 103 repeats frame 21.
    EXPECT_EQ(ys[21 + 82], ys[21]);
    // 200 frames make -5000 degrees, which leaves -320 and, with a turn added, 40.
    EXPECT_LT(diferencia(s->image_angle, std::fmod(-25.0 * 200, 360) + 360), 0.01) << "25 degrees clockwise a frame";
}

TEST_F(Peligros, TheRailSawKillsOneOverlappingFighterAFrameEvenInTheCountdown) {
    w.g().jugabilidad = 0;
    personaje* a = luchador(400, 630, 0);
    personaje* b = luchador(400, 630, 1);
    luchador(900, 630, 2);
    w.step(3);
    auto* s = crear<cierra2>(376, 586);  // centred at (400, 610), over both fighters
    w.step(1);
    // Adding the two results counts the survivors: exactly one must be left after the first frame,
    // whichever it is.
    EXPECT_EQ(vive(a) + vive(b), 1) << "one of the two dies first";
    w.step(1);
    EXPECT_FALSE(vive(a) || vive(b));
    EXPECT_TRUE(vive(s));
    EXPECT_EQ(s->y, 610 - 2 * cierra2_paso) << "it runs through the countdown too";
}

TEST_F(Peligros, TheRailIsDrawnAtTheCentreOfTheRunOutsideTheEditorOnly) {
    const int riel = art::sprite_id("tubo_cierra_chica"), sierra = art::sprite_id("cierra2");
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "play");
        sala(editor ? "editor" : "arena");
        w.g().editor = editor;
        w.g().fondo = 3;
        auto* s = crear<cierra2>(480, 240);
        CanvasDeSprites canvas;
        w.game().use_canvas(&canvas);
        // The canvas empties its list at the start of each frame, so after six frames it holds the
        // last one alone, and one rail means one drawing per frame.
        w.step(6);
        // The canvas is local to this pass of the loop, so it is detached before it goes out of
        // scope and the game keeps no pointer to it.
        w.game().use_canvas(nullptr);
        auto rieles = canvas.de(riel);
        ASSERT_EQ(rieles.size(), editor ? 0u : 1u);
        if (!editor) {
            // By now the saw has risen 30 pixels from its start, so this tells a rail fixed at the
            // run's centre from one that follows the saw.
            EXPECT_EQ(rieles[0].x, s->x_start);
            EXPECT_EQ(rieles[0].y, s->y_start);
            EXPECT_EQ(rieles[0].cuadro, 2) << "in the background's colours";
        }
        auto sierras = canvas.de(sierra);
        ASSERT_FALSE(sierras.empty());
        EXPECT_EQ(sierras.back().y, s->y) << "the saw over its rail";
    }
}

// --- the editor ---

TEST_F(Peligros, InTheEditorNothingMovesTurnsOrSoundsAndTheCentredKindsStayPut) {
    const level::Kind tipos[] = {level::Kind::pelota_gigante_izq, level::Kind::pelota_grande_der,
                                 level::Kind::pelota_chica,        level::Kind::trampa_cae,
                                 level::Kind::cuchilla,            level::Kind::cuchilla2,
                                 level::Kind::cierra,              level::Kind::cierra2};
    for (level::Kind k : tipos) {
        SCOPED_TRACE(level::find_code(level::code(k))->name);
        sala("editor");
        // The editor flag has to be on before the piece is created, since the looping sounds start
        // at creation.
        w.g().editor = 1;
        engine::Instance* p = w.room().create(level::code(k), 504, 264);
        ASSERT_NE(p, nullptr);
        w.step(30);
        // A piece that shifted by half a cell to centre itself, as blades and saws do in play,
        // would stand at 528, 288 instead.
        EXPECT_NEAR(p->x, 504, 1e-3);
        EXPECT_NEAR(p->y, 264, 1e-3) << "it should hang where it was placed";
        EXPECT_EQ(p->image_angle, 0);
        EXPECT_TRUE(w.audio().events().empty()) << "nothing sounds in the editor";
    }
}

TEST_F(Peligros, DeletingPiecesInTheEditorLeavesNothingBehind) {
    sala("editor");
    w.g().editor = 1;
    auto* t = crear<trampa_cae>(480, 240);
    w.step(1);
    t->destroy();
    w.step(1);
    EXPECT_EQ(cuantos(level::Kind::explosion), 0);
}

}  // namespace

#include "arena/cajas.h"
#include "arena/explosivos.h"

namespace {

using PeligrosArena = MundoPeligros;

TEST_F(PeligrosArena, TheFallingTrapExplodesAtItsCellsCentreAndTheBlastKills) {
    personaje* cerca = luchador(600 + 68, 630, 0);  // in the band, beside the trap's fall: the blast reaches it
    luchador(1100, 630, 1);
    w.step(5);
    auto* t = crear<trampa_cae>(600, 480);
    ASSERT_GT(pasos_hasta([&] { return !vive(t); }, 40), 0);
    ASSERT_EQ(cuantos(level::Kind::explosion), 1);
    const explosion* e = w.room().first<explosion>();
    EXPECT_NEAR(e->x, 600 + 24, 1e-3);
    // The trap was last seen at 620, ten short of the step that would have met the floor, and half
    // a cell more gives 644.
    EXPECT_NEAR(e->y, 620 + 24, 1e-3) << "where the trap last stood, at its cell's centre";
    EXPECT_EQ(w.audio().plays("explosion"), 1);
    w.step(2);
    EXPECT_FALSE(vive(cerca)) << "the explosion kills the fighters it touches";
}

TEST_F(PeligrosArena, OnlyOutsideTheEditorDoesAGoneTrapLeaveAnExplosion) {
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "play");
        sala(editor ? "editor" : "arena");
        w.g().editor = editor;
        auto* t = crear<trampa_cae>(480, 240);
        w.step(1);
        t->destroy();
        // The explosion is counted without stepping a frame, so it has to be created within
        // `destroy`.
        EXPECT_EQ(cuantos(level::Kind::explosion), editor ? 0 : 1);
    }
}

TEST_F(PeligrosArena, TheSmallBallPushesOnLeftAgainstABox) {
    sala("arena", {{level::code(level::Kind::bloque_normal), 96, 624}});  // a wall for the box to meet
    auto* caja = crear<cajas>(480, 624);
    auto* b = crear<pelota_chica>(760, suelo_peligros - 48);
    w.step(400);
    // Unlike a plain block on the ball's row, the box must leave the direction at 1 for the whole
    // run.
    EXPECT_EQ(b->contr_dir, 1) << "a box is no plain block";
    EXPECT_LT(caja->x, 200) << "the ball pushes the box before it";
    // 480 is where the box began, so the ball's centre has gone past that place, which a box
    // standing firm would have kept it from.
    EXPECT_LT(b->x, 480);
}

}  // namespace
