// The player's 22 attack routines, one table: what each creates, where and which way facing either
// side, how often, which sound into which handle, its poses, its lunge, and the clean-up after it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"
#include "fighters/personaje.h"
#include "weapons/contr_espada.h"
#include "weapons/contr_laser_arma.h"
#include "weapons/llama.h"
#include "weapons/mask_golpes.h"
#include "weapons/pegar_jugador.h"
#include "weapons/pelea.h"
#include "weapons/proyectiles.h"
#include "weapons/tabla_estilos.h"

using namespace korbo_test;

namespace {

using Asa = engine::SoundHandle personaje::*;

// The value sets two expectations in the table test: por_disparo wants one start for each thing
// created, while the other two want a single start for the whole attack, and bucle alone must
// appear in the audio log as "loop" instead of "play".
enum class Sonido { una_vez_por_ataque, por_disparo, bucle };

struct Ataque {
    Estilo estilo;
    const char* rutina;
    RutinaLuchador funcion;  ///< the routine the style's row must hold
    int creado;              ///< the kind the attack creates
    double dx, dy;           ///< where, facing right (the beams: their origin)
    // Zero in every row. For the four blade styles dx, dy and this angle are placeholders, because
    // the test takes all three from colocacion_hoja once the variant is known.
    double angulo;           ///< its direction facing right
    // A value of 1 is not the same as 0: the dagger's 1 means a new one on every frame, while 0
    // expects a single creation on frame 1. It also picks the length of the test attack through
    // frames_de.
    int cada;                ///< frames between two of them; 0 = one kept for the whole attack
    const char* sonido;
    Sonido como;
    // A pointer to a member of personaje, so the test can read whichever handle the row names with
    // p->*a.asa. Styles may share a handle: the web, batarang and ironman missile use
    // son_lanzalaser like the beams, and the arrow uses son_pistola.
    Asa asa;                 ///< the handle the sound is kept in; none for hand-to-hand sounds
    const char* pose_parado;
    const char* pose_aire;
    bool embestida;
    // Compared just for mask_golpes, the two blade controllers and bala. The rows with -1 create
    // other kinds, whose branches never look at it.
    int tipo_o_poder;        ///< the volume's `tipo` or the bullet's `poder`; -1 where neither is set
};

constexpr int k(level::Kind kind) { return level::code(kind); }
using level::Kind;

const Ataque ataques[] = {
    {Estilo::golpes, "pegar_golpes", pegar_golpes, k(Kind::mask_golpes), 0, 0, 0, 0, "golpear", Sonido::una_vez_por_ataque, nullptr,
     "pers_pegando_parado", "pers_pegando_saltando", true, 0},
    {Estilo::cuchillo, "pegar_cuchillo", pegar_cuchillo, k(Kind::mask_golpes), 0, 0, 0, 0, "golpear", Sonido::una_vez_por_ataque, nullptr,
     "pers_cuchillo_pegando_parado", "pers_cuchillo_pegando_saltando", true, 1},
    {Estilo::arma, "pegar_arma", pegar_arma, k(Kind::bala), 43, -16, 0, 20, "disparar_pistola", Sonido::por_disparo, &personaje::son_pistola,
     "pers_arma_pegando_parado", "pers_arma_pegando_saltando", false, 1},
    {Estilo::metralleta, "pegar_metralleta", pegar_metralleta, k(Kind::bala), 67, -19, 0, 5, "disparar_metralleta", Sonido::bucle,
     &personaje::son_metralleta, "pers_metralleta_pegando_parado", "pers_metralleta_pegando_saltando", false, 1},
    {Estilo::lanzallamas, "pegar_lanzallamas", pegar_lanzallamas, k(Kind::llama), 67, -18, 0, 0, "disparar_lanzallama", Sonido::bucle,
     &personaje::son_lanzallama, "pers_lanzallama_pegando_parado", "pers_lanzallama_pegando_saltando", false, -1},
    {Estilo::escopeta, "pegar_escopeta", pegar_escopeta, k(Kind::bala), 67, -19, 0, 20, "disparar_escopeta", Sonido::por_disparo,
     &personaje::son_escopeta, "pers_escopeta_pegando_parado", "pers_escopeta_pegando_saltando", false, 2},
    {Estilo::espada, "pegar_espada", pegar_espada, k(Kind::contr_espada), 0, 0, 0, 0, "espada", Sonido::una_vez_por_ataque, nullptr,
     "pers_espada_pegando_parado", "pers_espada_pegando_saltando", true, 1},
    {Estilo::magnum, "pegar_magnum", pegar_magnum, k(Kind::bala), 66, -19, 0, 30, "disparar_magnum", Sonido::por_disparo, &personaje::son_magnum,
     "pers_magnum_pegando_parado", "pers_magnum_pegando_saltando", false, 3},
    // the heavy machine gun's reload of 2.5 frames lasts 3
    {Estilo::ametralladora, "pegar_ametralladora", pegar_ametralladora, k(Kind::bala), 72, -18, 0, 3, "disparar_metralleta", Sonido::bucle,
     &personaje::son_ametralladora, "pers_ametralladora_pegando_parado", "pers_ametralladora_pegando_saltando", false,
     1},
    {Estilo::lanzamisil, "pegar_lanzamisil", pegar_lanzamisil, k(Kind::misil_arma), 76, -21, 0, 30, "disparar_misil", Sonido::por_disparo,
     &personaje::son_lanzamisil, "pers_lanzamisiles_pegando_parado", "pers_lanzamisiles_pegando_saltando", false, -1},
    {Estilo::lanzalaser, "pegar_lanzalaser", pegar_lanzalaser, k(Kind::contr_laser_arma), 89, -13, 0, 0, "laser", Sonido::bucle,
     &personaje::son_lanzalaser, "pers_lanzalaser_pegando_parado", "pers_lanzalaser_pegando_saltando", false, -1},
    {Estilo::machete, "pegar_machete", pegar_machete, k(Kind::contr_espada), 0, 0, 0, 0, "machete", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin1_pegando_parado", "pers_skin1_pegando_saltando", true, 2},
    {Estilo::daga, "pegar_daga", pegar_daga, k(Kind::daga), 52, -13, 0, 1, "daga", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin2_pegando_parado", "pers_skin2_pegando_saltando", true, -1},
    {Estilo::flecha, "pegar_flecha", pegar_flecha, k(Kind::flecha_arma), 18, -8, 0, 20, "disparar_flecha", Sonido::por_disparo,
     &personaje::son_pistola, "pers_skin3_pegando_parado", "pers_skin3_pegando_saltando", false, -1},
    {Estilo::espada_grande, "pegar_espada_grande", pegar_espada_grande, k(Kind::contr_espada2), 0, 0, 0, 0, "espada", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin4_pegando_parado", "pers_skin4_pegando_saltando", true, 1},
    {Estilo::tela_arana, "pegar_tela_arana", pegar_tela_arana, k(Kind::tela_arana), 37, -12, 0, 20, "tela_arana", Sonido::por_disparo,
     &personaje::son_lanzalaser, "pers_skin5_pegando_parado", "pers_skin5_pegando_saltando", false, -1},
    {Estilo::golpes_luchador, "pegar_golpes_luchador", pegar_golpes_luchador, k(Kind::mask_golpes), 0, 0, 0, 0, "golpear", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin6_pegando_parado", "pers_skin6_pegando_saltando", true, 2},
    {Estilo::golpes_boxeador, "pegar_golpes_boxeador", pegar_golpes_boxeador, k(Kind::mask_golpes), 0, 0, 0, 0, "golpear", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin7_pegando_parado", "pers_skin7_pegando_saltando", true, 3},
    {Estilo::batarang, "pegar_batarang", pegar_batarang, k(Kind::batarang), 39, -10, 0, 20, "daga", Sonido::por_disparo, &personaje::son_lanzalaser,
     "pers_skin8_pegando_parado", "pers_skin8_pegando_saltando", false, -1},
    {Estilo::laser_superman, "pegar_laser_superman", pegar_laser_superman, k(Kind::contr_laser_arma), 24, -33, 0, 0, "laser", Sonido::bucle,
     &personaje::son_lanzalaser, "pers_skin9_pegando", "pers_skin9_pegando", false, -1},
    {Estilo::espada_luz, "pegar_espada_luz", pegar_espada_luz, k(Kind::contr_espada2), 0, 0, 0, 0, "espada_starwars", Sonido::una_vez_por_ataque, nullptr,
     "pers_skin10_pegando_parado", "pers_skin10_pegando_saltando", true, 1},
    {Estilo::misil_ironman, "pegar_misil_ironman", pegar_misil_ironman, k(Kind::misil_ironman), 39, -10, 0, 20, "misil_ironman", Sonido::por_disparo,
     &personaje::son_lanzalaser, "pers_skin11_pegando_parado", "pers_skin11_pegando_saltando", false, -1},
};

/// The blades' place follows the variant the attack drew: offset and angle by `index`.
bool es_hoja(Estilo e) {
    return e == Estilo::espada || e == Estilo::machete || e == Estilo::espada_grande || e == Estilo::espada_luz;
}
bool es_puno(Estilo e) {
    return e == Estilo::golpes || e == Estilo::cuchillo || e == Estilo::golpes_luchador || e == Estilo::golpes_boxeador;
}
struct Corte {
    double dx, dy, angulo;
};
/// Low, middle and high: the short blade's (sword, machete) and the long blade's (big sword, light sword).
Corte colocacion_hoja(Estilo estilo, int index) {
    static constexpr Corte cortas[3] = {{54, 18, 315}, {55, -11, 10}, {45, -55, 40}};
    static constexpr Corte largas[3] = {{68, 27, 335}, {70, -10, 10}, {58, -60, 40}};
    return (estilo == Estilo::espada_grande || estilo == Estilo::espada_luz ? largas : cortas)[index];
}

// Mirrors an angle about the vertical axis: 0 becomes 180, 10 becomes 170 and 315 becomes 225.
// Adding 360 first keeps fmod's result from going negative, since 180 - 315 alone would give -135.
double mirando(double a, int f) { return f > 0 ? a : std::fmod(180 - a + 360, 360); }

/// Long enough for three reloads of the slowest gun; the hand-to-hand styles, which lunge on every
/// frame, stop earlier, before they lunge out of the room.
int frames_de(const Ataque& a) { return a.cada <= 1 ? 12 : 62; }

// The facing is 1 or -1 because the test also uses it as a factor on horizontal distances and
// compares it with image_xscale.
struct Caso {
    Ataque a;
    int mirada;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.a.rutina << (c.mirada > 0 ? " facing right" : " facing left"); }

class EveryStyle : public Pelea, public ::testing::WithParamInterface<Caso> {
protected:
    personaje* p = nullptr;
    void SetUp() override {
        // The base set-up comes first because it starts the layout in which the fighter is then
        // created.
        Pelea::SetUp();
        // Passing 1 for jugador registers this fighter as the player's in jugador[0] and leaves
        // its q alone, unlike the bystander's.
        p = luchador(640, 0, suelo, 1);
        p->set_facing(GetParam().mirada);
        w.step(5);
    }
};

TEST_P(EveryStyle, CreatesWhatItsRoutineCreatesWhereAndHowOftenWithItsSoundAndPose) {
    const Ataque& a = GetParam().a;
    const int f = GetParam().mirada;
    const std::string que = std::string(a.rutina) + (f > 0 ? " facing right" : " facing left");
    p->tipo_lucha = codigo(a.estilo);
    w.audio().clear();
    const double x0 = p->x, y0 = p->y;
    const int frames_de_ataque = frames_de(a);

    int index = -1;  // the variant the attack drew
    // where and which way the first one is made, looked at on the frame it appears
    auto mirar_primero = [&](engine::Instance* primero) {
        double dx = a.dx, dy = a.dy, ang = a.angulo;
        if (es_hoja(a.estilo)) {
            Corte c = colocacion_hoja(a.estilo, index);
            dx = c.dx, dy = c.dy, ang = c.angulo;
        }
        EXPECT_NEAR(primero->xstart, x0 + f * dx, 1e-6) << que;
        EXPECT_NEAR(primero->ystart, y0 + dy, 1e-6) << que;
        if (ficha(a.estilo).haz == Haz::rayo) {
            EXPECT_NEAR(p->lx, x0 + f * dx, 1e-6) << que << ": the beam leaves from its origin";
            EXPECT_NEAR(p->ly, y0 + dy, 1e-6) << que;
            EXPECT_EQ(p->angulo_laser, mirando(ang, f)) << que;
        }
        if (auto* m = dynamic_cast<mask_golpes*>(primero)) {
            EXPECT_EQ(m->dir, mirando(ang, f)) << que;
            EXPECT_EQ(m->image_xscale, f) << que << ": mirrored facing left";
            EXPECT_EQ(m->tipo, a.tipo_o_poder) << que;
            EXPECT_EQ(m->id_creador, p->handle);
        } else if (auto* h = dynamic_cast<contr_espada*>(primero)) {
            EXPECT_NEAR(h->image_angle, mirando(ang, f), 1e-9) << que;
            EXPECT_EQ(h->tipo, a.tipo_o_poder) << que;
            EXPECT_EQ(h->id_creador, p->handle);
        } else if (auto* h2 = dynamic_cast<contr_espada2*>(primero)) {
            EXPECT_NEAR(h2->image_angle, mirando(ang, f), 1e-9) << que;
            EXPECT_EQ(h2->tipo, a.tipo_o_poder) << que;
        } else if (auto* l = dynamic_cast<llama*>(primero)) {
            EXPECT_NEAR(l->image_angle, mirando(ang, f), 1e-9) << que;
            EXPECT_EQ(l->id_creador, p->handle);
        } else if (auto* b = dynamic_cast<bala*>(primero)) {
            EXPECT_EQ(b->dir, mirando(ang, f)) << que;
            EXPECT_EQ(b->poder, a.tipo_o_poder) << que;
            EXPECT_EQ(b->id_creador, p->handle);
        } else if (auto* e = dynamic_cast<contr_laser_arma*>(primero)) {
            EXPECT_EQ(e->id_creador, p->handle);
        } else {
            // the other projectiles: their direction is their first field
            struct Dir : engine::FieldVisitor {
                std::optional<int> dir;
                engine::Handle creador;
                void field(std::string_view n, std::optional<int>& v) override {
                    if (n == "dir") dir = v;
                }
                void field(std::string_view n, engine::Handle& v) override {
                    if (n == "id_creador") creador = v;
                }
                void field(std::string_view, double&) override {}
                void field(std::string_view, int&) override {}
                void field(std::string_view, std::string&) override {}
                void field(std::string_view, engine::Color&) override {}
                void field(std::string_view, std::optional<engine::Color>&) override {}
            } d;
            primero->fields(d);
            EXPECT_EQ(d.dir, mirando(ang, f)) << que;
            EXPECT_EQ(d.creador, p->handle) << que;
        }
    };

    std::set<int64_t> vistos;
    std::vector<int> creados;   // the attack frames on which a new one appeared
    bool visto_primero = false;
    double x_tras_3 = 0;
    for (int frame = 1; frame <= frames_de_ataque; ++frame) {
        p->pegar = 1;
        w.step(1);
        if (frame == 1) {
            index = p->index;
            EXPECT_EQ(p->laser, a.estilo == Estilo::lanzalaser ? 1 : a.estilo == Estilo::tela_arana ? 2 : a.estilo == Estilo::laser_superman ? 3 : 0) << que;
            int pose = art::sprite_id(a.pose_parado);
            EXPECT_EQ(p->sprite_index, pose) << que << ": standing pose";
            if (a.estilo == Estilo::laser_superman) {
                EXPECT_EQ(p->image_index, 0) << que;
            }
            if (es_puno(a.estilo) || es_hoja(a.estilo)) {
                EXPECT_EQ(p->image_index, p->index) << que << ": the variant's frame";
                EXPECT_EQ(p->image_speed, 0) << que;
            }
        }
        if (frame == 2 && a.estilo == Estilo::flecha) {
            EXPECT_EQ(p->sprite_index, art::sprite_id("pers_skin3_soltando_parado")) << "the arrow is loosed";
        }
        if (frame == 3) x_tras_3 = p->x;
        for (engine::Instance* i : w.room().instances()) {
            if (i->destroyed || i->code != a.creado || !vistos.insert(i->id).second) continue;
            creados.push_back(frame);
            if (!visto_primero) mirar_primero(i);
            visto_primero = true;
        }
        if (es_puno(a.estilo) || es_hoja(a.estilo)) {
            EXPECT_EQ(p->index, index) << que << ": one variant an attack";
        }
    }

    ASSERT_TRUE(visto_primero) << que << " created nothing";

    // how often
    std::vector<int> esperados;
    if (a.cada == 0) esperados = {1};
    else for (int fr = 1; fr <= frames_de_ataque; fr += a.cada) esperados.push_back(fr);
    EXPECT_EQ(creados, esperados) << que;

    // the sound and its handle
    int empezados = 0;
    engine::SoundHandle ultimo = -1;
    for (const auto& e : w.audio().events()) {
        if ((e.what == "play" || e.what == "loop") && e.name == a.sonido) {
            ++empezados;
            ultimo = e.handle;
            EXPECT_EQ(e.what, a.como == Sonido::bucle ? "loop" : "play") << que;
        }
    }
    int veces = a.como == Sonido::por_disparo ? static_cast<int>(esperados.size()) : 1;
    EXPECT_EQ(empezados, veces) << que << ": " << a.sonido;
    if (a.asa) {
        EXPECT_EQ(p->*a.asa, ultimo) << que << ": kept in its handle";
    }

    // the lunge of the hand-to-hand styles
    if (a.embestida) {
        EXPECT_GT(f * (x_tras_3 - x0), 3) << que << " lunges forward";
    } else {
        EXPECT_LT(std::fabs(x_tras_3 - x0), 1) << que << " stands its ground";
    }

    // the attack ends: its entities and sounds go, the flags clear
    p->pegar = 0;
    w.step(1);
    for (engine::Handle h : {p->golpes, p->espada, p->llama, p->inst_laser}) EXPECT_FALSE(w.room().exists(h)) << que;
    EXPECT_EQ(cuantos(k(Kind::mask_golpes)) + cuantos(k(Kind::contr_espada)) + cuantos(k(Kind::contr_espada2)) +
                  cuantos(k(Kind::llama)) + cuantos(k(Kind::contr_laser_arma)),
              0)
        << que;
    EXPECT_EQ(p->contr_balas, 0);
    EXPECT_EQ(p->contr_sonido_atacar, 0);
    EXPECT_EQ(p->contr_index_pegar, 1);
    if (a.asa) {
        EXPECT_EQ(p->*a.asa, -1) << que;
        bool parado = false;
        for (const auto& e : w.audio().events()) parado |= e.what == "stop" && e.handle == ultimo;
        EXPECT_TRUE(parado) << que << ": its sound is cut short";
    }
}

std::vector<Caso> casos() {
    // Two facings for each of the 22 rows make 44 cases.
    std::vector<Caso> v;
    for (const Ataque& a : ataques)
        for (int f : {1, -1}) v.push_back({a, f});
    return v;
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// the text of PrintTo, with its spaces, would not do.
INSTANTIATE_TEST_SUITE_P(Routines, EveryStyle, ::testing::ValuesIn(casos()), [](const auto& info) {
    return std::string(info.param.a.rutina) + (info.param.mirada > 0 ? "_right" : "_left");
});

// The cases above reach each routine through the style's row: every row holds the routine of its
// name, no two the same, and every style has its case.
TEST(EveryStyleTable, EveryStylesRowHoldsItsOwnRoutineAndEachHasItsCase) {
    std::set<Estilo> cubiertos;
    for (const Ataque& a : ataques) {
        EXPECT_TRUE(cubiertos.insert(a.estilo).second) << a.rutina << " twice";
        EXPECT_EQ(ficha(a.estilo).jugador, a.funcion) << "the row of " << ficha(a.estilo).nombre << " is not " << a.rutina;
        EXPECT_EQ("pegar_" + std::string(ficha(a.estilo).nombre), a.rutina) << "the row's name names its routine";
    }
    EXPECT_EQ(cubiertos.size(), tabla_estilos.size());
    std::set<RutinaLuchador> distintas;
    for (const FichaEstilo& e : tabla_estilos) distintas.insert(e.jugador);
    EXPECT_EQ(distintas.size(), tabla_estilos.size());
}

// ---- in the air ----

TEST_F(Pelea, AttackingInTheAirShowsTheStylesAirPose) {
    for (const Ataque& a : ataques) {
        personaje* p = luchador(640, 0, 150, 1);  // high above the floor, falling
        p->tipo_lucha = codigo(a.estilo);
        w.step(1);
        p->pegar = 1;
        w.step(1);
        EXPECT_EQ(p->sprite_index, art::sprite_id(a.pose_aire)) << a.rutina;
        if (a.estilo == Estilo::laser_superman) {
            EXPECT_EQ(p->image_index, 1) << "the red beam flies";
        }
        w.room().destroy(*p);
        w.step(1);
    }
}

// ---- through the attack button ----

struct ConElBoton : Pelea {
    personaje* p = nullptr;
    void SetUp() override {
        Pelea::SetUp();
        // Touches at 1100, 650 in the tests below are meant for this control, so the attack flag
        // is raised by the game and the attack's length is the game's own.
        w.room().create(level::code(level::Kind::palanca_golpes), 1140, 610);
        p = luchador(640, 0, suelo, 1);
        w.step(3);
    }
};

TEST_F(ConElBoton, AFistAttackKeepsOneVariantAndLaterAttacksMayDrawOthers) {
    std::set<int> variantes;
    for (int ataque = 0; ataque < 12; ++ataque) {
        p->set_facing(ataque % 2 ? -1 : 1);  // to and fro, so the lunges keep it in the room
        w.input("touch 2 down 1100 650");
        std::set<int> en_este;
        for (int f = 0; f < 5; ++f) {
            w.step(1);
            ASSERT_EQ(p->pegar, 1);
            en_este.insert(p->index);
            // The cast is not checked at run time; it relies on the fighter using a style that
            // keeps a mask_golpes in golpes, as bare fists do.
            auto* m = static_cast<mask_golpes*>(w.room().get(p->golpes));
            ASSERT_NE(m, nullptr);
            EXPECT_EQ(static_cast<int>(m->image_index), p->index) << "the volume's reach follows the pose";
        }
        EXPECT_EQ(en_este.size(), 1u) << "one variant for all five frames";
        variantes.insert(*en_este.begin());
        w.input("touch 2 up");
        // These frames without a touch let the blow run out, so that the next touch begins a new
        // attack and draws again.
        w.step(25);
    }
    EXPECT_GT(variantes.size(), 1u) << "twelve attacks, always the same blow";
}

TEST_F(ConElBoton, APistolFiresOnTheFirstFrameOfEachAttackAndOnceWithinIt) {
    p->tipo_lucha = codigo(Estilo::arma);
    std::vector<int> disparos;
    int frame = 0;
    std::set<int64_t> vistos;
    auto mirar = [&] {
        ++frame;
        for (engine::Instance* i : w.room().instances())
            if (i->code == bala::code_of && vistos.insert(i->id).second) disparos.push_back(frame);
    };
    for (int ataque = 0; ataque < 2; ++ataque) {
        w.input("touch 2 down 1100 650");
        w.step(1);
        mirar();
        w.input("touch 2 up");
        for (int f = 0; f < 11; ++f) {
            w.step(1);
            mirar();
        }
    }
    EXPECT_EQ(disparos, (std::vector<int>{1, 13})) << "ten frames of attack fire once; the next attack at once";
}

TEST_F(ConElBoton, AMachineGunAttackOfTwentyFramesFiresOnFramesOneSixElevenAndSixteen) {
    p->tipo_lucha = codigo(Estilo::metralleta);
    std::set<int64_t> vistos;
    std::vector<int> disparos;
    w.input("touch 2 down 1100 650");
    for (int f = 1; f <= 24; ++f) {
        w.step(1);
        for (engine::Instance* i : w.room().instances())
            if (i->code == bala::code_of && vistos.insert(i->id).second) disparos.push_back(f);
    }
    EXPECT_EQ(disparos, (std::vector<int>{1, 6, 11, 16}));
    EXPECT_EQ(w.audio().plays("disparar_metralleta"), 1) << "one loop for the attack";
}

TEST_F(ConElBoton, ADaggerAttackOfThreeFramesThrowsThreeDaggersAndKeepsOneBlade) {
    p->tipo_lucha = codigo(Estilo::daga);
    std::set<int64_t> dagas, hojas;
    w.input("touch 2 down 1100 650");
    for (int f = 1; f <= 6; ++f) {
        w.step(1);
        for (engine::Instance* i : w.room().instances()) {
            if (i->code == daga::code_of) dagas.insert(i->id);
            if (i->code == contr_espada::code_of && !i->destroyed) hojas.insert(i->id);
        }
    }
    EXPECT_EQ(dagas.size(), 3u);
    EXPECT_EQ(hojas.size(), 1u);
    EXPECT_EQ(cuantos(contr_espada::code_of), 0) << "the blade goes with the attack; the daggers fly on";
}

}  // namespace
