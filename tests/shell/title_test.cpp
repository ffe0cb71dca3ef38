// The title: the match reset, its texts, the start tap and the five entities that never start the game,
// the name bar, the player-count arrows, the S key, the back key's prompts and the promotion overlay.
#include <gtest/gtest.h>

#include <string>

#include "art/art.h"
#include "engine/ini.h"
#include "shell/barra_nombre.h"
#include "shell/contr_comienzo.h"
#include "shell/promocion.h"
#include "shell/tiendas.h"
#include "support/recording_canvas.h"
#include "support/world.h"
#include "ui/ajustes.h"

using namespace korbo_test;

namespace {

// The tests drive the title through scripted touches and keys, one frame at a time, and look at
// the room, the globals, the dialogs, the opened pages and the recorded sounds or drawings.
// Settings and language are set before the room starts, since start-up reads the file. An input
// waits for the next step, so nothing happens until a frame is run. Stored values are read through
// a new access to the settings file, which tells a value on disk from one held only in the
// globals. The parameterised fixtures add a table of cases to this one, and the overlay's fixture
// also waits until the overlay is open.
struct Title : ::testing::Test {
    World w;
    // An empty ini writes no file at all, which makes the start a first run with every default.
    // Tests that need a certain count of back presses or players pass it here.
    void start(const std::string& ini = "", const std::string& lang = "en") {
        if (!ini.empty()) w.settings(ini);
        w.game().platform().set_language(lang);
        w.start("menu");
    }
    // Takes two frames, one for the press and one for the lift. Tests that count frames have to
    // include both: whatever reacts to the lift has already happened when this returns.
    void tap(double x, double y) {
        w.input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
    }
    void key(const std::string& name) {
        w.input("key " + name + " press");
        w.step(1);
        w.input("key " + name + " release");
        w.step(1);
    }
    double setting(const char* section, const char* key, double def) {
        engine::IniFile ini(w.game().workdir(), archivo_ajustes);
        return ini.read_real(section, key, def);
    }
    // "(none)" stands for a key that isn't in the file, so a test can tell "never stored" from an
    // empty text.
    std::string setting_text(const char* section, const char* key) {
        engine::IniFile ini(w.game().workdir(), archivo_ajustes);
        return ini.read_string(section, key, "(none)");
    }
    const std::vector<std::string>& urls() { return w.game().platform().opened_urls(); }
};

TEST_F(Title, EveryEntryResetsTheMatchAndRebuildsTheLevelTable) {
    start();
    w.game().goto_room("nivel1");
    w.step(1);
    // Each value set here differs from the one expected after the reset, and the points become 1
    // to 4, so an entry that leaves any of them alone fails.
    w.g().modo_niveles = 2;
    w.g().pasada_nivel = 2;
    w.g().ganador = 3;
    for (int i = 0; i < 4; ++i) w.g().puntos_jugador[i] = i + 1;
    for (std::string& s : w.g().level) s.clear();
    w.game().goto_room("menu");
    w.step(1);
    EXPECT_EQ(w.g().modo_niveles, 0);
    EXPECT_EQ(w.g().pasada_nivel, 1);
    EXPECT_FALSE(w.g().ganador.has_value());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.g().puntos_jugador[i], 0);
    EXPECT_EQ(w.g().level[0], "nivel1");
    EXPECT_TRUE(w.game().room_exists(w.g().level[74])) << "'" << w.g().level[74] << "'";
}

TEST_F(Title, PlaysOneOfTheThreeTracksLoopedAndStopsItOnLeaving) {
    start();
    int loops = 0, pista = -1;
    for (const auto& e : w.audio().events())
        if (e.what == "loop" && e.name.rfind("musica", 0) == 0) {
            ++loops;
            // The handle ties the later stop to this very loop. Events are cleared before the tap,
            // so only a stop caused by leaving can match.
            pista = e.handle;
        }
    ASSERT_EQ(loops, 1);
    w.audio().clear();
    tap(640, 400);
    bool parada = false;
    for (const auto& e : w.audio().events()) parada = parada || (e.what == "stop" && e.handle == pista);
    EXPECT_TRUE(parada) << "the title's track stops with the title";
}

TEST_F(Title, TheTracksAreDrawnWithEqualOdds) {
    int veces[4] = {};
    // The seeds are fixed, so the outcome is the same on every run. Equal odds give about 30 of 90
    // per track, and the bound of 15 leaves wide room for chance. The last character of the name
    // picks the counter, "musica2" going to veces[2]; the sum of 90 rules out a title without a
    // track.
    for (uint64_t seed = 1; seed <= 90; ++seed) {
        World v(seed);
        v.start("menu");
        for (const auto& e : v.audio().events())
            if (e.what == "loop") veces[e.name.back() - '0'] += 1;
    }
    for (int n = 1; n <= 3; ++n) EXPECT_GT(veces[n], 15) << "musica" << n;
    EXPECT_EQ(veces[1] + veces[2] + veces[3], 90);
}

TEST_F(Title, ATapOnEmptyScreenClicksAndStartsTheGameInTheHub) {
    start();
    w.step(3);
    tap(640, 420);
    EXPECT_EQ(w.room().name(), "nivel_principio");
    EXPECT_EQ(w.audio().plays("boton"), 1);
    EXPECT_EQ(w.g().modo_niveles, 0);
}

struct NoStart {
    const char* what;
    double x, y;
};

// Title already brings in testing::Test, so the cases come through WithParamInterface;
// TestWithParam would add a second Test base. The other parameterised fixtures here do the same.
class TitleEntities : public Title, public ::testing::WithParamInterface<NoStart> {};

TEST_P(TitleEntities, ALiftOnThemNeverStartsTheGame) {
    start();
    w.step(3);
    tap(GetParam().x, GetParam().y);
    // Two more frames give a room change that comes late the chance to show itself.
    w.step(2);
    EXPECT_EQ(w.room().name(), "menu") << GetParam().what;
}

/// A case reads as its name in test listings and failures.
void PrintTo(const NoStart& c, std::ostream* os) { *os << std::string(c.what); }

INSTANTIATE_TEST_SUITE_P(Five, TitleEntities,
                         ::testing::Values(NoStart{"barra_nombre", 560, 648}, NoStart{"jugador_izq", 272, 648},
                                           NoStart{"jugador_der", 400, 648}, NoStart{"fav", 1200, 470},
                                           NoStart{"promocion_juego", 1200, 350}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Title, DrawsItsTextsCountAndCoinsWhereTheyBelong) {
    start("[extra]\nmonedas=12\n[jugadores]\ncant_jugadores=3\n");
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    const auto* pulsa = canvas.fill_at("PRESS THE", 1040, 609);
    ASSERT_NE(pulsa, nullptr);
    EXPECT_EQ(pulsa->font, engine::Font::small);
    EXPECT_EQ(pulsa->c, engine::c_white);
    EXPECT_EQ(canvas.texts_of("PRESS THE").size(), 1u) << "plain, not outlined";
    EXPECT_NE(canvas.fill_at("SCREEN TO PLAY ", 1040, 639), nullptr) << "with its trailing blank";
    auto cuenta = canvas.texts_of("3");
    // An outlined text is nine draws: eight shifted copies, then the fill on top. So back() is the
    // text itself at its true place, and [0] is an outline copy, here at 336 + 4 = 340. A plain
    // text such as "PRESS THE" is a single draw.
    ASSERT_EQ(cuenta.size(), 9u);
    EXPECT_EQ(cuenta.back().x, 336);
    EXPECT_EQ(cuenta.back().font, engine::Font::normal);
    EXPECT_EQ(cuenta[0].c, engine::c_black);
    EXPECT_EQ(cuenta[0].x, 340) << "outlined with offset 4";
    auto etiqueta = canvas.texts_of("PLAYERS");
    ASSERT_EQ(etiqueta.size(), 9u);
    EXPECT_EQ(etiqueta.back().font, engine::Font::label);
    EXPECT_EQ(etiqueta.back().x, 150);
    auto monedas = canvas.texts_of("12");
    ASSERT_EQ(monedas.size(), 9u);
    EXPECT_EQ(monedas.back().h, engine::HAlign::left);
    EXPECT_EQ(monedas[0].c, (engine::Color{64, 64, 64}));
    EXPECT_EQ(monedas.back().x, 85);
    bool moneda = false;
    for (const auto& s : canvas.sprites)
        moneda = moneda || (s.sprite == art::sprite_id("moneda") && s.x == 50 && s.y == 50 && s.xscale == 1.5);
    EXPECT_TRUE(moneda);
    const auto* nombre = canvas.fill_at("Korbo", 640, 648);
    ASSERT_NE(nombre, nullptr) << "the name centred on its bar";
    EXPECT_EQ(nombre->c, engine::c_black);
    EXPECT_EQ(nombre->font, engine::Font::label);
}

struct PromptCase {
    const char* lang;
    const char* prompt;
};

class NamePrompt : public Title, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(NamePrompt, FollowsTheDevicesLanguageWithTheNameAsItsDefault) {
    start("[nombre]\nvar_nombre=\"Zé\"\n", GetParam().lang);
    tap(640, 648);
    ASSERT_EQ(w.game().dialogs.open_dialogs().size(), 1u);
    const auto& d = w.game().dialogs.open_dialogs().front();
    EXPECT_EQ(d.type, engine::Dialogs::Open::Type::text);
    EXPECT_EQ(d.text, GetParam().prompt);
    EXPECT_EQ(d.default_text, "Zé");
}

/// A case reads as its name in test listings and failures.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << std::string(c.lang); }

// "ru" has no prompt of its own and shows the fallback to English.
INSTANTIATE_TEST_SUITE_P(Languages, NamePrompt,
                         ::testing::Values(PromptCase{"es", "Nombre:"}, PromptCase{"pt", "Nome:"},
                                           PromptCase{"it", "Nome:"}, PromptCase{"fr", "Nom:"},
                                           PromptCase{"en", "Name:"}, PromptCase{"ru", "Name:"}),
                         [](const auto& info) { return std::string(info.param.lang); });

struct NameCase {
    const char* name;
    int status;
    const char* given;
    const char* kept;
};

class NameBar : public Title, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameBar, KeepsTenCharactersAndStoresTheNameAtOnce) {
    const NameCase& c = GetParam();
    start();
    tap(640, 648);
    w.input(std::string("reply ") + std::to_string(c.status) + " " + c.given);
    w.step(1);
    EXPECT_EQ(w.g().nombre, c.kept);
    // A cancelled dialog must leave the file alone as well as the global: the name stays "Korbo"
    // by default, but no key is written.
    EXPECT_EQ(setting_text("nombre", "var_nombre"), c.status == 1 ? c.kept : "(none)");
    EXPECT_EQ(w.room().name(), "menu");
}

/// A case reads as its name in test listings and failures.
void PrintTo(const NameCase& c, std::ostream* os) { *os << std::string(c.name); }

// The limit applies to what is kept, not to the length of the result: eleven characters become ten
// plus three dots, thirteen in all, while exactly ten stay as they are. The blank in "Mr. X"
// checks that the reply's text runs to the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Names, NameBar,
    ::testing::Values(NameCase{"ten", 1, "Abcdefghij", "Abcdefghij"},
                      NameCase{"eleven", 1, "Abcdefghijk", "Abcdefghij..."},
                      NameCase{"cyrillic_eleven", 1, "Александрия", "Александри..."},
                      NameCase{"short_with_blank", 1, "Mr. X", "Mr. X"},
                      NameCase{"cancelled", 0, "Whatever", "Korbo"}),
    [](const auto& info) { return std::string(info.param.name); });

// ñ takes two bytes in UTF-8, so ten of them fill 20 bytes and must still pass uncut. A cut by
// bytes would shorten them, and could split a character.
TEST(NameCut, CountsCharactersNotBytes) {
    EXPECT_EQ(recortar_nombre(""), "");
    EXPECT_EQ(recortar_nombre("ñññññññññññ"), "ññññññññññ...");
    EXPECT_EQ(recortar_nombre("ññññññññññ"), "ññññññññññ");
}

struct ArrowCase {
    int from;
    double x;  ///< which arrow
    int to;
};

class Arrows : public Title, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(Arrows, CycleTwoToFourAndAreStoredAtOnce) {
    start("[jugadores]\ncant_jugadores=" + std::to_string(GetParam().from) + "\n");
    tap(GetParam().x, 648);
    EXPECT_EQ(w.g().cant_enemigos, GetParam().to);
    EXPECT_EQ(setting("jugadores", "cant_jugadores", 0), GetParam().to) << "written at the change";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << std::string(c.x < 300 ? "left_" : "right_") + std::to_string(c.from); }

// x = 272 is the arrow that counts down and x = 400 the one that counts up. The range is a ring: 4
// goes up to 2, and 2 goes down to 4. The generated names join side and start value, which keeps
// them unique as the framework requires.
INSTANTIATE_TEST_SUITE_P(Both, Arrows,
                         ::testing::Values(ArrowCase{4, 400, 2}, ArrowCase{2, 272, 4}, ArrowCase{3, 272, 2},
                                           ArrowCase{3, 400, 4}, ArrowCase{2, 400, 3}),
                         [](const auto& info) {
                             return std::string(info.param.x < 300 ? "left_" : "right_") +
                                    std::to_string(info.param.from);
                         });

TEST_F(Title, TheKeySGoesToTheNextRoom) {
    start();
    key("s");
    EXPECT_EQ(w.room().name(), "nivel_principio");
}

struct BackCase {
    const char* name;
    // The count stored before the press, so a row with 3 describes the fourth press.
    int puntuar;
    const char* lang;
    const char* question;  ///< nullptr: no question
    int answer;
    bool ends;
    const char* url;  ///< "own", "plimzo" or nullptr
};

class BackKey : public Title, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, AsksByTheCountOfPressesAndStoresTheCount) {
    const BackCase& c = GetParam();
    start("[puntuar]\nvar_puntuar=" + std::to_string(c.puntuar) + "\n", c.lang);
    // Only the press is sent, without a release, because the count has to be on disk at that
    // moment, before any question is answered. Otherwise a run that ends here would lose it.
    w.input("key back press");
    w.step(1);
    EXPECT_EQ(setting("puntuar", "var_puntuar", -1), c.puntuar + 1) << "stored at the press";
    EXPECT_EQ(w.g().puntuar, c.puntuar + 1);
    if (c.question) {
        ASSERT_EQ(w.game().dialogs.open_dialogs().size(), 1u);
        const auto& d = w.game().dialogs.open_dialogs().front();
        EXPECT_EQ(d.type, engine::Dialogs::Open::Type::question);
        EXPECT_EQ(d.text, c.question);
        // An open question holds the end back; whether the game ends is decided by the reply.
        EXPECT_FALSE(w.game().quit_requested());
        w.input("reply " + std::to_string(c.answer));
        w.step(1);
    } else {
        EXPECT_FALSE(w.game().dialogs.any_open());
    }
    EXPECT_EQ(w.game().quit_requested(), c.ends);
    std::vector<std::string> expected;
    // The table holds a tag instead of an address, because the addresses can be overridden from
    // the environment and are known only at run time. Comparing the whole list also catches a page
    // opened twice or without a yes.
    if (c.url) expected.push_back(std::string(c.url) == "own" ? tienda_propia() : tienda_plimzo());
    EXPECT_EQ(urls(), expected);
}

// The prompts are compared character by character, so their wording is part of the expectation,
// down to the blank before the question mark in the Spanish Plimzo text.
const char* const pregunta_es = "Te gustaría puntuar o comentar este juego?";
const char* const pregunta_en = "Would you like to rate or comment this game?";
const char* const plimzo_es = "Te gustaría jugar este increible juego de puzzle Plimzo ?";
const char* const plimzo_en = "You would like to play this amazing puzzle game Plimzo";

/// A case reads as its name in test listings and failures.
void PrintTo(const BackCase& c, std::ostream* os) { *os << std::string(c.name); }

// In these rows presses 2, 6 and 8 ask about Plimzo, press 4 asks for a rating, and the others end
// the game at once. A no ends it too. A yes opens the page, but what follows depends on the
// language: Spanish goes on, while English and French, which share the English Plimzo text, end.
// For example, a stored 1 with "es" becomes 2, asks, and after a yes opens the page and keeps
// running.
INSTANTIATE_TEST_SUITE_P(
    Presses, BackKey,
    ::testing::Values(BackCase{"fresh_install_ends", 0, "en", nullptr, 0, true, nullptr},
                      BackCase{"second_press_plimzo_yes_english_opens_and_ends", 1, "en", plimzo_en, 1, true, "plimzo"},
                      BackCase{"second_press_plimzo_yes_spanish_goes_on", 1, "es", plimzo_es, 1, false, "plimzo"},
                      BackCase{"second_press_plimzo_no_ends", 1, "es", plimzo_es, 0, true, nullptr},
                      BackCase{"third_press_ends", 2, "en", nullptr, 0, true, nullptr},
                      BackCase{"fourth_press_rating_spanish_yes", 3, "es", pregunta_es, 1, false, "own"},
                      BackCase{"fourth_press_rating_english_no_ends", 3, "en", pregunta_en, 0, true, nullptr},
                      BackCase{"sixth_press_plimzo_french_in_english", 5, "fr", plimzo_en, 1, true, "plimzo"},
                      BackCase{"eighth_press_plimzo_no", 7, "it", plimzo_en, 0, true, nullptr},
                      BackCase{"ninth_press_ends", 8, "es", nullptr, 0, true, nullptr},
                      BackCase{"later_presses_end", 40, "es", nullptr, 0, true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct RatingLanguage {
    const char* lang;
    const char* question;
};

class RatingPrompt : public Title, public ::testing::WithParamInterface<RatingLanguage> {};

TEST_P(RatingPrompt, AsksInTheDevicesLanguage) {
    // A stored 3 makes the next press the fourth, the one that asks for a rating.
    start("[puntuar]\nvar_puntuar=3\n", GetParam().lang);
    w.input("key back press");
    w.step(1);
    ASSERT_TRUE(w.game().dialogs.any_open());
    EXPECT_EQ(w.game().dialogs.open_dialogs().front().text, GetParam().question);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const RatingLanguage& c, std::ostream* os) { *os << std::string(c.lang); }

INSTANTIATE_TEST_SUITE_P(Languages, RatingPrompt,
                         ::testing::Values(RatingLanguage{"es", pregunta_es},
                                           RatingLanguage{"pt", "Voce gostaria de votar ou comentar este jogo?"},
                                           RatingLanguage{"fr", "Vous souhaitez noter ou commenter ce jeu?"},
                                           RatingLanguage{"it", "Desiderate di votare o commentare questo gioco?"},
                                           RatingLanguage{"de", pregunta_en}),
                         [](const auto& info) { return std::string(info.param.lang); });

TEST_F(Title, AYesThatKeepsTheGameGoingLetsTheNextPressFollow) {
    start("[puntuar]\nvar_puntuar=3\n", "es");
    // The count goes from 3 to 4 here and to 5 at the second press, which has no question. key()
    // also sends the release, so the second call is a new press and not one long hold.
    key("back");
    w.input("reply 1");
    w.step(1);
    ASSERT_FALSE(w.game().quit_requested());
    key("back");
    EXPECT_TRUE(w.game().quit_requested()) << "the fifth press ends the game";
    EXPECT_EQ(setting("puntuar", "var_puntuar", -1), 5);
}

TEST_F(Title, AFreshInstallHasNoOverlay) {
    start();
    // Three times the 10 frames after which the overlay opens when presses have been stored.
    w.step(30);
    EXPECT_EQ(w.g().promocion, 0);
    EXPECT_EQ(w.room().count<promocion_juego2>(), 0);
}

struct Overlay : Title {
    // A stored count of 2 makes this a returning player, for whom the overlay opens; a first run
    // gets none. The steps of 9 and 1 pin the opening to the tenth frame. The assertions are
    // fatal, and the framework skips a test's body after a fatal failure in SetUp, so each body
    // can rely on an open overlay.
    void SetUp() override {
        start("[puntuar]\nvar_puntuar=2\n");
        w.step(9);
        ASSERT_EQ(w.g().promocion, 0) << "not before 10 frames";
        w.step(1);
        ASSERT_EQ(w.g().promocion, 1) << "the overlay opens 10 frames after start";
    }
};

TEST_F(Overlay, ItsThreeEntitiesStandAroundTheRoomsCentre) {
    auto* card = w.room().first<promocion_juego2>();
    auto* cerrar = w.room().first<sacar_publicidad>();
    auto* insignia = w.room().first<disponible_portada>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(cerrar, nullptr);
    ASSERT_NE(insignia, nullptr);
    EXPECT_EQ(card->x, 640);
    EXPECT_EQ(card->y, 360);
    // Offsets from the centre (640, 360): the close button stands at +542, -280 and the badge at
    // -442, -230.
    EXPECT_EQ(cerrar->x, 1182);
    EXPECT_EQ(cerrar->y, 80);
    EXPECT_EQ(cerrar->image_xscale, 1.2);
    EXPECT_EQ(insignia->x, 198);
    EXPECT_EQ(insignia->y, 130);
}

TEST_F(Overlay, DimsTheTitleAndTheTitleIgnoresEveryTap) {
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    bool dimmed = false;
    for (const auto& r : canvas.rects)
        dimmed = dimmed || (r.x1 == 0 && r.y1 == 0 && r.x2 == 1280 && r.y2 == 720 && r.c == engine::c_black &&
                            r.alpha == 0.85);
    EXPECT_TRUE(dimmed);
    w.game().use_canvas(nullptr);
    // The first point is empty screen; the others are the name bar, one arrow and both store
    // buttons. All must lie beside the picture, because a tap on it opens Plimzo's page and closes
    // the overlay, which would spoil the checks below.
    for (auto [x, y] : {std::pair{100.0, 300.0}, {560.0, 648.0}, {272.0, 648.0}, {1200.0, 470.0}, {1200.0, 350.0}})
        tap(x, y);
    EXPECT_EQ(w.room().name(), "menu");
    EXPECT_FALSE(w.game().dialogs.any_open()) << "the name bar ignores taps";
    EXPECT_EQ(w.g().cant_enemigos, 4) << "the arrows ignore taps";
    EXPECT_TRUE(urls().empty()) << "the store buttons ignore taps";
}

TEST_F(Overlay, TheCloseButtonRemovesItAndTheTitleReactsFiveFramesLater) {
    w.input("touch 0 down 1182 80");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.room().count<sacar_publicidad>(), 0);
    EXPECT_EQ(w.room().count<promocion_juego2>(), 0);
    EXPECT_EQ(w.room().count<disponible_portada>(), 0);
    EXPECT_EQ(w.room().name(), "menu") << "the lift that closed the overlay does not start the game";
    EXPECT_TRUE(urls().empty());
    // The overlay's entities go at the lift, but promocion stays 1 for five more frames. That gap
    // keeps the closing lift from also counting as a tap on the title. After four frames it is
    // still 1; the fifth clears it.
    w.step(4);
    EXPECT_EQ(w.g().promocion, 1);
    w.step(1);
    EXPECT_EQ(w.g().promocion, 0) << "timer 1 fires 5 frames after the lift";
    tap(640, 420);
    EXPECT_EQ(w.room().name(), "nivel_principio");
}

TEST_F(Overlay, ATapOnThePictureOpensPlimzosPageAndClosesIt) {
    tap(500, 300);
    EXPECT_EQ(urls(), (std::vector<std::string>{tienda_plimzo()}));
    EXPECT_EQ(w.room().count<sacar_publicidad>() + w.room().count<promocion_juego2>() +
                  w.room().count<disponible_portada>(),
              0);
    EXPECT_EQ(w.room().name(), "menu");
    w.step(5);
    EXPECT_EQ(w.g().promocion, 0);
}

TEST_F(Overlay, OpensOnceARunEvenWhenTheTitleIsEnteredAgain) {
    tap(1182, 80);
    // Six frames let the five-frame timer run out, so promocion is 0 before the title is entered
    // again and a later 1 could only mean a second opening.
    w.step(6);
    w.game().goto_room("menu");
    w.step(30);
    EXPECT_EQ(w.g().promocion, 0);
    EXPECT_EQ(w.room().count<promocion_juego2>(), 0);
}

TEST_F(Overlay, TheBadgePulsesBetweenOneAndOnePointTwo) {
    auto* insignia = w.room().first<disponible_portada>();
    ASSERT_NE(insignia, nullptr);
    double top = 0;
    for (int f = 0; f < 80; ++f) {
        w.step(1);
        top = std::max(top, insignia->image_xscale);
    }
    EXPECT_NEAR(top, 1.2, 1e-9);
}

struct PulseCase {
    const char* kind;
    int frames_up;
};

class Pulse : public Title, public ::testing::WithParamInterface<PulseCase> {};

// The rise is 0.005 a frame, so 30 frames reach 1.15 and 40 reach 1.2, and the way down takes as
// long. With n = 30, escalas[29] is 1.15, escalas[59] is 1 and escalas[60] is 1.005. The sums of
// 0.005 gather rounding errors, hence the tolerance.
TEST_P(Pulse, GrowsByFiveThousandthsAFrameToItsTopAndBack) {
    start();
    engine::Instance* b = w.room().nth(w.game().kinds().by_name(GetParam().kind)->code, 0);
    ASSERT_NE(b, nullptr);
    const int n = GetParam().frames_up;
    std::vector<double> escalas;
    for (int f = 0; f < 2 * n + 5; ++f) {
        w.step(1);
        escalas.push_back(b->image_xscale);
        if (std::string(GetParam().kind) == "promocion_juego") {
            EXPECT_EQ(b->image_index, 0) << "its first image";
        }
    }
    // escalas[f] after f + 1 frames (the first step grows it already)
    EXPECT_NEAR(escalas[0], 1.005, 1e-9);
    EXPECT_NEAR(escalas[n - 1], 1 + 0.005 * n, 1e-9) << "the top after " << n << " frames";
    EXPECT_NEAR(escalas[2 * n - 1], 1, 1e-9) << "back to 1 after as many";
    EXPECT_NEAR(escalas[2 * n], 1.005, 1e-9) << "and up again";
}

/// A case reads as its name in test listings and failures.
void PrintTo(const PulseCase& c, std::ostream* os) { *os << std::string(c.kind); }

INSTANTIATE_TEST_SUITE_P(Buttons, Pulse,
                         ::testing::Values(PulseCase{"fav", 30}, PulseCase{"promocion_juego", 40}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(Title, TheStoreButtonsOpenTheirPagesAndDrawWithAShadow) {
    start();
    tap(1200, 470);
    tap(1200, 350);
    EXPECT_EQ(urls(), (std::vector<std::string>{tienda_propia(), tienda_otro_juego()}));
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    auto* f = w.room().first<fav>();
    // -1 means not found. The order in the list is the order of drawing, so a picture index above
    // the shadow's proves that it was found and that it covers the shadow, which lies 5 to the
    // right and 5 down.
    int sombra = -1, dibujo = -1;
    for (size_t i = 0; i < canvas.sprites.size(); ++i) {
        const auto& s = canvas.sprites[i];
        if (s.sprite != f->sprite_index) continue;
        if (s.tint == engine::c_black && s.alpha == 0.5 && s.x == f->x + 5 && s.y == f->y + 5) sombra = static_cast<int>(i);
        if (s.tint == engine::c_white && s.x == f->x && s.xscale == f->image_xscale) dibujo = static_cast<int>(i);
    }
    EXPECT_GE(sombra, 0);
    EXPECT_GT(dibujo, sombra) << "the shadow first, then the picture at its scale";
}

TEST_F(Title, StoreAddressesAreBuildSettingsTheEnvironmentOverrides) {
    // The environment belongs to the whole process, so the variable is removed again before later
    // tests ask for the address. The change between the two calls also shows that the function
    // looks it up each time.
    setenv("KORBO_STORE_URL", "https://example.org/korbo", 1);
    EXPECT_EQ(tienda_propia(), "https://example.org/korbo");
    unsetenv("KORBO_STORE_URL");
    EXPECT_NE(tienda_propia(), "https://example.org/korbo");
    EXPECT_FALSE(tienda_propia().empty());
    EXPECT_FALSE(tienda_plimzo().empty());
    EXPECT_FALSE(tienda_otro_juego().empty());
}

}  // namespace
