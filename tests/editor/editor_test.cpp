// The editor in edit mode: placing and removing by touch, the palette, the view, hidden controls, undo and redo, keys.
#include <gtest/gtest.h>

#include "editor/controles_editor.h"
#include "mundo_editor.h"
#include "support/recording_canvas.h"

namespace {

using korbo_test::MundoEditor;
using K = level::Kind;

constexpr int codigo(K k) { return level::code(k); }

// --- placing ---

struct TapCase {
    int palette;
    K kind;
    double x, y;
};

void PrintTo(const TapCase& c, std::ostream* os) { *os << "palette " << c.palette; }

class TapAt100_300 : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapAt100_300, CreatesThePieceWhereThePaletteSays) {
    const TapCase& c = GetParam();
    MundoEditor m;
    m.abrir(1);
    m.elegir(c.palette);
    m.tocar(100, 300);
    ASSERT_EQ(m.cuantos(c.kind), 1);
    const auto p = m.piezas();
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.front(), (level::Piece{codigo(c.kind), c.x, c.y})) << "as a save writes it";
    engine::Instance* i = m.w.room().nth(codigo(c.kind), 0);
    EXPECT_NEAR(i->x, c.x, 1e-3);
    EXPECT_NEAR(i->y, c.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Editor, TapAt100_300,
                         ::testing::Values(TapCase{9, K::laser_mov, 120, 312}, TapCase{0, K::bloque_normal2, 96, 288},
                                           TapCase{27, K::contr_pos_jugadores, 120, 288},
                                           TapCase{14, K::trampa_cae, 96, 288}, TapCase{22, K::arma_lanzallamas, 120, 312}),
                         [](const auto& info) { return "palette" + std::to_string(info.param.palette); });

TEST(EditorBands, ATouchOnTheBandEdgesOrInTheBandsPlacesNothing) {
    MundoEditor m;
    m.abrir(1);
    for (double y : {85.0, 528.0, 40.0, 84.0, 600.0, 700.0}) m.tocar(360, y);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 0) << "the band edges are outside the arena";
    m.tocar(360, 86);
    m.tocar(360, 527);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 2) << "just inside both edges places";
}

TEST(EditorDrag, FiveCellsGiveFiveBlocksAndDraggingBackAddsNone) {
    MundoEditor m;
    m.abrir(1);
    m.elegir(1);
    m.arrastrar({{110, 300}, {158, 300}, {206, 300}, {254, 300}, {302, 300}, {254, 300}, {206, 300}, {110, 300}});
    EXPECT_EQ(m.cuantos(K::bloque_normal), 5);
    // Held still, a finger makes nothing more either.
    m.w.input("touch 0 down 110 300");
    m.w.step(10);
    m.w.input("touch 0 up");
    m.w.step(1);
    EXPECT_EQ(m.cuantos(K::bloque_normal), 5);
}

TEST(EditorDrag, AQuickFingerPaintsAndClearsEveryCellItCrossed) {
    MundoEditor m;
    m.abrir(1);
    m.elegir(1);
    // Five cells in two frames: the finger jumps 96 and then 96 pixels between them.
    m.arrastrar({{110, 300}, {206, 300}, {302, 300}});
    EXPECT_EQ(m.cuantos(K::bloque_normal), 5) << "the cells between the frames' points are painted too";
    m.tocar(180, 630);  // delete mode on
    m.arrastrar({{302, 300}, {110, 300}});
    EXPECT_EQ(m.cuantos(K::bloque_normal), 0) << "a quick delete stroke clears every cell it crossed";
    // A new press starts its own path: nothing is painted between the last lift and it.
    m.elegir(1);
    m.tocar(110, 400);
    m.tocar(398, 400);
    EXPECT_EQ(m.cuantos(K::bloque_normal), 2);
}

TEST(EditorMarkers, TheFifthIsNotMade) {
    MundoEditor m;
    m.abrir(1);
    m.elegir(27);
    for (int i = 0; i < 6; ++i) m.tocar(100 + 96 * i, 300);
    EXPECT_EQ(m.cuantos(K::contr_pos_jugadores), 4);
}

TEST(EditorPalette, ArrowsFlipThePagesAndAChoiceLeavesDeleteMode) {
    MundoEditor m;
    m.abrir(1);
    for (double arrow : {278.0, 874.0}) {
        m.tocar(arrow, 630);
        EXPECT_EQ(m.w.g().opcion, 2);
        m.tocar(arrow, 630);
        EXPECT_EQ(m.w.g().opcion, 1) << "two pages: each arrow flips between them";
    }
    m.tocar(180, 630);
    EXPECT_EQ(m.w.g().destruir, 1);
    m.tocar(874, 630);
    m.tocar(360, 594);
    EXPECT_EQ(m.w.g().sel_objeto, 14) << "page 2 starts with the falling trap";
    EXPECT_EQ(m.w.g().destruir, 0) << "choosing a piece leaves delete mode";
}

TEST(EditorPalette, EveryCellShowsItsPiecesPictureOnBothPages) {
    MundoEditor m;
    m.abrir(1);
    for (int pagina : {1, 2}) {
        if (m.w.g().opcion != pagina) m.tocar(874, 630);
        korbo_test::RecordingCanvas canvas;
        m.w.game().use_canvas(&canvas);
        m.w.step(1);
        m.w.game().use_canvas(nullptr);
        int vistas = 0;
        for (const auto& s : canvas.sprites) {
            for (int celda = 0; celda < 14; ++celda) {
                if (s.x != celda_paleta_a(celda) || s.y != celda_paleta_b(celda)) continue;
                const std::string lista = "lista" + std::to_string((pagina - 1) * 2 + (celda < 7 ? 1 : 2)) + "_objetos";
                EXPECT_EQ(s.sprite, m.w.game().sprites.find(lista)) << "cell " << celda << " page " << pagina;
                EXPECT_EQ(s.frame, celda);
                ++vistas;
            }
        }
        EXPECT_EQ(vistas, 14);
    }
}

// --- removing ---

TEST(EditorDelete, ATapAndADragRemoveWhatTheyTouchAndNothingOutsideTheArena) {
    MundoEditor m;
    m.abrir(1);
    m.arrastrar({{110, 300}, {158, 300}, {206, 300}, {254, 300}});
    m.tocar(110, 200);
    ASSERT_EQ(m.cuantos(K::bloque_normal2), 5);
    m.tocar(180, 630);  // delete mode on
    m.tocar(110, 210);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 4);
    m.arrastrar({{120, 310}, {170, 310}, {220, 310}});
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 1);
    EXPECT_EQ(m.w.room().count<sel_objetos>(), 14) << "the delete drag never takes a control";
}

TEST(EditorHidden, ControlsHiddenAPieceGoesAnywhereButTheToggleAndAHiddenControlShields) {
    MundoEditor m;
    m.abrir(1);
    m.tocar(640, 32);
    ASSERT_EQ(m.w.g().visible_opciones, 0);
    m.tocar(360, 40);    // where the top band was
    m.tocar(1104, 624);  // over the hidden camera pad
    m.tocar(640, 32);    // the toggle itself
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 2);
    EXPECT_EQ(m.w.g().visible_opciones, 1) << "the toggle works while the controls are hidden";
    // A piece made after a control lies under it: hidden, the control is found first and shields it.
    m.tocar(640, 32);
    m.tocar(180, 630);  // the hidden delete toggle is inert: this places a block instead
    EXPECT_EQ(m.w.g().destruir, 0);
    m.tocar(640, 32);
    m.tocar(180, 630);
    ASSERT_EQ(m.w.g().destruir, 1);
    m.tocar(640, 32);
    m.tocar(1104, 624);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 3) << "the hidden camera pad, found first, shields the block under it";
    m.tocar(360, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 2) << "a block under no control goes";
}

// --- the view ---

TEST(EditorZoom, A30FrameSweepEachWayStopsAtItsLimits) {
    MundoEditor m;
    m.abrir(1);
    m.w.input("touch 0 down 72 666");
    m.w.step(30);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.7);
    m.w.step(10);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.7);
    m.w.input("touch 0 up");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.room().view.w, 1280 * 0.7);
    // The zoom-out button now sits at its offset scaled into the smaller view.
    m.w.input("touch 0 down 72 594");
    m.w.step(30);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 1);
    m.w.step(5);
    m.w.input("touch 0 up");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 1);
}

TEST(EditorZoom, ZoomingOutAtTheRoomsCornerPullsTheViewInside) {
    MundoEditor m;
    m.abrir(1);
    m.w.input("touch 0 down 72 666");
    m.w.step(30);
    m.w.input("touch 0 up");
    m.w.step(1);
    // The pad held to the right and down: the view stops within 15 x zoom of the edges.
    m.w.input("touch 0 down 1200 624");
    m.w.step(40);
    m.w.input("touch 0 move 1104 700");
    m.w.step(40);
    m.w.input("touch 0 up");
    m.w.step(1);
    const auto& v = m.w.room().view;
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_LE(v.x + v.w, 1280);
    EXPECT_GT(v.x + v.w, 1280 - 15 * 0.7 - 1e-9);
    EXPECT_LE(v.y + v.h, 720);
    m.w.input("touch 0 down 72 594");
    for (int f = 0; f < 35; ++f) {
        m.w.step(1);
        EXPECT_LE(m.w.room().view.x + m.w.room().view.w, 1280 + 1e-9) << "frame " << f;
        EXPECT_LE(m.w.room().view.y + m.w.room().view.h, 720 + 1e-9) << "frame " << f;
    }
    EXPECT_DOUBLE_EQ(m.w.room().view.x, 0);
    EXPECT_DOUBLE_EQ(m.w.room().view.y, 0);
}

TEST(EditorZoom, ATapInTheZoomedViewPlacesAtTheRoomPointUnderTheFinger) {
    MundoEditor m;
    m.abrir(1);
    m.w.input("touch 0 down 72 666");
    m.w.step(30);
    m.w.input("touch 0 up");
    m.w.step(1);
    // The view is 896 x 504 from the top-left: the screen's (640, 300) is the room's (448, 210).
    m.tocar(640, 300);
    EXPECT_EQ(m.piezas(), (std::vector<level::Piece>{{codigo(K::bloque_normal2), 432, 192}}));
}

TEST(EditorKeys, ArrowsPanTheWheelAndPlusMinusZoom) {
    MundoEditor m;
    m.abrir(1);
    m.w.input("wheel 10");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.7) << "ten notches close in all the way";
    m.tecla("right", "press");
    m.w.step(4);
    m.tecla("right", "release");
    m.w.step(1);
    EXPECT_NEAR(m.w.room().view.x, 4 * 15 * 0.7, 1e-9);
    m.tecla("minus", "press");
    m.w.step(5);
    m.tecla("minus", "release");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.75);
    m.tecla("plus", "press");
    m.w.step(2);
    m.tecla("plus", "release");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.73);
    m.w.input("wheel -1");
    m.w.step(1);
    EXPECT_DOUBLE_EQ(m.w.g().zoom, 0.76);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 0) << "keys place nothing";
}

TEST(EditorKeys, TheBackKeyAndTheBackButtonLeaveForTheSlotList) {
    for (bool boton : {false, true}) {
        MundoEditor m;
        m.abrir(1);
        if (boton) {
            m.tocar(40, 40);
        } else {
            m.tecla("back", "press");
            m.w.step(1);
            EXPECT_EQ(m.w.room().name(), "editor") << "the editor's back key acts on release";
            m.tecla("back", "release");
            m.w.step(1);
        }
        m.w.step(1);
        EXPECT_EQ(m.w.room().name(), "nivel_editor");
    }
}

// --- undo and redo ---

TEST(EditorUndo, ADragIsOneStepBothWays) {
    MundoEditor m;
    m.abrir(1);
    m.arrastrar({{110, 300}, {158, 300}, {206, 300}});
    m.arrastrar({{110, 400}, {158, 400}});
    ASSERT_EQ(m.cuantos(K::bloque_normal2), 5);
    m.tocar(440, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 3);
    m.tocar(440, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 0);
    m.tocar(440, 40);  // nothing left to undo
    m.tocar(520, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 3);
    m.con_ctrl("Y");
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 5);
    m.con_ctrl("Z");
    m.con_ctrl("Z", true);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 5) << "Ctrl+Shift+Z redoes";
}

TEST(EditorUndo, UndoingADeleteBringsThePiecesBackInTheirOrder) {
    MundoEditor m;
    m.abrir(1);
    m.elegir(27);
    m.tocar(100, 300);
    m.tocar(300, 300);
    m.tocar(500, 300);
    const auto antes = m.piezas();
    m.tocar(180, 630);
    m.arrastrar({{110, 310}, {310, 310}});  // the first two markers, in one stroke
    ASSERT_EQ(m.cuantos(K::contr_pos_jugadores), 1);
    m.tocar(440, 40);
    EXPECT_EQ(m.piezas(), antes) << "the human's marker is first again";
    m.tocar(520, 40);
    EXPECT_EQ(m.cuantos(K::contr_pos_jugadores), 1);
    m.tocar(440, 40);
    m.tocar(440, 40);  // the third marker's placing
    EXPECT_EQ(m.cuantos(K::contr_pos_jugadores), 2);
    m.tocar(440, 40);
    m.tocar(440, 40);
    EXPECT_EQ(m.cuantos(K::contr_pos_jugadores), 0) << "a piece brought back by an undo is the one its placing undoes";
}

TEST(EditorUndo, ANewStrokeForgetsTheRedoAndTwoHundredStepsAreKept) {
    MundoEditor m;
    m.abrir(1);
    m.tocar(100, 300);
    m.tocar(440, 40);
    m.tocar(200, 300);
    m.tocar(520, 40);
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 1) << "the redo went with the new stroke";
    m.tocar(440, 40);
    for (int i = 0; i < 210; ++i) m.tocar(96 + 48 * (i % 24), 96 + 48 * (i / 24));
    EXPECT_EQ(m.ce().historial().pasos(), 200u);
    for (int i = 0; i < 205; ++i) m.con_ctrl("Z");
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 10) << "the ten oldest strokes are past undoing";
}

TEST(EditorUndo, EnteringTheRoomStartsAnEmptyHistory) {
    MundoEditor m;
    m.abrir(1);
    m.tocar(100, 300);
    m.tocar(40, 40);
    m.w.step(1);
    m.abrir(1);
    EXPECT_FALSE(m.ce().historial().puede_deshacer());
    EXPECT_EQ(m.cuantos(K::bloque_normal2), 0) << "nothing placed since the last save stays";
}

}  // namespace
