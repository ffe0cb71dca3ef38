// The editor's play mode: a slot's bout from the slot list, a test play and the way back, the background chooser.
#include <gtest/gtest.h>

#include "editor/controles_editor.h"
#include "fighters/personaje.h"
#include "mundo_editor.h"

namespace {

using korbo_test::MundoEditor;
using korbo_test::TempDir;
using K = level::Kind;

constexpr int codigo(K k) { return level::code(k); }

// A floor and three markers standing on it, far apart.
std::string tres_marcadores() {
    std::vector<level::Piece> p;
    for (int x = 0; x <= 1248; x += 48) p.push_back({codigo(K::bloque_normal), static_cast<double>(x), 672});
    for (double x : {216.0, 648.0, 1032.0}) p.push_back({codigo(K::contr_pos_jugadores), x, 624});
    return level::write_pieces(p);
}

const engine::Dialogs::Open* dialogo(MundoEditor& m) {
    const auto& d = m.w.game().dialogs.open_dialogs();
    return d.empty() ? nullptr : &d.back();
}

TEST(SlotPlay, ThreeMarkersGiveThreeFightersWhateverTheCountAndNoCoinFalls) {
    TempDir dir;
    dir.write("nivel5_editor.txt", tres_marcadores() + "\n");
    dir.write("comandos.ini", "[editor]\nnivel5_fondo=4\n[jugadores]\ncant_jugadores=2\n");
    MundoEditor m(dir.path());
    m.lista();
    m.tocar(korbo_test::x_jugar(5), fila_slot_y(5));
    m.w.step(1);
    ASSERT_EQ(m.w.room().name(), "editor");
    EXPECT_EQ(m.w.g().editor, 0);
    EXPECT_EQ(m.w.g().fondo, 4);
    m.w.step(2);
    EXPECT_EQ(m.w.room().count<personaje>(), 3);
    EXPECT_EQ(m.ce().num_pos, 3);
    EXPECT_EQ(m.w.room().count(codigo(K::boton_volver)), 1) << "a slot's bout has the back button";
    EXPECT_EQ(m.w.room().count<stop_editor>(), 0);
    int soltados = 0;
    for (int f = 0; f < 1200 && m.w.room().name() == "editor"; ++f) {
        m.w.step(1);
        EXPECT_EQ(m.w.room().count(codigo(K::moneda)), 0) << "frame " << f;
        soltados += m.w.room().count(codigo(K::cuchillo)) + m.w.room().count(codigo(K::arma));
    }
    EXPECT_GT(soltados, 0) << "the drops do fall";
    EXPECT_EQ(m.w.room().name(), "nivel_editor") << "the bout's end leads back to the slot list";
}

TEST(SlotPlay, TheBackButtonAndTheBackKeyLeaveForTheSlotList) {
    for (bool boton : {true, false}) {
        TempDir dir;
        dir.write("nivel1_editor.txt", tres_marcadores() + "\n");
        MundoEditor m(dir.path());
        m.lista();
        m.tocar(korbo_test::x_jugar(1), fila_slot_y(1));
        m.w.step(70);
        if (boton) {
            m.tocar(1200, 48);
        } else {
            m.tecla("back", "press");
            m.w.step(1);
            m.tecla("back", "release");
            m.w.step(1);
        }
        m.w.step(1);
        EXPECT_EQ(m.w.room().name(), "nivel_editor");
    }
}

// The editor as it was before the test: a level of three markers on a floor, page 2, delete on,
// zoomed in; the test plays it, the stop button brings the editor back.
class TestPlay : public ::testing::Test {
protected:
    void SetUp() override {
        m.abrir(7);
        m.elegir(1);
        m.arrastrar({{24, 500}, {72, 500}, {120, 500}, {168, 500}, {216, 500}, {264, 500}, {312, 500}, {360, 500}});
        m.elegir(27);
        for (double x : {40.0, 200.0, 330.0}) m.tocar(x, 420);
        antes = m.piezas();
        m.tocar(180, 630);  // delete mode on
        m.tocar(874, 630);  // page 2
        m.w.input("touch 0 down 72 666");
        m.w.step(10);
        m.w.input("touch 0 up");
        m.w.step(1);
    }
    MundoEditor m;
    std::vector<level::Piece> antes;
};

TEST_F(TestPlay, PlaysTheUnsavedLevelAndStopComesBackToTheEditorAsItWas) {
    ASSERT_EQ(m.w.g().zoom, 0.9);
    // The test button sits at its offset times the zoom.
    m.tocar(200, 40);
    m.w.step(1);
    ASSERT_EQ(m.w.g().editor, 0);
    EXPECT_EQ(m.w.g().probar, 1);
    EXPECT_EQ(m.w.game().workdir().read_first_line("nivel_prueba.txt").value_or(""), level::write_pieces(antes));
    m.w.step(2);
    EXPECT_EQ(m.w.room().count<personaje>(), 3);
    EXPECT_EQ(m.w.room().count<stop_editor>(), 1);
    EXPECT_EQ(m.w.room().count(codigo(K::boton_volver)), 0);
    m.tocar(64, 64);
    EXPECT_EQ(m.w.g().editor, 0) << "the stop button waits for the countdown";
    m.w.step(70);
    m.tocar(64, 64);
    m.w.step(1);
    EXPECT_EQ(m.w.g().editor, 1);
    EXPECT_EQ(m.w.g().probar, 0);
    EXPECT_EQ(m.w.g().opcion, 1);
    EXPECT_EQ(m.w.g().destruir, 0);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 1);
    EXPECT_EQ(m.piezas(), antes);
    EXPECT_EQ(m.w.g().str.value_or(""), level::write_pieces(antes)) << "str holds the tested level";
    EXPECT_FALSE(m.w.game().workdir().exists("nivel_prueba.txt")) << "the test file goes once reloaded";
    EXPECT_FALSE(m.w.game().workdir().exists("nivel7_editor.txt")) << "the slot is not touched";
}

TEST_F(TestPlay, EndsAHundredFramesAfterTheDecisionAndTheBackKeyEndsItAtOnce) {
    m.tocar(200, 40);
    m.w.step(70);  // the countdown
    ASSERT_EQ(m.w.g().editor, 0);
    // The two opponents fall: the player's fighter is alone and wins.
    for (int i = 1; i < 3; ++i)
        if (engine::Instance* p = m.w.room().get(m.w.g().jugador[i].handle)) m.w.room().destroy(*p);
    m.w.step(1);
    ASSERT_TRUE(m.w.g().ganador_partida.has_value());
    m.w.step(98);
    EXPECT_EQ(m.w.g().editor, 0) << "still playing 99 frames after the decision";
    m.w.step(3);
    EXPECT_EQ(m.w.g().editor, 1);
    EXPECT_EQ(m.piezas(), antes);

    m.tocar(200, 40);
    m.w.step(5);
    ASSERT_EQ(m.w.g().editor, 0);
    m.tecla("back", "press");
    m.w.step(1);
    m.tecla("back", "release");
    m.w.step(2);
    EXPECT_EQ(m.w.room().name(), "editor");
    EXPECT_EQ(m.w.g().editor, 1) << "the back key ends a test, not the editor";
}

TEST(TestPlayNeeds, TwoMarkers) {
    MundoEditor m;
    m.abrir(1);
    m.elegir(27);
    m.tocar(100, 300);
    m.tocar(200, 40);
    ASSERT_NE(dialogo(m), nullptr);
    EXPECT_EQ(dialogo(m)->text, "To test the level you must have created at least two characters!");
    EXPECT_EQ(m.w.g().editor, 1);
    EXPECT_FALSE(m.w.game().workdir().exists("nivel_prueba.txt"));
}

TEST(Backgrounds, TheChooserLocksInputAndItsChoiceReachesEveryPieceAndTheSave) {
    MundoEditor m;
    m.abrir(8);
    m.elegir(1);
    m.tocar(100, 300);
    m.tocar(280, 40);
    EXPECT_EQ(m.w.g().cambiar_fondo, 1);
    EXPECT_EQ(m.w.g().jugabilidad, 0);
    EXPECT_EQ(m.w.room().count<cambiar_fondo1>() + m.w.room().count<cambiar_fondo4>(), 2);
    // Nothing else reacts while it is open: placing, the palette, the delete toggle, the save.
    m.tocar(640, 140);
    m.tocar(648, 594);  // a palette cell between the choices
    m.tocar(180, 630);
    m.tocar(1000, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal), 1);
    EXPECT_EQ(m.w.g().sel_objeto, 1);
    EXPECT_EQ(m.w.g().destruir, 0);
    EXPECT_FALSE(m.w.game().dialogs.any_open());
    m.tocar(384, 528);  // background 3
    EXPECT_EQ(m.w.g().fondo, 3);
    EXPECT_EQ(m.w.g().cambiar_fondo, 0);
    EXPECT_EQ(m.w.g().jugabilidad, 1);
    EXPECT_EQ(m.w.room().count<cambiar_fondo3>(), 0);
    m.w.step(1);
    EXPECT_EQ(m.w.room().nth(codigo(K::bloque_normal), 0)->image_index, 2) << "its background-3 variant";
    // Saved with the slot and read back when it is opened.
    m.elegir(27);
    m.tocar(300, 300);
    m.tocar(500, 300);
    m.tocar(1000, 40);
    m.w.input("reply 1 Red");
    m.w.step(1);
    m.w.input("reply 1");
    m.w.step(1);
    m.tocar(40, 40);
    m.w.step(1);
    m.abrir(8);
    EXPECT_EQ(m.w.g().fondo, 3);
    m.w.step(2);
    EXPECT_EQ(m.w.room().nth(codigo(K::bloque_normal), 0)->image_index, 2);
}

}  // namespace
