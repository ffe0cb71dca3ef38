// The customisation screen, played by touches, keys and the gamepad: colours, paging, unlocking,
// what leaving keeps, the next bout's colours and style, what the screen draws, and bad settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/shop_art.h"
#include "custom/botones_skin.h"
#include "custom/contr_sel_color.h"
#include "custom/skin.h"
#include "custom/tienda.h"
#include "engine/ini.h"
#include "fighters/personaje.h"
#include "shell/puertas.h"
#include "support/recording_canvas.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Where the layout puts the screen's controls.
constexpr double flecha_izq_x = 430, flecha_der_x = 850, flechas_y = 430;
constexpr double desbloquear_x = 1100, desbloquear_y = 490;
constexpr double colores_y = 630;
double color_x(int n) { return 460 + 120.0 * (n - 1); }

const engine::Color verde{98, 211, 32}, amarillo{216, 185, 30}, rojo{219, 42, 42}, azul{64, 131, 204};

// The screen as a player finds it, from a settings file.
struct Pantalla : ::testing::Test {
    TempDir dir;
    std::unique_ptr<World> w;

    void abrir(const std::string& ini = "") {
        w = std::make_unique<World>(1, dir.path());
        if (!ini.empty()) w->settings(ini);
        w->start("sel_color");
        w->step(1);
    }
    Globales& g() { return w->g(); }
    skin& vista() { return *w->room().first<skin>(); }
    void tocar(double x, double y) {
        w->input("touch 0 down " + std::to_string(x) + " " + std::to_string(y));
        w->step(1);
        w->input("touch 0 up");
        w->step(1);
    }
    void tecla(const std::string& k) {
        w->input("key " + k + " press");
        w->step(1);
        w->input("key " + k + " release");
        w->step(1);
    }
    // Pages with the right arrow until skin n shows.
    void ir_a_skin(int n) {
        for (int i = 0; i < 12 && g().contr_skin != n; ++i) tocar(flecha_der_x, flechas_y);
        ASSERT_EQ(g().contr_skin, n);
    }
    std::vector<std::string> mensajes() {
        std::vector<std::string> out;
        for (const auto& d : w->game().dialogs.open_dialogs()) out.push_back(d.text);
        return out;
    }
    void cerrar_mensaje() {
        w->input("reply 1");
        w->step(1);
    }
    double ajuste(const char* seccion, const char* clave, double def = -1) {
        engine::WorkDir wd(dir.path());
        engine::IniFile ini(wd, "comandos.ini");
        return ini.read_real(seccion, clave, def);
    }
    void salir() {
        tocar(1200, 48);
        ASSERT_EQ(w->room().name(), "nivel_principio");
    }
};

TEST_F(Pantalla, AFreshInstallShowsGreenSkinOneNoCoinsAndTheTwoFreeSkinsOwned) {
    abrir();
    EXPECT_EQ(g().contr_skin, 1);
    EXPECT_EQ(g().monedas, 0);
    EXPECT_EQ(g().color_personaje, 1);
    EXPECT_EQ(vista().color, verde);
    auto* b1 = w->room().first<color_pers1>();
    auto* b2 = w->room().first<color_pers2>();
    ASSERT_NE(b1, nullptr);
    EXPECT_EQ(b1->image_xscale, 1.5) << "the chosen colour is the large one";
    EXPECT_EQ(b2->image_xscale, 1);
    auto* boton = w->room().first<boton_desbloquear>();
    ASSERT_NE(boton, nullptr);
    for (int n : {1, 2}) {
        ir_a_skin(n);
        EXPECT_FALSE(boton->visible) << "skin " << n << " is free: no unlock button";
        EXPECT_TRUE(skin_desbloqueado(g(), n));
    }
    ir_a_skin(3);
    EXPECT_TRUE(boton->visible);
}

struct ColorCase {
    int boton;
    engine::Color color;
};

TEST_F(Pantalla, EachColourButtonPicksItsOrderAndTintsTheFighterSilently) {
    abrir();
    const ColorCase cases[] = {{2, amarillo}, {3, rojo}, {4, azul}, {1, verde}};
    for (const ColorCase& c : cases) {
        w->audio().clear();
        w->input("touch 0 down " + std::to_string(color_x(c.boton)) + " " + std::to_string(colores_y));
        w->step(1);
        EXPECT_EQ(w->room().first<color_pers1>()->image_xscale, g().color_personaje == 1 ? 1.5 : 1)
            << "no press feedback: only the lift acts";
        EXPECT_NE(g().color_personaje, c.boton) << "the press alone picks nothing";
        w->input("touch 0 up");
        w->step(1);
        EXPECT_EQ(g().color_personaje, c.boton);
        EXPECT_EQ(vista().color, c.color) << "button " << c.boton;
        EXPECT_TRUE(w->audio().events().empty()) << "no click sound";
    }
    for (int n = 1; n <= 4; ++n) {
        tecla(std::to_string(n));
        EXPECT_EQ(g().color_personaje, n) << "the digit key " << n;
    }
}

TEST_F(Pantalla, AnotherSkinGreysTheColourButtonsAndTheyChangeNothing) {
    abrir("[skin]\ncolor_personaje=4\n");
    ir_a_skin(3);
    RecordingCanvas canvas;
    w->game().use_canvas(&canvas);
    for (int n = 1; n <= 4; ++n) tocar(color_x(n), colores_y);
    tecla("2");
    tecla("down");
    EXPECT_EQ(g().color_personaje, 4);
    EXPECT_EQ(vista().color, azul);
    int grises = 0;
    for (const auto& s : canvas.sprites)
        if (s.y == colores_y) {
            EXPECT_EQ(s.tint, (engine::Color{64, 64, 64}));
            EXPECT_EQ(s.xscale, 1);
            ++grises;
        }
    EXPECT_EQ(grises, 4);
    // the colour picked stays picked, and shows again on the plain fighter
    ir_a_skin(1);
    w->step(1);
    EXPECT_EQ(w->room().first<color_pers4>()->image_xscale, 1.5);
}

TEST_F(Pantalla, TheArrowsWrapBothWaysGrowWhilePressedAndMakeNoSound) {
    abrir();
    auto* der = w->room().first<cambiar_skin_der>();
    auto* izq = w->room().first<cambiar_skin_izq>();
    ASSERT_NE(der, nullptr);
    ASSERT_NE(izq, nullptr);
    w->audio().clear();
    w->input("touch 0 down " + std::to_string(flecha_izq_x) + " " + std::to_string(flechas_y));
    w->step(1);
    EXPECT_EQ(izq->image_xscale, 1.1);
    EXPECT_EQ(g().contr_skin, 1) << "pages on the lift, not the press";
    w->input("touch 0 up");
    w->step(1);
    EXPECT_EQ(izq->image_xscale, 1);
    EXPECT_EQ(g().contr_skin, 12) << "left on skin 1 shows skin 12";
    tocar(flecha_der_x, flechas_y);
    EXPECT_EQ(g().contr_skin, 1) << "right on skin 12 shows skin 1";
    // a press that slides off and lifts elsewhere returns the arrow to rest and pages nothing
    w->input("touch 0 down " + std::to_string(flecha_der_x) + " " + std::to_string(flechas_y));
    w->step(1);
    w->input("touch 0 move 640 100");
    w->step(1);
    w->input("touch 0 up");
    w->step(1);
    EXPECT_EQ(der->image_xscale, 1);
    EXPECT_EQ(g().contr_skin, 1);
    EXPECT_TRUE(w->audio().events().empty());
}

struct PaginaCase {
    const char* nombre;
    std::vector<std::string> izquierda, derecha;  ///< the events of one step each way
};

TEST_F(Pantalla, TheArrowKeysAndTheDPadPageAndWrapToo) {
    const PaginaCase cases[] = {
        {"keys", {"key left press", "key left release"}, {"key right press", "key right release"}},
        {"dpad", {"stick -1 0", "stick 0 0"}, {"stick 1 0", "stick 0 0"}},
    };
    for (const PaginaCase& c : cases) {
        abrir();
        for (const auto& e : c.izquierda) {
            w->input(e);
            w->step(1);
        }
        EXPECT_EQ(g().contr_skin, 12) << c.nombre;
        for (int i = 0; i < 2; ++i)
            for (const auto& e : c.derecha) {
                w->input(e);
                w->step(1);
            }
        EXPECT_EQ(g().contr_skin, 2) << c.nombre;
    }
    // the d-pad held pages once, not every frame
    abrir();
    w->input("stick 1 0");
    w->step(10);
    EXPECT_EQ(g().contr_skin, 2);
    // up and down step through the colours on the plain fighter
    w->input("stick 0 0");
    w->step(1);
    tecla("left");
    w->input("stick 0 1");
    w->step(2);
    EXPECT_EQ(g().color_personaje, 2);
    w->input("stick 0 -1");
    w->step(1);
    EXPECT_EQ(g().color_personaje, 1);
}

TEST_F(Pantalla, TenCoinsBuySkinThreeAndBothSurviveARestart) {
    dir.write("comandos.ini", "[extra]\nmonedas=10\n[nombre]\nvar_nombre=\"Ana\"\n");
    abrir();
    ir_a_skin(3);
    auto* boton = w->room().first<boton_desbloquear>();
    RecordingCanvas canvas;
    w->game().use_canvas(&canvas);
    w->step(1);
    bool lleno = false;
    for (const auto& s : canvas.sprites)
        if (s.sprite == boton->sprite_index) lleno = s.tint == engine::c_white;
    EXPECT_TRUE(lleno) << "enough coins: the button in full colour";
    tocar(desbloquear_x, desbloquear_y);
    EXPECT_EQ(mensajes(), std::vector<std::string>{"UNLOCKED SKIN!"});
    EXPECT_EQ(g().monedas, 0);
    EXPECT_EQ(g().skin[2], 1);
    EXPECT_EQ(ajuste("extra", "monedas"), 0);
    EXPECT_EQ(ajuste("skin", "skin3"), 1);
    cerrar_mensaje();
    w->step(1);
    EXPECT_FALSE(boton->visible) << "hidden once the skin is owned";
    tocar(desbloquear_x, desbloquear_y);
    EXPECT_TRUE(mensajes().empty()) << "a hidden button takes no tap";
    w.reset();
    World again(1, dir.path());
    again.start("menu");
    EXPECT_EQ(again.g().monedas, 0);
    EXPECT_EQ(again.g().skin[2], 1);
    EXPECT_EQ(again.g().nombre, "Ana") << "the rest of the file is whole";
}

TEST_F(Pantalla, ThirtyNineCoinsDoNotBuySkinTwelve) {
    abrir("[extra]\nmonedas=39\n");
    tocar(flecha_izq_x, flechas_y);
    ASSERT_EQ(g().contr_skin, 12);
    auto* boton = w->room().first<boton_desbloquear>();
    RecordingCanvas canvas;
    w->game().use_canvas(&canvas);
    w->step(1);
    const RecordingCanvas::Sprite* dibujado = nullptr;
    for (const auto& s : canvas.sprites)
        if (s.sprite == boton->sprite_index) dibujado = &s;
    ASSERT_NE(dibujado, nullptr) << "the button shows on a skin for sale";
    EXPECT_EQ(dibujado->tint, (engine::Color{128, 128, 128})) << "grey below the price";
    const std::string antes = dir.read("comandos.ini");
    tocar(desbloquear_x, desbloquear_y);
    EXPECT_EQ(mensajes(), std::vector<std::string>{"INSUFFICIENT COINS!"});
    EXPECT_EQ(g().monedas, 39);
    EXPECT_EQ(g().skin[11], 0);
    EXPECT_EQ(dir.read("comandos.ini"), antes) << "nothing written";
}

TEST_F(Pantalla, EnterAndTheGamepadsSouthButtonUnlockAsTheButtonDoes) {
    for (const char* k : {"enter", "gamepad_south"}) {
        TempDir aparte;
        World v(1, aparte.path());
        v.settings("[extra]\nmonedas=25\n[skin]\nskin_controlador=6\n");
        v.start("sel_color");
        v.step(1);
        v.input(std::string("key ") + k + " press");
        v.step(1);
        v.input(std::string("key ") + k + " release");
        v.step(1);
        EXPECT_EQ(v.g().skin[5], 1) << k;
        EXPECT_EQ(v.g().monedas, 5) << k;
        ASSERT_EQ(v.game().dialogs.open_dialogs().size(), 1u) << k;
        // the same key on an owned skin buys nothing and says nothing
        v.input("reply 1");
        v.step(1);
        v.input(std::string("key ") + k + " press");
        v.step(1);
        EXPECT_TRUE(v.game().dialogs.open_dialogs().empty()) << k;
        EXPECT_EQ(v.g().monedas, 5) << k;
    }
}

TEST_F(Pantalla, AnUnlockThatCannotBeWrittenTakesNoCoins) {
    abrir("[extra]\nmonedas=50\n");
    // the settings file's place taken by a folder: every write of it fails
    std::remove(dir.file("comandos.ini").c_str());
    ASSERT_EQ(mkdir(dir.file("comandos.ini").c_str(), 0755), 0);
    ir_a_skin(4);
    tocar(desbloquear_x, desbloquear_y);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_NE(mensajes()[0], "UNLOCKED SKIN!");
    EXPECT_EQ(g().monedas, 50);
    EXPECT_EQ(g().skin[3], 0);
}

TEST_F(Pantalla, TheBackKeyDoesNothingHereOnlyTheBackButtonLeaves) {
    abrir();
    tecla("back");
    tecla("escape");
    tecla("gamepad_east");
    EXPECT_EQ(w->room().name(), "sel_color");
    EXPECT_FALSE(w->game().quit_requested());
    salir();
}

struct SalidaCase {
    const char* nombre;
    std::string ini;
    int skin_mostrado;
    int estilo;  ///< the style the next bout's player starts in
};

void PrintTo(const SalidaCase& c, std::ostream* os) { *os << c.nombre; }

class Salida : public ::testing::TestWithParam<SalidaCase> {};

TEST_P(Salida, LeavingKeepsTheChoiceAndTheNextBoutStartsInItsStyle) {
    const SalidaCase& c = GetParam();
    TempDir dir;
    {
        World w(1, dir.path());
        w.settings(c.ini);
        w.start("sel_color");
        w.step(1);
        while (w.g().contr_skin != c.skin_mostrado) {
            w.input("key right press");
            w.step(1);
            w.input("key right release");
            w.step(1);
        }
        w.input("touch 0 down 1200 48");
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
        ASSERT_EQ(w.room().name(), "nivel_principio");
        EXPECT_EQ(w.g().skin_personaje, c.estilo);
        w.input("goto nivel1");
        w.step(3);
        personaje* p = w.room().get(w.g().jugador[0]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tipo_lucha, c.estilo) << "the bout's player starts in the skin's style";
    }
    engine::WorkDir wd(dir.path());
    engine::IniFile ini(wd, "comandos.ini");
    EXPECT_EQ(ini.read_real("skin", "skin_personaje", -1), c.estilo);
    EXPECT_EQ(ini.read_real("skin", "skin_controlador", -1), c.skin_mostrado);
    EXPECT_EQ(ini.read_real("skin", "color_personaje", -1), 1);
    World again(1, dir.path());
    again.start("menu");
    EXPECT_EQ(again.g().contr_skin, c.skin_mostrado) << "the screen opens on it next time";
    EXPECT_EQ(again.g().skin_personaje, c.estilo);
}

INSTANTIATE_TEST_SUITE_P(
    Skins, Salida,
    ::testing::Values(SalidaCase{"plain_fists", "", 1, codigo(Estilo::golpes)},
                      SalidaCase{"free_wrestler", "", 2, codigo(Estilo::golpes_luchador)},
                      SalidaCase{"locked_seven_fists", "", 7, codigo(Estilo::golpes)},
                      SalidaCase{"owned_seven_dagger", "[skin]\nskin7=1\n", 7, codigo(Estilo::daga)},
                      SalidaCase{"owned_twelve_beam", "[skin]\nskin12=1\n", 12, codigo(Estilo::laser_superman)}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(WayIn, TheHubsColoursButtonAndSkinsDoorLeadHere) {
    {
        World w;
        w.start("nivel_principio");
        w.step(2);
        w.input("touch 0 down 1110 165");
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
        EXPECT_EQ(w.room().name(), "sel_color") << "the colours button";
    }
    World w;
    w.start("nivel_principio");
    w.step(3);
    auto* puerta = w.room().first<skins>();
    personaje* p = w.room().get(w.g().jugador[0]);
    ASSERT_NE(puerta, nullptr);
    ASSERT_NE(p, nullptr);
    p->move_to(puerta->x, 629);
    w.step(52);
    EXPECT_EQ(w.room().name(), "sel_color") << "the skins door";
}

TEST(SkinTable, EverySkinStartsInTheStyleOfItsSlotAtItsPrice) {
    struct Fila {
        Estilo estilo;
        int precio;
    };
    const Fila filas[12] = {{Estilo::golpes, 0},          {Estilo::golpes_luchador, 0}, {Estilo::golpes_boxeador, 10},
                            {Estilo::machete, 10},        {Estilo::flecha, 10},         {Estilo::espada_grande, 20},
                            {Estilo::daga, 20},           {Estilo::espada_luz, 20},     {Estilo::tela_arana, 30},
                            {Estilo::batarang, 30},       {Estilo::misil_ironman, 30},  {Estilo::laser_superman, 40}};
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(estilo_de_ranura(n), filas[n - 1].estilo) << "skin " << n;
        EXPECT_EQ(datos_skin(n).precio, filas[n - 1].precio) << "skin " << n;
    }
}

TEST(SkinTable, EachPreviewIsItsStylesFighterAnimated) {
    for (int n = 1; n <= 12; ++n) {
        const int id = art::sprite_id(datos_skin(n).imagen);
        ASSERT_GE(id, 0) << datos_skin(n).imagen;
        EXPECT_EQ(art::sprites()[static_cast<size_t>(id)].frames, art::kSkinPreviewFrames);
        const art::Family& f = art::families()[static_cast<size_t>(codigo(estilo_de_ranura(n)))];
        for (int frame : {0, 4}) {
            art::Image a = art::draw_sprite_frame(id, frame), b = art::draw_skin_preview(f, frame).to_image();
            EXPECT_TRUE(a.w == b.w && a.h == b.h && a.rgba == b.rgba)
                << datos_skin(n).imagen << " frame " << frame << " is not " << f.name << "'s fighter";
        }
        EXPECT_NE(art::draw_sprite_frame(id, 0).rgba, art::draw_sprite_frame(id, 4).rgba) << "it moves";
    }
}

TEST(Bout, YellowPickedGivesAYellowPlayerAndAGreenFirstOpponent) {
    TempDir dir;
    World w(1, dir.path());
    w.start("sel_color");
    w.step(1);
    w.input("touch 0 down 580 630");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    w.input("touch 0 down 1200 48");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    w.input("goto nivel1");
    w.step(3);
    personaje* yo = w.room().get(w.g().jugador[0]);
    personaje* otro = w.room().get(w.g().jugador[1]);
    ASSERT_NE(yo, nullptr);
    ASSERT_NE(otro, nullptr);
    EXPECT_EQ(yo->color, amarillo);
    EXPECT_EQ(otro->color, verde);
}

// What the screen draws, by the shown skin.
TEST_F(Pantalla, DrawsTheTitleCoinsLabelsBadgeBarsAndPriceOrHint) {
    abrir("[extra]\nmonedas=17\n");
    RecordingCanvas canvas;
    w->game().use_canvas(&canvas);
    w->step(1);
    auto dibujado = [&](const char* sprite, double x, double y) {
        const int id = art::sprite_id(sprite);
        for (const auto& s : canvas.sprites)
            if (s.sprite == id && s.x == x && s.y == y) return &s;
        return static_cast<const RecordingCanvas::Sprite*>(nullptr);
    };
    const engine::Color bordes{67, 72, 117};
    ASSERT_NE(dibujado("titl_select_a_skins", 640, 130), nullptr);
    const auto* moneda = dibujado("moneda", 50, 50);
    ASSERT_NE(moneda, nullptr);
    EXPECT_EQ(moneda->xscale, 1.5);
    const auto* monedas = canvas.fill_at("17", 85, 50);
    ASSERT_NE(monedas, nullptr);
    EXPECT_EQ(monedas->h, engine::HAlign::left);
    EXPECT_EQ(canvas.texts_of("17").front().c, bordes) << "outlined in the screen's border colour";
    const char* etiquetas[5] = {"LIFE", "SPEED", "DEFENSE", "ATTACK", "POWER"};
    for (int i = 0; i < 5; ++i) {
        const auto* t = canvas.fill_at(etiquetas[i], 125, 300 + 50 * i);
        ASSERT_NE(t, nullptr) << etiquetas[i];
        EXPECT_EQ(t->h, engine::HAlign::right);
    }
    // skin 1, owned: tinted by its colour, the unlocked badge 150 above, the hint, the bars
    const auto* figura = dibujado("icono_skin1", 640, 430);
    ASSERT_NE(figura, nullptr);
    EXPECT_EQ(figura->tint, verde);
    EXPECT_NE(dibujado("desbloqueado", 640, 280), nullptr);
    EXPECT_NE(canvas.fill_at("AVAILABLE TO PLAY!", 950, 300), nullptr);
    EXPECT_NE(canvas.fill_at("3) START THE GAME.", 950, 450), nullptr);
    EXPECT_FALSE(canvas.has_text("PRICE"));
    int barras = 0;
    for (const auto& r : canvas.rects) barras += r.outline && r.x1 == 150 && r.x2 == 300;
    EXPECT_EQ(barras, 5);
    // skin 5, locked: grey, the locked badge, the price panel, no hint
    ir_a_skin(5);
    canvas.clear();
    w->step(1);
    const auto* gris = dibujado("icono_skin5", 640, 430);
    ASSERT_NE(gris, nullptr);
    EXPECT_EQ(gris->tint, (engine::Color{128, 128, 128}));
    EXPECT_NE(dibujado("bloqueado", 640, 280), nullptr);
    EXPECT_NE(canvas.fill_at("PRICE", 1100, 270), nullptr);
    EXPECT_NE(canvas.fill_at("10", 1050, 370), nullptr);
    const auto* moneda_precio = dibujado("moneda", 1150, 370);
    ASSERT_NE(moneda_precio, nullptr);
    EXPECT_EQ(moneda_precio->xscale, 2);
    EXPECT_FALSE(canvas.has_text("AVAILABLE TO PLAY!"));
    // skin 2, owned: untinted
    ir_a_skin(2);
    canvas.clear();
    w->step(1);
    const auto* lucha = dibujado("icono_skin2", 640, 430);
    ASSERT_NE(lucha, nullptr);
    EXPECT_EQ(lucha->tint, engine::c_white);
    EXPECT_EQ(vista().ataque, 35) << "the bars follow the shown skin";
}

struct AjusteMalo {
    const char* nombre;
    std::string ini;
    int monedas, contr_skin, skin_personaje;
    std::vector<int> skins;  ///< the owned flags, skin 1 first
};

void PrintTo(const AjusteMalo& c, std::ostream* os) { *os << c.nombre; }

class AjustesMalos : public ::testing::TestWithParam<AjusteMalo> {};

// A damaged or hand-edited file never gives a free skin, nor a style the player has not bought.
TEST_P(AjustesMalos, GiveTheDefaultOrTheNearestValidValue) {
    const AjusteMalo& c = GetParam();
    World w;
    w.settings(c.ini);
    w.start("sel_color");
    w.step(1);
    EXPECT_EQ(w.g().monedas, c.monedas);
    EXPECT_EQ(w.g().contr_skin, c.contr_skin);
    EXPECT_EQ(w.g().skin_personaje, c.skin_personaje);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(w.g().skin[k], c.skins[static_cast<size_t>(k)]) << "skin " << k + 1;
}

const std::vector<int> de_fabrica{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Files, AjustesMalos,
    ::testing::Values(
        AjusteMalo{"negative_coins", "[extra]\nmonedas=-40\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"huge_coins", "[extra]\nmonedas=1e300\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"coins_past_the_int", "[extra]\nmonedas=99999999999\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"words_for_coins", "[extra]\nmonedas=forty\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"half_a_coin", "[extra]\nmonedas=12.5\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"coins_and_junk", "[extra]\nmonedas=12abc\n", 0, 1, 0, de_fabrica},
        AjusteMalo{"flags_not_0_or_1", "[skin]\nskin3=2\nskin4=-1\nskin5=0.5\nskin6=yes\nskin7=1\n", 0, 1, 0,
                   {1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        AjusteMalo{"free_skins_locked", "[skin]\nskin1=0\nskin2=0\nskin_controlador=2\n", 0, 2,
                   codigo(Estilo::golpes_luchador), de_fabrica},
        AjusteMalo{"style_not_bought", "[skin]\nskin_controlador=12\nskin_personaje=19\n", 0, 12, 0, de_fabrica},
        AjusteMalo{"style_of_another_skin", "[skin]\nskin_controlador=1\nskin_personaje=19\nskin12=1\n", 0, 1, 0,
                   {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        AjusteMalo{"skin_slot_out_of_range", "[skin]\nskin_controlador=13\n", 0, 1, 0, de_fabrica}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
