// Projectiles and the flame: their flight, their damage rows by the victim's style, rings and
// explosions, and their ends on fighters, on solids, and far beyond the room.
#include <gtest/gtest.h>

#include <cmath>

#include "arena/romper.h"
#include "fighters/personaje.h"
#include "weapons/efecto_anillo.h"
#include "weapons/llama.h"
#include "weapons/pelea.h"
#include "weapons/proyectiles.h"

using namespace korbo_test;

namespace {

// Fires shots into a small simulated fight, steps the room frame by frame and checks what is left:
// life, rings, explosions and the shot itself. The fixture supplies a shooter and launches shots
// in its name; a table of rows drives the damage test, while flight, endings, the flame and the
// breakable blocks have tests of their own. A shot can be destroyed during a step, so tests keep
// its handle and ask existe before using the pointer again. Loops that run several cases in one
// room clear away fighters, blocks and effects before the next case.
constexpr int codigo_explosion = level::code(level::Kind::explosion);

// The shooter stands at x 200 with number 0, and the tests add their victims as 1 and 2. The base
// set-up runs first, so the shooter joins the fight it has prepared.
struct Disparando : Pelea {
    personaje* tirador = nullptr;
    void SetUp() override {
        Pelea::SetUp();
        tirador = luchador(200, 0);
    }

    // Works for a T that has dir, poder and id_creador. They are filled in after creation but
    // before the room is stepped, so the first frame already sees them. The returned pointer is
    // good only while the shot exists.
    template <typename T>
    T* lanzar(double x, double y, int dir, int poder = 1) {
        T* b = w.room().create<T>(x, y);
        b->dir = dir;
        b->poder = poder;
        b->id_creador = tirador->handle;
        return b;
    }
};

using Lanzador = engine::Instance* (*)(Disparando&, double x, double y, int dir);

// Turns the member template into a plain function, so that shots of different classes and powers
// fit one pointer type in the table. The power is a template argument because the pointer's
// signature has no place for it.
template <typename T, int P = 1>
engine::Instance* lanza(Disparando& d, double x, double y, int dir) {
    return d.lanzar<T>(x, y, dir, P);
}

struct Fila {
    const char* nombre;
    Lanzador lanzar;
    // Life lost per hit by the victim's tipo_lucha; styles 18 and 21 share a column.
    double normal, estilo14, estilo18_21, estilo19;
    bool anillo, explota;
};

// The damages are written out because the columns are not fixed fractions of the first: style 14
// takes 7 of 10 but 6 of 8. The first three rows are the same class at powers 1, 2 and 3.
const Fila filas[] = {
    {"bullet_power1", lanza<bala, 1>, 3, 2, 1.5, 1, true, false},
    {"bullet_power2", lanza<bala, 2>, 5, 3.5, 2.5, 1.5, true, false},
    {"magnum_bullet", lanza<bala, 3>, 10, 7, 5, 3, true, false},
    {"missile", lanza<misil_arma>, 10, 7, 5, 3, false, true},
    {"dagger", lanza<daga>, 7, 5, 3.5, 2, true, false},
    {"arrow", lanza<flecha_arma>, 8, 6, 4, 2, true, false},
    {"thrown_blade", lanza<batarang>, 10, 7, 5, 3, false, false},
    {"web", lanza<tela_arana>, 10, 7, 5, 3, false, false},
    {"rocket", lanza<misil_ironman>, 16, 11, 8, 5, false, true},
};

// GoogleTest finds this by argument lookup and prints the row's name in failures instead of its
// raw bytes.
void PrintTo(const Fila& f, std::ostream* os) { *os << f.nombre; }

// Adds only the parameter interface, since the fixture already brings the test base class and
// TestWithParam would bring a second one.
class Projectiles : public Disparando, public ::testing::WithParamInterface<Fila> {};

TEST_P(Projectiles, HurtTheFirstFighterTheyTouchByItsColumnAndGo) {
    const Fila& f = GetParam();
    struct Columna {
        int estilo;
        double danio;
    };
    for (Columna c : {Columna{0, f.normal}, {14, f.estilo14}, {18, f.estilo18_21}, {21, f.estilo18_21},
                      {19, f.estilo19}}) {
        personaje* v = luchador(600, 1);
        personaje* detras = luchador(700, 2);  // a second fighter right behind the first
        v->tipo_lucha = c.estilo;
        // Twenty keeps the victim alive through the hardest hit in the table: the rocket's 16
        // leaves 4.
        v->vida = 20;
        // Counted before the shot, so that only effects it adds are measured.
        const int explosiones = cuantos(codigo_explosion), anillos = cuantos(efecto_anillo::code_of);
        engine::Instance* b = f.lanzar(*this, 300, suelo - 10, 0);
        engine::Handle h = b->handle;
        int frames = 0;
        double x_al_tocar = 0;
        while (existe(h) && frames < 60) {
            // Read before the step, because b may be gone after it; at the end this holds the last
            // place seen before contact.
            x_al_tocar = b->x;
            w.step(1);
            ++frames;
        }
        ASSERT_FALSE(existe(h)) << f.nombre << " never arrived";
        EXPECT_DOUBLE_EQ(v->vida, 20 - c.danio) << f.nombre << " against style " << c.estilo;
        EXPECT_DOUBLE_EQ(detras->vida, 10) << f.nombre << " hurts only the first fighter it touches";
        // An unset direction reads as -1, so a knock-back to the right, direction 0, would still
        // fail here.
        EXPECT_DOUBLE_EQ(v->dir_recibe_golpe.value_or(-1), -1) << "projectiles give no knock-back";
        EXPECT_EQ(cuantos(efecto_anillo::code_of) - anillos, f.anillo ? 1 : 0) << f.nombre;
        EXPECT_EQ(cuantos(codigo_explosion) - explosiones, f.explota ? 1 : 0) << f.nombre;
        if (f.explota) {
            auto* e = w.room().nth(codigo_explosion, cuantos(codigo_explosion) - 1);
            EXPECT_NEAR(e->x, 600, 40) << "the explosion is at the victim";
            // The shot moves once more in its last frame, so the blast lies beyond the last
            // position recorded.
            EXPECT_GT(e->x, x_al_tocar);
        }
        w.room().destroy(*v);
        w.room().destroy(*detras);
        w.step(12);  // the ring fades
        // This f counts frames and hides the row f. The wait ends when the count is back at its
        // starting value, or after 200 frames.
        for (int f = 0; f < 200 && cuantos(codigo_explosion) > explosiones; ++f) w.step(1);  // and a blast ends
    }
}

// The row names become part of the test names, so each must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Projectiles, ::testing::ValuesIn(filas),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Disparando, ProjectilesFlyFastAndStraightTheRocketFastest) {
    auto* b = lanzar<bala>(300, 400, 0);
    auto* m = lanzar<misil_ironman>(300, 450, 0);
    auto* u = lanzar<daga>(700, 500, 90);
    w.step(20);
    double vb = b->phy_speed_x(), vm = m->phy_speed_x();
    EXPECT_GT(vb, 12) << "pixels a frame";
    EXPECT_GT(vm, vb) << "the rocket's push is the stronger";
    EXPECT_NEAR(b->y, 400, 0.5) << "no drop";
    EXPECT_NEAR(m->y, 450, 0.5);
    EXPECT_NEAR(u->x, 700, 0.5) << "straight up";
    // Up is towards smaller y: from 500 it has to climb more than 200 pixels in 20 frames.
    EXPECT_LT(u->y, 300);
    EXPECT_NEAR(b->image_angle, 0, 0.01) << "pointing along its flight";
    EXPECT_NEAR(u->image_angle, 90, 0.01);
}

TEST_F(Disparando, ThrownBladesKeepTurningTenDegreesAFrame) {
    auto* b = lanzar<batarang>(300, 400, 0);
    double antes = b->image_angle;
    for (int f = 0; f < 6; ++f) {
        w.step(1);
        // Adding 360 before the remainder handles the wrap: a turn from 355 to 5 gives -350 + 360
        // = 10.
        EXPECT_NEAR(std::fmod(b->image_angle - antes + 360, 360), 10, 1e-3);
        antes = b->image_angle;
    }
}

TEST_F(Disparando, TheShooterWalkingIntoItsOwnBulletIsNotHurtAndTheBulletFliesOn) {
    // a bullet flying left, into the shooter that fired it
    auto* b = lanzar<bala>(400, suelo - 10, 180);
    engine::Handle h = b->handle;
    w.step(30);
    EXPECT_DOUBLE_EQ(tirador->vida, 10);
    ASSERT_TRUE(existe(h));
    // Starting at 400, it has to cross the shooter at 200 and be left of 140.
    EXPECT_LT(b->x, tirador->x - 60) << "it passed through its own shooter";
}

TEST_F(Disparando, AProjectileOnASolidGoesAndAMissileSoEndedStillExplodes) {
    // a wall of two blocks, and shots flying into it
    w.room().create(level::code(level::Kind::bloque_normal), 720, 576);
    w.room().create(level::code(level::Kind::bloque_normal), 720, 624);
    auto* b = lanzar<bala>(500, 610, 0);
    auto* m = lanzar<misil_arma>(500, 590, 0);
    engine::Handle hb = b->handle, hm = m->handle;
    for (int f = 0; f < 40 && (existe(hb) || existe(hm)); ++f) w.step(1);
    EXPECT_FALSE(existe(hb));
    EXPECT_FALSE(existe(hm));
    // Both shots ended on the wall, yet one explosion is counted: the missile's, as the bullet
    // leaves none.
    ASSERT_EQ(cuantos(codigo_explosion), 1);
    EXPECT_NEAR(w.room().nth(codigo_explosion, 0)->x, 720, 25) << "at the wall";
    // one made inside a solid goes on its first frame, and explodes all the same
    auto* dentro = lanzar<misil_ironman>(744, 600, 0);
    engine::Handle hd = dentro->handle;
    w.step(1);
    EXPECT_FALSE(existe(hd));
    // The count includes the first blast, which is still in the room one frame later.
    EXPECT_EQ(cuantos(codigo_explosion), 2);
}

TEST_F(Disparando, AProjectileWithoutADirectionIsNotPushedAndWithoutAShooterHurtsNobody) {
    // Created directly rather than through lanzar, so direction and shooter keep their initial
    // values.
    auto* b = w.room().create<bala>(500, 300);
    w.step(10);
    EXPECT_NEAR(b->x, 500, 0.01);
    EXPECT_NEAR(b->y, 300, 0.01);
    personaje* v = luchador(600, 1);
    auto* suelta = w.room().create<bala>(400, suelo - 10);
    // This one has a direction but still no id_creador, and its path crosses the fighter at 600.
    suelta->dir = 0;
    engine::Handle h = suelta->handle;
    w.step(30);
    EXPECT_DOUBLE_EQ(v->vida, 10);
    EXPECT_TRUE(existe(h)) << "it flies on through";
}

TEST_F(Disparando, AProjectileThatMissedFliesOnUntilFarBeyondTheRoomAndGoesThereQuietly) {
    auto* m = lanzar<misil_arma>(1100, 200, 0);
    engine::Handle h = m->handle;
    int frames = 0;
    double ultimo_x = 0;
    while (existe(h) && frames < 400) {
        ultimo_x = m->x;
        w.step(1);
        ++frames;
    }
    ASSERT_FALSE(existe(h));
    EXPECT_GT(ultimo_x, 1280 + 1200) << "well past the room's edge it still flew";
    EXPECT_EQ(cuantos(codigo_explosion), 0) << "no explosion out where nothing can meet it";
    // These points bracket the limit on the right: 2561 is far away, 1680 is not yet.
    EXPECT_TRUE(lejos_de_la_sala(w.room(), 1280 * 2 + 1, 360));
    EXPECT_FALSE(lejos_de_la_sala(w.room(), 1280 + 400, 360));
    EXPECT_FALSE(lejos_de_la_sala(w.room(), -400, -300));
}

// ---- the flame ----

TEST_F(Disparando, AFighterStandingInTheFlameLosesThreeAFrameOrOneWithTheRedBeamsArmour) {
    struct Caso {
        int estilo;
        double perdida;
    };
    tirador->pegar = 1;     // its attack, which nothing ends here:
    w.g().jugabilidad = 0;  // its AI, which would end it on seeing nobody, waits for input to open
    // Losses over four frames: 12, 8, 6 and 4 are 3, 2, 1.5 and 1 a frame, the same as the weakest
    // bullet's columns.
    for (Caso c : {Caso{0, 12}, {14, 8}, {21, 6}, {19, 4}}) {
        personaje* v = luchador(400, 1);
        v->tipo_lucha = c.estilo;
        v->vida = 20;
        auto* l = w.room().create<llama>(tirador->x + 67, tirador->y - 18);
        l->id_creador = tirador->handle;
        v->move_to(tirador->x + 120, v->y);
        int anillos = cuantos(efecto_anillo::code_of);
        for (int f = 0; f < 4; ++f) {
            // The flame pushes its victim, so it is put back before each step; otherwise it could
            // drift out and lose less.
            v->move_to(tirador->x + 120, v->y);  // stays in the flame
            w.step(1);
        }
        EXPECT_DOUBLE_EQ(v->vida, 20 - c.perdida) << "style " << c.estilo;
        // Unlike the projectiles, the flame must set a direction; an unset one does not equal 0.
        EXPECT_EQ(v->dir_recibe_golpe, 0) << "pushed along the flame";
        EXPECT_EQ(cuantos(efecto_anillo::code_of), anillos) << "a flame shows no ring";
        w.room().destroy(*l);
        w.room().destroy(*v);
        w.step(1);
    }
}

TEST_F(Disparando, TheFlameGoesWhenItsFightersAttackEndsOrItsFighterIsGone) {
    tirador->pegar = 1;     // its attack, which nothing ends here:
    w.g().jugabilidad = 0;  // its AI, which would end it on seeing nobody, waits for input to open
    auto* l = w.room().create<llama>(300, 600);
    l->id_creador = tirador->handle;
    engine::Handle h = l->handle;
    w.step(3);
    ASSERT_TRUE(existe(h));
    EXPECT_DOUBLE_EQ(l->image_speed, 0.5);
    tirador->pegar = 0;
    w.step(1);
    EXPECT_FALSE(existe(h));
    personaje* otro = luchador(800, 2);
    // The attack is on, so only the loss of the fighter can end this second flame.
    otro->pegar = 1;
    auto* l2 = w.room().create<llama>(300, 600);
    l2->id_creador = otro->handle;
    engine::Handle h2 = l2->handle;
    w.room().destroy(*otro);
    w.step(1);
    EXPECT_FALSE(existe(h2));
}

}  // namespace

namespace {

// ---- the breakable blocks ----

TEST_F(Disparando, BulletsWearTheWeaponBreakableBlockByTheirPowerAndMissilesBreakIt) {
    struct Caso {
        int poder;
        int tiros;
        bool roto;
    };
    // The block starts at 10: one shot of power 1 leaves 5, a second breaks it, and a single shot
    // of power 2 or 3 is enough.
    for (Caso c : {Caso{1, 1, false}, {1, 2, true}, {2, 1, true}, {3, 1, true}}) {
        auto* bloque = w.room().create<bloque_romper_armas>(720, 576);
        engine::Handle hb = bloque->handle;
        for (int t = 0; t < c.tiros; ++t) {
            auto* b = lanzar<bala>(500, 600, 0, c.poder);
            engine::Handle h = b->handle;
            for (int f = 0; f < 40 && existe(h); ++f) w.step(1);
            EXPECT_FALSE(existe(h)) << "the block takes the bullet";
        }
        w.step(1);
        EXPECT_EQ(!existe(hb), c.roto) << c.tiros << " bullets of power " << c.poder;
        if (existe(hb)) {
            EXPECT_DOUBLE_EQ(bloque->vida, 5) << "one pistol bullet leaves it at half";
            // A block that survived has to go, or the next case would put another on the same
            // spot.
            w.room().destroy(*bloque);
        }
        w.step(130);  // the debris fades
    }
    auto* bloque = w.room().create<bloque_romper_armas>(720, 576);
    engine::Handle hb = bloque->handle;
    auto* m = lanzar<misil_arma>(500, 600, 0);
    engine::Handle hm = m->handle;
    for (int f = 0; f < 40 && existe(hb); ++f) w.step(1);
    EXPECT_FALSE(existe(hb)) << "a missile breaks it at once";
    // On an ordinary solid the missile would have ended; here the loop stops as soon as the block
    // is gone, with the missile still in flight.
    EXPECT_TRUE(existe(hm)) << "and, nothing solid left in its way, flies on";
}

TEST_F(Disparando, ABulletOrAMissileBreaksTheCrumblingBlockAtOnce) {
    for (bool misil : {false, true}) {
        auto* bloque = w.room().create<bloque_romper>(720, 576);
        engine::Handle hb = bloque->handle;
        // The casts give both branches one pointer type, which the conditional needs.
        engine::Instance* p = misil ? static_cast<engine::Instance*>(lanzar<misil_arma>(500, 600, 0))
                                    : static_cast<engine::Instance*>(lanzar<bala>(500, 600, 0));
        engine::Handle hp = p->handle;
        int frames = 0;
        for (; frames < 40 && existe(hb); ++frames) w.step(1);
        EXPECT_FALSE(existe(hb)) << (misil ? "a missile" : "a bullet");
        // Stricter than the loop's own limit: a block that broke only on the fortieth frame would
        // fail.
        EXPECT_LT(frames, 40);
        if (!misil) {
            EXPECT_FALSE(existe(hp)) << "the bullet goes with it";
        }
        w.step(130);
    }
}

}  // namespace
