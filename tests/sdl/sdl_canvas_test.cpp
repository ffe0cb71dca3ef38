// The offscreen SDL canvas: sprites, tints, lines, rectangles, the view transform and PNG output.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "art/art.h"
#include "sdl_fixture.h"

namespace {

using engine::Color;
using sdl_test::CanvasTest;
using sdl_test::near;
using sdl_test::str;

// Draws on an offscreen canvas of 1280 by 720 and reads single pixels back to see where shapes
// land and in what colour. Sprite tests first look for a pixel inside a patch of one colour, work
// out where it should appear and compare the colour there within a small tolerance. Shapes drawn
// opaque in a plain colour are mostly compared exactly. The canvas keeps its drawing, view and
// blend mode between calls, so a test that draws twice starts the second picture with begin_frame.
constexpr Color red{220, 30, 40};
constexpr Color green{30, 200, 60};

// A sprite frame pixel deep inside a solid patch of one opaque colour, so filtering and the
// half-pixel rounding of turned copies cannot change it.
struct SolidPixel {
    // A sprite of -1 means that nothing suitable was found, so callers check it before using the
    // rest. u is the column and v the row within the frame, counted from its top left corner.
    int sprite = -1, frame = 0, u = 0, v = 0;
    Color c;
};

// Sprites whose origin is off their middle come first: they show a mirroring about the wrong point.
SolidPixel find_solid_pixel() {
    // Three pixels on each side make the patch 7 by 7. The search also keeps this far from the
    // frame's border, so the neighbours it reads are always inside the image.
    constexpr int margin = 3;
    const auto& sprites = art::sprites();
    // Two passes with opposite conditions list each sprite exactly once. The test is on twice the
    // origin, which keeps odd sizes exact: an origin of 7 in a width of 15 counts as off the
    // middle, since 14 is not 15.
    std::vector<size_t> order;
    for (size_t s = 0; s < sprites.size(); ++s)
        if (2 * sprites[s].origin_x != sprites[s].width && 2 * sprites[s].origin_y != sprites[s].height)
            order.push_back(s);
    for (size_t s = 0; s < sprites.size(); ++s)
        if (!(2 * sprites[s].origin_x != sprites[s].width && 2 * sprites[s].origin_y != sprites[s].height))
            order.push_back(s);
    for (size_t s : order) {
        const art::Image img = art::draw_sprite_frame(static_cast<int>(s), 0);
        for (int v = margin; v < img.h - margin; ++v)
            for (int u = margin; u < img.w - margin; ++u) {
                // The pixel is packed with alpha in the top byte, then red, green and blue.
                // Anything not fully opaque is passed over, and so is pure black, which could not
                // be told from the cleared canvas.
                const uint32_t p = img.rgba[static_cast<size_t>(v) * img.w + u];
                if ((p >> 24) != 255 || (p & 0xffffff) == 0) continue;
                // One differing neighbour is enough to give up on this pixel; both loops then stop
                // at once.
                bool solid = true;
                for (int dv = -margin; dv <= margin && solid; ++dv)
                    for (int du = -margin; du <= margin && solid; ++du)
                        solid = img.rgba[static_cast<size_t>(v + dv) * img.w + (u + du)] == p;
                if (solid)
                    return {static_cast<int>(s), 0, u, v,
                            Color{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)}};
            }
    }
    return {};
}

// A negative scale mirrors along that axis, and the angle is in degrees.
struct SpriteCase {
    const char* name;
    double xscale, yscale, angle;
};
void PrintTo(const SpriteCase& c, std::ostream* os) { *os << c.name; }

// CanvasTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in the fixture base a second time.
class SpriteDraw : public CanvasTest, public ::testing::WithParamInterface<SpriteCase> {};

// Where pixel (u, v) of a frame lands when drawn at (x, y): scaled about the origin, then turned
// counter-clockwise on screen (y grows downward).
void expected_spot(const art::SpriteInfo& info, const SolidPixel& p, const SpriteCase& k, double x, double y,
                   int& ex, int& ey) {
    // The half moves from the pixel's corner to its centre, which matters once it is mirrored.
    // With u 10, origin 4 and scale -1, dx is -6.5 and x 640 gives 633.5, so pixel 633. Without
    // the half it would be 634, one pixel off.
    const double dx = (p.u + 0.5 - info.origin_x) * k.xscale, dy = (p.v + 0.5 - info.origin_y) * k.yscale;
    const double a = engine::degtorad(k.angle);
    ex = static_cast<int>(std::floor(x + dx * std::cos(a) + dy * std::sin(a)));
    // At 90 degrees the cosine is 0 and the sine 1, so ey becomes y - dx: a pixel to the right of
    // the origin ends up above it.
    ey = static_cast<int>(std::floor(y - dx * std::sin(a) + dy * std::cos(a)));
}

TEST_P(SpriteDraw, PutsTheFramePixelWhereTheTransformSays) {
    const SpriteCase& k = GetParam();
    const SolidPixel p = find_solid_pixel();
    ASSERT_GE(p.sprite, 0) << "no sprite frame has a solid 7x7 patch to look at";
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(p.sprite)];
    // Drawn around the middle of the screen, which leaves room on all sides for the doubled and
    // turned copies.
    canvas->sprite(p.sprite, p.frame, 640, 360, k.xscale, k.yscale, k.angle, engine::c_white, 1);
    int ex = 0, ey = 0;
    expected_spot(info, p, k, 640, 360, ex, ey);
    EXPECT_TRUE(near(at(ex, ey), p.c, 2)) << "frame pixel " << p.u << "," << p.v << " of sprite " << info.name
                                         << " should be at " << ex << "," << ey << " but that is " << str(at(ex, ey))
                                         << ", not " << str(p.c) << ": origin, mirroring or turning is off";
}

// mirrored_turned settles the order of the two steps. A pixel right of the origin is first
// mirrored to the left and then turned, which puts it below; turning first and mirroring
// afterwards would leave it above.
INSTANTIATE_TEST_SUITE_P(Transforms, SpriteDraw,
                         ::testing::Values(SpriteCase{"plain", 1, 1, 0}, SpriteCase{"mirrored", -1, 1, 0},
                                           SpriteCase{"upside_down", 1, -1, 0}, SpriteCase{"double", 2, 2, 0},
                                           SpriteCase{"wide_mirrored", -2, 1, 0},
                                           SpriteCase{"quarter_turn", 1, 1, 90},
                                           SpriteCase{"turned_back", 1, 1, -90},
                                           SpriteCase{"mirrored_turned", -1, 1, 90},
                                           SpriteCase{"half_turn_scaled", 1.5, 1.5, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, SpriteStaysInsideItsFrame) {
    const SolidPixel p = find_solid_pixel();
    ASSERT_GE(p.sprite, 0);
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(p.sprite)];
    canvas->sprite(p.sprite, 0, 640, 360, 1, 1, 0, engine::c_white, 1);
    int l, t, r, b;
    ASSERT_TRUE(lit_box(0, 0, 1280, 720, l, t, r, b)) << "nothing was drawn";
    // A plain draw puts the origin at 640,360, so the frame's left edge is origin_x further left
    // and its top edge origin_y further up.
    EXPECT_GE(l, 640 - info.origin_x);
    EXPECT_GE(t, 360 - info.origin_y);
    // r and b lie one past the last lit pixel, so they may equal the frame's far edge. A width of
    // 64 with origin 20 allows r up to 640 - 20 + 64 = 684.
    EXPECT_LE(r, 640 - info.origin_x + info.width);
    EXPECT_LE(b, 360 - info.origin_y + info.height);
}

TEST_F(CanvasTest, TintMultipliesAndOpacityFades) {
    const SolidPixel p = find_solid_pixel();
    ASSERT_GE(p.sprite, 0);
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(p.sprite)];
    // With no scale and no turn the pixel simply shifts by whole numbers: u 10 with origin 4 lands
    // on 306.
    const int ex = 300 + p.u - info.origin_x, ey = 300 + p.v - info.origin_y;
    const Color tint{255, 128, 0};
    canvas->sprite(p.sprite, 0, 300, 300, 1, 1, 0, tint, 1);
    // Each channel is multiplied by the tint's share of 255: red stays, a green of 200 becomes 200
    // * 128 / 255 = 100, and blue goes out.
    const Color tinted{p.c.r, static_cast<uint8_t>(p.c.g * 128 / 255), 0};
    EXPECT_TRUE(near(at(ex, ey), tinted, 2)) << str(at(ex, ey)) << " instead of " << str(tinted);

    // The fade has to be measured over black. Without the new frame the half-opaque sprite would
    // mix with the tinted one beneath it.
    canvas->begin_frame();
    canvas->sprite(p.sprite, 0, 300, 300, 1, 1, 0, engine::c_white, 0.5);
    const Color faded{static_cast<uint8_t>(p.c.r / 2), static_cast<uint8_t>(p.c.g / 2), static_cast<uint8_t>(p.c.b / 2)};
    EXPECT_TRUE(near(at(ex, ey), faded, 3)) << str(at(ex, ey)) << " instead of " << str(faded) << " over black";
}

TEST_F(CanvasTest, UnknownSpritesDrawNothing) {
    // -1 and the number of sprites are the nearest values outside the valid range on either side.
    canvas->sprite(-1, 0, 640, 360, 1, 1, 0, engine::c_white, 1);
    canvas->sprite(static_cast<int>(art::sprites().size()), 0, 640, 360, 1, 1, 0, engine::c_white, 1);
    int l, t, r, b;
    EXPECT_FALSE(lit_box(540, 260, 740, 460, l, t, r, b));
}

TEST_F(CanvasTest, FrameNumbersWrapAround) {
    const SolidPixel p = find_solid_pixel();
    ASSERT_GE(p.sprite, 0);
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(p.sprite)];
    // Frame `frames` is frame 0 again, and so is -frames.
    for (int frame : {info.frames, -info.frames}) {
        // Clearing first makes each frame number prove itself: otherwise the picture left by the
        // first one would satisfy the second check.
        canvas->begin_frame();
        canvas->sprite(p.sprite, frame, 300, 300, 1, 1, 0, engine::c_white, 1);
        const int ex = 300 + p.u - info.origin_x, ey = 300 + p.v - info.origin_y;
        EXPECT_TRUE(near(at(ex, ey), p.c, 2)) << "frame " << frame << " gave " << str(at(ex, ey));
    }
}

TEST_F(CanvasTest, FramesAreRasterisedWhenFirstDrawn) {
    EXPECT_EQ(canvas->sprite_frames_made(), 0) << "an offscreen canvas makes no texture before it needs one";
    // Any sprite with two or more frames will do. With a single frame, number 1 would wrap round
    // to 0 and nothing new would be made below.
    int sprite = -1;
    for (size_t s = 0; s < art::sprites().size() && sprite < 0; ++s)
        if (art::sprites()[s].frames >= 2) sprite = static_cast<int>(s);
    ASSERT_GE(sprite, 0) << "no animated sprite";
    // Calls are drawn when the frame is shown (or read back).
    canvas->sprite(sprite, 0, 100, 100, 1, 1, 0, engine::c_white, 1);
    // The same frame at another place must use the picture already made, so the count after this
    // is 1 and not 2.
    canvas->sprite(sprite, 0, 200, 100, 1, 1, 0, engine::c_white, 1);
    canvas->end_frame();
    EXPECT_EQ(canvas->sprite_frames_made(), 1);
    canvas->begin_frame();
    canvas->sprite(sprite, 1, 300, 100, 1, 1, 0, engine::c_white, 1);
    // This number wraps round to frame 1, drawn just before. The count therefore rises from 1 to
    // 2, not to 3.
    canvas->sprite(sprite, 1 + art::sprites()[static_cast<size_t>(sprite)].frames, 300, 100, 1, 1, 0,
                   engine::c_white, 1);
    canvas->end_frame();
    EXPECT_EQ(canvas->sprite_frames_made(), 2);
}

// A line with its width and two pixels to look at, chosen close to one edge so that a line that is
// too thin or too wide shows.
struct LineCase {
    const char* name;
    double x1, y1, x2, y2, width;
    int in_x, in_y;    // a screen pixel the line covers
    int out_x, out_y;  // one just beside it
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineDraw : public CanvasTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDraw, CoversItsWidthAndNoMore) {
    const LineCase& k = GetParam();
    canvas->line(k.x1, k.y1, k.x2, k.y2, k.width, red, 1);
    // The pixel has to match exactly, since an opaque line covers it completely.
    EXPECT_EQ(at(k.in_x, k.in_y), red) << "the line misses " << k.in_x << "," << k.in_y;
    EXPECT_TRUE(is_black(k.out_x, k.out_y)) << "the line spills onto " << k.out_x << "," << k.out_y;
}

// A width of 10 around y 200 reaches from 195 to 205: row 204 is lit and 207 is clear. Ends are
// cut square at the end point, so x 97 stays black for a line starting at 100. On the diagonal,
// 262,250 is 12 pixels sideways, about 8.5 from the line and well beyond its half width of 3. The
// hairline runs through the middle of row 600 and must show although it is only 0.2 wide.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineDraw,
    ::testing::Values(LineCase{"horizontal_edge", 100, 200, 300, 200, 10, 200, 204, 200, 207},
                      LineCase{"horizontal_end_is_square", 100, 200, 300, 200, 10, 101, 200, 97, 200},
                      LineCase{"vertical", 500, 100, 500, 400, 20, 509, 250, 512, 250},
                      LineCase{"vertical_far_end", 500, 100, 500, 400, 20, 500, 398, 500, 403},
                      LineCase{"diagonal_middle", 100, 100, 400, 400, 6, 250, 250, 262, 250},
                      LineCase{"reversed_direction", 300, 200, 100, 200, 10, 200, 196, 200, 193},
                      LineCase{"hairline_still_shows", 100, 600.5, 300, 600.5, 0.2, 200, 600, 200, 603}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, LineOpacityBlends) {
    canvas->rectangle(0, 0, 1280, 720, green, 1, false);
    // Half red over solid green is the average of the two: 125, 115, 50.
    canvas->line(100, 100, 300, 100, 10, red, 0.5);
    const Color want{static_cast<uint8_t>((red.r + green.r) / 2), static_cast<uint8_t>((red.g + green.g) / 2),
                     static_cast<uint8_t>((red.b + green.b) / 2)};
    EXPECT_TRUE(near(at(200, 100), want, 3)) << str(at(200, 100)) << " instead of " << str(want);
}

TEST_F(CanvasTest, LineOpacityBlendsOverSpritesAtTheStartOfAFrame) {
    // what a beam is drawn over: the background picture, nothing else drawn before it this frame
    const int fondo = art::sprite_id("fondo");
    ASSERT_GE(fondo, 0);
    canvas->sprite(fondo, 0, 0, 0, 1, 1, 0, engine::c_white, 1);
    // The background's own colour is read from the canvas, so the expected mix holds whatever the
    // picture looks like.
    const Color below = at(640, 300);
    // Starts afresh so that the line is blended right after the background sprite, with no shape
    // drawn in between.
    canvas->begin_frame();
    canvas->sprite(fondo, 0, 0, 0, 1, 1, 0, engine::c_white, 1);
    canvas->line(100, 300, 1200, 300, 25, red, 0.1);
    // 0.1 of 255 is 25.5, which rounds to 26. The true share is then slightly over a tenth: a
    // channel of 220 over one of 100 gives 112.
    const double a = 26 / 255.0;  // 0.1 in eight bits
    auto mix = [a](uint8_t top, uint8_t under) { return static_cast<uint8_t>(top * a + under * (1 - a) + 0.5); };
    const Color want{mix(red.r, below.r), mix(red.g, below.g), mix(red.b, below.b)};
    EXPECT_TRUE(near(at(640, 300), want, 3)) << str(at(640, 300)) << " instead of " << str(want);
}

TEST_F(CanvasTest, FilledRectangleCoversItsArea) {
    canvas->rectangle(300, 200, 100, 100, green, 1, false);  // corners in any order
    EXPECT_EQ(at(100, 100), green);
    // The far edges are not covered: corners at 300 and 200 make column 299 and row 199 the last
    // ones painted.
    EXPECT_EQ(at(299, 199), green);
    EXPECT_EQ(at(200, 150), green);
    EXPECT_TRUE(is_black(99, 150));
    EXPECT_TRUE(is_black(200, 201));
}

// Pairs a zoom with the outline it should give. The expected thickness is the zoom factor, but
// never less than 1.
struct OutlineCase {
    const char* name;
    double view_w;  // the view's width; the outline is one room pixel wide
    int thickness;  // expected in screen pixels
};
void PrintTo(const OutlineCase& c, std::ostream* os) { *os << c.name; }

class OutlineDraw : public CanvasTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(OutlineDraw, OutlineIsOneRoomPixelButAtLeastOneScreenPixel) {
    const OutlineCase& k = GetParam();
    // The height follows from the width at 16 to 9, so the picture is scaled alike in both
    // directions.
    canvas->set_view(0, 0, k.view_w, k.view_w * 9 / 16);
    // z is the number of screen pixels to a room pixel: 4 for a view 320 wide, 0.5 for one 2560
    // wide. In the second case an outline of one room pixel would be half a screen pixel, and it
    // is widened to 1.
    const double z = 1280 / k.view_w;
    // A rectangle covering screen pixels 200..400 x 100..300.
    canvas->rectangle(200 / z, 100 / z, 400 / z, 300 / z, red, 1, true);
    EXPECT_EQ(at(200, 200), red) << "left side";
    EXPECT_EQ(at(200 + k.thickness - 1, 200), red) << "left side is thinner than " << k.thickness;
    // The first pixel past the expected thickness must be black, which catches an outline that
    // grows inward too far.
    EXPECT_TRUE(is_black(200 + k.thickness, 200)) << "left side is thicker than " << k.thickness;
    EXPECT_EQ(at(399, 200), red) << "right side";
    EXPECT_EQ(at(300, 100), red) << "top side";
    EXPECT_EQ(at(300, 299), red) << "bottom side";
    EXPECT_TRUE(is_black(300, 200)) << "an outline is hollow";
    EXPECT_TRUE(is_black(199, 200)) << "an outline stays inside its rectangle";
}

INSTANTIATE_TEST_SUITE_P(Zooms, OutlineDraw,
                         ::testing::Values(OutlineCase{"unzoomed", 1280, 1}, OutlineCase{"zoomed_in", 320, 4},
                                           OutlineCase{"zoomed_out", 2560, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A view is the part of the room that fills the screen: vx, vy is its top left corner and vw, vh
// its size. The expected box has its right and bottom edges one past the last lit pixel.
struct ViewCase {
    const char* name;
    double vx, vy, vw, vh;
    double x1, y1, x2, y2;  // a room rectangle
    int sl, st, sr, sb;     // where it lands on the screen
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class ViewTransform : public CanvasTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewTransform, MapsRoomPixelsToScreenPixels) {
    const ViewCase& k = GetParam();
    canvas->set_view(k.vx, k.vy, k.vw, k.vh);
    canvas->rectangle(k.x1, k.y1, k.x2, k.y2, green, 1, false);
    int l, t, r, b;
    // The search covers the whole screen, so stray pixels anywhere would widen the box and fail
    // the checks below.
    ASSERT_TRUE(lit_box(0, 0, 1280, 720, l, t, r, b)) << "the rectangle is off the screen";
    EXPECT_EQ(l, k.sl);
    EXPECT_EQ(t, k.st);
    EXPECT_EQ(r, k.sr);
    EXPECT_EQ(b, k.sb);
}

// A room position loses the view's corner and is then scaled by 1280 / vw. Zoomed in twice, x 110
// becomes (110 - 100) * 2 = 20; zoomed out by half, x 0 becomes (0 + 200) * 0.5 = 100.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewTransform,
    ::testing::Values(ViewCase{"identity", 0, 0, 1280, 720, 10, 20, 30, 50, 10, 20, 30, 50},
                      ViewCase{"scrolled", 100, 50, 1280, 720, 110, 70, 130, 100, 10, 20, 30, 50},
                      ViewCase{"zoomed_in_twice", 100, 50, 640, 360, 110, 60, 120, 70, 20, 20, 40, 40},
                      ViewCase{"zoomed_out_half", -200, 0, 2560, 1440, 0, 100, 400, 300, 100, 50, 300, 150}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, ViewScalesLineWidthsAndSprites) {
    canvas->set_view(0, 0, 640, 360);
    canvas->line(50, 100, 150, 100, 4, red, 1);  // 8 screen pixels wide at (100..300, 200)
    // The line's middle is at row 200 and it reaches 4 to each side, so 203 is lit and 206 is
    // clear.
    EXPECT_EQ(at(200, 203), red);
    EXPECT_TRUE(is_black(200, 206));

    const SolidPixel p = find_solid_pixel();
    ASSERT_GE(p.sprite, 0);
    const art::SpriteInfo& info = art::sprites()[static_cast<size_t>(p.sprite)];
    canvas->begin_frame();
    canvas->sprite(p.sprite, 0, 300, 200, 1, 1, 0, engine::c_white, 1);
    // The pixel's centre is scaled, not its corner. With u 10 and origin 4 it is 306.5 in the room
    // and 613 on the screen, within the two columns 612 and 613 that the pixel fills.
    const int ex = static_cast<int>(std::floor((300 + p.u + 0.5 - info.origin_x) * 2));
    const int ey = static_cast<int>(std::floor((200 + p.v + 0.5 - info.origin_y) * 2));
    EXPECT_TRUE(near(at(ex, ey), p.c, 2)) << "a sprite seen through a twice-zoomed view: " << str(at(ex, ey));
}

TEST_F(CanvasTest, BeginFrameClearsToBlack) {
    canvas->rectangle(0, 0, 1280, 720, green, 1, false);
    canvas->begin_frame();
    EXPECT_TRUE(is_black(640, 360));
}

TEST_F(CanvasTest, SavePngWritesTheFrame) {
    // Red fills the left half only, which leaves black on the right for the line and for an
    // untouched spot.
    canvas->rectangle(0, 0, 640, 720, red, 1, false);
    canvas->line(700, 100, 900, 100, 10, green, 1);
    // Finishes the drawing before it is saved.
    canvas->end_frame();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("korbo_sdl_test_" + std::to_string(SDL_GetTicks64()) + ".png"))
                                 .string();
    std::string error;
    ASSERT_TRUE(canvas->save_png(path, error)) << error;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // Removed as soon as it is loaded and before any check can leave the test, so a failure leaves
    // no file behind.
    std::remove(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loaded picture may be stored in another layout. After the conversion each pixel is 32
    // bits, which the pixel reader below relies on.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1280);
    EXPECT_EQ(img->h, 720);
    auto pixel = [&](int x, int y) {
        // A row can be longer than the picture is wide, so the step from row to row comes from the
        // pitch, in bytes, divided by 4.
        const Uint32 p = static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x];
        Color c;
        Uint8 a = 0;
        SDL_GetRGBA(p, img->format, &c.r, &c.g, &c.b, &a);
        EXPECT_EQ(a, 255) << "screenshots are opaque";
        return c;
    };
    EXPECT_EQ(pixel(100, 100), red);
    EXPECT_EQ(pixel(800, 100), green);
    EXPECT_EQ(pixel(800, 300), engine::c_black);
    SDL_FreeSurface(img);
}

TEST_F(CanvasTest, SavePngReportsAnUnwritablePath) {
    std::string error;
    EXPECT_FALSE(canvas->save_png("/nonexistent-dir/shot.png", error));
    // The message has to name the path, so that the user can see which file could not be written.
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

TEST_F(CanvasTest, CanvasesAreIndependent) {
    std::string error;
    auto other = sdl::SdlCanvas::open_offscreen(error);
    ASSERT_TRUE(other) << error;
    other->begin_frame();
    // Only the other canvas is zoomed by two. Its 10 by 10 square fills 20 by 20 screen pixels and
    // covers 15,15, while the same square here ends before 10.
    other->set_view(0, 0, 640, 360);
    other->rectangle(0, 0, 10, 10, red, 1, false);
    canvas->rectangle(0, 0, 10, 10, green, 1, false);
    Color c;
    ASSERT_TRUE(other->read_pixel(15, 15, c));
    EXPECT_EQ(c, red) << "the other canvas' zoomed view";
    // Both canvases were used in turn, so a view or a drawing target shared between them would
    // light this pixel.
    EXPECT_TRUE(is_black(15, 15)) << "one canvas' view leaked into another";
    EXPECT_EQ(at(5, 5), green);
}

TEST_F(CanvasTest, AddedLightBrightensWhatIsThereWhereNormalDrawingCoversIt) {
    canvas->rectangle(0, 0, 1280, 720, red, 1, false);
    // Stays on for the line, rectangle, disc and sprite that follow, until it is set back to
    // normal for the last line.
    canvas->set_blend(engine::Blend::add);
    canvas->line(100, 100, 300, 100, 10, green, 1);
    canvas->rectangle(100, 200, 300, 240, green, 0.5, false);
    canvas->disc(600, 300, 20, green, 1);
    canvas->sprite(art::sprite_id("chispa"), 0, 800, 300, 1, 1, 0, engine::c_white, 1);
    canvas->set_blend(engine::Blend::normal);
    canvas->line(100, 400, 300, 400, 10, green, 1);
    // The sum of the two colours: 220 + 30, 30 + 200 and 40 + 60.
    const Color sum{250, 230, 100};
    EXPECT_TRUE(near(at(200, 100), sum, 2)) << "an added line: " << str(at(200, 100));
    // An opacity of one half adds half the green: 220 + 15, 30 + 100 and 40 + 30.
    EXPECT_TRUE(near(at(200, 220), Color{235, 130, 70}, 3)) << "half the light added: " << str(at(200, 220));
    EXPECT_TRUE(near(at(600, 300), sum, 2)) << "an added disc: " << str(at(600, 300));
    // Channels stop at 255 when light is added, so the bright middle of the spark turns white.
    EXPECT_TRUE(near(at(800, 300), Color{255, 255, 255}, 3)) << "an added spark: " << str(at(800, 300));
    EXPECT_EQ(at(200, 400), green) << "normal drawing covers";
    canvas->end_frame();
    canvas->begin_frame();
    // Adding is left switched on at the end of this frame on purpose. The next begin_frame has to
    // reset it, or the green line would come out as the sum again.
    canvas->set_blend(engine::Blend::add);
    canvas->end_frame();
    canvas->begin_frame();
    canvas->rectangle(0, 0, 1280, 720, red, 1, false);
    canvas->line(100, 100, 300, 100, 10, green, 1);
    EXPECT_EQ(at(200, 100), green) << "every frame starts with normal drawing";
}

TEST_F(CanvasTest, ADiscCoversItsRadiusAndNoMore) {
    canvas->disc(400, 300, 10, green, 1);
    // 394,306 is 6 off in both directions, about 8.5 from the centre and so inside the radius of
    // 10.
    for (auto [x, y] : {std::pair{400, 300}, {408, 300}, {400, 292}, {394, 306}}) EXPECT_EQ(at(x, y), green) << x << "," << y;
    // 409,309 is only 9 off in each direction but about 12.7 from the centre. A square of the same
    // size would cover it, so this pixel shows that the shape is round.
    for (auto [x, y] : {std::pair{412, 300}, {400, 312}, {409, 309}, {388, 300}}) EXPECT_TRUE(is_black(x, y)) << x << "," << y;
}

}  // namespace
