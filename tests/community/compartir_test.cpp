// Sharing: the slot rows' share buttons and the editor's share control, their checks and replies.
#include <gtest/gtest.h>

#include <ostream>

#include "community/compartir.h"
#include "community/pantallas.h"
#include "editor/archivo_nivel.h"
#include "editor/contr_editor.h"
#include "engine/files.h"
#include "match/contr_pos_jugadores.h"
#include "level/level_string.h"
#include "support/recording_canvas.h"

using namespace korbo_test;

namespace {

using level::Piece;

std::vector<Piece> con_marcas(int marcas) {
    std::vector<Piece> p;
    for (double x = 0; x <= 1248; x += 48) p.push_back({0, x, 624});
    for (int i = 0; i < marcas; ++i) p.push_back({48, 360.0 + 288 * i, 576});
    return p;
}
const std::string dos = level::write_pieces(con_marcas(2));
const std::string subida = "/korbo_enviar_nivel.php?";
const std::string error_en = "An error has occurred, make sure you are connected to the network and try again!";

struct Compartir : Pantallas {
    TempDir dispositivo;
    void SetUp() override { abrir(dispositivo.path()); }
    engine::WorkDir dir() { return engine::WorkDir(dispositivo.path()); }
    /// The slot list, one frame on so the share buttons have read their slots.
    void lista() {
        w->start("nivel_editor");
        w->step(2);
    }
    double x_compartir(int n) { return columna_slot_x(n, 128); }
    bool con_tour = false;  ///< the editor's tour runs, as on a first visit; else it was taken before
    /// Slot n opened in the editor by its name button.
    void editar(int n) {
        lista();
        g().tutorial_editor = con_tour ? 1 : 0;
        tocar(columna_slot_x(n, 432), fila_slot_y(n));
        w->step(3);
        ASSERT_EQ(w->room().name(), "editor");
    }
};

TEST_F(Compartir, EverySlotRowHasItsShareButton) {
    lista();
    ASSERT_EQ(w->room().count<compartir_nivel>(), 10);
    int n = 0;
    w->room().each<compartir_nivel>([&](compartir_nivel& b) {
        ++n;
        EXPECT_EQ(b.nivel, n);
        EXPECT_EQ(b.x, n <= 5 ? 128 : 784);
        EXPECT_EQ(b.y, fila_slot_y(n));
        EXPECT_EQ(b.nivel_global, archivo_slot(n));
    });
}

struct RespuestaCase {
    const char* name;
    int status;
    std::string cuerpo;
    std::vector<std::string> mensajes;
};
void PrintTo(const RespuestaCase& c, std::ostream* os) { *os << c.name; }

class SlotShare : public Compartir, public ::testing::WithParamInterface<RespuestaCase> {};

TEST_P(SlotShare, SendsTheStoredLevelUnderItsNameAndBackgroundAndTellsTheReply) {
    const RespuestaCase& c = GetParam();
    ASSERT_TRUE(guardar_slot(dir(), 7, "Castle", 3, dos));
    lista();
    tocar(x_compartir(7), fila_slot_y(7));
    EXPECT_EQ(ultimo(), subida + "nombre=Castle&fondo=3&puntuacion=0&jugado=1&datos=" + dos);
    EXPECT_EQ(g().jugabilidad, 0);
    tocar(x_compartir(7), fila_slot_y(7));
    EXPECT_EQ(http->envios.size(), 1u) << "input waits for the reply";
    responder_ultimo(c.status, c.cuerpo);
    EXPECT_EQ(g().jugabilidad, 1);
    EXPECT_EQ(mensajes(), c.mensajes);
    EXPECT_EQ(dir().read_first_line(archivo_slot(7)), dos) << "a share changes nothing on the device";
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SlotShare,
    ::testing::Values(RespuestaCase{"stored", 0, "OK 12", {"You have successfully shared your level!"}},
                      RespuestaCase{"refused", 0, "NO ROOM, OK", {error_en}},
                      RespuestaCase{"two_capital_os", 0, "OOps", {}},
                      RespuestaCase{"failed", -1, "", {error_en}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Compartir, AnEmptySlotSendsNothing) {
    lista();
    const int antes = w->audio().plays("boton");
    w->input("touch 0 down " + std::to_string(x_compartir(2)) + " " + std::to_string(fila_slot_y(2)));
    w->step();
    EXPECT_EQ(w->audio().plays("boton"), antes) << "the slot's share button clicks on the lift, not the press";
    w->input("touch 0 up");
    w->step();
    EXPECT_EQ(w->audio().plays("boton"), antes + 1);
    EXPECT_TRUE(http->envios.empty());
    EXPECT_EQ(mensajes(), std::vector<std::string>{"There is no level recorded at this location!"});
    EXPECT_EQ(g().jugabilidad, 1);
}

TEST_F(Compartir, AMissingBackgroundKeyIsSharedAsTheFirstAndTheSlotListCountsNoMarkers) {
    dispositivo.write(archivo_slot(4), level::write_pieces(con_marcas(1)) + "\n");
    w->settings("[editor]\nnivel4=\"Solo\"\n");
    lista();
    tocar(x_compartir(4), fila_slot_y(4));
    EXPECT_EQ(ultimo(), subida + "nombre=Solo&fondo=1&puntuacion=0&jugado=1&datos=" + level::write_pieces(con_marcas(1)));
}

TEST_F(Compartir, AHandEditedSlotCannotAddFieldsToTheUpload) {
    dispositivo.write(archivo_slot(1), "[0,0,624,48,360,576,48,648,576]&fondo=5\n");
    w->settings("[editor]\nnivel1=\"a&b=c\"\nnivel1_fondo=9\n");
    lista();
    tocar(x_compartir(1), fila_slot_y(1));
    EXPECT_TRUE(http->envios.empty()) << "a file that is no level is not sent";
    EXPECT_EQ(mensajes(), std::vector<std::string>{error_en});
    cerrar_mensajes();
    dispositivo.write(archivo_slot(1), "[0,0,624,48,360,576,48,648,576]\n");
    w->game().goto_room("nivel_editor");
    w->step(3);
    tocar(x_compartir(1), fila_slot_y(1));
    EXPECT_EQ(ultimo(), subida + "nombre=abc&fondo=1&puntuacion=0&jugado=1&datos=[0,0,624,48,360,576,48,648,576]");
}

// --- the editor's control ---

TEST_F(Compartir, TheEditorSendsItsLastSaveWithTheBackgroundChosenNow) {
    ASSERT_TRUE(guardar_slot(dir(), 3, "Saved", 2, dos));
    editar(3);
    ASSERT_EQ(w->room().count<compartir_editor>(), 1);
    // An edit that is not saved: one more block, and another background.
    w->room().create(0, 600, 432);
    g().fondo = 5;
    tocar(1080, 40);
    EXPECT_EQ(ultimo(), subida + "nombre=Saved&fondo=5&puntuacion=0&jugado=1&datos=" + dos);
    responder_ultimo(0, "OK");
    EXPECT_EQ(mensajes(), std::vector<std::string>{"You have successfully shared your level!"});
}

TEST_F(Compartir, TheEditorCountsTheMarkersInTheRoomNotInTheFile) {
    ASSERT_TRUE(guardar_slot(dir(), 5, "Two", 1, dos));
    editar(5);
    int quitados = 0;
    w->room().each<contr_pos_jugadores>([&](contr_pos_jugadores& m) {
        if (quitados++ == 0) m.destroy();
    });
    w->step();
    tocar(1080, 40);
    EXPECT_TRUE(http->envios.empty());
    EXPECT_EQ(mensajes(),
              std::vector<std::string>{"To share the level you must have placed at least two fighters!"});
}

TEST_F(Compartir, AnUnsavedSlotAsksForASaveFirst) {
    editar(8);
    w->room().create(48, 360, 576);
    w->room().create(48, 936, 576);
    w->step();
    tocar(1080, 40);
    EXPECT_TRUE(http->envios.empty());
    EXPECT_EQ(mensajes(), std::vector<std::string>{"You must save the level to share!"});
}

TEST_F(Compartir, TheEditorsControlHidesWithTheOptionsAndIsGreyWhileTheTourIsElsewhere) {
    ASSERT_TRUE(guardar_slot(dir(), 3, "Saved", 2, dos));
    editar(3);
    auto* b = w->room().first<compartir_editor>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 1080);
    EXPECT_EQ(b->y, 40);
    const int sprite = w->game().sprites.find("compartir_editor");
    struct TintCase {
        int tutorial_editor, paso_tutorial;
        bool gris;
    };
    for (TintCase t : {TintCase{1, 3, true}, TintCase{1, 11, false}, TintCase{1, 0, false}, TintCase{0, 3, false}}) {
        g().tutorial_editor = t.tutorial_editor;
        g().paso_tutorial = t.paso_tutorial;
        RecordingCanvas lienzo;
        w->game().use_canvas(&lienzo);
        w->step();
        w->game().use_canvas(nullptr);
        int vistas = 0;
        for (const auto& s : lienzo.sprites)
            if (s.sprite == sprite) {
                ++vistas;
                EXPECT_EQ(s.tint == (engine::Color{64, 64, 64}), t.gris)
                    << "tutorial_editor " << t.tutorial_editor << " step " << t.paso_tutorial;
            }
        EXPECT_EQ(vistas, 1);
    }
    g().paso_tutorial = 0;
    g().visible_opciones = 0;
    w->step();
    tocar(1080, 40);
    EXPECT_TRUE(http->envios.empty()) << "hidden with the options, it does nothing";
    EXPECT_FALSE(b->visible);
}

TEST_F(Compartir, TheShareButtonsLeaveNothingInASharedLevel) {
    g().level_original = level::write_pieces({{0, 0, 624}, {310, 640, 300}, {311, 640, 300}});
    w->start("nivel_comunidad");
    w->step(2);
    EXPECT_EQ(w->room().count<compartir_nivel>(), 0);
    EXPECT_EQ(w->room().count<compartir_editor>(), 0);
    w->room().create<compartir_nivel>(100, 100);
    w->room().create<compartir_editor>(100, 100);
    w->step();
    EXPECT_EQ(w->room().count<compartir_nivel>(), 0);
    EXPECT_EQ(w->room().count<compartir_editor>(), 0);
}

}  // namespace
