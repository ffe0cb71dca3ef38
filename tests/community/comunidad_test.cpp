// The community browser driven by taps and keys: the lists, the pages, the search word, the rows.
#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

#include "community/botones_comunidad.h"
#include "community/contr_comunidad.h"
#include "community/pantallas.h"
#include "engine/ini.h"
#include "level/level_string.h"
#include "support/recording_canvas.h"
#include "ui/ajustes.h"

using namespace korbo_test;

namespace {

constexpr double fila_y(int fila) { return 349 + 47 * fila; }
const std::string mejores_p1 = "/korbo_recibir_niveles_mejores.php?cantidad=8&pagina=1";
const std::string tres = "12.3,4.5:7_Castle;40.1,0:1_Bridge;41.5,3:20_Pit;";

struct Navegador : Pantallas {
    contr_comunidad* c = nullptr;
    void entrar(const std::string& dir = "", const std::string& ajustes = "") {
        abrir(dir, ajustes);
        w->start("comunidad");
        c = w->room().first<contr_comunidad>();
        ASSERT_NE(c, nullptr);
    }
    std::string ajuste(const char* seccion, const char* clave) {
        engine::IniFile ini(w->game().workdir(), archivo_ajustes);
        return ini.read_string(seccion, clave, "(missing)");
    }
};

TEST_F(Navegador, AFirstVisitAsksForTheBestRatedFirstPageAndWaitsForIt) {
    entrar();
    EXPECT_EQ(ultimo(), mejores_p1);
    EXPECT_EQ(http->envios.size(), 1u);
    EXPECT_EQ(g().jugabilidad, 0) << "input waits for the list";
    EXPECT_EQ(g().palabra_buscada, "Search");
    EXPECT_EQ(g().pagina, 1);
    EXPECT_EQ(w->room().count<barra_niveles>(), 8);
    tocar(355, 238);
    EXPECT_EQ(http->envios.size(), 1u) << "a tab tapped while the list is on its way sends nothing";

    responder_ultimo(0, tres);
    EXPECT_EQ(g().jugabilidad, 1);
    EXPECT_EQ(c->filas[0].nombre, "Castle");
    EXPECT_EQ(c->filas[0].id, "12");
    EXPECT_EQ(c->filas[2].nombre, "Pit");
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(c->filas[i].vacia) << "row " << i;
}

struct TabCase {
    const char* name;
    double x;
    std::string ruta;
    const char* clave;  ///< the flag kept 1 in the settings file
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class Tabs : public Navegador, public ::testing::WithParamInterface<TabCase> {};

TEST_P(Tabs, ATapShowsItsFirstPageAndTheTabIsKeptForTheNextVisit) {
    const TabCase& t = GetParam();
    TempDir dispositivo;
    entrar(dispositivo.path());
    responder_ultimo(0, tres);
    tocar(1130, 154);  // page 2 of the best list first
    responder_ultimo(0, "");
    ASSERT_EQ(g().pagina, 2);

    tocar(t.x, 238);
    EXPECT_EQ(ultimo(), t.ruta + "?cantidad=8&pagina=1" + (std::string(t.name) == "search" ? "&busqueda=Search" : ""));
    EXPECT_EQ(g().pagina, 1);
    responder_ultimo(0, "");

    tocar(1200, 48);  // the back button: to the hub
    w->step();
    EXPECT_EQ(w->room().name(), "nivel_principio");
    for (const char* k : {"nuevos", "mejores", "mas_jugados", "buscados"})
        EXPECT_EQ(ajuste("niveles_compartidos", k), std::string(k) == t.clave ? "1" : "0") << k;

    // The next run on the same device shows the same tab, page 1.
    w.reset();
    entrar(dispositivo.path());
    EXPECT_EQ(http->envios.size(), 1u);
    EXPECT_EQ(ultimo(), t.ruta + "?cantidad=8&pagina=1" + (std::string(t.name) == "search" ? "&busqueda=Search" : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Four, Tabs,
    ::testing::Values(TabCase{"newest", 140, "/korbo_recibir_niveles_nuevos.php", "nuevos"},
                      TabCase{"best_again", 355, "/korbo_recibir_niveles_mejores.php", "mejores"},
                      TabCase{"most_played", 620, "/korbo_recibir_niveles_masjugados.php", "mas_jugados"},
                      TabCase{"search", 1190, "/korbo_recibir_niveles_buscados.php", "buscados"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navegador, PagesGoOnWithoutEndAndNeverBeforeTheFirst) {
    entrar();
    responder_ultimo(0, tres);
    tocar(870, 154);
    EXPECT_EQ(http->envios.size(), 1u) << "the previous page of page 1 sends nothing";
    EXPECT_EQ(g().jugabilidad, 1);
    for (int p = 2; p <= 4; ++p) {
        tocar(1130, 154);
        EXPECT_EQ(ultimo(), "/korbo_recibir_niveles_mejores.php?cantidad=8&pagina=" + std::to_string(p));
        responder_ultimo(0, "");
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(c->filas[i].vacia) << "a page past the last level is all empty rows";
    tocar(870, 154);
    EXPECT_EQ(ultimo(), "/korbo_recibir_niveles_mejores.php?cantidad=8&pagina=3");
    EXPECT_EQ(g().pagina, 3);
}

TEST_F(Navegador, AFailedListEmptiesThePageSilentlyAndUnlocks) {
    entrar();
    responder_ultimo(0, tres);
    tocar(1130, 154);
    responder_ultimo(-1);
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(c->filas[i].vacia);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(g().jugabilidad, 1);
}

struct SearchCase {
    const char* name;
    int status;
    std::string typed;
    std::string word;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

class SearchWord : public Navegador, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SearchWord, TheDialogsTextIsCleanedAndUsedByTheNextSearchOnly) {
    const SearchCase& s = GetParam();
    entrar();
    responder_ultimo(0, tres);
    g().palabra_buscada = "Before";
    tocar(955, 238);
    ASSERT_EQ(mensajes(), std::vector<std::string>{"Search:"});
    EXPECT_EQ(w->game().dialogs.open_dialogs().front().default_text, "");
    w->game().dialogs.answer(s.status, s.typed);
    w->step();
    EXPECT_EQ(g().palabra_buscada, s.word);
    EXPECT_EQ(http->envios.size(), 1u) << "editing the word sends nothing";
    tocar(1190, 238);
    EXPECT_EQ(ultimo(), "/korbo_recibir_niveles_buscados.php?cantidad=8&pagina=1&busqueda=" + s.word);
    EXPECT_EQ(g().niv_buscados, 1);
    EXPECT_EQ(g().niv_mejores, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SearchWord,
    ::testing::Values(SearchCase{"letters_and_digits", 1, "Castle9", "Castle9"},
                      SearchCase{"punctuation_only", 1, "!?.& =", "Search"},
                      SearchCase{"empty", 1, "", "Search"},
                      SearchCase{"mixed", 1, "ca&st=le 9?", "castle9"},
                      SearchCase{"twenty_letters", 1, "abcdefghijklmnopqrst", "abcdefghijklmno"},
                      SearchCase{"odd_bytes", 1, "\xc3\xb1u\x01ka", "uka"},
                      SearchCase{"cancelled", 0, "Other", "Before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Navegador, AStoredWordOrFlagsThatAFileGotWrongAreNotSent) {
    // A hand-edited file: no tab flag set, and a word that would add a field to the form body.
    entrar("", "[niveles_compartidos]\nnuevos=0\nmejores=0\nmas_jugados=0\nbuscados=0\n"
               "[niveles_buscados]\npalabra=\"a&id=3\"\n");
    EXPECT_EQ(ultimo(), mejores_p1) << "the best-rated list rather than a screen locked for good";
    EXPECT_EQ(g().palabra_buscada, "aid3");
}

TEST_F(Navegador, ARowWithALevelOpensItAndAnEmptyRowDoesNothing) {
    entrar();
    responder_ultimo(0, tres);
    tocar(639, fila_y(5));
    EXPECT_EQ(http->envios.size(), 1u) << "an empty row sends nothing";
    EXPECT_EQ(g().jugabilidad, 1);

    tocar(639, fila_y(2));
    EXPECT_EQ(ultimo(), "/korbo_recibir_datos.php?id=41");
    EXPECT_EQ(g().jugabilidad, 0);
    EXPECT_EQ(g().id_original, "41");
    EXPECT_EQ(g().fondo, 5);
    const std::string nivel = level::write_pieces({{0, 0, 672}, {48, 300, 624}, {48, 900, 624}});
    responder_ultimo(0, "x?" + nivel + "?y");
    w->step();
    EXPECT_EQ(w->room().name(), "nivel_comunidad");
    EXPECT_EQ(g().level_original, nivel);
    EXPECT_EQ(g().fondo, 5) << "the level's own background";
}

TEST_F(Navegador, AFailedDownloadShowsTheErrorAndLeavesThePageAsItWas) {
    entrar();
    responder_ultimo(0, tres);
    tocar(639, fila_y(0));
    responder_ultimo(-1);
    EXPECT_EQ(mensajes(), std::vector<std::string>{
                              "An error has occurred, make sure you are connected to the network and try again!"});
    EXPECT_EQ(w->room().name(), "comunidad");
    EXPECT_EQ(c->filas[0].nombre, "Castle");
    EXPECT_EQ(g().jugabilidad, 1);
}

TEST_F(Navegador, TheBackKeyLeavesOnReleaseAndOnlyWhileNothingIsPending) {
    entrar();
    tecla_atras();
    w->step();
    EXPECT_EQ(w->room().name(), "comunidad") << "the first list is still on its way";
    responder_ultimo(0, "");
    w->input("key back press");
    w->step(2);
    EXPECT_EQ(w->room().name(), "comunidad") << "it acts on the release";
    w->input("key back release");
    w->step(2);
    EXPECT_EQ(w->room().name(), "nivel_principio");
}

TEST_F(Navegador, TheBackButtonLeavesEvenWhileAListIsPendingAndItsReplyThenChangesNothing) {
    entrar();
    const int pendiente = http->envios.back().handle;
    tocar(1200, 48);
    w->step();
    ASSERT_EQ(w->room().name(), "nivel_principio");
    responder(pendiente, 0, tres);
    w->step(80);
    EXPECT_EQ(w->room().name(), "nivel_principio");
    EXPECT_EQ(g().jugabilidad, 1) << "the hub's countdown unlocks input whatever the browser left";
}

// --- what the page shows ---

struct NombreCase {
    std::string nombre, mostrado;
};

TEST(RowText, NamesOfMoreThanThirteenCharactersAreCutAndOddBytesShowAsMarks) {
    const NombreCase cases[] = {
        {"Thirteen13abc", "Thirteen13abc"},
        {"Fourteen14abcd", "Fourteen14abc..."},
        {"", ""},
        {"a\x01" "b\xff", "a?b?"},
    };
    for (const NombreCase& c : cases) EXPECT_EQ(nombre_mostrado(c.nombre), c.mostrado) << c.nombre;
}

TEST(RowText, NumbersAreWholeOrHaveTwoDecimals) {
    const std::pair<double, const char*> cases[] = {{7, "7"}, {0, "0"}, {4.5, "4.50"}, {3.14159, "3.14"},
                                                    {1e300, "1e+300"}, {123456, "123456"}};
    for (auto [v, s] : cases) EXPECT_EQ(numero_mostrado(v), s) << v;
}

TEST_F(Navegador, ThePageDrawsItsLabelHeadersAndRowsWhereTheyBelong) {
    entrar();
    responder_ultimo(0, "3.2,4.5:27_ThirteenChars;9.1,3:1_FourteenCharsX;");
    RecordingCanvas lienzo;
    w->game().use_canvas(&lienzo);
    w->step();
    w->game().use_canvas(nullptr);
    struct Esperado {
        std::string s;
        double x, y;
    };
    const Esperado esperados[] = {
        {"PAGE 1", 1000, 154},       {"Name", 343, 304},         {"Score", 724, 304},
        {"Times played", 1020, 304}, {"ThirteenChars", 343, 349}, {"4.50", 724, 349},
        {"27", 1020, 349},           {"FourteenChars...", 343, 396}, {"3", 724, 396},
        {"1", 1020, 396},            {"Search", 955, 238},
    };
    for (const Esperado& e : esperados) {
        auto t = lienzo.texts_of(e.s);
        ASSERT_FALSE(t.empty()) << "'" << e.s << "' is not drawn";
        EXPECT_EQ(t.back().x, e.x) << e.s;
        EXPECT_EQ(t.back().y, e.y) << e.s;
    }
    EXPECT_TRUE(lienzo.texts_of("Not Created").empty()) << "an empty row shows nothing";
    EXPECT_TRUE(lienzo.texts_of("-4").empty());
    const auto fila = lienzo.texts_of("ThirteenChars").back();
    EXPECT_EQ(fila.c, (engine::Color{98, 98, 211}));
    EXPECT_EQ(lienzo.texts_of("Name").back().c, (engine::Color{0, 19, 155}));
}

}  // namespace
