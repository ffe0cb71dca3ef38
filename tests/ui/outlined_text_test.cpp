// Outlined text and bars, seen through a canvas that records what it is asked to draw.
#include <gtest/gtest.h>

#include <vector>

#include "ui/barras.h"
#include "ui/texto_contorno.h"
#include "support/world.h"

using namespace korbo_test;

namespace {

// Checks the outline routines and the stat bars by the draw calls they make, not by pixels. The
// canvas appends texts and rectangles in call order, so position, order, colour and alpha can be
// read back by index. The fixture starts an empty room, attaches the canvas, and each test then
// calls one drawing routine directly. Nothing clears the vectors, so a second routine in the same
// test would add to the first one's calls.
class RecordingCanvas final : public engine::Canvas {
public:
    struct Text {
        double x, y, scale;
        engine::Color c;
        double alpha;
    };
    struct Rect {
        double x1, x2;
        engine::Color c;
        bool outline;
    };
    std::vector<Text> texts;
    std::vector<Rect> rects;
    bool draws() const override { return true; }
    void text(engine::Font, engine::HAlign, engine::VAlign, std::string_view, double x, double y, double xs, double,
              double, engine::Color c, double a) override {
        texts.push_back({x, y, xs, c, a});
    }
    void rectangle(double x1, double, double x2, double, engine::Color c, double, bool outline) override {
        rects.push_back({x1, x2, c, outline});
    }
};

struct Outline : ::testing::Test {
    World w;
    RecordingCanvas canvas;
    void SetUp() override {
        w.start_layout("vacia", {pieces({})});
        // Attached after the room has started, so drawing done during the start is not recorded.
        w.game().use_canvas(&canvas);
    }
};

struct OutlineCase {
    const char* name;
    // The routines share this signature, which lets one test body run them all.
    void (*routine)(engine::Game&, std::string_view, double, double, engine::Color, double, double, engine::Color);
    double offset;
    double zoom;
};

class OutlineOffsets : public Outline, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineOffsets, EightBorderCopiesInOrderThenTheFill) {
    const OutlineCase& c = GetParam();
    // Set before the call because outline4 scales by it: at 0.7 its offset is 4 x 0.7 = 2.8 and
    // its text scale 0.7.
    w.g().zoom = c.zoom;
    const engine::Color borde{1, 2, 3}, relleno{200, 201, 202};
    c.routine(w.game(), "Hola", 100, 50, borde, 0.5, 0.9, relleno);
    // Nine calls are eight border copies and one fill; the indexing below relies on it.
    ASSERT_EQ(canvas.texts.size(), 9u);
    const double d = c.offset;
    // With d = 4 the first copy lands at (104, 54) and the second at (96, 46).
    const double expected[8][2] = {{d, d}, {-d, -d}, {0, d}, {d, 0}, {0, -d}, {-d, 0}, {-d, d}, {d, -d}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(canvas.texts[i].x, 100 + expected[i][0]) << "copy " << i;
        EXPECT_DOUBLE_EQ(canvas.texts[i].y, 50 + expected[i][1]) << "copy " << i;
        EXPECT_EQ(canvas.texts[i].c, borde);
        EXPECT_EQ(canvas.texts[i].alpha, 0.5);
        EXPECT_DOUBLE_EQ(canvas.texts[i].scale, c.zoom);
    }
    EXPECT_EQ(canvas.texts[8].x, 100);
    EXPECT_EQ(canvas.texts[8].c, relleno);
    EXPECT_EQ(canvas.texts[8].alpha, 0.9);
    EXPECT_EQ(w.game().draw.color, relleno) << "the fill stays set as the drawing colour";
    EXPECT_EQ(w.game().draw.alpha, 0.9);
}

/// A case reads as its name in test listings and failures.
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << std::string(c.name); }

INSTANTIATE_TEST_SUITE_P(Routines, OutlineOffsets,
                         ::testing::Values(OutlineCase{"outline", draw_text_outline, 4, 1},
                                           OutlineCase{"outline2", draw_text_outline2, 7, 1},
                                           OutlineCase{"outline3", draw_text_outline3, 2, 1},
                                           OutlineCase{"outline4_zoom1", draw_text_outline4, 4, 1},
                                           OutlineCase{"outline4_zoom07", draw_text_outline4, 2.8, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Outline, StatBarsFillByPercentInTheBlendOfOrangeAndGreen) {
    dibujar_barras(w.game(), {0, 100, 50, 150, -5});
    // One outline for each bar, and a fill for each bar above 0.
    int outlines = 0;
    std::vector<RecordingCanvas::Rect> fills;
    for (const auto& r : canvas.rects) {
        if (r.outline) ++outlines;
        else fills.push_back(r);
    }
    EXPECT_EQ(outlines, 5);
    // Bars at 0 or below add no fill, so fills[0] belongs to the second bar, the one at 100.
    ASSERT_EQ(fills.size(), 3u) << "0 and -5 leave their bars empty";
    EXPECT_EQ(fills[0].x2, 300);
    EXPECT_EQ(fills[0].c, (engine::Color{0, 128, 0}));
    // The ends 300 at 100 % and 225 at 50 % put a bar's start at 150. The colour at 50 is midway
    // between orange (255, 160, 64) and green (0, 128, 0).
    EXPECT_EQ(fills[1].x2, 225);
    EXPECT_EQ(fills[1].c, (engine::Color{128, 144, 32}));
    EXPECT_EQ(fills[2].x2, 300) << "above 100 fills the bar";
}

}  // namespace
