// A shared level played and rated: the level built from its text, the fighters, the drops, the played
// and rated lists, and the overlay's stars and buttons.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>

#include "community/contr_nivel_comunidad.h"
#include "community/listas_niveles.h"
#include "community/pantallas.h"
#include "community/puntuar.h"
#include "fighters/personaje.h"
#include "level/level_string.h"
#include "support/recording_canvas.h"

using namespace korbo_test;

namespace {

using level::Piece;

std::vector<Piece> suelo() {
    std::vector<Piece> p;
    for (double x = 0; x <= 1248; x += 48) p.push_back({0, x, 624});
    return p;
}

std::string nivel_con_marcas(std::initializer_list<double> xs) {
    std::vector<Piece> p = suelo();
    for (double x : xs) p.push_back({48, x, 576});
    return level::write_pieces(p);
}

const std::string duelo = nivel_con_marcas({360, 936});
constexpr const char* ruta_jugado = "/korbo_enviar_jugado.php?id=41";

struct Nivel : Pantallas {
    contr_nivel_comunidad* c = nullptr;
    TempDir dispositivo;

    void jugar(const std::string& texto, const std::string& id = "41", int fondo = 2) {
        if (!w) abrir(dispositivo.path());
        g().level_original = texto;
        g().id_original = id;
        g().fondo = fondo;
        w->start("nivel_comunidad");
        c = w->room().first<contr_nivel_comunidad>();
        ASSERT_NE(c, nullptr);
    }
    /// A fresh run of the game on the same device.
    void otra_vez() {
        w.reset();
        abrir(dispositivo.path());
    }
    /// Ends the bout by its timer and waits for the overlay to grow in.
    void hasta_la_puntuacion() {
        w->step(2);
        g().temp = 1;
        w->step(125);
        c = w->room().first<contr_nivel_comunidad>();  // a restart made a new one
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->puntuar, 3);
    }
    int personajes() { return w->room().count<personaje>(); }
};

struct MarkerCase {
    const char* name;
    std::string texto;
    int cant_enemigos;
    int luchadores;
};

void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

class Fighters : public Nivel, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Fighters, OnePerMarkerUpToFourWhateverTheFighterCountSays) {
    const MarkerCase& m = GetParam();
    abrir(dispositivo.path());
    g().cant_enemigos = m.cant_enemigos;
    jugar(m.texto);
    EXPECT_EQ(personajes(), 0) << "the fighters come one frame after the room starts";
    w->step(2);
    EXPECT_EQ(personajes(), m.luchadores);
    ASSERT_TRUE(c->num_pos.has_value());
    EXPECT_EQ(*c->num_pos, m.luchadores);
    auto* jugador = static_cast<personaje*>(w->room().nth(personaje::code_of, 0));
    ASSERT_NE(jugador, nullptr);
    EXPECT_EQ(jugador->jugador, 1);
    EXPECT_EQ(jugador->x, 360) << "the first marker is the player's";
}

INSTANTIATE_TEST_SUITE_P(
    Markers, Fighters,
    ::testing::Values(MarkerCase{"two", duelo, 4, 2},
                      MarkerCase{"three_with_a_count_of_two", nivel_con_marcas({360, 640, 936}), 2, 3},
                      MarkerCase{"four", nivel_con_marcas({360, 552, 744, 936}), 2, 4},
                      MarkerCase{"five_make_four", nivel_con_marcas({360, 504, 648, 792, 936}), 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nivel, WithoutMarkersTwoFightersStandOnTheLevel) {
    jugar(level::write_pieces(suelo()));
    w->step(2);
    ASSERT_EQ(personajes(), 2);
    EXPECT_EQ(*c->num_pos, 2);
    w->step(60);
    EXPECT_EQ(personajes(), 2) << "both stand on the floor rather than fall out";
    w->room().each<personaje>([](personaje& p) {
        EXPECT_LT(p.y, 624) << "on top of the floor, not in it";
        EXPECT_GT(p.y, 480);
    });
}

struct EmptyCase {
    const char* name;
    std::string texto;
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.name; }

class NothingToStandOn : public Nivel, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingToStandOn, TwoFightersFallOutAndTheRatingFollows) {
    jugar(GetParam().texto);
    w->step(2);
    EXPECT_EQ(personajes(), 2);
    w->step(300);
    EXPECT_EQ(personajes(), 0);
    EXPECT_EQ(c->puntuar, 3) << "an empty arena ends the bout, and the overlay follows 100 frames on";
    EXPECT_EQ(w->room().count<estrella_puntuar3>(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, NothingToStandOn,
                         ::testing::Values(EmptyCase{"empty", ""}, EmptyCase{"not_a_level", "[1,2"},
                                           EmptyCase{"pieces_off_bounds", "[0,90000,90000]"},
                                           EmptyCase{"between_marks", "x?[]?y"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Nivel, KindsThatAreNoArenaPieceLeaveNothingOfThemselves) {
    std::vector<Piece> p = suelo();
    for (int code : {4, 106, 109, 111, 115, 118, 101, 300, 305, 312, 313, 318, 8, 3, 94, 9999})
        p.push_back({code, 640, 300});
    p.push_back({48, 360, 576});
    p.push_back({48, 936, 576});
    jugar(level::write_pieces(p));
    w->step(3);
    for (int code : {4, 106, 109, 111, 115, 118, 101, 300, 305, 313, 318, 94})
        EXPECT_EQ(w->room().count(code), 0) << "kind " << code;
    EXPECT_EQ(w->room().count(312), 1) << "only the room's own controller";
    EXPECT_EQ(w->room().count(8), 1) << "only the room's own back button";
    EXPECT_EQ(personajes(), 2) << "only the fighters of the two markers";
    // One made by hand removes itself too.
    w->room().create(4, 0, 0);
    w->step();
    EXPECT_EQ(w->room().count(4), 0);
}

TEST_F(Nivel, TheFirstPlayIsCountedOnceAndRememberedAcrossRuns) {
    jugar(duelo);
    EXPECT_EQ(ultimo(), ruta_jugado);
    EXPECT_EQ(g().contr_ya_jugado, 0);
    EXPECT_EQ(dispositivo.read("niveles_jugados.txt"), level::write({std::string("41")}));
    responder_ultimo(0, "ok");

    w->game().restart_room();
    w->step(2);
    EXPECT_EQ(http->envios.size(), 1u) << "a restart is no new play";
    EXPECT_EQ(g().contr_ya_jugado, 1);

    otra_vez();
    jugar(duelo);
    EXPECT_EQ(http->envios.size(), 0u) << "a later run finds the level in the played list";
    EXPECT_EQ(g().contr_ya_jugado, 1);
    jugar(duelo, "77");
    EXPECT_EQ(ultimo(), "/korbo_enviar_jugado.php?id=77");
    EXPECT_EQ(leer_jugados(w->game().workdir()), (std::vector<std::string>{"41", "77"}));
}

TEST_F(Nivel, TheCountsReplyEndsTheCountdownAtOnceWhateverItsStatus) {
    jugar(duelo);
    w->step(3);
    ASSERT_EQ(g().jugabilidad, 0);
    responder_ultimo(-1);
    EXPECT_EQ(g().jugabilidad, 1);
    EXPECT_TRUE(mensajes().empty()) << "a lost count is not worth a message";
}

TEST_F(Nivel, ARatingIsKeptSentOnceAndConfirmedInTheBrowser) {
    jugar(duelo);
    hasta_la_puntuacion();
    tocar(750, 300);  // star 4
    EXPECT_EQ(ultimo(), "/korbo_enviar_puntuacion.php?id=41&puntuacion=4");
    EXPECT_EQ(g().jugabilidad, 0);
    EXPECT_EQ(g().puntuar_nivel, 4);
    EXPECT_EQ(leer_puntuados(w->game().workdir()), (std::vector<NivelPuntuado>{{"41", 4}}));
    const size_t enviados = http->envios.size();
    tocar(860, 300);
    EXPECT_EQ(http->envios.size(), enviados) << "input is locked until the reply";
    responder_ultimo(0, "");
    w->step();
    EXPECT_EQ(w->room().name(), "comunidad");
    EXPECT_EQ(mensajes(), std::vector<std::string>{"Rating saved!"});
}

TEST_F(Nivel, AFailedRatingStaysOnTheDeviceAndCannotBeSentTwice) {
    jugar(duelo);
    hasta_la_puntuacion();
    tocar(530, 300);  // star 2
    responder_ultimo(-1);
    EXPECT_EQ(mensajes(), std::vector<std::string>{
                              "An error has occurred, make sure you are connected to the network and try again!"});
    cerrar_mensajes();
    EXPECT_EQ(w->room().name(), "nivel_comunidad");
    const size_t enviados = http->envios.size();
    tocar(860, 300);
    tocar(530, 500);  // restart: the rating sent this visit still blocks a second one
    w->step(2);
    hasta_la_puntuacion();
    tocar(860, 300);
    EXPECT_EQ(http->envios.size(), enviados);
    EXPECT_EQ(g().puntuar_nivel, 2);

    otra_vez();
    jugar(duelo);
    EXPECT_EQ(g().contr_puntuado, 1) << "the next play finds the rating on the device";
    EXPECT_EQ(g().puntuar_nivel, 2);
}

TEST_F(Nivel, ALevelRatedBeforeSaysSoLightsItsStarsAndSendsNothing) {
    abrir(dispositivo.path());
    ASSERT_TRUE(anotar_puntuacion(w->game().workdir(), "41", 3));
    jugar(duelo);
    hasta_la_puntuacion();
    RecordingCanvas lienzo;
    w->game().use_canvas(&lienzo);
    w->step();
    w->game().use_canvas(nullptr);
    EXPECT_TRUE(lienzo.has_text("YOU RATED THIS LEVEL"));
    EXPECT_FALSE(lienzo.has_text("RATE THIS LEVEL"));
    const int estrella = w->game().sprites.find("estrella_puntuar");
    std::vector<engine::Color> tintes;
    for (const auto& s : lienzo.sprites)
        if (s.sprite == estrella) tintes.push_back(s.tint);
    const engine::Color gris{64, 64, 64};
    EXPECT_EQ(tintes, (std::vector<engine::Color>{engine::c_white, engine::c_white, engine::c_white, gris, gris}));
    const size_t enviados = http->envios.size();
    tocar(860, 300);
    EXPECT_EQ(http->envios.size(), enviados);
}

TEST_F(Nivel, TheStarsGrowInOverTwentyFrames) {
    jugar(duelo);
    w->step(2);
    g().temp = 1;
    w->step(101);
    auto* e = w->room().first<estrella_puntuar1>();
    ASSERT_NE(e, nullptr);
    const double antes = e->boton.crecer;
    EXPECT_LT(antes, 0.2);
    w->step(20);
    EXPECT_DOUBLE_EQ(e->boton.crecer, 1);
    EXPECT_EQ(w->room().count<boton_reiniciar>(), 1);
    EXPECT_EQ(w->room().count<boton_volver_menu>(), 1);
}

TEST_F(Nivel, TheOverlaysButtonsAndTheBackKeyLead) {
    jugar(duelo);
    hasta_la_puntuacion();
    tocar(530, 500);
    w->step();
    EXPECT_EQ(w->room().name(), "nivel_comunidad");
    EXPECT_EQ(w->room().first<contr_nivel_comunidad>()->puntuar, 1) << "the restart plays the level again";
    EXPECT_EQ(personajes(), 2);
    c = w->room().first<contr_nivel_comunidad>();
    hasta_la_puntuacion();
    tocar(750, 500);
    w->step();
    EXPECT_EQ(w->room().name(), "comunidad");

    jugar(duelo);
    w->step(5);
    tecla_atras();
    w->step();
    EXPECT_EQ(w->room().name(), "comunidad");
}

TEST_F(Nivel, ACountThatComesAfterThePlayerLeftChangesNothing) {
    jugar(duelo);
    const int cuenta = http->envios.back().handle;
    tecla_atras();
    w->step();
    ASSERT_EQ(w->room().name(), "comunidad");
    ASSERT_EQ(g().jugabilidad, 0) << "the browser waits for its list";
    responder(cuenta, 0);
    EXPECT_EQ(g().jugabilidad, 0) << "the old count's reply must not unlock the browser";
}

TEST_F(Nivel, NoCoinEverDropsInASharedLevel) {
    jugar(duelo);
    for (int f = 0; f < 1000; ++f) {
        w->step();
        ASSERT_EQ(w->room().count(level::code(level::Kind::moneda)), 0) << "frame " << f;
    }
    // Many more drops than a bout holds, straight from the drop timer while the bout runs.
    jugar(duelo);
    w->step(2);
    const auto extras = level::drop_list<level::Drop::extra>();
    int segunda_lista = 0;
    for (int i = 0; i < 400; ++i) {
        c->on_timer(2);
        engine::Instance* ultimo_creado = w->room().instances().back();
        EXPECT_NE(ultimo_creado->code, level::code(level::Kind::moneda));
        segunda_lista += std::find(extras.begin(), extras.end(), ultimo_creado->code) != extras.end();
        EXPECT_GE(c->timer[2], 100) << "the next drop follows 100 to 400 frames later";
        EXPECT_LE(c->timer[2], 400);
    }
    EXPECT_GT(segunda_lista, 40) << "one drop in five comes from the second list, without the coin";
    g().temp = 1;
    w->step(3);
    c->timer[2] = -1;
    const size_t antes = w->room().instances().size();
    c->on_timer(2);
    EXPECT_EQ(w->room().instances().size(), antes) << "no drop once the bout is over";
}

TEST_F(Nivel, TheHudShowsOneColumnPerFighterSlotAndNoCoins) {
    jugar(nivel_con_marcas({360, 640, 936}));
    w->step(3);
    RecordingCanvas lienzo;
    w->game().use_canvas(&lienzo);
    w->step();
    w->game().use_canvas(nullptr);
    std::vector<double> columnas;
    for (const auto& t : lienzo.texts_of("0"))
        if (t.y == 20) columnas.push_back(t.x);
    for (double x : {220.0, 420.0, 620.0}) EXPECT_NE(std::find(columnas.begin(), columnas.end(), x), columnas.end()) << x;
    EXPECT_EQ(std::find(columnas.begin(), columnas.end(), 820.0), columnas.end()) << "three slots, three columns";
    EXPECT_EQ(lienzo.fill_at("0", 220, 20)->c, (engine::Color{98, 211, 32}));
    const int moneda = w->game().sprites.find("moneda");
    for (const auto& s : lienzo.sprites) EXPECT_NE(s.sprite, moneda) << "no coin counter here";
}

}  // namespace
