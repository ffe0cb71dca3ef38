// The menus: the doors and their countdown, the tap buttons, the mode screen and its sample fighters,
// the walk-through triggers, and no door or button to a room that is not built.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "art/art.h"
#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "shell/botones_menu.h"
#include "shell/contr_menu2.h"
#include "shell/personaje_muestra.h"
#include "shell/puertas.h"
#include "match/nombres.h"
#include "support/recording_canvas.h"
#include "support/world.h"
#include "ui/boton_volver.h"

using namespace korbo_test;

namespace {

// The name must be that of a registered kind, as the lookup's result is dereferenced directly.
int code_of(World& w, const char* kind) { return w.game().kinds().by_name(kind)->code; }

// A room with a floor and one door at (640, 600), standing on the floor; the rooms behind the doors.
struct Doors : ::testing::Test {
    World w;
    // Null until start() has made the fighter.
    personaje* p = nullptr;
    // The room is added before it is started, and the fighter begins at x 200, well away from the
    // door at 640, so no countdown runs until a test moves it. Call this before stand_on_door() or
    // step_off().
    void start(const char* door) {
        w.game().add_room("pasillo", {floor_row(672), pieces({{code_of(w, door), 640, 600}})});
        w.start("pasillo");
        p = w.room().create<personaje>(200, 629);
        p->jugador = 1;
        p->num = 0;
        w.step(1);
    }
    // Only the position changes here; the door notices the fighter in the next step.
    void stand_on_door() { p->move_to(640, 629); }
    void step_off() { p->move_to(200, 629); }
};

TEST_F(Doors, AFighterStandingOnADoorEntersIt51FramesLater) {
    start("play");
    stand_on_door();
    w.step(50);
    auto* d = w.room().first<play>();
    ASSERT_NE(d, nullptr);
    // The countdown falls by 2 a frame from 100, so it reaches 0 after 50 frames. The room changes
    // in the following frame, which makes 51.
    EXPECT_EQ(d->contr, 0);
    EXPECT_EQ(d->activar_contr, 1);
    EXPECT_EQ(w.room().name(), "pasillo");
    w.step(1);
    EXPECT_EQ(w.room().name(), "nivel_principio2");
}

TEST_F(Doors, SteppingOffAfter50FramesStartsAFreshCountdownNextTime) {
    start("play");
    stand_on_door();
    w.step(50);
    step_off();
    w.step(1);
    auto* d = w.room().first<play>();
    // Leaving puts the counter back to 100 although it had already reached 0. Without that, the
    // next fighter to touch the door would go through at once.
    EXPECT_EQ(d->contr, 100);
    EXPECT_EQ(d->activar_contr, 0);
    stand_on_door();
    w.step(50);
    EXPECT_EQ(w.room().name(), "pasillo") << "a fresh 51 frames from 100";
    w.step(1);
    EXPECT_EQ(w.room().name(), "nivel_principio2");
}

TEST_F(Doors, DrawTheirBarWhileAFighterStandsOnThem) {
    start("classic");
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    // Picks out the bar by its height alone: 96 to 86 pixels above the door's y of 600, so from
    // 504 to 514. The canvas is read anew at each call.
    auto bar = [&]() {
        std::vector<RecordingCanvas::Rect> out;
        for (const auto& r : canvas.rects)
            if (r.y1 == 600 - 96 && r.y2 == 600 - 86) out.push_back(r);
        return out;
    };
    EXPECT_TRUE(bar().empty());
    stand_on_door();
    w.step(25);
    auto r = bar();
    ASSERT_EQ(r.size(), 2u) << "its black background and its white fill, no border";
    // The bar is 48 wide and centred on the door: 640 - 24 = 616 and 640 + 24 = 664. The black
    // background comes first so that the white fill lies on top of it.
    EXPECT_EQ(r[0].x1, 616);
    EXPECT_EQ(r[0].x2, 664);
    EXPECT_EQ(r[0].c, engine::c_black);
    EXPECT_EQ(r[1].c, engine::c_white);
    // 25 frames at 2 each leave the counter at 50 of 100, so the fill is 24 pixels wide.
    EXPECT_DOUBLE_EQ(r[1].x2 - r[1].x1, 48 * 0.5) << "contr 50 of 100 after 25 frames";
}

TEST_F(Doors, TheClassicDoorLeadsToTheFirstArenaAndKeepsTheMode) {
    start("classic");
    // Set to a mode other than 0 beforehand, so a door that wrote the classic mode would be
    // caught.
    w.g().modo_niveles = 2;
    stand_on_door();
    w.step(51);
    EXPECT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().modo_niveles, 2);
}

// Every door's room is built now: each door stands in the hub (below) and leads to its room
// (the screens' own suites walk onto them).

TEST(Hub, EveryDoorAndButtonThereLeadsToARoomThatExists) {
    for (const char* sala : {"nivel_principio", "nivel_principio2", "menu"}) {
        World w;
        w.start(sala);
        int puertas = 0, botones = 0;
        for (const char* k : {"play", "skins", "classic", "shared", "editor"}) puertas += w.room().count(code_of(w, k));
        for (const char* k : {"clasico", "normal", "random", "editor_nivel", "comunidad", "cambiar_color_pers"})
            botones += w.room().count(code_of(w, k));
        if (std::string(sala) == "nivel_principio") {
            EXPECT_EQ(w.room().count<play>(), 1);
            EXPECT_EQ(w.room().count<classic>(), 1);
            int construidas = 2;  // play and classic
            for (Sala s : {Sala::sel_color, Sala::comunidad, Sala::nivel_editor}) construidas += existe(w.game(), s);
            EXPECT_EQ(puertas, construidas) << "only the doors whose rooms are built";
            EXPECT_EQ(w.room().count<skins>(), 1) << "the customisation screen is built";
            EXPECT_EQ(w.room().count<cambiar_color_pers>(), 1);
            EXPECT_EQ(w.room().count(code_of(w, "editor_nivel")), existe(w.game(), Sala::nivel_editor) ? 1 : 0)
                << "the editor's tap button stands in the hub once the slot list is built";
            EXPECT_EQ(w.room().count<shared>(), 1) << "the browser is built";
        }
        if (std::string(sala) == "nivel_principio2") {
            EXPECT_EQ(w.room().count<normal>(), 1);
            EXPECT_EQ(w.room().count<boton_random>(), 1);
            EXPECT_EQ(w.room().count<comunidad>(), 1) << "the browser is built";
            EXPECT_GE(botones, existe(w.game(), Sala::nivel_principio_2) ? 4 : 3)
                << "the classic mode's button only once its room is built";
        }
        w.room().each<play>([&](play&) { EXPECT_TRUE(existe(w.game(), Sala::nivel_principio2)); });
    }
}

TEST(Hub, TheSharedDoorAndTheCommunityButtonLeadToTheBrowser) {
    {
        World w;
        w.start("nivel_principio");
        w.step(3);
        shared* puerta = w.room().first<shared>();
        ASSERT_NE(puerta, nullptr);
        personaje* p = w.room().get(w.g().jugador[0]);
        ASSERT_NE(p, nullptr);
        p->move_to(puerta->x, 629);
        w.step(60);
        EXPECT_EQ(w.room().name(), "comunidad");
    }
    World w;
    w.start("nivel_principio2");
    comunidad* boton = w.room().first<comunidad>();
    ASSERT_NE(boton, nullptr);
    w.input("touch 0 down " + std::to_string(boton->x) + " " + std::to_string(boton->y));
    w.step(1);
    w.input("touch 0 up");
    w.step(2);
    EXPECT_EQ(w.room().name(), "comunidad");
}

TEST(Hub, ItsTriggerLeadsToTheFirstArenaAndTheFinalRoomsToTheTitle) {
    for (auto [desde, hacia] : {std::pair{"nivel_principio", "nivel1"}, {"nivel_final", "menu"}}) {
        World w;
        w.start(desde);
        w.step(3);
        // The fighter is the one the room made for itself, found through jugador[0] after a few
        // frames, not one placed by the test.
        personaje* p = w.room().get(w.g().jugador[0]);
        ASSERT_NE(p, nullptr) << desde;
        // Puts it on the floor near the right edge, where the trigger is. One step is enough, as a
        // trigger has no countdown like the doors'.
        p->move_to(1232, 629);
        w.step(1);
        EXPECT_EQ(w.room().name(), hacia) << "from " << desde;
    }
}

TEST(Hub, ATriggerElsewhereDoesNothing) {
    World w;
    const int trigger = level::code(level::Kind::contr_star_end);
    // The fighter is created right on the trigger in an arena and given five frames, where a
    // working trigger needs one, so the unchanged room is down to where it stands.
    w.start_layout("nivel1", {floor_row(672), pieces({{trigger, 640, 600}})});
    personaje* p = w.room().create<personaje>(640, 629);
    p->jugador = 1;
    w.step(5);
    EXPECT_EQ(w.room().name(), "nivel1");
}

struct ButtonCase {
    const char* kind;
    const char* room;     ///< the room it leads to (added when it is not built); null: an arena of the table
    int modo;             ///< the mode after, or -1 for unchanged
    // The button's image_xscale while a touch holds it; at rest it is 1.
    double pressed;
    bool gated;           ///< its feedback waits for promocion = 0
    // Whether a black copy at half alpha is drawn under the button, 5 pixels right and down.
    bool shadow;
};

class TapButtons : public ::testing::TestWithParam<ButtonCase> {
protected:
    World w;
    engine::Instance* b = nullptr;
    void SetUp() override {
        const ButtonCase& c = GetParam();
        // A room that is already built is left alone. The others are added first, because a button
        // whose room does not exist would not stay in the test room.
        if (c.room && !w.game().room_exists(c.room)) w.game().add_room(c.room, {floor_row(672)});
        w.game().add_room("botonera", {pieces({{code_of(w, c.kind), 640, 360}})});
        w.start("botonera");
        w.g().modo_niveles = 7;  // not one of the modes, so any change shows
        // Valid only while "botonera" is the current room, so the tests stop using it once a tap
        // may have changed rooms.
        b = w.room().nth(code_of(w, c.kind), 0);
        ASSERT_NE(b, nullptr);
    }
};

TEST_P(TapButtons, GrowWhilePressedRestOnAnyLiftAndActWhenLiftedOnThem) {
    const ButtonCase& c = GetParam();
    w.input("touch 0 down 640 360");
    w.step(1);
    EXPECT_EQ(b->image_xscale, c.pressed);
    // The touch slides off the button and lifts at (100, 100): the button must shrink again
    // although the lift is elsewhere, and must not act. The second press then lifts on it and does
    // act.
    w.input("touch 0 move 100 100");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(b->image_xscale, 1) << "back at rest, lifted anywhere";
    EXPECT_EQ(w.room().name(), "botonera") << "a lift elsewhere does nothing";
    w.input("touch 0 down 640 360");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    // With -1 in the table the marker value 7 must survive; otherwise the mode becomes the one
    // listed.
    EXPECT_EQ(w.g().modo_niveles, c.modo < 0 ? 7 : c.modo);
    if (c.room) {
        EXPECT_EQ(w.room().name(), c.room);
    } else {
        const auto& tabla = w.g().level;
        EXPECT_NE(std::find(std::begin(tabla), std::end(tabla), w.room().name()), std::end(tabla)) << w.room().name();
    }
    // Two presses but one sound, so pressing and sliding away is silent.
    EXPECT_EQ(w.audio().plays("boton"), 1);
}

TEST_P(TapButtons, WhileTheOverlayIsUpOnlyTheColourButtonsFeedbackReacts) {
    const ButtonCase& c = GetParam();
    w.g().promocion = 1;
    w.input("touch 0 down 640 360");
    w.step(1);
    // A gated button ignores the press and stays at 1, while the colour button still grows to 1.2.
    // Neither kind acts on the lift that follows.
    EXPECT_EQ(b->image_xscale, c.gated ? 1 : c.pressed);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.room().name(), "botonera") << "no act while promocion is 1";
    EXPECT_EQ(w.g().modo_niveles, 7);
}

TEST_P(TapButtons, DrawTheirShadowFirstWhenTheyHaveOne) {
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    std::vector<RecordingCanvas::Sprite> suyos;
    // Keeps only the draws with this button's sprite, in drawing order, so the first one lies
    // underneath.
    for (const auto& s : canvas.sprites)
        if (s.sprite == b->sprite_index) suyos.push_back(s);
    if (GetParam().shadow) {
        ASSERT_EQ(suyos.size(), 2u);
        EXPECT_EQ(suyos[0].tint, engine::c_black);
        EXPECT_EQ(suyos[0].alpha, 0.5);
        // The shadow is offset by 5 both ways from the button at (640, 360), giving (645, 365).
        EXPECT_EQ(suyos[0].x, 645);
        EXPECT_EQ(suyos[0].y, 365);
        EXPECT_EQ(suyos[1].tint, engine::c_white);
        EXPECT_EQ(suyos[1].x, 640);
    } else {
        ASSERT_EQ(suyos.size(), 1u);
        EXPECT_EQ(suyos[0].x, 640);
    }
}

/// A case reads as its name in test listings and failures.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << std::string(c.kind); }

// The random button has no fixed room, so null sends its check to the level table. The last three
// leave the mode alone, and the colour button alone is neither gated nor shadowed.
INSTANTIATE_TEST_SUITE_P(Table, TapButtons,
                         ::testing::Values(ButtonCase{"clasico", "nivel_principio_2", 0, 1.1, true, true},
                                           ButtonCase{"normal", "nivel1", 1, 1.1, true, true},
                                           ButtonCase{"random", nullptr, 2, 1.1, true, true},
                                           ButtonCase{"editor_nivel", "nivel_editor", -1, 1.1, true, true},
                                           ButtonCase{"comunidad", "comunidad", -1, 1.1, true, true},
                                           ButtonCase{"cambiar_color_pers", "sel_color", -1, 1.2, false, false}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST(RandomButton, DrawsItsFirstArenaFromTheLevelTable) {
    World w(9);
    // Arenas 2 to 40 are added as bare floors so that whichever one is drawn can be entered.
    for (int i = 2; i <= 40; ++i) w.game().add_room("nivel" + std::to_string(i), {floor_row(672)});
    w.start("nivel_principio2");
    std::set<std::string> vistas;
    for (int i = 0; i < 60; ++i) {
        // Each tap leaves the mode screen, so every round goes back to it and runs a frame before
        // the next tap.
        w.game().goto_room("nivel_principio2");
        w.step(1);
        w.input("touch 0 down 640 390");
        w.step(1);
        w.input("touch 0 up");
        w.step(1);
        EXPECT_EQ(w.g().modo_niveles, 2);
        vistas.insert(w.room().name());
    }
    // If 40 arenas were equally likely, 60 draws would show about 31 different ones, so the bound
    // of 20 leaves room for chance but still catches a draw stuck on a few.
    EXPECT_GT(vistas.size(), 20u) << "a uniform draw over the table's arenas";
    // The lookup is tested before it is dereferenced, so an unknown room name fails the check
    // instead of crashing.
    for (const std::string& s : vistas) EXPECT_TRUE(sala_de(s) && es_arena(*sala_de(s))) << s;
}

struct ModeScreen : ::testing::Test {
    World w;
    void SetUp() override {
        // Given a winner before the room starts, so the first test can see that entering the room
        // clears it.
        w.g().ganador = 2;
        w.start("nivel_principio2");
    }
};

TEST_F(ModeScreen, EntrySetsItUpWithOneBackButton) {
    EXPECT_EQ(w.g().fondo, 1);
    EXPECT_FALSE(w.g().ganador.has_value());
    EXPECT_EQ(w.room().count<boton_volver>(), 1) << "both controllers there place it; one is enough";
    auto* b = w.room().first<boton_volver>();
    EXPECT_EQ(b->x, 1200);
    EXPECT_EQ(b->y, 48);
    EXPECT_EQ(w.room().count<contr_juego>(), 1) << "a walk-through room";
}

TEST_F(ModeScreen, TheFirstSampleFighterIsGreenAtOnceAndAllTakeTheirColoursAFrameLater) {
    std::vector<personaje_muestra*> m;
    // No step has run since the room started, so this sees the fighters as they were created.
    // Stepping first would already have given them all their colours.
    w.room().each<personaje_muestra>([&](personaje_muestra& p) { m.push_back(&p); });
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0]->color, (engine::Color{98, 211, 32}));
    EXPECT_FALSE(m[1]->color.has_value());
    EXPECT_FALSE(m[3]->color.has_value());
    w.step(1);
    const engine::Color colores[4] = {{98, 211, 32}, {216, 185, 30}, {219, 42, 42}, {64, 131, 204}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m[i]->color, colores[i]) << "sample fighter " << i;
}

TEST_F(ModeScreen, DimsTheRoomThenDrawsItsTitlePicture) {
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    int dim = -1;
    for (size_t i = 0; i < canvas.rects.size(); ++i) {
        const auto& r = canvas.rects[i];
        // Looks for a black rectangle over the whole 1280 by 720 view at half alpha; dim stays -1
        // if none was drawn.
        if (r.x1 == 0 && r.y1 == 0 && r.x2 == 1280 && r.y2 == 720 && r.c == engine::c_black && r.alpha == 0.5) dim = 1;
    }
    EXPECT_EQ(dim, 1);
    bool titulo = false;
    for (const auto& s : canvas.sprites)
        titulo = titulo || (s.sprite == art::sprite_id("titl_select_a_modo") && s.x == 640 && s.y == 240 - 125);
    EXPECT_TRUE(titulo);
    // The title is also written as text, besides the picture at y 115.
    EXPECT_NE(canvas.texts_of("SELECT A MODE").size(), 0u);
}

TEST_F(ModeScreen, TheBackKeyLeadsToTheTitleAndTheBackButtonToTheHub) {
    w.step(2);
    w.input("key back press");
    w.step(1);
    EXPECT_EQ(w.room().name(), "menu");
    // A second world, because the back key has already taken the first one out of the mode screen.
    // The key acts on its press, the button only when the touch lifts.
    World v;
    v.start("nivel_principio2");
    v.input("touch 0 down 1200 48");
    v.step(1);
    v.input("touch 0 up");
    v.step(1);
    EXPECT_EQ(v.room().name(), "nivel_principio");
}

TEST(SampleFighter, RunsAtTenTurnsAtPlainBlocksOnlyAndPausesTenFramesAfterATurn) {
    World w(4);
    const int muestra = level::code(level::Kind::personaje_muestra);
    // a floor of the second plain block, on which nobody turns, between walls of the first
    std::vector<level::Piece> row, paredes;
    // 27 pieces of code 1, from x 0 to 1248, make the floor. The walls are of code 0, five pieces
    // high, so a turn caused by the floor can be told from one at a wall.
    for (double x = 0; x <= 1248; x += 48) row.push_back({1, x, 672});
    for (double y = 432; y <= 624; y += 48) {
        paredes.push_back({0, 0, y});
        paredes.push_back({0, 1232, y});
    }
    w.start_layout("pista", {level::write_pieces(row), level::write_pieces(paredes), pieces({{muestra, 600, 628}})});
    auto* m = w.room().first<personaje_muestra>();
    ASSERT_NE(m, nullptr);
    // Either direction is accepted at the start; the checks below follow whichever one was taken.
    ASSERT_TRUE(m->hsp == 10 || m->hsp == -10);
    EXPECT_EQ(m->image_xscale, m->hsp < 0 ? -1 : 1) << "facing the way it runs";
    EXPECT_EQ(m->image_speed, 0.5);
    double sentido = m->hsp;
    // The last turn is set far in the past so that the first real one passes the 10-frame check,
    // even at frame 0.
    int vueltas = 0, frame_vuelta = -100;
    for (int f = 0; f < 400; ++f) {
        w.step(1);
        if (m->hsp != sentido) {
            ++vueltas;
            EXPECT_GE(f - frame_vuelta, 10) << "no second turn within the 10-frame pause";
            frame_vuelta = f;
            sentido = m->hsp;
            // The pause counter starts again from 0 in the very frame of the turn, and the picture
            // flips in that frame too.
            EXPECT_EQ(m->contr, 0);
            EXPECT_EQ(m->image_xscale, m->hsp < 0 ? -1 : 1);
            EXPECT_TRUE(m->x < 200 || m->x > 1080) << "turned at a wall, not on the floor, at x " << m->x;
        }
        // The first six frames, the frame of a turn and the two after it are left out, to give the
        // body's speed time to catch up with hsp.
        if (f > 5 && f - frame_vuelta > 2) {
            EXPECT_NEAR(m->phy_speed_x(), m->hsp, 0.5) << "frame " << f;
        }
        EXPECT_GT(m->x, 30);
        EXPECT_LT(m->x, 1250);
    }
    // At 10 pixels a frame the first wall is at most about 60 frames away and a crossing takes
    // under 125, so 400 frames hold at least three turns.
    EXPECT_GE(vueltas, 3) << "to and fro between the walls";
}

// Each sample fighter shows a nickname of the pool fifty pixels above it, outlined; none is the
// player's name, and no two samples share one.
TEST(SampleFighter, ShowsANicknameOfThePoolThatIsNotThePlayersFiftyPixelsAboveIt) {
    World w;
    w.start("nivel_principio2");
    RecordingCanvas canvas;
    w.game().use_canvas(&canvas);
    w.step(1);
    std::set<std::string> seen;
    w.room().each<personaje_muestra>([&](personaje_muestra& m) {
        EXPECT_NE(m.nombre, w.g().nombre) << "a sample named like the player";
        EXPECT_NE(std::find(nombres_lista.begin(), nombres_lista.end(), m.nombre), nombres_lista.end()) << m.nombre;
        EXPECT_TRUE(seen.insert(m.nombre).second) << m.nombre << " twice";
        const auto* nombre = canvas.fill_at(m.nombre, m.x, m.y - 50);
        ASSERT_NE(nombre, nullptr) << m.nombre;
        EXPECT_EQ(nombre->font, engine::Font::extra_small);
        EXPECT_EQ(canvas.texts_of(m.nombre).size() % 9, 0u) << "every name outlined";
    });
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_FALSE(canvas.has_text("Korbo") && canvas.texts_of("Korbo").size() > 9) << "only the player's fighter is Korbo";
}

// The samples run through each other and through the player's fighter: over twenty seconds each
// keeps running at its speed but for its turns at the walls, and the player's fighter is not pushed.
TEST(SampleFighter, RunToAndFroWithoutPilingUpOrPushingThePlayer) {
    World w;
    w.start("nivel_principio2");
    w.step(60);  // the player's fighter has landed
    personaje* jugador = w.room().first<personaje>();
    ASSERT_NE(jugador, nullptr);
    const double x0 = jugador->x;
    std::vector<double> before;
    w.room().each<personaje_muestra>([&](personaje_muestra& m) { before.push_back(m.x); });
    ASSERT_EQ(before.size(), 4u);
    std::vector<int> slow(4, 0);
    for (int f = 0; f < 600; ++f) {
        w.step(1);
        size_t i = 0;
        w.room().each<personaje_muestra>([&](personaje_muestra& m) {
            if (std::fabs(m.x - before[i]) < 5) ++slow[i];
            before[i++] = m.x;
        });
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_LT(slow[i], 30) << "sample " << i << " was held back in " << slow[i] << " of 600 frames";
    EXPECT_NEAR(jugador->x, x0, 2) << "the samples pushed the player's fighter";
}

TEST(SharedLevelRoom, TheTitleAndMenuKindsCreatedThereRemoveThemselves) {
    const char* kinds[] = {"fav", "cambiar_color_pers", "editor_nivel", "comunidad", "clasico", "normal", "random",
                           "promocion_juego", "promocion_juego2", "barra_nombre", "jugador_izq", "jugador_der",
                           "sacar_publicidad", "disponible_portada", "logo", "play", "skins", "classic", "shared",
                           "editor", "personaje_muestra"};
    World w;
    // The layout is just a floor under the shared level's name, so the name alone decides what the
    // kinds do.
    w.start_layout("nivel_comunidad", {floor_row(672)});
    for (const char* k : kinds) {
        engine::Instance* i = w.room().create(code_of(w, k), 640, 300);
        ASSERT_NE(i, nullptr) << k;
        // The flag is already set when create() returns, with no step in between, and the pointer
        // is still readable here.
        EXPECT_TRUE(i->destroyed) << k << " stayed in the shared level";
    }
    w.start_layout("otra_sala", {floor_row(672)});
    // The same floor under another name: the logo stays, so it was the room that removed it.
    EXPECT_FALSE(w.room().create(code_of(w, "logo"), 640, 300)->destroyed) << "elsewhere they stay";
}

}  // namespace
