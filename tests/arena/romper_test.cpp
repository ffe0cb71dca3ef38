// The breakable blocks and their debris: health, the key S, the trigger strip, the pulse, the balls' contacts, the
// pieces' push, rest and fade; and the box, which hangs while editing and falls in play.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/cajas.h"
#include "arena/mundo_arena.h"
#include "arena/romper.h"
#include "art/art.h"

using namespace korbo_test;

namespace {

// Each test builds a small arena, puts blocks, debris or balls in it, steps the world a counted
// number of frames and reads the instances back. Tests with one scene use the fixture's world w,
// through helpers such as crear and luchador; those that loop over cases start a fresh World m for
// each, so nothing carries over between them. Order matters: the layout comes first, then the
// globals and instances, then the steps. An instance that may vanish is followed by a handle taken
// before the step, since its pointer can't be relied on afterwards.
struct Romper : MundoArena {};

struct Vida {
    double vida;
    bool se_rompe;
};

TEST_F(Romper, AWeaponBreakableBlockBreaksWhenItsHealthRunsOut) {
    EXPECT_EQ(crear<bloque_romper_armas>(480, 480)->vida, 10);
    // The limit is zero itself: at 0.5 the block survives the frame, at 0 it goes, and a hit that
    // takes it past zero to -5 breaks it just the same.
    for (Vida c : {Vida{10, false}, Vida{5, false}, Vida{0.5, false}, Vida{0, true}, Vida{-5, true}}) {
        SCOPED_TRACE(c.vida);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        auto* b = m.room().create<bloque_romper_armas>(480, 480);
        b->vida = c.vida;
        const engine::Handle h = b->handle;
        m.step(1);
        EXPECT_EQ(!m.room().exists(h), c.se_rompe);
    }
}

TEST_F(Romper, ABrokenWeaponBreakableBlockFallsApartIntoItsFourQuarters) {
    // Set before the block exists, because the debris takes its picture from it: background 3
    // gives image_index 2, so frames count from 0 and backgrounds from 1.
    w.g().fondo = 3;
    auto* b = crear<bloque_romper_armas>(480, 336);
    w.step(1);
    b->vida = 0;
    w.step(1);
    ASSERT_FALSE(vive(b));
    struct Cuarto {
        int code;
        double x, y;
    };
    // The quarters' origins lie 48 pixels apart: 480 + 48 = 528 across and 336 + 48 = 384 down,
    // with the upper left one on the block's own origin.
    for (Cuarto q : {Cuarto{bloque_romper_part_arriba_izq::code_of, 480, 336},
                     Cuarto{bloque_romper_part_arriba_der::code_of, 528, 336},
                     Cuarto{bloque_romper_part_abajo_izq::code_of, 480, 384},
                     Cuarto{bloque_romper_part_abajo_der::code_of, 528, 384}}) {
        ASSERT_EQ(w.room().count(q.code), 1);
        engine::Instance* i = w.room().nth(q.code, 0);
        // The start position is compared, not x and y, because a piece is pushed away and falls
        // once it exists.
        EXPECT_NEAR(i->xstart, q.x,
                    1e-3);  // the block's body keeps its place in single precision
        EXPECT_NEAR(i->ystart, q.y, 1e-3);
        EXPECT_EQ(i->image_index, 2) << "its background frame from creation on";
    }
}

TEST_F(Romper, TheKeySBreaksEveryWeaponBreakableBlockAndNothingElse) {
    // The crumbling block at 672 stands between two of these, so a key that broke blocks by place
    // instead of by kind would show.
    for (double x : {96.0, 480.0, 864.0}) crear<bloque_romper_armas>(x, 336);
    crear<bloque_romper>(672, 336);
    w.step(2);
    w.input("key S press");
    w.step(1);
    EXPECT_EQ(w.room().count<bloque_romper_armas>(), 0);
    EXPECT_EQ(w.room().count<bloque_romper>(), 1);
    // One kind of quarter is enough to count the broken blocks, as each block leaves a single one
    // of it: three blocks, three lower right pieces.
    EXPECT_EQ(w.room().count<bloque_romper_part_abajo_der>(), 3) << "with their debris in play";

    World m;
    m.start_layout("editor", {floor_row(suelo)});
    m.g().editor = 1;
    m.room().create<bloque_romper_armas>(480, 336);
    m.step(1);
    m.input("key S press");
    m.step(1);
    EXPECT_EQ(m.room().count<bloque_romper_armas>(), 0);
    EXPECT_EQ(m.room().count<bloque_romper_part_abajo_der>(), 0) << "and without any while editing";
}

struct Franja {
    const char* caso;
    double x, y;  ///< the fighter, beside a crumbling block at (480, 480)
    bool dispara;
};

TEST_F(Romper, ACrumblingBlockIsSetOffByAFighterInItsTopStrip) {
    // The strip runs from (480, 478) to (527, 490) inclusive; a fighter's box is 30 x 84 about it.
    const Franja casos[] = {
        {"standing on it", 504, 438, true},
        {"its feet one pixel into the strip", 504, 437, true},
        {"its feet just above the strip", 504, 436, false},
        {"brushing the top edge from the left", 466, 480, true},
        {"beside it, clear to the left", 465, 480, false},
        {"beside it from the right", 542, 470, true},
        {"its head just below the strip", 504, 533, false},
        {"its head in the strip's last row", 504, 532, true},
    };
    // With half sizes of 15 and 42, feet at 437 + 42 = 479 touch the strip and at 436 + 42 = 478
    // they don't; a right side at 466 + 15 = 481 touches and at 480 it doesn't. So the box's right
    // and bottom edges don't count as part of it. Its left and top do: 542 - 15 = 527 and 532 - 42
    // = 490 both still touch.
    for (const Franja& c : casos) {
        SCOPED_TRACE(c.caso);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        auto* b = m.room().create<bloque_romper>(480, 480);
        personaje* p = m.room().create<personaje>(c.x, c.y);
        p->num = 0;
        m.step(1);
        EXPECT_EQ(b->romper, c.dispara ? 1 : 0);
    }
}

TEST_F(Romper, ACrumblingBlockThrobsAndGoesTwentyFramesAfterTheFirstTouchEvenIfTheFighterLeft) {
    auto* b = crear<bloque_romper>(480, 480);
    personaje* p = luchador(504, 438);
    w.step(1);
    ASSERT_EQ(b->romper, 1);
    ASSERT_EQ(b->alarma_romper, 1);
    p->move_to(900, de_pie);  // off it at once
    // The pulse: up by timer 1, down by timer 2 two frames later, up again two frames after that.
    const double escalas[] = {1.2, 1.2, 1, 1, 1.2, 1.2, 1, 1};
    for (double e : escalas) {
        w.step(1);
        EXPECT_DOUBLE_EQ(b->image_xscale, e);
        EXPECT_DOUBLE_EQ(b->image_yscale, e);
    }
    // The eight pulse steps above count too: 8 + 11 = 19 frames since the touch. Changing the
    // length of escalas means changing this number.
    w.step(11);
    EXPECT_TRUE(vive(b)) << "19 frames after the touch it is still there";
    w.step(1);
    EXPECT_FALSE(vive(b)) << "20 frames after the touch it is gone";
    struct Tabla {
        int code;
        double x;
    };
    for (Tabla t : {Tabla{bloque_romper2_part_izq::code_of, 480}, Tabla{bloque_romper2_part_centro::code_of, 500},
                    Tabla{bloque_romper2_part_der::code_of, 528}}) {
        ASSERT_EQ(w.room().count(t.code), 1);
        EXPECT_NEAR(w.room().nth(t.code, 0)->xstart, t.x, 1e-3);
        EXPECT_NEAR(w.room().nth(t.code, 0)->ystart, 480, 1e-3);
    }
}

TEST_F(Romper, SteppingOnACrumblingBlockDuringTheCountdownDoesNothingUntilPlayStarts) {
    w.g().jugabilidad = 0;
    auto* b = crear<bloque_romper>(480, 480);
    luchador(504, 438);
    // Forty frames is twice the block's whole delay, so a count that ran during the countdown
    // would have removed it by now.
    w.step(40);
    EXPECT_EQ(b->romper, 0);
    w.g().jugabilidad = 1;
    w.step(1);
    EXPECT_EQ(b->romper, 1);
    // The twenty frames run from the first frame of play that sees the fighter, whatever time it
    // stood there before: 19 more leave the block, the next removes it.
    w.step(19);
    EXPECT_TRUE(vive(b));
    w.step(1);
    EXPECT_FALSE(vive(b));
}

struct Bola {
    const char* caso;
    bool rompe_armas, rompe_romper;
};

TEST_F(Romper, TheBigBallsBreakBothBlocksAndTheSmallOneOnlyTheCrumblingOne) {
    const Bola casos[] = {{"giant ball", true, true}, {"big ball", true, true}, {"small ball", false, true}};
    // The index picks both the expectations and, further down, the ball's kind, so the order of
    // casos must match the conditional: giant, big, then small.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(casos[k].caso);
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        const engine::Handle armas = m.room().create<bloque_romper_armas>(240, 480)->handle;
        const engine::Handle romper = m.room().create<bloque_romper>(720, 480)->handle;
        const int code = level::code(k == 0   ? level::Kind::pelota_gigante_izq
                                     : k == 1 ? level::Kind::pelota_grande_der
                                              : level::Kind::pelota_chica);
        // Each ball starts 80 pixels above its block's origin and 24 to the right, so it drops
        // onto it, and thirty frames leave time for the contact.
        m.room().create(code, 264, 400);
        m.room().create(code, 744, 400);
        m.step(30);
        EXPECT_EQ(!m.room().exists(armas), casos[k].rompe_armas);
        EXPECT_EQ(!m.room().exists(romper), casos[k].rompe_romper);
        EXPECT_EQ(m.room().count(code), 2) << "the balls roll on";
    }
}

struct Empuje {
    int code;
    int sx, sy;  ///< the signs of its speed after its push: -1, 0 or 1
};

TEST_F(Romper, EachDebrisPieceIsPushedItsOwnWayThenRestsFiftyToHundredFramesAndFadesOverTwenty) {
    const Empuje casos[] = {
        {bloque_romper_part_arriba_izq::code_of, -1, -1}, {bloque_romper_part_arriba_der::code_of, 1, -1},
        {bloque_romper_part_abajo_izq::code_of, -1, 1},   {bloque_romper_part_abajo_der::code_of, 1, 1},
        {bloque_romper2_part_izq::code_of, -1, 0},        {bloque_romper2_part_centro::code_of, 0, 0},
        {bloque_romper2_part_der::code_of, 1, 0},
    };
    // The starting values lie outside the range of 50 to 100, so the first measured rest replaces
    // both.
    int reposo_min = 1000, reposo_max = 0;
    // The rest is random, so several seeds are tried: six seeds and seven pieces give 42 draws,
    // and the closing check needs two of them to differ.
    for (uint64_t semilla = 1; semilla <= 6; ++semilla) {
        for (const Empuje& c : casos) {
            SCOPED_TRACE(w.game().kinds().name_of(c.code));
            World m(semilla);
            m.start_layout("arena", {floor_row(suelo)});
            engine::Instance* r = m.room().create(c.code, 600, 300);
            m.step(1);
            // Gravity pulls every piece down; the push shows across, and up against the fall.
            auto signo = [](double v) { return v > 0.05 ? 1 : v < -0.05 ? -1 : 0; };
            EXPECT_EQ(signo(r->phy_speed_x()), c.sx);
            if (c.sy < 0) {
                EXPECT_LT(r->phy_speed_y(), 0);
            }
            // what one frame of falling gives, in pixels a frame
            const double caida = engine::world_gravity / engine::frames_per_second * engine::pixels_per_metre /
                                 engine::frames_per_second;
            if (c.sy == 0) {
                EXPECT_NEAR(r->phy_speed_y(), caida, 0.1);
            }
            if (c.sy > 0) {
                EXPECT_GT(r->phy_speed_y(), caida + 0.5);
            }
            const engine::Handle h = r->handle;
            // Starts at 1 because the step that showed the push was already a frame of rest. The
            // cap of 200 ends the loop if the piece stays opaque, and the upper bound below then
            // fails.
            int reposo = 1;
            while (r->image_alpha == 1 && reposo < 200) {
                m.step(1);
                ++reposo;
            }
            reposo_min = std::min(reposo_min, reposo);
            reposo_max = std::max(reposo_max, reposo);
            EXPECT_GE(reposo, 50);
            EXPECT_LE(reposo, 100);
            int fundido = 1;  // the frame the rest ends already fades it once
            // Existence is tested before the alpha is read. On count 1 the alpha is 0.95, on count
            // 19 it is 0.05, and the step after that removes the piece and leaves the count at 20.
            while (m.room().exists(h) && fundido < 40) {
                EXPECT_NEAR(r->image_alpha, 1 - 0.05 * fundido, 1e-9);
                m.step(1);
                ++fundido;
            }
            EXPECT_EQ(fundido, 20) << "the twentieth frame of the fade removes it";
        }
    }
    EXPECT_LT(reposo_min, reposo_max) << "the rest is drawn at random";
}

TEST_F(Romper, ABoxHangsWhereItIsPlacedWhileEditingAndFallsInPlay) {
    // Both rounds use the same room, so the editor flag alone decides whether the box hangs or
    // falls.
    for (int editor : {0, 1}) {
        World m;
        m.start_layout("arena", {floor_row(suelo)});
        m.g().editor = editor;
        auto* c = m.room().create<cajas>(480, 240);
        m.step(30);
        // Hanging is checked as exact equality, since even a slight sag over thirty frames would
        // be wrong; falling asks for more than 60 pixels.
        if (editor) {
            EXPECT_EQ(c->y, 240);
        } else {
            EXPECT_GT(c->y, 300);
        }
    }
}

}  // namespace
