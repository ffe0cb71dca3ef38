// Text on the offscreen SDL canvas: alignment, lines, colour, scale and turning.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include <SDL_ttf.h>

#include "match/nombres.h"
#include "sdl_fixture.h"

namespace {

using engine::Color;
using engine::Font;
using engine::HAlign;
using engine::VAlign;
using sdl_test::CanvasTest;
using sdl_test::str;

// The bounds of the lit pixels. The right and bottom edges are exclusive, so the width is r - l
// and a loop over the box runs while x < r.
struct Box {
    int l = 0, t = 0, r = 0, b = 0;
    int w() const { return r - l; }
    int h() const { return b - t; }
};

class TextTest : public CanvasTest {
protected:
    // Starts a new frame each time, so the box measures this text and not an earlier one. It is
    // measured before the frame is ended. A text that leaves no lit pixel fails the test, but a
    // box is still returned.
    Box draw(std::string_view s, HAlign h, VAlign v, double x, double y, Font f = Font::normal, double xs = 1,
             double ys = 1, double angle = 0, Color c = engine::c_white) {
        canvas->begin_frame();
        canvas->text(f, h, v, s, x, y, xs, ys, angle, c, 1);
        Box box;
        EXPECT_TRUE(lit_box(0, 0, 1280, 720, box.l, box.t, box.r, box.b)) << "\"" << s << "\" drew nothing";
        return box;
    }
    /// A name in the names' font near the corner, looked for only there: quicker for many names.
    Box draw_small(std::string_view s) {
        canvas->begin_frame();
        canvas->text(Font::extra_small, HAlign::left, VAlign::top, s, 10, 10, 1, 1, 0, engine::c_white, 1);
        Box box;
        // Ink beyond 260 by 60 is not seen, so a longer name would be measured only up to that
        // edge.
        EXPECT_TRUE(lit_box(0, 0, 260, 60, box.l, box.t, box.r, box.b)) << "\"" << s << "\" drew nothing";
        return box;
    }
};

struct AlignCase {
    const char* name;
    HAlign h;
    VAlign v;
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

// Joins the drawing helpers to the table of alignments, so the TEST_F tests on TextTest are not
// repeated for each one.
class TextAlign : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlign, PlacesTheTextAgainstItsAnchor) {
    const AlignCase& k = GetParam();
    // The left and top case is the reference: the other alignments are checked as shifts from it,
    // which cancels the font's own margins.
    const Box ref = draw("Korbo", HAlign::left, VAlign::top, 640, 360);
    // A line's height, ink to ink, as the distance between two stacked lines.
    const int line_h = draw("Korbo\nKorbo", HAlign::left, VAlign::top, 640, 360).b - ref.b;
    const Box box = draw("Korbo", k.h, k.v, 640, 360);
    ASSERT_GT(ref.w(), 50) << "a five-letter word in the normal font is wider than that";
    ASSERT_GT(line_h, ref.h()) << "stacked lines overlap";
    EXPECT_EQ(box.w(), ref.w()) << "alignment must not change the size";
    EXPECT_EQ(box.h(), ref.h());
    EXPECT_NEAR(ref.l, 640, 4) << "left-aligned ink starts at the anchor, give or take the bearing";
    EXPECT_NEAR(ref.t, 360, 10) << "top-aligned ink starts below the anchor by the font's headroom";
    // Centring moves the ink left by half its width, right alignment by all of it: for ink 120
    // wide, by 60 or 120.
    const int dx = k.h == HAlign::left ? 0 : k.h == HAlign::center ? -ref.w() / 2 : -ref.w();
    // Vertical shifts use the line's height, not the ink's: for a line of 40, middle moves up 20
    // and bottom 40. Using the ink height would come out too small.
    const int dy = k.v == VAlign::top ? 0 : k.v == VAlign::middle ? -line_h / 2 : -line_h;
    EXPECT_NEAR(box.l - ref.l, dx, 4) << "horizontal alignment";
    EXPECT_NEAR(box.t - ref.t, dy, 2) << "vertical alignment goes by the line's height";
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlign,
                         ::testing::Values(AlignCase{"left_top", HAlign::left, VAlign::top},
                                           AlignCase{"center_top", HAlign::center, VAlign::top},
                                           AlignCase{"right_top", HAlign::right, VAlign::top},
                                           AlignCase{"left_middle", HAlign::left, VAlign::middle},
                                           AlignCase{"center_middle", HAlign::center, VAlign::middle},
                                           AlignCase{"right_bottom", HAlign::right, VAlign::bottom},
                                           AlignCase{"center_bottom", HAlign::center, VAlign::bottom}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, LinesStackAndAlignOneByOne) {
    const Box one = draw("MM", HAlign::center, VAlign::top, 640, 100);
    const Box two = draw("MM\nMMMM", HAlign::center, VAlign::top, 640, 100);
    const Box crlf = draw("MM\r\nMMMM", HAlign::center, VAlign::top, 640, 100);
    EXPECT_GT(two.h(), one.h() * 3 / 2) << "the second line is not below the first";
    // Four letters against two of the same kind; the slack of 8 covers the margins at the ends and
    // the gaps between letters.
    EXPECT_NEAR(two.w(), one.w() * 2, 8) << "the block is as wide as its widest line";
    EXPECT_NEAR((two.l + two.r) / 2, 640, 4);
    EXPECT_EQ(crlf.l, two.l) << "\\r\\n breaks lines like \\n";
    EXPECT_EQ(crlf.t, two.t);
    EXPECT_EQ(crlf.r, two.r);
    EXPECT_EQ(crlf.b, two.b);
    // The first line, centred on its own, starts where the one-line text does.
    int l, t, r, b;
    // Searches only the rows of the one-line text, which keeps the second line out. Were the block
    // aligned as a whole to its left edge, the first line would start further left than it does
    // alone.
    ASSERT_TRUE(lit_box(0, one.t, 1280, one.b, l, t, r, b));
    EXPECT_EQ(l, one.l);
    EXPECT_EQ(r, one.r);
}

TEST_F(TextTest, FontRolesHaveTheirSizes) {
    // Listed from smallest to largest by hand, so the check does not lean on the order of the
    // enum's values.
    const Font order[] = {Font::extra_small, Font::small, Font::label, Font::normal, Font::large};
    int last = 0;
    for (Font f : order) {
        const Box box = draw("Hm", HAlign::left, VAlign::top, 100, 100, f);
        EXPECT_GT(box.h(), last) << "font role " << static_cast<int>(f) << " is not bigger than the one before";
        last = box.h();
    }
    // After the loop this holds the height of the large font, the last in the list.
    EXPECT_GT(last, 40) << "the large font is a title font";
}

TEST_F(TextTest, ColourAndScale) {
    const Color gold{250, 200, 20};
    const Box plain = draw("Oro", HAlign::left, VAlign::top, 100, 100, Font::normal, 1, 1, 0, gold);
    // Every lit pixel is the colour at some coverage: its channels keep gold's proportions.
    for (int y = plain.t; y < plain.b; ++y)
        for (int x = plain.l; x < plain.r; ++x) {
            const Color c = at(x, y);
            // In pure gold blue is 20 to a red of 250, less than a tenth. At half coverage, 125,
            // 100, 10, the limit is 12 + 3 = 15; the 3 allows for rounding.
            ASSERT_LE(c.b, c.r / 10 + 3) << str(c) << " at " << x << "," << y << " is not a shade of gold";
            ASSERT_LE(c.g, c.r) << str(c);
        }
    // Two pixels in from the left edge, halfway down, is inside the O's stroke, where coverage is
    // full and the colour must be exact.
    EXPECT_EQ(at(plain.l + 2, plain.t + plain.h() / 2), gold) << "the O's stroke is solid gold";
    const Box big = draw("Oro", HAlign::left, VAlign::top, 100, 100, Font::normal, 2, 3, 0, gold);
    EXPECT_NEAR(big.w(), plain.w() * 2, 4);
    EXPECT_NEAR(big.h(), plain.h() * 3, 6);
    // Anchored at 600 rather than 100 to leave room, as the mirrored word runs towards the left
    // edge.
    const Box mirrored = draw("Oro", HAlign::left, VAlign::top, 600, 100, Font::normal, -1, 1, 0, gold);
    EXPECT_NEAR(mirrored.r, 600, 6) << "mirrored text extends to the left of its anchor";
    EXPECT_EQ(mirrored.w(), plain.w());
}

TEST_F(TextTest, TurnsCounterClockwiseAboutItsAnchor) {
    const Box flat = draw("Korbo", HAlign::left, VAlign::top, 640, 360);
    const Box up = draw("Korbo", HAlign::left, VAlign::top, 640, 360, Font::normal, 1, 1, 90);
    // Turned a quarter counter-clockwise about its top-left anchor, the word reads upward from
    // the anchor with the tops of its letters to the left: (dx, dy) goes to (dy, -dx).
    EXPECT_NEAR(up.h(), flat.w(), 3);
    EXPECT_NEAR(up.w(), flat.h(), 3);
    // If the flat ink starts 3 right of and 8 below the anchor, the turned ink starts 8 right of
    // it, at 648, and ends 3 above it, at 357. This line checks the 8 and the next one the 3.
    EXPECT_NEAR(up.l - 640, flat.t - 360, 3);
    EXPECT_NEAR(360 - up.b, flat.l - 640, 3);
}

TEST_F(TextTest, ViewZoomScalesText) {
    const Box plain = draw("Zoom", HAlign::left, VAlign::top, 100, 100);
    // Set between the two drawings; it must stay in force through the begin_frame() inside draw().
    canvas->set_view(50, 50, 640, 360);
    const Box zoomed = draw("Zoom", HAlign::left, VAlign::top, 100, 100);
    EXPECT_NEAR(zoomed.w(), plain.w() * 2, 4);
    // The view's left edge is subtracted before the doubling: ink at 103 moves to (103 - 50) * 2 =
    // 106.
    EXPECT_NEAR(zoomed.l, (plain.l - 50) * 2, 4);
}

TEST_F(TextTest, ManyDifferentTextsKeepDrawingRight) {
    const Box before = draw("1", HAlign::left, VAlign::top, 100, 100, Font::small);
    // A HUD counter makes a new string every frame; the cache drops old ones as it goes,
    // "1" among them, and renders it anew when it comes back.
    for (int i = 2; i < 1500; ++i)
        canvas->text(Font::small, HAlign::left, VAlign::top, std::to_string(i), 10, 10, 1, 1, 0, engine::c_white, 1);
    // draw() begins a new frame, which clears away the 1498 numbers piled up at 10,10. Otherwise
    // the box would take them in.
    const Box after = draw("1", HAlign::left, VAlign::top, 100, 100, Font::small);
    EXPECT_EQ(before.l, after.l);
    EXPECT_EQ(before.t, after.t);
    EXPECT_EQ(before.w(), after.w());
    EXPECT_EQ(before.h(), after.h());
}

TEST_F(TextTest, EmptyAndInvisibleTextDrawNothing) {
    canvas->text(Font::normal, HAlign::left, VAlign::top, "", 100, 100, 1, 1, 0, engine::c_white, 1);
    // Line breaks alone give lines with nothing in them, which must be passed over like the empty
    // string.
    canvas->text(Font::normal, HAlign::left, VAlign::top, "\n\n", 100, 100, 1, 1, 0, engine::c_white, 1);
    canvas->text(Font::normal, HAlign::left, VAlign::top, "hidden", 100, 100, 1, 1, 0, engine::c_white, 0);
    int l, t, r, b;
    // One look at the whole screen covers all three calls. The coordinates are not used, as
    // nothing is found.
    EXPECT_FALSE(lit_box(0, 0, 1280, 720, l, t, r, b));
}

TEST_F(TextTest, CyrillicRenders) {
    const Box box = draw("Привет", HAlign::left, VAlign::top, 100, 100);
    EXPECT_GT(box.w(), 80) << "DejaVu covers Cyrillic: six letters are wide";
}

// The computer fighters' nicknames, drawn over their heads: the font has every letter of every one
// (Cyrillic, accents, the euro sign, the middle dot), and the invisible U+FEFF takes no room at all.
TEST_F(TextTest, EveryNicknameOfThePoolDrawsWholeAndTheZeroWidthSpaceStaysInvisible) {
    // SDL_ttf counts its initialisations, so this one is paired with the TTF_Quit() at the end and
    // leaves the canvas's own use of the library alone.
    ASSERT_EQ(TTF_Init(), 0);
    TTF_Font* f = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 18);
    ASSERT_NE(f, nullptr);
    int con_bom = 0;
    for (std::string_view n : nombres_lista) {
        std::string visible;
        for (size_t i = 0; i < n.size();) {
            auto b = static_cast<unsigned char>(n[i]);
            // The first byte of a UTF-8 character tells its length. This relies on the names being
            // valid UTF-8, since stray or cut-off bytes are not checked for.
            int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            Uint32 c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
            // Each following byte adds six bits. The euro sign, E2 82 AC, starts as 2, becomes
            // 0x82 and ends as 0x20AC.
            for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(n[i + k]) & 0x3F);
            // Left out of both the glyph check and the visible copy, so that copy is the name as
            // it should look.
            if (c != 0xFEFF) {
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, c)) << "no glyph for U+" << std::hex << c << " in " << n;
                visible.append(n.substr(i, static_cast<size_t>(len)));
            }
            i += static_cast<size_t>(len);
        }
        const Box drawn = draw_small(n);
        // Equal lengths mean nothing was left out, so there is no second drawing to compare with.
        if (visible.size() == n.size()) continue;
        ++con_bom;
        // Drawn at the same place as the full name, so any room taken by the invisible character
        // would show as a shifted edge.
        const Box bare = draw_small(visible);
        EXPECT_EQ(drawn.l, bare.l) << n;
        EXPECT_EQ(drawn.r, bare.r) << n << ": U+FEFF must take no room and show no box";
        EXPECT_EQ(drawn.t, bare.t) << n;
        EXPECT_EQ(drawn.b, bare.b) << n;
    }
    // Names, not characters, are counted. The exact number proves that the comparison above really
    // ran, and it must be updated when such names are added to or taken from the list.
    EXPECT_EQ(con_bom, 8);
    // The font has to be closed while the library is still initialised.
    TTF_CloseFont(f);
    TTF_Quit();
}

}  // namespace
