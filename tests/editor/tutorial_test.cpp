// The editor's tour, step by step by touches as a first-time player meets it.
#include <gtest/gtest.h>

#include "editor/controles_editor.h"
#include "editor/tutorial.h"
#include "engine/ini.h"
#include "mundo_editor.h"
#include "support/recording_canvas.h"

namespace {

using korbo_test::MundoEditor;
using K = level::Kind;


std::vector<std::string> textos_dibujados(MundoEditor& m) {
    korbo_test::RecordingCanvas canvas;
    m.w.game().use_canvas(&canvas);
    m.w.step(1);
    m.w.game().use_canvas(nullptr);
    std::vector<std::string> out;
    for (const auto& t : canvas.texts)
        if (t.c == engine::c_white && t.s.size() > 3) out.push_back(t.s);
    return out;
}

bool dibuja(MundoEditor& m, const std::string& texto) {
    for (const std::string& s : textos_dibujados(m))
        if (s == texto) return true;
    return false;
}

void ok(MundoEditor& m) { m.tocar(1180, 360); }

TEST(Tour, AFirstVisitWalksThroughTheFourteenStepsAndFinishingStoresIt) {
    MundoEditor m("", true);
    m.abrir(1);
    Globales& g = m.w.g();
    ASSERT_EQ(g.paso_tutorial, 1);
    EXPECT_EQ(g.jugabilidad, 0);
    EXPECT_TRUE(dibuja(m, "SELECT AN OBJECT"));
    // Step 1: only the palette and its arrows respond.
    m.tocar(300, 300);
    m.tocar(180, 630);
    m.tocar(1000, 40);
    EXPECT_EQ(m.piezas().size(), 0u);
    EXPECT_EQ(g.destruir, 0);
    EXPECT_FALSE(m.w.game().dialogs.any_open());
    m.tocar(874, 630);
    EXPECT_EQ(g.opcion, 2) << "the page arrows act at step 1";
    EXPECT_EQ(g.paso_tutorial, 1);
    m.tocar(874, 630);
    m.tocar(360 + 72 * 5, 594);  // the box
    EXPECT_EQ(g.sel_objeto, 5);
    ASSERT_EQ(g.paso_tutorial, 2);
    EXPECT_EQ(m.w.room().count<tutorial_ok>(), 1);
    // Step 2: the arena places; OK moves on and places nothing.
    m.tocar(300, 300);
    EXPECT_EQ(m.cuantos(K::cajas), 1);
    ok(m);
    EXPECT_EQ(g.paso_tutorial, 3);
    EXPECT_EQ(m.piezas().size(), 1u) << "the tap on OK placed nothing";
    // Step 3: no OK; the delete toggle moves on.
    m.w.step(1);
    EXPECT_EQ(m.w.room().count<tutorial_ok>(), 0);
    m.tocar(180, 630);
    EXPECT_EQ(g.destruir, 1);
    ASSERT_EQ(g.paso_tutorial, 4);
    // Step 4: the finger deletes, OK moves on.
    m.tocar(300, 300);
    EXPECT_EQ(m.cuantos(K::cajas), 0);
    ok(m);
    ASSERT_EQ(g.paso_tutorial, 5);
    // Step 5: zoom; the OK button keeps its place on the screen.
    m.w.input("touch 0 down 72 666");
    m.w.step(10);
    m.w.input("touch 0 up");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(g.zoom, 0.9);
    ok(m);
    ASSERT_EQ(g.paso_tutorial, 6);
    ok(m);
    ASSERT_EQ(g.paso_tutorial, 7);
    // Step 7: no OK; the background button opens the chooser.
    m.w.step(1);
    EXPECT_EQ(m.w.room().count<tutorial_ok>(), 0);
    ok(m);
    EXPECT_EQ(g.paso_tutorial, 7);
    m.tocar(280, 40);
    ASSERT_EQ(g.paso_tutorial, 8);
    EXPECT_EQ(g.cambiar_fondo, 1);
    m.tocar(912, 240);
    EXPECT_EQ(g.fondo, 2);
    ASSERT_EQ(g.paso_tutorial, 9);
    EXPECT_EQ(g.jugabilidad, 0) << "the tour still holds input";
    // Steps 9 to 13 point at their buttons, which do nothing.
    m.tocar(200, 40);
    EXPECT_EQ(g.editor, 1) << "the test button only shows itself";
    for (int paso = 9; paso <= 13; ++paso) {
        EXPECT_EQ(g.paso_tutorial, paso);
        ok(m);
    }
    ASSERT_EQ(g.paso_tutorial, 14);
    ok(m);
    EXPECT_EQ(g.paso_tutorial, 0);
    EXPECT_EQ(g.tutorial_editor, 0);
    EXPECT_EQ(g.jugabilidad, 1);
    {
        engine::IniFile ini(m.w.game().workdir(), "comandos.ini");
        EXPECT_EQ(ini.read_real("tutorial", "tutorial_editor", 1), 0);
    }
    m.tocar(300, 200);
    EXPECT_EQ(m.piezas().size(), 0u) << "delete mode is still on from step 3";
    m.tocar(40, 40);
    m.w.step(1);
    m.abrir(1);
    EXPECT_EQ(g.paso_tutorial, 0) << "the next visit shows no tour";
    // The tutorial button starts it again, a frame later.
    m.tocar(920, 40);
    m.w.step(1);
    EXPECT_EQ(g.paso_tutorial, 1);
    EXPECT_EQ(g.tutorial_editor, 1);
}

TEST(Tour, LeavingMidTourRestartsItAndLeavesTheSlotListWorking) {
    MundoEditor m("", true);
    m.abrir(2);
    m.tocar(360, 594);
    ASSERT_EQ(m.w.g().paso_tutorial, 2);
    m.tecla("back", "press");
    m.w.step(1);
    m.tecla("back", "release");
    m.w.step(2);
    ASSERT_EQ(m.w.room().name(), "nivel_editor");
    EXPECT_EQ(m.w.g().jugabilidad, 1);
    m.abrir(2);
    EXPECT_EQ(m.w.g().paso_tutorial, 1);
}

}  // namespace
