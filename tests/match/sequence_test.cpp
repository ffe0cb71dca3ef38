// The game modes: the level table, the level sequence with its two passes and final room, the random
// arenas, the move-on of the walk-through rooms, and the time-out that decides a bout.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "fighters/personaje.h"
#include "match/contr_juego.h"
#include "match/secuencia.h"
#include "support/world.h"
#include "ui/salas.h"

using namespace korbo_test;

namespace {

// Plays small games in a World and checks which room follows which. Single moves are asked of
// sala_siguiente directly, while bouts are stepped frame by frame to check their timing. The mode
// (modo_niveles), the pass (pasada_nivel), the level table and the wins sit in the globals behind
// w.g(), so a test sets them after start and before the move it looks at. Extra rooms and settings
// go in before start, because entering the menu builds the level table from the rooms that exist
// by then.
const int contr = level::code(level::Kind::contr_juego);
const int marca = level::code(level::Kind::contr_pos_jugadores);
const int boton = level::code(level::Kind::boton_volver);

// Two marks stand on one floor row, at x 240 and 1040, which is 400 either side of x 640. The same
// rows serve add_room, for a room reached later, and start_layout, for a room the test starts in.
std::vector<std::string> arena() {
    return {pieces({{contr, 0, 0}}), floor_row(672), pieces({{marca, 240, 576}, {marca, 1040, 576}})};
}

// The fighters of a bout stand still, as the player's fighter does without input, so that the
// bout runs to its time-out: the computer fighters would otherwise fight it out.
void de_pie(World& w) {
    // This reaches just the fighters in the room at the moment of the call. It has to come after
    // the controller has made them, and again after a move to another room.
    w.room().each<personaje>([](personaje& p) { p.jugador = 1; });
}

// A game holding all forty rooms of the sequence, as it will once every arena is built.
void add_all_forty(World& w) {
    // Starts at 2 because nivel1 is already among the game's rooms. Call it before start, or the
    // level table is built without these rooms.
    for (int i = 2; i <= 40; ++i) w.game().add_room("nivel" + std::to_string(i), arena());
}

TEST(LevelTable, HoldsSeventyFiveEntriesOfArenasThatExist) {
    World w;
    w.start("menu");
    std::map<std::string, int> veces;
    for (const std::string& s : w.g().level) {
        // An assertion, not an expectation: the loop after this one looks each name up as a Sala,
        // which makes no sense for a name that is no room.
        ASSERT_TRUE(w.game().room_exists(s)) << "'" << s << "' is not a room";
        ++veces[s];
    }
    // Every entry is an arena, and every arena built has its entry.
    for (const auto& [sala, n] : veces) EXPECT_TRUE(sala_de(sala) && es_arena(*sala_de(sala))) << sala;
    // The cast walks the values 0 to cantidad_salas - 1, so Sala has to stay numbered from 0
    // without gaps. An arena that does not exist in the game yet is skipped, not counted as
    // missing.
    for (int i = 0; i < cantidad_salas; ++i) {
        Sala s = static_cast<Sala>(i);
        if (es_arena(s) && existe(w.game(), s)) {
            EXPECT_GE(veces[std::string(nombre_sala(s))], 1) << nombre_sala(s);
        }
    }
}

TEST(LevelTable, EveryArenaOnceWhileTheBuiltOnesStandInForTheRest) {
    World w;
    add_all_forty(w);
    w.start("menu");
    std::map<std::string, int> veces;
    for (int k = 0; k < entradas_level; ++k) ++veces[w.g().level[k]];
    // The forty rooms keep their own places: niveli sits at index i - 1, so nivel40 is entry 39.
    for (int i = 1; i <= 40; ++i) EXPECT_EQ(w.g().level[i - 1], "nivel" + std::to_string(i)) << "entry " << i - 1;
    // each arena built has its own entry; those not built yet are taken in turn by the built ones
    size_t hechas = 0;
    // Adds 1 for each arena that exists, so the checks below follow the number built and need no
    // change when an arena is added.
    for (int i = 0; i < cantidad_salas; ++i) hechas += es_arena(static_cast<Sala>(i)) && existe(w.game(), static_cast<Sala>(i));
    int total = 0;
    for (const auto& [sala, n] : veces) {
        // Once or twice is enough to fill the table while at least 38 arenas exist. With just the
        // forty rooms built, 35 would come twice and 5 once: 35 * 2 + 5 = 75.
        EXPECT_TRUE(n == 1 || n == 2) << sala << " " << n;
        if (hechas == 75) {
            EXPECT_EQ(n, 1) << sala << ": with every arena built, each comes once";
        }
        total += n;
    }
    EXPECT_EQ(total, 75);
    // With the total above, this shows that no built arena is left out and no other name has
    // slipped in.
    EXPECT_EQ(veces.size(), hechas);
}

TEST(LevelTable, IsRebuiltOnEveryTitleEntry) {
    World w;
    w.start("menu");
    auto antes = w.g().level;
    for (std::string& s : w.g().level) s = "borrada";
    w.game().goto_room("menu");
    w.step(1);
    for (int k = 0; k < entradas_level; ++k) EXPECT_EQ(w.g().level[k], antes[k]) << "entry " << k;
}

// One question to sala_siguiente and its answer: the room left, the mode and the pass go in, and
// the room and the pass expected afterwards come out.
struct MoveOnCase {
    const char* desde;
    int modo;
    int pasada;
    const char* hacia;  ///< nullptr: the game stays
    // sala_siguiente writes the pass itself. Among the cases below it changes in one, leaving
    // nivel40 in the first pass of mode 1, where it goes from 1 to 2.
    int pasada_despues;
};

// Declared before the test that prints it: Clang looks a printer up where the test is written.
/// A case reads as its name in test listings and failures.
void PrintTo(const MoveOnCase& c, std::ostream* os) { *os << std::string(c.desde) + "_mode" + std::to_string(c.modo) + "_pass" + std::to_string(c.pasada); }

class MoveOnWithEveryArena : public ::testing::TestWithParam<MoveOnCase> {};

// No bout runs here. The game stays in the menu, and the room to leave is handed over by name.
TEST_P(MoveOnWithEveryArena, FollowsTheModesTable) {
    const MoveOnCase& c = GetParam();
    World w;
    add_all_forty(w);
    w.start("menu");
    w.g().modo_niveles = c.modo;
    w.g().pasada_nivel = c.pasada;
    auto s = sala_siguiente(w.game(), c.desde);
    if (c.hacia) {
        ASSERT_TRUE(s.has_value()) << c.desde;
        EXPECT_EQ(*s, c.hacia);
    } else {
        // The message is evaluated only when the expectation fails, that is when s holds a room,
        // so reading *s there never touches an empty optional.
        EXPECT_FALSE(s.has_value()) << "went to " << *s;
    }
    EXPECT_EQ(w.g().pasada_nivel, c.pasada_despues);
}

// In mode 1 nivel40 has two successors: nivel2 in pass 1, which begins pass 2, and nivel_final in
// pass 2. Hence nivel1 is not played again in the second pass. In mode 0 the answer is no room at
// all.
INSTANTIATE_TEST_SUITE_P(
    Modes, MoveOnWithEveryArena,
    ::testing::Values(MoveOnCase{"nivel1", 0, 1, nullptr, 1}, MoveOnCase{"nivel40", 0, 1, nullptr, 1},
                      MoveOnCase{"nivel1", 1, 1, "nivel2", 1}, MoveOnCase{"nivel39", 1, 1, "nivel40", 1},
                      MoveOnCase{"nivel40", 1, 1, "nivel2", 2}, MoveOnCase{"nivel17", 1, 2, "nivel18", 2},
                      MoveOnCase{"nivel40", 1, 2, "nivel_final", 2},
                      MoveOnCase{"nivel_principio", 1, 1, "nivel1", 1},
                      MoveOnCase{"nivel_final", 1, 2, "nivel_principio2", 2},
                      MoveOnCase{"nivel_principio", 0, 1, nullptr, 1}),
    [](const auto& info) {
        // Test names have to be unique within the suite. nivel40 in mode 1 is asked about twice,
        // so the pass must be part of the name: nivel40_mode1_pass1 and nivel40_mode1_pass2.
        return std::string(info.param.desde) + "_mode" + std::to_string(info.param.modo) + "_pass" +
               std::to_string(info.param.pasada);
    });

TEST(Sequence, WithOnlyTheArenasBuiltTodayBothPassesAndTheFinalRoomStillCome) {
    World w;
    w.start("menu");
    w.g().modo_niveles = 1;
    std::vector<Sala> sec = secuencia(w.game());
    ASSERT_FALSE(sec.empty());
    std::string ultima(nombre_sala(sec.back()));
    // The second pass skips the first arena of the sequence. If a single arena exists there is
    // nothing to skip to, and that arena follows itself.
    std::string segunda(nombre_sala(sec.size() > 1 ? sec[1] : sec[0]));
    // The order of the two calls matters: the first one moves the pass from 1 to 2, and only
    // because of that does the same question then give nivel_final.
    EXPECT_EQ(sala_siguiente(w.game(), ultima), segunda) << "the last arena built closes the first pass";
    EXPECT_EQ(w.g().pasada_nivel, 2);
    EXPECT_EQ(sala_siguiente(w.game(), ultima), "nivel_final");
}

// The whole match in mode 1: bouts that time out move on by themselves, 79 of them, to the final room.
TEST(Sequence, SeventyNineBoutsThenTheFinalRoom) {
    World w;
    add_all_forty(w);
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start("menu");
    w.g().modo_niveles = 1;
    w.game().goto_room("nivel1");
    std::vector<std::string> salas;
    // The limit of 88800 frames allows 1110 for each of 80 rooms. A bout takes about 1100: the
    // timer counts down from 1000, and the move follows 100 frames after the decision.
    for (int f = 0; f < 80 * 1110 && w.room().name() != "nivel_final"; ++f) {
        w.step(1);
        // A name is noted only when it differs from the last one, so the list holds visits, not
        // frames. This works because no room in the sequence follows itself; even the turn of the
        // pass goes from nivel40 to nivel2.
        if (salas.empty() || salas.back() != w.room().name()) salas.push_back(w.room().name());
    }
    // The first pass gives 40 rooms (entries 0 to 39), the second 39 (entries 40 to 78) and the
    // final room is entry 79. The assertion also guards the indexing below.
    ASSERT_EQ(salas.size(), 80u);
    EXPECT_EQ(salas[0], "nivel1");
    EXPECT_EQ(salas[39], "nivel40");
    EXPECT_EQ(salas[40], "nivel2") << "the second pass starts at nivel2";
    EXPECT_EQ(salas[78], "nivel40");
    EXPECT_EQ(salas[79], "nivel_final");
}

TEST(Sequence, EachBoutMovesOnAHundredFramesAfterItIsDecided) {
    World w;
    add_all_forty(w);
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start("menu");
    w.g().modo_niveles = 1;
    w.game().goto_room("nivel5");
    w.step(62);
    // Slot 1 loses, so the win goes to slot 0 and the last check reads puntos_jugador[0].
    w.room().get(w.g().jugador[1])->vida = 0;
    int decidido = -1;
    for (int f = 0; f < 200 && w.room().name() == "nivel5"; ++f) {
        w.step(1);
        // The controller is looked up again after each step, since the room and its objects can
        // change during it. The lookup can also come back null.
        auto* c = w.room().first<contr_juego>();
        // Only the first frame that shows the decision is kept. If that is frame 1, the room has
        // to change in frame 101.
        if (decidido < 0 && c && c->contr_ganador_partida == 1) decidido = f;
        if (w.room().name() != "nivel5") {
            EXPECT_EQ(f - decidido, 100);
        }
    }
    EXPECT_EQ(w.room().name(), "nivel6");
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
}

TEST(RandomMode, DrawsFromTheLevelTableAndMayDrawTheSameArenaTwiceInARow) {
    World w(5);
    add_all_forty(w);
    w.start("menu");
    w.g().modo_niveles = 2;
    std::set<std::string> vistas;
    int repetidas = 0;
    std::string antes = "nivel1";
    for (int i = 0; i < 400; ++i) {
        // sala_siguiente names the next room without entering it, so the loop feeds each answer
        // back in as the room to leave.
        auto s = sala_siguiente(w.game(), antes);
        ASSERT_TRUE(s.has_value());
        ASSERT_TRUE(w.game().room_exists(*s));
        repetidas += *s == antes;
        vistas.insert(*s);
        antes = *s;
    }
    // As a set, the table loses its double entries, so it can be compared with the rooms drawn.
    std::set<std::string> en_la_tabla(std::begin(w.g().level), std::end(w.g().level));
    EXPECT_EQ(vistas, en_la_tabla) << "every arena of the table comes up in 400 draws";
    EXPECT_GT(repetidas, 0) << "the same arena can come twice in a row";
    // Random draws leave the pass alone, however many there are.
    EXPECT_EQ(w.g().pasada_nivel, 1);
}

TEST(RandomMode, AnEndlessRunOfBouts) {
    World w(3);
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start("menu");
    w.g().modo_niveles = 2;
    w.game().goto_room("nivel1");
    w.step(1);
    int entradas = 0;
    // 3 * 1101 + 10 = 3313 frames, enough for three bouts that run to their full time.
    for (int f = 0; f < 3 * 1101 + 10; ++f) {
        w.step(1);
        // Called after each step because a move brings new fighters, which have not been made to
        // stand still yet.
        de_pie(w);
        if (w.g().temp == 1000) ++entradas;  // a fresh bout
    }
    // Bouts time out, or end sooner where the arena's hazards kill.
    EXPECT_GE(entradas, 3) << "a bout moves on to another, over and over";
    const auto& tabla = w.g().level;
    EXPECT_NE(std::find(std::begin(tabla), std::end(tabla), w.room().name()), std::end(tabla))
        << w.room().name() << " is not an arena of the table";
}

TEST(ClassicMode, TheDecidedBoutStaysOnScreen) {
    World w;
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start("menu");
    w.game().goto_room("nivel1");
    // 1200 frames reach past the 1000 of the timer and the 100 that a move would take in the other
    // modes, so a move would show.
    for (int f = 0; f < 1200; ++f) {
        w.step(1);
        de_pie(w);
    }
    EXPECT_EQ(w.room().name(), "nivel1");
    EXPECT_EQ(w.g().temp, 0) << "timed out and left as it is";
}

TEST(Hub, KeepsModeOneAndTheWinsAfterTheBackKeyAndMovesOnAfter1100Frames) {
    World w;
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start("menu");
    w.g().modo_niveles = 1;
    w.game().goto_room("nivel1");
    w.step(62);
    w.room().get(w.g().jugador[1])->vida = 0;
    w.step(5);
    ASSERT_EQ(w.g().puntos_jugador[0], 1);
    w.input("key back press");
    w.step(1);
    ASSERT_EQ(w.room().name(), "nivel_principio");
    EXPECT_EQ(w.g().modo_niveles, 1);
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
    EXPECT_FALSE(w.g().ganador.has_value()) << "no crown in a walk-through room";
    // The step that handled the key already entered the hub, so 1099 further frames must leave it
    // there and the next one, number 1100, must move on.
    w.step(1099);
    EXPECT_EQ(w.room().name(), "nivel_principio");
    w.step(1);
    EXPECT_EQ(w.room().name(), "nivel1") << "the room after the hub in the room order";
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
}

TEST(Hub, InModeZeroItStays) {
    World w;
    w.start("menu");
    w.game().goto_room("nivel_principio");
    // 200 frames longer than the hub's wait in mode 1.
    w.step(1300);
    EXPECT_EQ(w.room().name(), "nivel_principio");
}

// The fighter left alone after the time-out: nobody scores in a room whose bout timer ran out.
TEST(TimeOut, DecidesTheBoutSoALoneFighterAfterItScoresNothing) {
    World w;
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start_layout("arena_tiempo", arena());
    // The fighters have to be in the room before de_pie can reach them. These 2 frames count
    // towards the timer: 2 + 998 = 1000 brings it to 0.
    w.step(2);
    de_pie(w);
    w.step(998);
    ASSERT_EQ(w.g().temp, 0);
    ASSERT_EQ(w.room().count<personaje>(), 2);
    w.room().get(w.g().jugador[1])->vida = 0;
    w.step(30);
    // Makes sure that the beaten fighter is really gone, since otherwise the missing winner below
    // would prove nothing.
    ASSERT_EQ(w.room().count<personaje>(), 1);
    EXPECT_FALSE(w.g().ganador_partida.has_value()) << "no winner, so no banner";
    EXPECT_EQ(w.g().puntos_jugador[0], 0);
    EXPECT_EQ(w.room().get(w.g().jugador[0])->pegar, 0) << "the lone fighter still stops attacking";
}

TEST(TimeOut, AWinBeforeItStillScores) {
    World w;
    w.settings("[jugadores]\ncant_jugadores=2\n");
    w.start_layout("arena_tiempo", arena());
    w.step(2);
    de_pie(w);
    // 2 + 995 = 997 frames leave the timer just short of its end, and the 3 that follow would use
    // it up if the win did not stop it.
    w.step(995);
    w.room().get(w.g().jugador[1])->vida = 0;  // it dies in frame 998, the survivor scores in 999
    w.step(3);
    EXPECT_EQ(w.g().ganador_partida, 0);
    EXPECT_EQ(w.g().puntos_jugador[0], 1);
    EXPECT_GT(w.g().temp, 0) << "the bout timer stopped at the win";
}

TEST(SharedLevelRoom, ABoutControllerPlacedThereRemovesItself) {
    World w;
    w.start_layout("nivel_comunidad", {pieces({{contr, 0, 0}, {boton, 1200, 48}}), floor_row(672)});
    // The count is already 0 straight after the layout starts, before this test steps a frame.
    EXPECT_EQ(w.room().count<contr_juego>(), 0);
    w.step(5);
    EXPECT_EQ(w.room().count<personaje>(), 0) << "no bout runs";
}

TEST(LevelFileRoom, StartsOverWhateverTheMode) {
    World w;
    w.game().add_room("nivel_archivo", arena());
    w.start("nivel_archivo");
    // The room is its own successor, and no mode is set here for that to happen.
    EXPECT_EQ(sala_siguiente(w.game(), "nivel_archivo"), "nivel_archivo");
}

}  // namespace
