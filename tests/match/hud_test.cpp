// The HUD of a fight room, the final room's verdict and the weather, seen through a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "art/art.h"
#include "fighters/personaje.h"
#include "match/clima.h"
#include "match/contr_juego.h"
#include "match/nombres.h"
#include "ui/salas.h"
#include "ui/textos.h"
#include "support/recording_canvas.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Numeric codes of the controller and of the spawn marker, the form in which pieces() takes them.
const int contr = level::code(level::Kind::contr_juego);
const int marca = level::code(level::Kind::contr_pos_jugadores);

// A flat arena with four spawn markers.
std::vector<std::string> arena() {
    // The controller goes into the first layer, ahead of floor and markers. The four markers are
    // listed from left to right.
    return {pieces({{contr, 0, 0}}), floor_row(672),
            pieces({{marca, 240, 576}, {marca, 480, 576}, {marca, 800, 576}, {marca, 1040, 576}})};
}

// Runs rooms against a canvas that records the drawing calls of the latest frame, so the tests
// check what was drawn, where, and in which order. The canvas is attached before a room starts.
struct Hud : ::testing::Test {
    World w;
    RecordingCanvas canvas;
    void SetUp() override { w.game().use_canvas(&canvas); }
    void start(const std::string& sala, int fighters) {
        // The number of fighters goes through the settings text, and has to be there before the
        // room starts because start-up reads it.
        w.settings("[jugadores]\ncant_jugadores=" + std::to_string(fighters) + "\n");
        w.start_layout(sala, arena());
    }
    personaje* fighter(int slot) { return w.room().get(w.g().jugador[slot]); }
    contr_juego* controller() { return w.room().first<contr_juego>(); }
    // The bar fills of this frame: filled rectangles 15 pixels high from y 40.
    std::vector<RecordingCanvas::Rect> bar_fills() const {
        // A bar's background and its fill both match, and its outline does not. Drawing order is
        // kept, so slot n of four live fighters has its background at index 2n and its fill at 2n
        // + 1.
        std::vector<RecordingCanvas::Rect> out;
        for (const auto& r : canvas.rects)
            if (!r.outline && r.y1 == 40 && r.y2 == 55) out.push_back(r);
        return out;
    }
};

TEST_F(Hud, TwoFightersShowTwoColumnsAndTheTimerStaysAtX1000) {
    start("arena_hud", 2);
    w.step(2);
    // Each column: its bar's background, its fill, its black outline, and the wins above it.
    std::vector<double> columns;
    // Each bar has one outline, so counting outlines counts bars. The middle of a bar from 170 to
    // 270 is 220, and the next column lies 200 further right.
    for (const auto& r : canvas.rects)
        if (r.outline && r.y1 == 40) columns.push_back((r.x1 + r.x2) / 2);
    EXPECT_EQ(columns, (std::vector<double>{220, 420}));
    const auto* wins0 = canvas.fill_at("0", 220, 20);
    const auto* wins1 = canvas.fill_at("0", 420, 20);
    ASSERT_NE(wins0, nullptr);
    ASSERT_NE(wins1, nullptr);
    EXPECT_EQ(wins0->c, (engine::Color{98, 211, 32})) << "slot 0's wins in its fill colour";
    EXPECT_EQ(wins1->c, (engine::Color{216, 185, 30}));
    EXPECT_EQ(canvas.fill_at("0", 620, 20), nullptr) << "no third column with two fighters";
    EXPECT_NE(canvas.fill_at(std::to_string(w.g().temp), 1000, 20), nullptr);
    // The wins' outline is offset 2 in the slot's border colour.
    int bordes = 0;
    // Counts the copies of the text around the fill. The fill itself has another colour and is
    // left out, which leaves the eight neighbouring positions.
    for (const auto& t : canvas.texts_of("0"))
        bordes += t.c == engine::Color{10, 81, 0} && std::abs(t.x - 220) <= 2 && std::abs(t.y - 20) <= 2;
    EXPECT_EQ(bordes, 8);
}

// A bar is 100 pixels wide, so health times ten percent is also its width in pixels: 4.5 gives 45,
// while 20 would give 200 and is capped at 100.
TEST_F(Hud, BarsFillByHealthTimesTenPercentInTheSlotColourOnItsBorderColour) {
    start("arena_hud", 4);
    w.step(2);
    fighter(0)->vida = 20;
    fighter(1)->vida = 4.5;
    w.step(1);
    auto fills = bar_fills();
    // background then fill for each live slot
    ASSERT_EQ(fills.size(), 8u);
    EXPECT_EQ(fills[0].c, (engine::Color{10, 81, 0})) << "background in the border colour";
    EXPECT_EQ(fills[1].x1, 170);
    EXPECT_EQ(fills[1].x2, 270) << "20 health fills the whole bar";
    EXPECT_EQ(fills[1].c, (engine::Color{98, 211, 32}));
    EXPECT_DOUBLE_EQ(fills[3].x2 - fills[3].x1, 45) << "4.5 health fills 45 percent";
    EXPECT_EQ(fills[3].c, (engine::Color{216, 185, 30})) << "the fill keeps the slot colour at every level";
}

// Columns belong to slots, not to survivors: with slot 2 gone, slot 3 stays at 820 instead of
// moving up to 620. The count of 3 is unique on screen, so the text can only be slot 2's.
TEST_F(Hud, ADeadFightersWinsStayWithoutItsBar) {
    start("arena_hud", 4);
    w.step(2);
    w.g().puntos_jugador[2] = 3;
    fighter(2)->destroy();
    w.step(1);
    std::vector<double> columns;
    for (const auto& r : canvas.rects)
        if (r.outline && r.y1 == 40) columns.push_back((r.x1 + r.x2) / 2);
    EXPECT_EQ(columns, (std::vector<double>{220, 420, 820})) << "slot 2's bar is gone";
    const auto* wins = canvas.fill_at("3", 620, 20);
    ASSERT_NE(wins, nullptr) << "its bout wins stay on screen";
    EXPECT_EQ(wins->c, (engine::Color{219, 42, 42}));
}

TEST_F(Hud, TheCountdownShows321TwentyFramesEachWhileTheTimerRuns) {
    start("arena_hud", 2);
    // The arrays have 61 places so that the index is the frame number; place 0 is not used.
    std::string shown[61];
    int temps[61];
    for (int f = 1; f <= 60; ++f) {
        w.step(1);
        temps[f] = w.g().temp;
        shown[f] = "";
        // The number is picked out by font and by the exact middle of the screen. Copies drawn off
        // the middle for an outline do not match.
        for (const auto& t : canvas.texts)
            if (t.font == engine::Font::large && t.x == 640 && t.y == 360) shown[f] = t.s;
    }
    // Checked after all frames are recorded. The number 3 covers frames 1 to 19, since entry
    // already counts as its first, 2 covers 20 to 39, 1 covers 40 to 59, and frame 60 shows
    // nothing.
    for (int f = 1; f <= 60; ++f) {
        // frame f is the f-th frame played; entry made the first number 3
        const char* expected = f < 20 ? "3" : f < 40 ? "2" : f < 60 ? "1" : "";
        EXPECT_EQ(shown[f], expected) << "frame " << f;
        EXPECT_EQ(temps[f], 1000 - f) << "the timer runs during the countdown";
    }
}

TEST_F(Hud, TheWinnerBannerIsOutlinedOffsetSevenInTheWinnersColoursAndSlidesIn) {
    start("arena_hud", 2);
    w.step(61);
    fighter(1)->vida = 0;
    // One frame for the death, one for the survivor to claim the win and one for the controller to
    // see it; the banner exists only after the third.
    w.step(3);
    auto banner = canvas.texts_of("WINNER");
    ASSERT_EQ(banner.size(), 9u);
    // The fill is drawn last, over its eight outline copies, so it is the last of the nine texts.
    const auto& fill = banner.back();
    EXPECT_EQ(fill.font, engine::Font::large);
    EXPECT_EQ(fill.c, (engine::Color{98, 211, 32}));
    EXPECT_EQ(banner[0].c, (engine::Color{10, 81, 0}));
    EXPECT_EQ(banner[0].x - fill.x, 7);
    EXPECT_EQ(fill.alpha, 1);
    // The position is copied out before the next frame, which draws the banner somewhere else.
    double antes = fill.x;
    w.step(1);
    EXPECT_EQ(canvas.texts_of("WINNER").back().x, antes - 50) << "the banner moves 50 pixels a frame";
    // More than enough for the slide: from 1580 to 630 is 950 pixels, 19 frames at 50 each. The
    // surplus frames show that the banner does not go on moving.
    w.step(40);
    EXPECT_EQ(canvas.texts_of("WINNER").back().x, 630) << "and stops just past the middle";
}

// The amount is aligned to the left, so it grows to the right, away from the picture, as digits
// are added. The first outline copy sits at 85 + 4 = 89.
TEST_F(Hud, CoinsAreOutlinedOffsetFourBesideTheirPictureAtOneAndAHalf) {
    start("arena_hud", 2);
    w.g().monedas = 37;
    w.step(2);
    auto coins = canvas.texts_of("37");
    ASSERT_EQ(coins.size(), 9u);
    EXPECT_EQ(coins.back().x, 85);
    EXPECT_EQ(coins.back().y, 50);
    EXPECT_EQ(coins.back().h, engine::HAlign::left);
    EXPECT_EQ(coins.back().v, engine::VAlign::middle);
    EXPECT_EQ(coins[0].x, 89);
    EXPECT_EQ(coins[0].c, (engine::Color{64, 64, 64}));
    bool picture = std::any_of(canvas.sprites.begin(), canvas.sprites.end(), [](const auto& s) {
        return s.sprite == art::sprite_id("moneda") && s.x == 50 && s.y == 50 && s.xscale == 1.5;
    });
    EXPECT_TRUE(picture);
}

TEST_F(Hud, WalkThroughRoomsShowNoHud) {
    w.start("nivel_principio");
    w.step(5);
    EXPECT_TRUE(canvas.texts_of("999").empty());
    EXPECT_FALSE(canvas.has_text("3")) << "no countdown number";
    EXPECT_TRUE(bar_fills().empty());
}

// One verdict with the wins by slot that lead to it. The first line is the verdict, the second its
// reason and the last one the closing word; the test addresses them by these places, so each case
// needs at least two lines.
struct FinalCase {
    const char* name;
    const char* lang;
    int wins[4];
    std::vector<std::string> lines;   ///< in drawing order
    std::vector<std::string> absent;
};

class FinalScreen : public Hud, public ::testing::WithParamInterface<FinalCase> {};

TEST_P(FinalScreen, ShowsTheVerdictByLanguage) {
    const FinalCase& c = GetParam();
    w.game().platform().set_language(c.lang);
    // The wins are set before the room starts and must come through its entry unchanged, as the
    // verdict is worked out from them.
    for (int i = 0; i < 4; ++i) w.g().puntos_jugador[i] = c.wins[i];
    w.start("nivel_final");
    w.step(2);
    std::vector<std::string> drawn;
    // White text in the larger fonts is what belongs to the verdict; the filter leaves out
    // anything else on screen. Comparing whole vectors checks the order of drawing and that no
    // further line appears.
    for (const auto& t : canvas.texts)
        if (t.c == engine::c_white && t.font != engine::Font::extra_small) drawn.push_back(t.s);
    EXPECT_EQ(drawn, c.lines);
    for (const std::string& a : c.absent) EXPECT_FALSE(canvas.has_text(a)) << a;
    const auto* verdict = canvas.fill_at(c.lines[0], 640, 240);
    ASSERT_NE(verdict, nullptr);
    EXPECT_EQ(verdict->font, engine::Font::large);
    EXPECT_EQ(canvas.texts_of(c.lines[0]).size(), 1u) << "plain text, not outlined";
    EXPECT_NE(canvas.fill_at(c.lines[1], 640, 312), nullptr);
    EXPECT_NE(canvas.fill_at(c.lines.back(), 1224, 504), nullptr);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const FinalCase& c, std::ostream* os) { *os << std::string(c.name); }

// Slot 0 is the player, and a shared first place is a win: {3, 3, 0, 0} and {2, 2, 1, 0} both give
// "YOU WIN!". A single slot with more wins makes it a loss. A language without texts of its own,
// such as "fr", gets the English ones.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, FinalScreen,
    ::testing::Values(
        FinalCase{"french_win", "fr", {3, 3, 0, 0}, {"YOU WIN!", "YOU WERE THE PLAYER WHO WON MORE ROOMS!", "END"},
                  {"PROXIMAMENTE NUEVAS ACTUALIZACIONES", "NO TE OLVIDES DE CALIFICAR ESTE JUEGO"}},
        FinalCase{"english_tie_of_two", "en", {2, 2, 1, 0}, {"YOU WIN!", "YOU WERE THE PLAYER WHO WON MORE ROOMS!", "END"},
                  {}},
        FinalCase{"english_loss", "en", {1, 2, 0, 0},
                  {"YOU LOST!", "YOU WERE NOT THE PLAYER WHO WON MORE ROOMS!", "END"}, {"YOU WIN!"}},
        FinalCase{"spanish_loss", "es", {0, 0, 0, 1},
                  {"PERDISTE!", "NO FUISTE EL JUGADOR QUE GANO MAS PARTIDA!", "PROXIMAMENTE NUEVAS ACTUALIZACIONES",
                   "NO TE OLVIDES DE CALIFICAR ESTE JUEGO", "FIN"},
                  {"END"}},
        FinalCase{"spanish_win", "es", {5, 4, 4, 4},
                  {"GANASTE!", "FUISTE EL JUGADOR QUE GANO MAS PARTIDA!", "PROXIMAMENTE NUEVAS ACTUALIZACIONES",
                   "NO TE OLVIDES DE CALIFICAR ESTE JUEGO", "FIN"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, TheSpanishOnlyLinesSitUnderTheReason) {
    w.game().platform().set_language("es");
    w.start("nivel_final");
    w.step(2);
    EXPECT_NE(canvas.fill_at("PROXIMAMENTE NUEVAS ACTUALIZACIONES", 640, 362), nullptr);
    EXPECT_NE(canvas.fill_at("NO TE OLVIDES DE CALIFICAR ESTE JUEGO", 640, 386), nullptr);
}

// One room and background with the weather expected there. For ninguno the colour is not looked
// at.
struct WeatherCase {
    const char* sala;
    int fondo;
    TipoClima tipo;
    engine::Color color;
};

class Weather : public Hud, public ::testing::WithParamInterface<WeatherCase> {};

// The controller picks the background on entry; the test sets it afterwards, as a draw would find it.
TEST_P(Weather, FallsByRoomAndBackground) {
    const WeatherCase& c = GetParam();
    // nivel_principio is an existing room and is started by name; the other names are given to the
    // flat arena. Background 4 appears with both, dry in the arena and rainy in nivel_principio,
    // so the room matters as well as the background.
    if (std::string(c.sala) == "nivel_principio") w.start("nivel_principio");
    else start(c.sala, 2);
    w.g().fondo = c.fondo;
    w.step(40);
    clima* e = w.room().first<clima>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->depth, 100000) << "behind every entity";
    // The weather instance exists in dry rooms too; it just holds no particles.
    if (c.tipo == TipoClima::ninguno) {
        EXPECT_TRUE(e->particulas.empty());
        return;
    }
    EXPECT_EQ(e->tipo, c.tipo);
    EXPECT_EQ(e->color, c.color);
    ASSERT_FALSE(e->particulas.empty());
    // They fall: each burst starts at the top and the oldest are well below it by now.
    double lowest = 0;
    // y grows downwards, so the largest y is the lowest particle. In 40 frames rain has to pass
    // 400 and snow only 40, because flakes fall much more slowly.
    for (const auto& p : e->particulas) lowest = std::max(lowest, p.y);
    EXPECT_GT(lowest, c.tipo == TipoClima::lluvia ? 400 : 40);
    const int sprite = art::sprite_id(c.tipo == TipoClima::lluvia ? "gota" : "copo");
    int drawn = 0;
    for (const auto& s : canvas.sprites) {
        // Sprite and tint together single out the particles among everything else drawn in the
        // frame.
        if (s.sprite != sprite || s.tint != c.color) continue;
        ++drawn;
        // Nothing falls drawn over the floor, which hides what lies behind it (off the screen
        // to the left or below, there is no floor).
        if (s.x > 10 && s.x < 1270 && s.y < 720) {
            EXPECT_LT(s.y, 672 - 8) << "a " << (c.tipo == TipoClima::lluvia ? "drop" : "flake") << " over the floor";
        }
    }
    EXPECT_GT(drawn, 0);
    // Fewer sprites than particles is correct, since those behind the floor are not drawn; more
    // would mean that one was drawn twice.
    EXPECT_LE(drawn, static_cast<int>(e->particulas.size()));
}

/// A case reads as its name in test listings and failures.
void PrintTo(const WeatherCase& c, std::ostream* os) { *os << std::string(c.sala); }

INSTANTIATE_TEST_SUITE_P(
    Rooms, Weather,
    ::testing::Values(WeatherCase{"arena_lluvia", 1, TipoClima::lluvia, {192, 192, 192}},
                      WeatherCase{"arena_nieve", 2, TipoClima::nieve, engine::c_white},
                      WeatherCase{"arena_roja", 3, TipoClima::nieve, {255, 0, 0}},
                      WeatherCase{"arena_seca", 4, TipoClima::ninguno, {}},
                      WeatherCase{"arena_noche", 5, TipoClima::ninguno, {}},
                      WeatherCase{"nivel_principio", 4, TipoClima::lluvia, {192, 192, 192}}),
    [](const auto& info) { return std::string(info.param.sala); });

TEST_F(Hud, RainDropsMoveDownFrameAfterFrame) {
    start("arena_lluvia", 2);
    w.g().fondo = 1;
    w.step(5);
    clima* e = w.room().first<clima>();
    ASSERT_NE(e, nullptr);
    ASSERT_FALSE(e->particulas.empty());
    // A copy, because the next frame moves the particle in place. The comparison counts on the
    // front of the container being the same drop in both frames.
    auto first = e->particulas.front();
    w.step(1);
    EXPECT_GT(e->particulas.front().y, first.y + 20);
    EXPECT_GT(e->particulas.front().x, first.x) << "slanted by the wind";
}

// Every copy of a text drawn this frame, as the box the canvas measures for it.
std::vector<RecordingCanvas::Text> copies(const RecordingCanvas& canvas, const std::string& s) { return canvas.texts_of(s); }

// The longest nickname of the pool, so that a name that fits shows every name fits.
std::string longest_nickname() {
    std::string_view longest;
    for (std::string_view n : nombres_lista)
        if (n.size() > longest.size()) longest = n;
    return std::string(longest);
}

// A fighter's nickname, at every spawn of every arena, is seen whole: none is cut by the view's sides
// or its top, even the longest of the pool on a fighter right at the room's edge.
TEST(Nicknames, StayInsideTheViewAtEverySpawnOfEveryArena) {
    const std::string name = longest_nickname();
    for (const std::string& sala : salas_de_lucha()) {
        SCOPED_TRACE(sala);
        World w;
        RecordingCanvas canvas;
        w.game().use_canvas(&canvas);
        w.settings("[jugadores]\ncant_jugadores=4\n");
        w.start(sala);
        w.step(3);  // spawned one frame after the entry, named one frame later
        int seen = 0;
        w.room().each<personaje>([&](personaje& p) { p.nombre = name + std::to_string(p.num.value_or(9)); });
        w.step(1);
        const engine::Vec2 size = canvas.text_size(engine::Font::extra_small, name + "0");
        w.room().each<personaje>([&](personaje& p) {
            const auto drawn = copies(canvas, p.nombre);
            ASSERT_FALSE(drawn.empty()) << p.nombre << " at " << p.x << "," << p.y << " was not drawn";
            ++seen;
            for (const auto& t : drawn) {
                EXPECT_GE(t.x - size.x / 2, 0) << p.nombre << " of the fighter at " << p.x << "," << p.y;
                EXPECT_LE(t.x + size.x / 2, 1280) << p.nombre << " of the fighter at " << p.x << "," << p.y;
                EXPECT_GE(t.y - size.y / 2, 0) << p.nombre << " of the fighter at " << p.x << "," << p.y;
            }
        });
        EXPECT_EQ(seen, 4) << "four fighters spawned";
    }
}

// The banner that names the bout's winner keeps clear of the winner's own nickname, wherever the
// winner stands when it slides in.
TEST_F(Hud, TheWinnerBannerNeverCoversTheWinnersName) {
    start("arena_banner", 2);
    w.step(70);
    personaje* winner = fighter(0);
    ASSERT_NE(winner, nullptr);
    bool first = true;
    for (double y : {420.0, 400.0, 380.0, 160.0}) {
        SCOPED_TRACE(y);
        winner->move_to(640, y);
        winner->set_phy_speed(0, 0);
        if (personaje* other = fighter(1)) other->vida = 0;
        w.step(first ? 25 : 2);  // the banner slides in to the middle, 50 pixels a frame
        first = false;
        ASSERT_TRUE(w.g().ganador_partida.has_value());
        const std::string banner = texto(w.game(), Texto::ganador);
        const auto banners = canvas.texts_of(banner);
        const auto names = canvas.texts_of(winner->nombre);
        ASSERT_FALSE(banners.empty());
        ASSERT_FALSE(names.empty());
        const engine::Vec2 bs = canvas.text_size(engine::Font::large, banner);
        const engine::Vec2 ns = canvas.text_size(engine::Font::extra_small, winner->nombre);
        for (const auto& b : banners)
            for (const auto& n : names) {
                const bool apart_x = b.x + bs.x / 2 <= n.x - ns.x / 2 || n.x + ns.x / 2 <= b.x - bs.x / 2;
                const bool apart_y = b.y + bs.y / 2 <= n.y - ns.y / 2 || n.y + ns.y / 2 <= b.y - bs.y / 2;
                EXPECT_TRUE(apart_x || apart_y) << "banner at " << b.x << "," << b.y << ", name at " << n.x << ","
                                                << n.y << " of the winner at " << winner->x << "," << winner->y;
            }
    }
}

}  // namespace
