// Strike volumes: the damage rows by the victim's style, one victim a frame, the blade's lock,
// the knock-back, the ring, and every way a volume ends.
#include <gtest/gtest.h>

#include <cmath>

#include "fighters/personaje.h"
#include "weapons/contr_espada.h"
#include "weapons/efecto_anillo.h"
#include "weapons/mask_golpes.h"
#include "weapons/pelea.h"

using namespace korbo_test;

namespace {

// Puts fighters and strike volumes into a room by hand, steps the world frame by frame and
// compares the victim's health, speed and leftover objects with fixed numbers. The fixture keeps
// one attacker at x 1000 in an attack that does not run out, and the tests lay volumes over
// victims far away from it. A volume knows its attacker by the handle in id_creador, so damage,
// immunity and the volume's own end depend on that link. Within a frame fighters update before
// volumes, so a blow shows in the victim's own behaviour one frame later.
enum class Volumen { puno, espada, espada2 };

struct Golpeando : Pelea {
    personaje* atacante = nullptr;
    void SetUp() override {
        Pelea::SetUp();
        atacante = luchador(1000, 0);
        atacante->pegar = 1;  // a computer fighter's attack, which nothing ends here:
        w.g().jugabilidad = 0;  // its AI, which would end it on seeing nobody, waits for input to open
    }

    /// Keeps a fighter where it stands in spite of the blows' knock-back, as if pressed to a wall.
    void sujetar(personaje* v, double x) {
        v->move_to(x, suelo);
        // Clears the speed the last blow gave; otherwise the next step would carry the fighter off
        // the spot it was just put back on.
        v->set_phy_speed(0, 0);
    }

    /// A volume of the attacker's over a fighter standing at x, as the routines leave it.
    engine::Instance* volumen(Volumen v, double x, int tipo, double angulo = 10) {
        engine::Room& r = w.room();
        if (v == Volumen::puno) {
            auto* m = r.create<mask_golpes>(x - 20, suelo);  // the middle punch reaches 8 to 46 pixels ahead
            m->id_creador = atacante->handle;
            m->tipo = tipo;
            m->image_index = 1;
            // Direction 0 goes with the x - 20 above: the reach runs to the right, so a victim at
            // x stands 20 pixels ahead, inside the 8 to 46.
            m->dir = 0;
            return m;
        }
        // The two blade classes each have their own id_creador and tipo to fill, so those are set
        // through the concrete pointer and only the shared base pointer leaves the branches.
        engine::Instance* h;
        if (v == Volumen::espada) {
            auto* e = r.create<contr_espada>(x, suelo - 10);
            e->id_creador = atacante->handle;
            e->tipo = tipo;
            h = e;
        } else {
            auto* e = r.create<contr_espada2>(x, suelo - 10);
            e->id_creador = atacante->handle;
            e->tipo = tipo;
            h = e;
        }
        // Only blades get here. Fists have already returned, so angulo has no effect on them.
        h->set_rotation(angulo);
        return h;
    }
};

// ---- the seven strike kinds against the four armour columns ----

struct Fila {
    const char* nombre;
    Volumen v;
    int tipo;
    // The armoured columns are not in numeric order: 19, which takes the least, comes last.
    // Initialisers in the table below must follow this order.
    double normal, estilo14, estilo18, estilo21, estilo19;
};

const Fila filas[] = {
    {"fists", Volumen::puno, 0, 1, 0.5, 0, 0, 0},
    {"knife", Volumen::puno, 1, 2, 1.5, 1, 1, 0},
    {"wrestler", Volumen::puno, 2, 5, 3, 2.5, 2.5, 1},
    {"boxer", Volumen::puno, 3, 8, 6, 4, 4, 2},
    {"sword", Volumen::espada, 1, 5, 3.5, 2.5, 2.5, 1},
    {"machete", Volumen::espada, 2, 8, 6, 4, 4, 2},
    {"long_blade", Volumen::espada2, 1, 8, 6, 4, 4, 2},
};

// Makes GoogleTest print the row's name in a failure message instead of the raw bytes of the
// struct.
void PrintTo(const Fila& f, std::ostream* os) { *os << f.nombre; }

class StrikeKinds : public Golpeando, public ::testing::WithParamInterface<Fila> {};

TEST_P(StrikeKinds, TakeTheirRowsAmountByTheVictimsStyle) {
    const Fila& f = GetParam();
    struct Columna {
        int estilo;
        double danio;
    };
    // Ordinary styles, including the borders of the armoured ones, take the first amount.
    for (Columna c : {Columna{0, f.normal}, {13, f.normal}, {15, f.normal}, {20, f.normal}, {14, f.estilo14},
                      {18, f.estilo18}, {21, f.estilo21}, {19, f.estilo19}}) {
        personaje* v = luchador(500, 1);
        v->tipo_lucha = c.estilo;
        engine::Instance* g = volumen(f.v, 500, f.tipo);
        w.step(1);
        // Fighters start with 10 health, so the sword against style 14 must leave 10 - 3.5 = 6.5
        // after its single frame.
        EXPECT_DOUBLE_EQ(v->vida, 10 - c.danio) << f.nombre << " against style " << c.estilo;
        w.room().destroy(*g);
        w.room().destroy(*v);
        // Both objects are gone before the next column starts, so each new victim meets only its
        // own volume.
        w.step(1);
    }
}

// The name becomes part of the test's name, so each row's nombre must be unique and free of
// spaces, hence long_blade.
INSTANTIATE_TEST_SUITE_P(Rows, StrikeKinds, ::testing::ValuesIn(filas),
                         [](const auto& info) { return std::string(info.param.nombre); });

// ---- fists: every frame of overlap ----

TEST_F(Golpeando, AFistHeldOverAVictimForFiveFramesTakesFiveFromAnOrdinaryFighter) {
    struct Caso {
        int estilo;
        // Health left after five frames: style 14 loses 0.5 a frame, so 10 - 2.5 = 7.5, while a
        // row amount of 0 leaves all 10.
        double queda;
    };
    for (Caso c : {Caso{0, 5}, {14, 7.5}, {18, 10}, {19, 10}, {21, 10}}) {
        personaje* v = luchador(500, 1);
        v->tipo_lucha = c.estilo;
        engine::Instance* g = volumen(Volumen::puno, 500, 0);
        for (int f = 0; f < 5; ++f) {
            sujetar(v, 500);
            w.step(1);
        }
        EXPECT_DOUBLE_EQ(v->vida, c.queda) << "style " << c.estilo;
        w.room().destroy(*g);
        w.room().destroy(*v);
        w.step(1);
    }
}

TEST_F(Golpeando, TheBoxersFistKillsAFighterAtFullHealthInTwoFrames) {
    personaje* v = luchador(500, 1);
    // The handle outlives the fighter, so its end can be checked without touching the pointer.
    engine::Handle h = v->handle;
    volumen(Volumen::puno, 500, 3);
    w.step(1);
    ASSERT_TRUE(existe(h));
    EXPECT_DOUBLE_EQ(v->vida, 2);
    sujetar(v, 500);
    w.step(1);
    // The second blow lands after the victim's update of this frame, so the fighter still exists
    // here with 2 - 8 = -6 health and can be read.
    EXPECT_LE(v->vida, 0) << "8 + 8 is more than 10";
    w.step(1);
    EXPECT_FALSE(existe(h)) << "its own update ends it";
}

TEST_F(Golpeando, OnlyOneOfTwoFightersInOneVolumeIsHurtEachFrame) {
    personaje* a = luchador(500, 1);
    personaje* b = luchador(506, 2);
    // Placed for x 503, the fist starts at 483 and reaches 491 to 529, which covers both fighters.
    volumen(Volumen::puno, 503, 0);
    for (int f = 1; f <= 3; ++f) {
        sujetar(a, 500);
        sujetar(b, 506);
        w.step(1);
        // The sum is compared because the test leaves open which of the two is hit in a frame.
        EXPECT_DOUBLE_EQ((10 - a->vida) + (10 - b->vida), f) << "one point a frame in all, frame " << f;
    }
}

TEST_F(Golpeando, TheAttackerIsNeverHurtByItsOwnVolume) {
    personaje* v = luchador(500, 1);
    auto* m = w.room().create<mask_golpes>(atacante->x, atacante->y);  // over its own body
    m->id_creador = atacante->handle;
    m->image_index = 1;
    w.step(4);
    EXPECT_DOUBLE_EQ(atacante->vida, 10);
    EXPECT_DOUBLE_EQ(v->vida, 10);
}

TEST_F(Golpeando, AVolumeWithoutACreatorIsInertAndStays) {
    personaje* v = luchador(500, 1);
    auto* m = w.room().create<mask_golpes>(480, suelo);
    m->image_index = 1;
    auto* e = w.room().create<contr_espada>(500, suelo - 10);
    // Neither volume has had id_creador set. That differs from a handle whose fighter has gone,
    // which ends the volume in a later test.
    engine::Handle hm = m->handle, he = e->handle;
    w.step(3);
    EXPECT_DOUBLE_EQ(v->vida, 10);
    EXPECT_TRUE(existe(hm));
    EXPECT_TRUE(existe(he));
}

TEST_F(Golpeando, AnAttackerRemovedMidAttackTakesItsVolumesAlongAndTheyHurtNobody) {
    personaje* v = luchador(500, 1);
    engine::Instance* puno = volumen(Volumen::puno, 500, 0);
    engine::Instance* hoja = volumen(Volumen::espada, 500, 1);
    // volumen() links only the volume to its fighter, so the fighter's own handles to its fist and
    // blade are filled in here.
    atacante->golpes = puno->handle;
    atacante->espada = hoja->handle;
    engine::Handle hp = puno->handle, hh = hoja->handle;
    atacante->vida = 0;  // it dies in its own update, before the volumes' turn
    w.step(1);
    EXPECT_FALSE(existe(hp));
    EXPECT_FALSE(existe(hh));
    w.step(3);
    EXPECT_DOUBLE_EQ(v->vida, 10);
}

TEST_F(Golpeando, AVolumeWhoseCreatorIsGoneEndsItself) {
    auto* m = w.room().create<mask_golpes>(300, suelo);
    personaje* otro = luchador(800, 2);
    // The handle is valid when stored and goes stale when the fighter is destroyed below.
    m->id_creador = otro->handle;
    engine::Handle h = m->handle;
    w.room().destroy(*otro);
    w.step(1);
    EXPECT_FALSE(existe(h));
}

// ---- blades: one hit, then five harmless frames that belong to the blade ----

TEST_F(Golpeando, ASwordOnAVictimForTwelveFramesHitsOnFramesOneSixAndEleven) {
    personaje* v = luchador(500, 1);
    // With the usual 10 health the second 5-point hit would already kill; 100 leaves room for
    // three hits, 100 - 15 = 85.
    v->vida = 100;
    volumen(Volumen::espada, 500, 1);
    std::vector<int> golpes;
    double antes = v->vida;
    for (int f = 1; f <= 12; ++f) {
        sujetar(v, 500);
        w.step(1);
        if (v->vida < antes) golpes.push_back(f);
        antes = v->vida;
    }
    EXPECT_EQ(golpes, (std::vector<int>{1, 6, 11}));
    EXPECT_DOUBLE_EQ(v->vida, 85);
}

TEST_F(Golpeando, ABladeThatHitsOneFighterCannotHitASecondInTheNextFourFrames) {
    personaje* a = luchador(500, 1);
    engine::Instance* hoja = volumen(Volumen::espada, 500, 1);
    w.step(1);
    ASSERT_DOUBLE_EQ(a->vida, 5);
    // The second fighter appears only after the first hit, so the lock was certainly not started
    // by it.
    personaje* b = luchador(800, 2);
    hoja->move_to(800, suelo - 10);
    w.step(4);
    EXPECT_DOUBLE_EQ(b->vida, 10) << "the lock is the blade's, not the first victim's";
    // Frame 1 hit the first fighter and frames 2 to 5 were locked, so this is frame 6, when the
    // blade can hurt again.
    w.step(1);
    EXPECT_DOUBLE_EQ(b->vida, 5);
}

TEST_F(Golpeando, ABladeEndsItselfOnTheFrameItsFightersAttackEnds) {
    engine::Instance* hoja = volumen(Volumen::espada2, 500, 1);
    engine::Handle h = hoja->handle;
    // Two frames with the attack still running show that the blade does not end by itself before
    // pegar is cleared.
    w.step(2);
    ASSERT_TRUE(existe(h));
    atacante->pegar = 0;  // the fighter itself would only see it in its next update
    w.step(1);
    EXPECT_FALSE(existe(h));
}

// ---- the blow: knock-back and ring ----

TEST_F(Golpeando, TheKnockBackFollowsTheVolumeNotTheWayTheVictimFaces) {
    for (int mirada : {1, -1}) {
        personaje* v = luchador(500, 1);
        v->set_facing(mirada);
        w.step(1);
        engine::Instance* g = volumen(Volumen::espada, 500, 1, 40);
        w.step(1);
        // The value is dereferenced next, so the test must stop here if no blow was recorded.
        ASSERT_TRUE(v->dir_recibe_golpe);
        EXPECT_EQ(*v->dir_recibe_golpe, 40) << "facing " << mirada;
        EXPECT_EQ(v->contr_impulso_golpe, 1);
        EXPECT_GT(v->phy_speed_x(), 0) << "thrown along 40 degrees: to the right";
        // Screen y grows downwards, so an angle of 40 degrees gives a positive x speed and a
        // negative y speed.
        EXPECT_LT(v->phy_speed_y(), 0) << "and up";
        w.room().destroy(*g);
        w.room().destroy(*v);
        w.step(1);
    }
}

TEST_F(Golpeando, AHitShowsTheWhiteRingAtTheVictimAboveEverything) {
    personaje* v = luchador(500, 1);
    w.step(1);
    engine::Instance* g = volumen(Volumen::espada, 500, 1);
    // Read before the hit, since the knock-back can move the victim afterwards.
    double x = v->x, y = v->y;  // where the victim stands when the blade finds it
    w.step(1);
    auto anillos = todos<efecto_anillo>();
    ASSERT_EQ(anillos.size(), 1u);
    const efecto_anillo& a = *anillos[0];
    EXPECT_DOUBLE_EQ(a.x, x);
    EXPECT_DOUBLE_EQ(a.y, y);
    EXPECT_DOUBLE_EQ(a.tamano, 0.75);
    EXPECT_EQ(a.color, engine::c_white);
    EXPECT_LT(a.depth, -1000) << "above the on-screen controls too";
    engine::Handle h = a.handle;
    w.room().destroy(*g);
    // The ring is there after the hit's own step, must last duracion - 1 steps more and be gone
    // one step after that.
    w.step(efecto_anillo::duracion - 1);
    EXPECT_TRUE(existe(h));
    w.step(1);
    EXPECT_FALSE(existe(h)) << "a burst, not a lasting mark";
}

}  // namespace
