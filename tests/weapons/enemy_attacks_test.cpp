// The computer's 22 aimed attack routines: one table of what each creates, where and which way in
// the right and the left sectors, how often, with which sound and pose; then the sectors' borders,
// the target straight above and below, and what each family does when its target moves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"
#include "fighters/ataques.h"
#include "fighters/estilos.h"
#include "fighters/personaje.h"
#include "weapons/contr_espada.h"
#include "weapons/contr_laser_arma.h"
#include "weapons/llama.h"
#include "weapons/mask_golpes.h"
#include "weapons/pegar_enemigo.h"
#include "support/nombres_casos.h"
#include "weapons/pelea.h"
#include "weapons/proyectiles.h"
#include "weapons/tabla_estilos.h"

using namespace korbo_test;

namespace {

using Asa = engine::SoundHandle personaje::*;
using level::Kind;
constexpr int k(Kind kind) { return level::code(kind); }

/// A computer fighter attacking a target the test places, its routine called once a frame by the
/// test as its AI would; the AI itself waits, input being locked, so nothing else moves it.
struct Apuntando : Pelea {
    personaje* p = nullptr;
    personaje* blanco = nullptr;
    void SetUp() override {
        Pelea::SetUp();
        w.g().jugabilidad = 0;
        p = luchador(640, 0);
        blanco = luchador(940, 1);
        blanco_h = blanco->handle;
        w.step(3);
    }
    engine::Handle blanco_h;
    /// Puts the target at distance r along direction d (degrees) from the attacker; a new one when
    /// an explosion took the last. Targets below stand within 100, inside the room.
    void poner_blanco(double d, double r = 200) {
        if (!w.room().exists(blanco_h)) {
            blanco = luchador(940, 1);
            blanco_h = blanco->handle;
        }
        blanco->move_to(p->x + engine::lengthdir_x(r, d), p->y + engine::lengthdir_y(r, d));
        blanco->set_phy_speed(0, 0);
        blanco->vida = 1e9;  // it outlives every shot
        p->buscar_jugador = engine::Room::ref(blanco);
    }
    /// One frame of the attack: the style's routine and what the update adds after it, then the frame.
    void atacar(Estilo estilo) {
        p->tipo_lucha = codigo(estilo);
        p->pegar = 1;
        ficha(estilo).enemigo(*p);
        terminar_rutina_de_ataque(*p);
    }
    /// Instances made since a count of the room's instances was taken.
    std::vector<engine::Instance*> nuevos(size_t desde) {
        std::vector<engine::Instance*> v;
        const auto& todos = w.room().instances();
        for (size_t i = desde; i < todos.size(); ++i)
            if (!todos[i]->destroyed) v.push_back(todos[i]);
        return v;
    }
    engine::Instance* nuevo_de(size_t desde, int code) {
        for (engine::Instance* i : nuevos(desde))
            if (i->code == code) return i;
        return nullptr;
    }
};

enum class Sonido { una_vez, por_disparo, bucle };

struct Rutina {
    Estilo estilo;
    const char* nombre;
    RutinaLuchador rutina;  ///< the routine the style's row must hold
    int creado;
    double der_dx, der_dy;  ///< where in the right sector ...
    double izq_dx, izq_dy;  ///< ... and in the left
    double der_ang, izq_ang;
    int cada;               ///< frames between two of them; 0 = one kept all the attack
    const char* sonido;
    Sonido como;
    Asa asa;
    const char* pose;
};

const Rutina rutinas[] = {
    {Estilo::golpes, "pegar_golpes_enemigo", pegar_golpes_enemigo, k(Kind::mask_golpes), 0, 0, 0, 0, 0, 180, 0, "golpear", Sonido::una_vez, nullptr,
     "pers_pegando"},
    {Estilo::cuchillo, "pegar_cuchillo_enemigo", pegar_cuchillo_enemigo, k(Kind::mask_golpes), 0, 0, 0, 0, 0, 180, 0, "acuchillar", Sonido::una_vez, nullptr,
     "pers_cuchillo_pegando"},
    {Estilo::arma, "pegar_arma_enemigo", pegar_arma_enemigo, k(Kind::bala), 43, -16, -43, -16, 0, 180, 20, "disparar_pistola", Sonido::por_disparo,
     &personaje::son_pistola, "pers_arma_pegando"},
    {Estilo::metralleta, "pegar_metralleta_enemigo", pegar_metralleta_enemigo, k(Kind::bala), 43, -16, -43, -16, 0, 180, 5, "disparar_metralleta", Sonido::bucle,
     &personaje::son_metralleta, "pers_metralleta_pegando"},
    {Estilo::lanzallamas, "pegar_lanzallama_enemigo", pegar_lanzallama_enemigo, k(Kind::llama), 67, -18, -67, -18, 0, 180, 0, "disparar_lanzallama", Sonido::bucle,
     &personaje::son_lanzallama, "pers_lanzallamas_pegando"},
    {Estilo::escopeta, "pegar_escopeta_enemigo", pegar_escopeta_enemigo, k(Kind::bala), 43, -16, -43, -16, 0, 180, 20, "disparar_escopeta",
     Sonido::por_disparo, &personaje::son_escopeta, "pers_escopeta_pegando"},
    {Estilo::espada, "pegar_espada_enemigo", pegar_espada_enemigo, k(Kind::contr_espada), 55, -11, -55, -11, 10, 170, 0, "espada", Sonido::una_vez,
     nullptr, "pers_espada_pegando"},
    {Estilo::magnum, "pegar_magnum_enemigo", pegar_magnum_enemigo, k(Kind::bala), 66, -19, -66, -19, 0, 180, 30, "disparar_magnum", Sonido::por_disparo,
     &personaje::son_magnum, "pers_magnum_pegando"},
    // the heavy machine gun's reload of 2.5 frames lasts 3
    {Estilo::ametralladora, "pegar_ametralladora_enemigo", pegar_ametralladora_enemigo, k(Kind::bala), 72, -18, -72, -18, 0, 180, 3, "disparar_metralleta",
     Sonido::bucle, &personaje::son_ametralladora, "pers_ametralladora_pegando"},
    // the computer's missile launcher reloads in 40 frames, the player's in 30
    {Estilo::lanzamisil, "pegar_lanzamisil_enemigo", pegar_lanzamisil_enemigo, k(Kind::misil_arma), 76, -21, -76, -21, 0, 180, 40, "disparar_misil",
     Sonido::por_disparo, &personaje::son_lanzamisil, "pers_lanzamisiles_pegando"},
    {Estilo::lanzalaser, "pegar_lanzalaser_enemigo", pegar_lanzalaser_enemigo, k(Kind::contr_laser_arma), 89, -13, -89, -13, 0, 180, 0, "laser", Sonido::bucle,
     &personaje::son_lanzalaser, "pers_lanzalaser_pegando"},
    {Estilo::machete, "pegar_machete_enemigo", pegar_machete_enemigo, k(Kind::contr_espada), 55, -11, -55, -11, 10, 170, 0, "machete", Sonido::una_vez,
     nullptr, "pers_skin1_pegando"},
    {Estilo::daga, "pegar_daga_enemigo", pegar_daga_enemigo, k(Kind::daga), 52, -13, -52, -13, 0, 180, 1, "daga", Sonido::una_vez, nullptr,
     "pers_skin2_pegando"},
    {Estilo::flecha, "pegar_flecha_enemigo", pegar_flecha_enemigo, k(Kind::flecha_arma), 18, -8, -18, -8, 0, 180, 20, "disparar_flecha",
     Sonido::por_disparo, &personaje::son_pistola, "pers_skin3_pegando"},
    {Estilo::espada_grande, "pegar_espada_grande_enemigo", pegar_espada_grande_enemigo, k(Kind::contr_espada2), 70, -10, -70, -10, 10, 170, 0, "espada",
     Sonido::una_vez, nullptr, "pers_skin4_pegando"},
    {Estilo::tela_arana, "pegar_tela_arana_enemigo", pegar_tela_arana_enemigo, k(Kind::tela_arana), 37, -12, -37, -12, 0, 180, 20, "tela_arana",
     Sonido::por_disparo, &personaje::son_pistola, "pers_skin5_pegando"},
    {Estilo::golpes_luchador, "pegar_golpes_luchador_enemigo", pegar_golpes_luchador_enemigo, k(Kind::mask_golpes), 0, 0, 0, 0, 0, 180, 0, "golpear", Sonido::una_vez,
     nullptr, "pers_skin6_pegando"},
    {Estilo::golpes_boxeador, "pegar_golpes_boxeador_enemigo", pegar_golpes_boxeador_enemigo, k(Kind::mask_golpes), 0, 0, 0, 0, 0, 180, 0, "golpear", Sonido::una_vez,
     nullptr, "pers_skin7_pegando"},
    {Estilo::batarang, "pegar_batarang_enemigo", pegar_batarang_enemigo, k(Kind::batarang), 39, -10, -39, -10, 0, 180, 20, "daga", Sonido::por_disparo,
     &personaje::son_pistola, "pers_skin8_pegando"},
    {Estilo::laser_superman, "pegar_laser_superman_enemigo", pegar_laser_superman_enemigo, k(Kind::contr_laser_arma), 24, -33, -24, -33, 0, 180, 0, "laser",
     Sonido::bucle, &personaje::son_lanzalaser, "pers_skin9_pegando"},
    {Estilo::espada_luz, "pegar_espada_luz_enemigo", pegar_espada_luz_enemigo, k(Kind::contr_espada2), 70, -10, -70, -10, 10, 170, 0, "espada_starwars",
     Sonido::una_vez, nullptr, "pers_skin10_pegando"},
    {Estilo::misil_ironman, "pegar_misil_ironman_enemigo", pegar_misil_ironman_enemigo, k(Kind::misil_ironman), 39, -10, -39, -10, 0, 180, 20, "misil_ironman",
     Sonido::por_disparo, &personaje::son_pistola, "pers_skin11_pegando"},
};

struct Caso {
    Rutina r;
    bool izquierda;
};
void PrintTo(const Caso& c, std::ostream* os) { *os << c.r.nombre << (c.izquierda ? " aimed left" : " aimed right"); }

class LasVeintidos : public Apuntando, public ::testing::WithParamInterface<Caso> {};

/// Where a thing starts, as its routine puts it: the beams at the fighter's origin, the rest at their position.
engine::Vec2 donde(const personaje& p, const engine::Instance& i, int code) {
    if (code == k(Kind::contr_laser_arma)) return {p.lx, p.ly};
    return {i.x, i.y};
}

double direccion_de(const personaje& p, engine::Instance& i, int code) {
    if (code == k(Kind::contr_laser_arma)) return p.angulo_laser;
    if (code == k(Kind::mask_golpes)) return static_cast<mask_golpes&>(i).dir;
    if (code == k(Kind::contr_espada) || code == k(Kind::contr_espada2) || code == k(Kind::llama)) return i.image_angle;
    std::optional<int> d;
    struct Dir : engine::FieldVisitor {
        std::optional<int>* out;
        void field(std::string_view, double&) override {}
        void field(std::string_view, int&) override {}
        void field(std::string_view, std::string&) override {}
        void field(std::string_view n, std::optional<int>& v) override {
            if (n == "dir") *out = v;
        }
        void field(std::string_view, engine::Handle&) override {}
        void field(std::string_view, engine::Color&) override {}
        void field(std::string_view, std::optional<engine::Color>&) override {}
    } v;
    v.out = &d;
    i.fields(v);
    return d.value_or(-1);
}

TEST_P(LasVeintidos, CreateTheirThingWhereTheSectorSaysAndAsOftenAsTheyReload) {
    const Rutina& r = GetParam().r;
    const bool izq = GetParam().izquierda;
    p->set_facing(izq ? 1 : -1);  // the sector turns it
    poner_blanco(izq ? 180 : 0, 300);
    const double x0 = p->x, y0 = p->y;
    size_t antes = w.room().instances().size();
    int sonidos = w.audio().plays(r.sonido);
    atacar(r.estilo);

    EXPECT_EQ(p->facing(), izq ? -1 : 1) << "the sector sets the facing";
    EXPECT_EQ(p->sprite_index, art::sprite_id(r.pose));
    EXPECT_EQ(p->image_index, r.estilo == Estilo::laser_superman ? 0 : 1) << "the side sectors' standing frame (the red beam's: 0)";
    EXPECT_EQ(p->image_speed, 0);
    EXPECT_EQ(w.audio().plays(r.sonido), sonidos + 1) << r.sonido;
    if (r.asa) {
        EXPECT_GE(p->*r.asa, 0) << "the sound is kept in its handle";
    }

    engine::Instance* hecho = nuevo_de(antes, r.creado);
    ASSERT_NE(hecho, nullptr) << "nothing of kind " << w.game().kinds().name_of(r.creado) << " was made";
    engine::Vec2 at = donde(*p, *hecho, r.creado);
    EXPECT_NEAR(at.x - x0, izq ? r.izq_dx : r.der_dx, 1e-6);
    EXPECT_NEAR(at.y - y0, izq ? r.izq_dy : r.der_dy, 1e-6);
    EXPECT_NEAR(direccion_de(*p, *hecho, r.creado), izq ? r.izq_ang : r.der_ang, 1e-6);
    if (r.creado == k(Kind::mask_golpes)) {
        EXPECT_EQ(hecho->mask_index, art::sprite_id("mask_pegando_medio")) << "the side sectors' shape";
        EXPECT_EQ(hecho->image_xscale, izq ? -1 : 1) << "mirrored as the fighter faces";
        int tipo = r.estilo == Estilo::cuchillo          ? 1
                   : r.estilo == Estilo::golpes_luchador ? 2
                   : r.estilo == Estilo::golpes_boxeador ? 3
                                                         : 0;
        EXPECT_EQ(static_cast<mask_golpes*>(hecho)->tipo, tipo);
    }

    // Over a long attack: how many of its kind, and how often.
    std::vector<int> cuando{0};
    for (int f = 1; f <= 85; ++f) {
        w.step(1);
        poner_blanco(izq ? 180 : 0, 300);
        size_t ahora = w.room().instances().size();
        atacar(r.estilo);
        for (engine::Instance* i : nuevos(ahora))
            if (i->code == r.creado) cuando.push_back(f);
    }
    if (r.cada == 0) {
        EXPECT_EQ(cuando.size(), 1u) << "one kept, and moved, for the whole attack";
    } else {
        ASSERT_GE(cuando.size(), 3u);
        for (size_t i = 1; i < cuando.size(); ++i) EXPECT_EQ(cuando[i] - cuando[i - 1], r.cada) << "shot " << i;
        if (r.como == Sonido::por_disparo) {
            EXPECT_EQ(w.audio().plays(r.sonido), sonidos + static_cast<int>(cuando.size())) << "a sound a shot";
        }
    }
    if (r.como == Sonido::una_vez || r.como == Sonido::bucle) {
        EXPECT_EQ(w.audio().plays(r.sonido), sonidos + 1) << "one sound for the whole attack";
    }
}

std::vector<Caso> casos() {
    std::vector<Caso> v;
    for (const Rutina& r : rutinas) {
        v.push_back({r, false});
        v.push_back({r, true});
    }
    return v;
}

INSTANTIATE_TEST_SUITE_P(Table, LasVeintidos, ::testing::ValuesIn(casos()), [](const auto& i) {
    return std::string(i.param.r.nombre) + (i.param.izquierda ? "_left" : "_right");
});

// Every style's row calls the aimed routine of its name, no two rows the same one, and the cases
// above cover every style once.
TEST(EnemyRoutines, EveryStylesRowHoldsItsOwnAimedRoutine) {
    std::set<Estilo> cubiertos;
    for (const Rutina& r : rutinas) {
        EXPECT_TRUE(cubiertos.insert(r.estilo).second) << r.nombre << " twice";
        EXPECT_EQ(ficha(r.estilo).enemigo, r.rutina) << "the row of " << ficha(r.estilo).nombre << " is not " << r.nombre;
    }
    EXPECT_EQ(cubiertos.size(), tabla_estilos.size());
    std::set<RutinaLuchador> distintas;
    for (const FichaEstilo& e : tabla_estilos) distintas.insert(e.enemigo);
    EXPECT_EQ(distintas.size(), tabla_estilos.size());
}

// ---- the sectors' borders: a pistol's shot by where its target stands ----

struct Borde {
    double d;
    bool dispara;
    double dx, dy, dir;
};

std::string nombre_caso(const Borde& b) { return "at_" + como_nombre(b.d) + (b.dispara ? "_shoots" : "_holds"); }
void PrintTo(const Borde& b, std::ostream* os) { *os << nombre_caso(b); }

class Bordes : public Apuntando, public ::testing::WithParamInterface<Borde> {};

TEST_P(Bordes, ATargetBelowGetsNothingAndEachSideOfTheBorderItsOwnShot) {
    const Borde& b = GetParam();
    poner_blanco(b.d, 100);
    size_t antes = w.room().instances().size();
    atacar(Estilo::arma);
    engine::Instance* bala = nuevo_de(antes, k(Kind::bala));
    ASSERT_EQ(bala != nullptr, b.dispara) << "d = " << b.d;
    if (!bala) {
        EXPECT_EQ(p->contr_balas, 0) << "no reload started";
        return;
    }
    EXPECT_NEAR(bala->x - p->x, b.dx, 1e-6);
    EXPECT_NEAR(bala->y - p->y, b.dy, 1e-6);
    EXPECT_EQ(direccion_de(*p, *bala, k(Kind::bala)), b.dir);
}

INSTANTIATE_TEST_SUITE_P(Sectors, Bordes,
                         // (245 itself comes back from the placed target a hair below 245: the border's own
                         // side is taken a thousandth of a degree in)
                         ::testing::Values(Borde{245.001, false, 0, 0, 0}, Borde{270, false, 0, 0, 0},
                                           Borde{294.9, false, 0, 0, 0}, Borde{295, true, 42, 20, 315},
                                           Borde{244.9, true, -42, 20, 225}, Borde{45, true, 28, -54, 45},
                                           Borde{90, true, 0, -63, 90}, Borde{135, true, -28, -54, 135}),
                         [](const auto& i) { return nombre_caso(i.param); });

// Straight above: an upward strike, the facing kept either way, and the attacker lifted.
TEST_F(Apuntando, ATargetStraightAboveGetsAnUpwardStrikeAndTheFacingStays) {
    for (int mirada : {1, -1}) {
        SCOPED_TRACE(mirada);
        w.room().destroy(p->golpes);
        p->set_facing(mirada);
        poner_blanco(90, 150);
        size_t antes = w.room().instances().size();
        atacar(Estilo::golpes);
        auto* v = static_cast<mask_golpes*>(nuevo_de(antes, k(Kind::mask_golpes)));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->mask_index, art::sprite_id("mask_pegando_vertical"));
        EXPECT_EQ(v->dir, 90);
        EXPECT_EQ(p->facing(), mirada);
        EXPECT_EQ(p->image_index, 3) << "the upward pose, standing";
    }
    double y0 = p->y;
    for (int f = 0; f < 6; ++f) {
        poner_blanco(90, 150);
        atacar(Estilo::golpes);
        w.step(1);
    }
    EXPECT_LT(p->y, y0 - 5) << "an upward strike lifts the attacker";
}

// A fist volume keeps the shape and knock-back of the frame it was made on.
TEST_F(Apuntando, AFistVolumeKeepsItsFirstShapeWhenTheTargetJumpsAbove) {
    poner_blanco(0, 80);
    size_t antes = w.room().instances().size();
    atacar(Estilo::golpes);
    auto* v = static_cast<mask_golpes*>(nuevo_de(antes, k(Kind::mask_golpes)));
    ASSERT_NE(v, nullptr);
    w.step(1);
    poner_blanco(90, 120);
    atacar(Estilo::golpes);
    EXPECT_EQ(w.room().get(p->golpes), v) << "the same volume";
    EXPECT_EQ(v->mask_index, art::sprite_id("mask_pegando_medio"));
    EXPECT_EQ(v->dir, 0);
    EXPECT_EQ(p->image_index, 3) << "while the pose follows the aim";
}

// The blades follow the aim on every frame; the knife's down-left volume starts a little off.
TEST_F(Apuntando, BladesFollowTheAimAndTheKnifesDownLeftVolumeStartsAside) {
    poner_blanco(0);
    atacar(Estilo::espada);
    auto* h = w.room().get(p->espada);
    ASSERT_NE(h, nullptr);
    for (auto [d, dx, dy, ang] : {std::tuple{45.0, 45.0, -55.0, 40.0}, {90.0, 4.0, -76.0, 95.0},
                                  {315.0, 54.0, 28.0, 315.0}, {225.0, -44.0, 28.0, 225.0}}) {
        poner_blanco(d, 100);
        atacar(Estilo::espada);
        EXPECT_EQ(w.room().get(p->espada), h);
        EXPECT_NEAR(h->x - p->x, dx, 1e-6) << d;
        EXPECT_NEAR(h->y - p->y, dy, 1e-6) << d;
        EXPECT_NEAR(h->image_angle, ang, 1e-6) << d;
    }
    poner_blanco(230, 100);
    size_t antes = w.room().instances().size();
    atacar(Estilo::cuchillo);
    engine::Instance* cuchillo = nuevo_de(antes, k(Kind::mask_golpes));
    ASSERT_NE(cuchillo, nullptr);
    EXPECT_NEAR(cuchillo->x - p->x, -10, 1e-6);
    EXPECT_NEAR(cuchillo->y - p->y, 10, 1e-6);
    EXPECT_EQ(cuchillo->mask_index, art::sprite_id("mask_pegando_abajo"));
    w.step(1);
    poner_blanco(230, 100);
    atacar(Estilo::cuchillo);
    EXPECT_NEAR(cuchillo->x, p->x, 1e-6) << "from the next frame on, at the fighter";
    EXPECT_NEAR(cuchillo->y, p->y, 1e-6);
}

TEST_F(Apuntando, AFlameLosesItsFireAndRoarWhileTheTargetIsBelowAndGetsThemBack) {
    poner_blanco(0);
    atacar(Estilo::lanzallamas);
    ASSERT_TRUE(existe(p->llama));
    int rugidos = w.audio().plays("disparar_lanzallama");
    w.step(1);
    poner_blanco(270, 100);
    atacar(Estilo::lanzallamas);
    EXPECT_FALSE(existe(p->llama)) << "the flame goes at once";
    EXPECT_EQ(p->son_lanzallama, -1) << "and its sound";
    EXPECT_EQ(p->contr_sonido_atacar, 0);
    w.step(1);
    poner_blanco(200);
    atacar(Estilo::lanzallamas);
    ASSERT_TRUE(existe(p->llama)) << "back when the target moves aside";
    EXPECT_NEAR(w.room().get(p->llama)->image_angle, 180, 1e-6);
    EXPECT_EQ(w.audio().plays("disparar_lanzallama"), rugidos + 1);
}

// A web every 20 frames in one long attack: the newest tied to the thrower, the older flying on.
TEST_F(Apuntando, AFiftyFrameWebAttackThrowsWebsAtFramesOneTwentyOneAndFortyOne) {
    std::vector<int> webs;
    std::vector<engine::Handle> hechas;
    for (int f = 1; f <= 50; ++f) {
        poner_blanco(0, 600);
        size_t antes = w.room().instances().size();
        atacar(Estilo::tela_arana);
        if (engine::Instance* t = nuevo_de(antes, k(Kind::tela_arana))) {
            webs.push_back(f);
            hechas.push_back(t->handle);
        }
        w.step(1);
    }
    EXPECT_EQ(webs, (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(p->laser, 2);
    ASSERT_EQ(hechas.size(), 3u);
    EXPECT_EQ(p->inst_laser, hechas.back()) << "the newest web is the one tied";
}

// A beam begun with the target below opens from where the fighter last aimed: at its creation point,
// straight ahead, if it never aimed.
TEST_F(Apuntando, ABeamBegunWithTheTargetBelowOpensFromTheCreationPointStraightAhead) {
    for (Estilo estilo : {Estilo::lanzalaser, Estilo::laser_superman}) {
        SCOPED_TRACE(ficha(estilo).nombre);
        personaje* q = luchador(300, 2, 120);
        q->buscar_jugador = engine::Room::ref(blanco);
        blanco->move_to(300, 600);
        q->tipo_lucha = codigo(estilo);
        q->pegar = 1;
        ficha(estilo).enemigo(*q);
        terminar_rutina_de_ataque(*q);
        engine::Instance* fin = w.room().get(q->inst_laser);
        ASSERT_NE(fin, nullptr) << "the beam opens all the same";
        EXPECT_EQ(q->lx, 300);
        EXPECT_EQ(q->ly, 120);
        EXPECT_EQ(q->angulo_laser, 0);
        EXPECT_EQ(q->laser, estilo == Estilo::lanzalaser ? 1 : 3);
        EXPECT_EQ(w.audio().plays("laser"), 0) << "no sound while the target is below";
        w.room().destroy(q->inst_laser);
        q->destroy();
        w.step(1);
    }
}

// Through the AI: a computer fighter with a pistol and a target up and to the right shoots at it.
TEST(EnemyRoutines, TheAIHandsItsTargetToTheAimedRoutine) {
    World w(3);
    w.start_layout("alto", {floor_row(672), floor_row(432, 816, 960)});
    personaje* a = w.room().create<personaje>(640, 630);
    a->num = 1;
    a->tipo_lucha = codigo(Estilo::arma);
    personaje* b = w.room().create<personaje>(840, 390);  // on the ledge, up and to the right: 45 degrees
    b->num = 0;
    b->jugador = 1;
    w.g().jugador[0] = engine::Room::ref(b);
    w.step(3);
    engine::Instance* bala = nullptr;
    for (int f = 0; f < 10 && !bala; ++f) {
        w.step(1);
        bala = w.room().get(a->bala);
    }
    ASSERT_NE(bala, nullptr) << "the pistol fired";
    EXPECT_EQ(w.room().get(a->buscar_jugador), b);
    EXPECT_EQ(direccion_de(*a, *bala, k(Kind::bala)), 45) << "aimed up-right";
    EXPECT_EQ(a->facing(), 1);
    EXPECT_EQ(a->sprite_index, art::sprite_id("pers_arma_pegando"));
}

}  // namespace
