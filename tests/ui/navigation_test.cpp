// The room list and the navigation table, and the back button and back key that follow it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "level/kind_codes.h"
#include "match/nivel_archivo.h"
#include "support/world.h"
#include "ui/boton_volver.h"
#include "ui/salas.h"

using namespace korbo_test;

namespace {

// Holds the room list, the navigation table and the name lookups to one another, then works the
// back button and back key in headless worlds. The table tests need no world: they go from index
// to room to name and back. The control tests place pieces by kind code, start a room under the
// name being tested, and send touch or key input with a step after it. The outcome is read from
// the current room's name or from the quit request.
const int boton = level::code(level::Kind::boton_volver);
const int contr_juego = level::code(level::Kind::contr_juego);

TEST(Navigation, OneRowPerRoomInTheListsOrderUnderItsOwnName) {
    std::set<std::string_view> nombres;
    for (int i = 0; i < cantidad_salas; ++i) {
        const Navegacion& n = navegacion[i];
        // Row i must describe the room whose value is i, so the table can be indexed by a Sala.
        EXPECT_EQ(static_cast<int>(n.sala), i) << n.nombre << " is out of the list's order";
        // The second member of insert's result is false when the name was already in the set.
        EXPECT_TRUE(nombres.insert(n.nombre).second) << n.nombre << " twice";
        EXPECT_EQ(sala_de(n.nombre), n.sala);
    }
    // This holds only while nivel_archivo is the last room of the list; a room added after it
    // breaks the count.
    EXPECT_EQ(cantidad_salas, static_cast<int>(Sala::nivel_archivo) + 1);
    EXPECT_TRUE(es_sala(sala_nivel_archivo, Sala::nivel_archivo)) << "the level file's room is a room of the list";
    EXPECT_EQ(nombre_sala(Sala::nivel40), "nivel40");
    EXPECT_EQ(static_cast<int>(Sala::nivel40) - static_cast<int>(Sala::nivel1), 39) << "the sequence runs in order";
    EXPECT_FALSE(sala_de("nivel76").has_value());
}

struct PasoCase {
    const char* sala;
    bool de_paso;
};

// Counting 75 arenas in the whole list and then finding nivel1 to nivel75 among them shows that no
// other room is an arena, given that names are unique.
TEST(Navigation, TheArenasAreTheRoomsOfTheSequenceAndTheOthersOfTheLevelTable) {
    int arenas = 0;
    for (int i = 0; i < cantidad_salas; ++i) arenas += es_arena(static_cast<Sala>(i));
    EXPECT_EQ(arenas, 75) << "the level table holds 75, each once";
    for (int i = 1; i <= 75; ++i) {
        auto s = sala_de("nivel" + std::to_string(i));
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(s.has_value()) << "nivel" << i;
        EXPECT_TRUE(es_arena(*s)) << "nivel" << i;
    }
    EXPECT_TRUE(es_arena(Sala::nivel1));
    EXPECT_TRUE(es_arena(Sala::nivel40));
    EXPECT_FALSE(es_arena(Sala::nivel_principio_2)) << "a fight room, but not one of the level table";
    EXPECT_FALSE(es_arena(Sala::nivel_archivo));
    EXPECT_FALSE(es_arena(Sala::nivel_final));
}

// Names that differ by one underscore are told apart: nivel_principio2 is walked through,
// nivel_principio_2 is not.
TEST(Navigation, WalkThroughRooms) {
    const PasoCase cases[] = {
        {"nivel_principio", true}, {"nivel_principio2", true},   {"nivel_final", true},
        {"nivel_principio_2", false}, {"nivel1", false},         {"menu", false},
        {"nivel_archivo", false},  {"editor", false},            {"una_sala_de_prueba", false},
    };
    for (const PasoCase& c : cases) EXPECT_EQ(es_sala_de_paso(c.sala), c.de_paso) << c.sala;
}

// Shared by the key and button tests. Only the key test accepts a null hacia; the button test uses
// it as the name of a room to add.
struct DestinoCase {
    const char* desde;
    const char* hacia;  ///< nullptr: the back key leads to no room
};

// A room may be its own target: nivel_principio leads to itself, which differs from having no
// target.
TEST(Navigation, BackKeyTargets) {
    const DestinoCase cases[] = {
        {"nivel1", "nivel_principio"},   {"nivel_principio", "nivel_principio"}, {"nivel_final", "nivel_principio"},
        {"nivel_editor", "nivel_principio"}, {"comunidad", "nivel_principio"},   {"nivel_comunidad", "comunidad"},
        {"nivel_principio2", "menu"},    {"menu", nullptr},                      {"editor", nullptr},
        {"sel_color", nullptr},
        {"una_sala_de_prueba", nullptr},
    };
    for (const DestinoCase& c : cases) {
        auto d = destino_tecla_atras(c.desde);
        if (c.hacia) {
            ASSERT_TRUE(d.has_value()) << c.desde;
            EXPECT_EQ(nombre_sala(*d), c.hacia) << c.desde;
        } else {
            EXPECT_FALSE(d.has_value()) << c.desde;
        }
    }
}

class BackButton : public ::testing::TestWithParam<DestinoCase> {};

// The real button in a room of that name, tapped; both rooms exist.
TEST_P(BackButton, LeadsWhereTheTableSays) {
    const DestinoCase& c = GetParam();
    World w;
    w.game().add_room(c.desde, {pieces({{boton, 1200, 48}})});
    // The target has to exist before the tap, because a button whose target is not built ends the
    // game instead of changing room.
    w.game().add_room(c.hacia, {pieces({{boton, 1200, 48}})});
    w.start(c.desde);
    w.input("touch 0 down 1200 48");
    // The step between press and lift lets the button see the finger down for a frame before it
    // goes up.
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_EQ(w.room().name(), c.hacia);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const DestinoCase& c, std::ostream* os) { *os << std::string(c.desde); }

// The button and the key differ for some rooms: from nivel_principio the button goes to menu while
// the key stays, and from nivel_principio2 the button goes to nivel_principio while the key goes
// to menu. The room name becomes the test's name, so each desde may appear once.
INSTANTIATE_TEST_SUITE_P(Rooms, BackButton,
                         ::testing::Values(DestinoCase{"editor", "nivel_editor"},
                                           DestinoCase{"nivel_comunidad", "comunidad"},
                                           DestinoCase{"sel_color", "nivel_principio"},
                                           DestinoCase{"nivel_principio", "menu"},
                                           DestinoCase{"nivel_principio_2", "nivel_principio"},
                                           DestinoCase{"nivel_principio2", "nivel_principio"},
                                           DestinoCase{"nivel_editor", "nivel_principio"},
                                           DestinoCase{"comunidad", "nivel_principio"},
                                           DestinoCase{"nivel7", "nivel_principio"},
                                           DestinoCase{"una_sala_de_prueba", "nivel_principio"}),
                         [](const auto& info) { return std::string(info.param.desde); });

TEST(BackButtonFeel, GrowsWhilePressedAndRestsOnAnyLiftWithoutLeavingUnlessLiftedOnIt) {
    World w;
    w.start_layout("pantalla", {pieces({{boton, 1200, 48}})});
    auto* b = w.room().first<boton_volver>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->image_xscale, 1.3) << "it starts large";
    w.input("touch 0 down 1200 48");
    w.step(1);
    EXPECT_EQ(b->image_xscale, 1.1);
    EXPECT_EQ(b->boton.boton.pulsado, 1);
    // The finger slides off before lifting, so the button must return to rest, its scale having
    // gone 1.3, 1.1, 1, without changing room or quitting.
    w.input("touch 0 move 600 400");
    w.step(1);
    w.input("touch 0 up");
    w.step(2);
    EXPECT_EQ(b->image_xscale, 1);
    EXPECT_EQ(b->boton.boton.pulsado, 0);
    EXPECT_EQ(w.room().name(), "pantalla");
    EXPECT_FALSE(w.game().quit_requested());
}

TEST(BackButtonFeel, ToAScreenNotBuiltYetEndsTheGame) {
    // A data folder whose room order lacks the browser: the shared level's back button leads nowhere.
    TempDir datos;
    std::filesystem::create_directories(datos.path() + "/rooms");
    std::ofstream(datos.path() + "/rooms/rooms.txt") << "nivel_principio\n";
    setenv("KORBO_DATA", datos.path().c_str(), 1);
    World w;
    unsetenv("KORBO_DATA");
    ASSERT_FALSE(existe(w.game(), Sala::comunidad));
    w.start_layout("nivel_comunidad", {pieces({{boton, 1200, 48}})});
    w.input("touch 0 down 1200 48");
    w.step(1);
    w.input("touch 0 up");
    w.step(1);
    EXPECT_TRUE(w.game().quit_requested()) << "comunidad is not built, so back leaves the game";
}

TEST(BackKey, TheBoutControllerLeadsToTheHubFromEveryRoomItRuns) {
    // The last name has no target in the back key's table above, yet the controller still leads
    // from it to the hub. No back button is placed in the starting room, so the key alone causes
    // the change.
    for (const char* sala : {"nivel1", "nivel_final", "nivel_principio_2", "una_sala_de_prueba"}) {
        World w;
        w.game().add_room("nivel_principio", {pieces({{boton, 1200, 48}})});
        w.start_layout(sala, {pieces({{contr_juego, 0, 0}}), floor_row(672)});
        w.step(2);
        w.input("key backspace press");
        w.step(1);
        EXPECT_EQ(w.room().name(), "nivel_principio") << "from " << sala;
    }
}

}  // namespace
