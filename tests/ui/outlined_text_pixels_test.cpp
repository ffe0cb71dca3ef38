// Outlined text as it shows on screen: the real routines drawing on the offscreen SDL canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdl/sdl_fixture.h"
#include "ui/texto_contorno.h"
#include "support/world.h"

using engine::Color;
using korbo_test::World;

namespace {

const Color gris{90, 90, 90};

struct OutlinePixels : sdl_test::CanvasTest {
    World w;
    void SetUp() override {
        CanvasTest::SetUp();
        w.start_layout("vacia", {korbo_test::pieces({})});
        w.game().use_canvas(canvas.get());
        canvas->rectangle(0, 0, 1280, 720, gris, 1, false);
        w.game().draw.set_font(engine::Font::large);
        w.game().draw.set_align(engine::HAlign::center, engine::VAlign::middle);
    }
    void TearDown() override {
        w.game().use_canvas(nullptr);
        CanvasTest::TearDown();
    }
    // Bounding box of the pixels of one colour in the middle of the screen.
    bool box_of(Color c, int& l, int& t, int& r, int& b) {
        l = t = 1 << 30;
        r = b = -1;
        for (int y = 240; y < 480; ++y)
            for (int x = 440; x < 840; ++x)
                if (at(x, y) == c) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
        return r >= 0;
    }
    // How many of the 15 pixels past (x, y), one step (dx, dy) at a time, are dark: the rim, without
    // the soft pixels on its edges, which belong half to the fill or to the background.
    int rim(int x, int y, int dx, int dy) {
        int n = 0;
        for (int i = 1; i <= 15; ++i) n += at(x + dx * i, y + dy * i).r < 45;
        return n;
    }
};

TEST_F(OutlinePixels, WhiteOnBlackShowsBothColoursOverTheBackground) {
    draw_text_outline3(w.game(), "KO", 640, 360, engine::c_black, 1, 1, engine::c_white);
    int white = 0, black = 0, grey = 0;
    for (int y = 300; y < 420; ++y)
        for (int x = 540; x < 740; ++x) {
            const Color c = at(x, y);
            white += c == engine::c_white;
            black += c == engine::c_black;
            grey += c == gris;
        }
    EXPECT_GT(white, 300) << "the letters' white fill";
    EXPECT_GT(black, 100) << "the black outline";
    EXPECT_GT(grey, 1000) << "the background between and around the letters";
    EXPECT_EQ(at(640, 360 - 60), gris) << "text of the large font is not that tall";
}

struct RimCase {
    const char* name;
    void (*routine)(engine::Game&, std::string_view, double, double, Color, double, double, Color);
    int offset;
};
void PrintTo(const RimCase& c, std::ostream* os) { *os << c.name; }

class OutlineRim : public OutlinePixels, public ::testing::WithParamInterface<RimCase> {};

// "I" is one upright bar: the rim around it is as wide as the offset on every side, and the
// diagonal copies fill the corners.
TEST_P(OutlineRim, IsAsWideAsTheOffsetOnAllSidesCornersIncluded) {
    const int d = GetParam().offset;
    GetParam().routine(w.game(), "I", 640, 360, engine::c_black, 1, 1, engine::c_white);
    int l, t, r, b;
    ASSERT_TRUE(box_of(engine::c_white, l, t, r, b)) << "no white fill drawn";
    const int mx = (l + r) / 2, my = (t + b) / 2;
    // Anti-aliased edges may take one pixel either way.
    EXPECT_NEAR(rim(r, my, 1, 0), d, 1) << "right rim";
    EXPECT_NEAR(rim(l, my, -1, 0), d, 1) << "left rim";
    EXPECT_NEAR(rim(mx, t, 0, -1), d, 1) << "top rim";
    EXPECT_NEAR(rim(mx, b, 0, 1), d, 1) << "bottom rim";
    for (auto [cx, cy] : {std::pair{r + d - 1, t - d + 1}, {l - d + 1, t - d + 1}, {r + d - 1, b + d - 1},
                          {l - d + 1, b + d - 1}})
        EXPECT_EQ(at(cx, cy), engine::c_black) << "corner " << cx << "," << cy;
}

INSTANTIATE_TEST_SUITE_P(Routines, OutlineRim,
                         ::testing::Values(RimCase{"offset4", draw_text_outline, 4},
                                           RimCase{"offset7", draw_text_outline2, 7},
                                           RimCase{"offset2", draw_text_outline3, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutlinePixels, TranslucentBorderCopiesAddUpWhereTheyOverlap) {
    draw_text_outline2(w.game(), "I", 640, 360, engine::c_black, 0.3, 1, engine::c_white);
    int l, t, r, b;
    ASSERT_TRUE(box_of(engine::c_white, l, t, r, b));
    // Beside the bar at mid height the three copies moved right overlap; past its top corner only
    // the copy moved up and right reaches. Each copy leaves 70 % of what lies below it.
    const Color beside = at(r + 3, (t + b) / 2), past_corner = at(r + 5, t - 5);
    EXPECT_NEAR(past_corner.r, 90 * 0.7, 3) << "one copy";
    EXPECT_NEAR(beside.r, 90 * 0.7 * 0.7 * 0.7, 3) << "three copies";
}

TEST_F(OutlinePixels, ZoomedOutlineIsSmallerWithANarrowerRim) {
    w.g().zoom = 1;
    draw_text_outline4(w.game(), "I", 640, 360, engine::c_black, 1, 1, engine::c_white);
    int l1, t1, r1, b1;
    ASSERT_TRUE(box_of(engine::c_white, l1, t1, r1, b1));
    const int rim1 = rim(r1, (t1 + b1) / 2, 1, 0);
    canvas->rectangle(0, 0, 1280, 720, gris, 1, false);
    w.g().zoom = 0.7;
    draw_text_outline4(w.game(), "I", 640, 360, engine::c_black, 1, 1, engine::c_white);
    int l, t, r, b;
    ASSERT_TRUE(box_of(engine::c_white, l, t, r, b));
    EXPECT_NEAR(b - t, (b1 - t1) * 0.7, 2) << "the text at 0.7 of its size";
    EXPECT_NEAR(rim1, 4, 1) << "at zoom 1 as draw_text_outline";
    EXPECT_NEAR(rim(r, (t + b) / 2, 1, 0), 2.8, 1) << "a rim of 4 x 0.7 pixels";
}

}  // namespace
