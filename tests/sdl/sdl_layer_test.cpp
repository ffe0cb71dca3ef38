// The still layer gives the pixels of drawing every call in turn, and is really used; sprite frames
// made on the rasterising thread and on demand meet without loss.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "art/art.h"
#include "sdl/sdl_canvas_impl.h"
#include "sdl_fixture.h"
#include "support/world.h"

namespace {

using engine::Color;

// Opaque and painted over the whole view, so it hides whatever was drawn before it. The read-back
// test expects exactly this colour at pixel 5,5, which lies outside the blocks that start at
// 100,100.
constexpr Color sky{40, 60, 110};
constexpr Color ink{250, 240, 90};

// A missing name is reported as a test failure but does not stop the test: the negative id still
// goes back to the caller and on to the canvas.
int sprite(const char* name) {
    const int id = art::sprite_id(name);
    EXPECT_GE(id, 0) << "no sprite " << name;
    return id;
}

// A backdrop and a wall of 60 blocks in their third look.
void wall(engine::Canvas& c, int block_frame = 2, int skip = -1) {
    // The last argument asks for a filled rectangle, not an outline. Because it is opaque and
    // covers the full view, calls made before wall() leave no trace in the picture.
    c.rectangle(0, 0, 1280, 720, sky, 1, false);
    const int block = sprite("bloque_normal");
    // Ten blocks a row, six rows, 48 pixels apart. Block 23 is column 3 of row 2, at 100 + 144 =
    // 244 and 100 + 96 = 196. The default skip of -1 matches no index, so the wall is whole.
    for (int i = 0; i < 60; ++i)
        if (i != skip)
            c.sprite(block, block_frame, 100 + 48 * (i % 10), 100 + 48 * (i / 10), 1, 1, 0, engine::c_white, 1);
}

// The first fighter sprite, walking right a few pixels a frame, and a solid box with it (the
// fighter's frame is mostly clear: alone it would not show a piece wrongly drawn over it).
void walker(engine::Canvas& c, int f) {
    // Both the look and the place depend on f alone, so two canvases given the same frame number
    // get the same calls.
    c.sprite(0, f, 90 + 9 * f, 200, 1, 1, 0, Color{200, 60, 60}, 1);
    c.rectangle(60 + 9 * f, 170, 120 + 9 * f, 230, Color{200, 60, 60}, 1, false);
}

// A solid box running right 20 pixels a frame, on the wall's second row.
void runner(engine::Canvas& c, int f) {
    // Over the scene's 14 frames the left edge goes from 60 to 60 + 20 * 13 = 320, so the box
    // passes several columns of the wall.
    c.rectangle(60 + 20 * f, 160, 100 + 20 * f, 200, Color{220, 90, 30}, 1, false);
}

// What the layer did in the last frame: drew it as it was, or not; or drew it as it was or made
// again.
enum class Last { reused, not_reused, layered };

// One scene of the table: how to draw a frame of it, and what the layer must have done by the
// final frame. The name becomes part of the test's name.
struct SceneCase {
    const char* name;
    // Called once per canvas in each frame, so it must work from its arguments alone. State kept
    // between calls would give the two canvases different pictures.
    std::function<void(engine::Canvas&, int frame, bool last)> draw;
    // Judged on the final frame only. Earlier frames may rebuild the layer as often as they need
    // to, as long as their pixels agree.
    Last last;
};
// GoogleTest finds this by argument lookup and prints the scene's name in its messages instead of
// the bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// Frames 0 to 12 let the layer settle, and frame 13 is the one in which a scene's "last" flag is
// true.
constexpr int scene_frames = 14;  // long enough for still calls to join the layer

// Scenes that test a change draw the same thing for 13 frames and change once, in the final frame.
// A layer wrongly kept would then show the old picture, and the pixel comparison fails along with
// the expected state.
const SceneCase scenes[] = {
    {"still_wall", [](engine::Canvas& c, int, bool) { wall(c); }, Last::reused},
    {"fighter_walks_in_front",
     [](engine::Canvas& c, int f, bool) {
         // The still calls come first and the moving ones after them, so nothing that changes lies
         // beneath a still piece.
         wall(c);
         walker(c, f);
     },
     Last::reused},
    {"fighter_walks_behind_the_blocks",
     [](engine::Canvas& c, int f, bool) {
         // Call order is paint order: the walker comes between the backdrop and the blocks. The
         // blocks must cover it although it changes each frame and they do not.
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         walker(c, f);
         const int block = sprite("bloque_normal");
         for (int i = 0; i < 60; ++i)
             c.sprite(block, 2, 100 + 48 * (i % 10), 100 + 48 * (i / 10), 1, 1, 0, engine::c_white, 1);
     },
     Last::reused},
    {"box_runs_behind_the_blocks",
     [](engine::Canvas& c, int f, bool) {
         // The same order with a faster box. This scene accepts either a reused or a rebuilt layer
         // in the final frame, but not a frame drawn without one.
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         runner(c, f);
         const int block = sprite("bloque_normal");
         for (int i = 0; i < 60; ++i)
             c.sprite(block, 2, 100 + 48 * (i % 10), 100 + 48 * (i / 10), 1, 1, 0, engine::c_white, 1);
     },
     Last::layered},
    {"fighter_walks_behind_scaled_turned_and_mirrored_pieces",
     [](engine::Canvas& c, int f, bool) {
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         walker(c, f);
         const int block = sprite("bloque_normal");
         // Where the walker comes only once they are in the layer.
         c.sprite(block, 1, 245, 190, 2, 1.5, 0, engine::c_white, 1);
         c.sprite(block, 2, 295, 230, 1, 1, 30, engine::c_white, 1);
         // Mirrored by the negative x scale and see-through at 0.7, so what lies beneath must be
         // blended in, not just covered.
         c.sprite(block, 3, 305, 160, -1, 1, 0, engine::c_white, 0.7);
         c.text(engine::Font::large, engine::HAlign::center, engine::VAlign::middle, "3", 300, 215, 1.7, 1.7, 0, ink,
                1);
         c.line(255, 240, 400, 160, 5, ink, 0.6);
     },
     Last::reused},
    {"zoomed_view_fighter_behind_the_blocks",
     [](engine::Canvas& c, int f, bool) {
         // Shows a 640 by 360 part of the world on the 1280 by 720 canvas, a zoom of two. A block
         // at 100,100 lands at (100 - 40) * 2 = 120 and (100 - 60) * 2 = 80.
         c.set_view(40, 60, 640, 360);
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         walker(c, f);
         const int block = sprite("bloque_normal");
         for (int i = 0; i < 60; ++i)
             c.sprite(block, 2, 100 + 48 * (i % 10), 100 + 48 * (i / 10), 1, 1, 0, engine::c_white, 1);
     },
     Last::reused},
    {"piece_settles_behind_the_wall",
     [](engine::Canvas& c, int f, bool) {
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         // From frame 4 on, a new still piece stands in the call order between the backdrop and
         // blocks that were already there. It has ten frames, 4 to 13, to settle before reuse is
         // demanded.
         if (f >= 4) c.rectangle(200, 200, 300, 300, Color{220, 90, 30}, 1, false);
         const int block = sprite("bloque_normal");
         for (int i = 0; i < 60; ++i)
             c.sprite(block, 2, 100 + 48 * (i % 10), 100 + 48 * (i / 10), 1, 1, 0, engine::c_white, 1);
     },
     Last::reused},
    {"block_destroyed", [](engine::Canvas& c, int, bool last) { wall(c, 2, last ? 23 : -1); }, Last::not_reused},
    {"block_moved",
     [](engine::Canvas& c, int, bool last) {
         // Leaves out block 23 and draws it by itself at the same place, 244,196. In the final
         // frame it stands three pixels to the right, so one argument of one call is the whole
         // change.
         wall(c, 2, 23);
         c.sprite(sprite("bloque_normal"), 2, last ? 247 : 244, 196, 1, 1, 0, engine::c_white, 1);
     },
     Last::not_reused},
    {"blocks_change_look", [](engine::Canvas& c, int, bool last) { wall(c, last ? 4 : 2); }, Last::not_reused},
    {"view_scrolls",
     [](engine::Canvas& c, int, bool last) {
         // The drawing calls keep the same arguments and only the view moves. Comparing the calls
         // alone would not reveal that their pixels have shifted by 30.
         c.set_view(last ? 30 : 0, 0, 1280, 720);
         wall(c);
     },
     Last::not_reused},
    {"view_zooms",
     [](engine::Canvas& c, int, bool last) {
         // Halving the view's size doubles the scale, so every piece changes size on the screen
         // with no change in its own call.
         c.set_view(0, 0, last ? 640 : 1280, last ? 360 : 720);
         wall(c);
     },
     Last::not_reused},
    {"overlapping_pieces_swap_order",
     [](engine::Canvas& c, int, bool last) {
         wall(c);
         const int a = sprite("bloque_normal"), b = sprite("bloque_pinche");
         for (int k = 0; k < 2; ++k) {
             // Normally a is drawn at 800 and then b at 820; in the final frame b comes first.
             // Each piece keeps its own place and only the order differs, which shows where the
             // two enlarged pieces overlap.
             const bool first_a = (k == 0) != last;
             c.sprite(first_a ? a : b, 0, first_a ? 800 : 820, 400, 3, 3, 0, engine::c_white, 1);
         }
     },
     Last::not_reused},
    {"blinking_piece",
     [](engine::Canvas& c, int f, bool) {
         wall(c);
         // Present on even frames only, so it is there in frame 12 and gone in frame 13. Reuse is
         // still expected in that final frame: a blinking piece must not cost the layer its use.
         if (f % 2 == 0) c.sprite(sprite("bloque_pinche"), 0, 148, 148, 1, 1, 0, engine::c_white, 1);
     },
     Last::reused},
    {"hud_under_the_wall",
     [](engine::Canvas& c, int f, bool) {
         // All the changing calls come before wall(), whose opaque backdrop paints over them. The
         // finished picture is the plain wall, and the calls hidden under it must not prevent
         // reuse.
         c.rectangle(0, 0, 1280, 720, sky, 1, false);
         c.text(engine::Font::normal, engine::HAlign::left, engine::VAlign::top, "tiempo " + std::to_string(99 - f),
                110, 110, 1, 1, 0, ink, 1);
         c.line(90, 90 + f, 400, 300, 8, ink, 0.7);
         c.rectangle(300, 150, 420 + f, 260, ink, 1, true);
         wall(c);
     },
     Last::reused},
    {"still_text_lines_and_turned_sprites",
     [](engine::Canvas& c, int f, bool) {
         wall(c);
         // A line break, a scale and a turn in one text that never changes, so that a still text
         // has to look the same from the layer as when drawn directly.
         c.text(engine::Font::large, engine::HAlign::center, engine::VAlign::middle, "KORBO\nya", 640, 500, 1.5, 1.5,
                12, ink, 1);
         c.line(700, 100, 1200, 300, 6, ink, 1);
         c.sprite(sprite("corona"), 0, 900, 600, -2, 2, 33, engine::c_white, 0.8);
         walker(c, f);
     },
     Last::reused},
    {"translucent_block_drawn_twice",
     [](engine::Canvas& c, int, bool) {
         wall(c);
         // Two identical calls are not one: at half opacity the first covers 0.5 and the second
         // adds half of the rest, 0.75 in all. Dropping the repeat as a duplicate would leave the
         // piece too faint.
         for (int k = 0; k < 2; ++k) c.sprite(sprite("bloque_pinche"), 1, 700, 500, 1, 1, 0, engine::c_white, 0.5);
     },
     Last::reused},
    {"on_the_background_sprite",
     [](engine::Canvas& c, int f, bool) {
         // Here a sprite is the backdrop in place of the filled rectangle. The 27 blocks, 48
         // apart, reach 1296 and so span the full width of 1280.
         c.sprite(sprite("fondo"), 2, 0, 0, 1, 1, 0, engine::c_white, 1);
         const int block = sprite("bloque_pinche");
         for (int i = 0; i < 27; ++i) c.sprite(block, 2, 48 * i, 672, 1, 1, 0, engine::c_white, 1);
         walker(c, f);
     },
     Last::reused},
    {"background_switched_off",
     [](engine::Canvas& c, int f, bool last) {
         // In the final frame nothing paints the area behind the blocks and the walker. A layer
         // kept from the frame before would go on showing the background there.
         if (!last) c.sprite(sprite("fondo"), 2, 0, 0, 1, 1, 0, engine::c_white, 1);
         const int block = sprite("bloque_pinche");
         for (int i = 0; i < 27; ++i) c.sprite(block, 2, 48 * i, 672, 1, 1, 0, engine::c_white, 1);
         walker(c, f);
     },
     Last::not_reused},
};

// A canvas with the layer beside one that draws every call, fed the same frames.
class StillLayer : public sdl_test::SdlTest {
protected:
    // A failed ASSERT here leaves SetUp, and GoogleTest then skips the test body, so the tests can
    // use both canvases without checking them for null.
    void SetUp() override {
        std::string error;
        layered = sdl::SdlCanvas::open_offscreen(error);
        ASSERT_TRUE(layered) << error;
        plain = sdl::SdlCanvas::open_offscreen(error);
        ASSERT_TRUE(plain) << error;
        // The one setting in which the canvases differ, so that a differing pixel points to the
        // layer.
        plain->use_still_layer(false);
    }

    // Both frames, pixel for pixel; the message names the first difference.
    void expect_same_frame(const std::string& what) {
        // A failed ASSERT returns from this helper only. Callers that must stop on a difference
        // have to check HasFailure() themselves.
        std::vector<uint32_t> a, b;
        ASSERT_TRUE(layered->read_frame(a));
        ASSERT_TRUE(plain->read_frame(b));
        ASSERT_EQ(a.size(), b.size());
        size_t differ = 0, first = 0;
        // The && lets the count rise only for pixels that differ, and the old count of 0 marks the
        // first one. Its index turns back into x by remainder and y by division: at a width of
        // 1280, index 2565 is pixel 5,2.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && differ++ == 0) first = i;
        EXPECT_EQ(differ, 0u) << what << ": " << differ << " pixels differ, the first at " << first % sdl::screen_w
                              << "," << first / sdl::screen_w << " (" << std::hex << a[first] << " over the layer, "
                              << b[first] << " drawn call by call)";
    }

    // Owned by the fixture and made anew for each test, so the layer and its counters start fresh.
    // Tee only refers to them.
    std::unique_ptr<sdl::SdlCanvas> layered, plain;
};

// A separate class, so that the scene table multiplies only the TEST_P below and the plain
// StillLayer tests run once.
class StillLayerScene : public StillLayer, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(StillLayerScene, DrawsWhatEveryCallInTurnDraws) {
    const SceneCase& k = GetParam();
    sdl::SdlCanvas::LayerStats before;
    for (int f = 0; f < scene_frames; ++f) {
        const bool last = f == scene_frames - 1;
        // The counters run on from frame to frame. Taking them just before the final frame lets
        // the difference speak for that frame alone.
        if (last) before = layered->layer_stats();
        for (sdl::SdlCanvas* c : {layered.get(), plain.get()}) {
            c->begin_frame();
            // Scenes that set their own view do so after this; the others are drawn at one unit
            // per pixel.
            c->set_view(0, 0, 1280, 720);
            k.draw(*c, f, last);
            c->end_frame();
        }
        // Compared after every frame, not only the final one, so that errors while the layer is
        // being built or rebuilt show up too.
        expect_same_frame("frame " + std::to_string(f));
    }
    const sdl::SdlCanvas::LayerStats after = layered->layer_stats();
    // From here the local name layered hides the fixture's canvas, which is why the counters are
    // read on the line above. A final frame with 0 reused and 1 rebuild gives layered 1, which
    // satisfies Last::layered but not Last::reused.
    const long reused = after.reused - before.reused, layered = reused + after.rebuilds - before.rebuilds;
    switch (k.last) {
        case Last::reused: EXPECT_EQ(reused, 1) << "the last frame was not drawn over the layer as it was"; break;
        // Accepts a rebuilt layer as well as a frame drawn without one; only taking the old layer
        // unchanged is wrong.
        case Last::not_reused:
            EXPECT_EQ(reused, 0) << "the layer was taken as it was though what it holds changed";
            break;
        case Last::layered: EXPECT_EQ(layered, 1) << "the last frame was drawn without the layer"; break;
    }
    // Covers all frames of the run, not just the final one: had the comparison canvas used a layer
    // too, equal pixels would prove little.
    EXPECT_EQ(plain->layer_stats().reused + plain->layer_stats().rebuilds, 0) << "the layer was off";
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique, so the scene names must keep to that.
INSTANTIATE_TEST_SUITE_P(Scenes, StillLayerScene, ::testing::ValuesIn(scenes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StillLayer, AReadBackInTheMiddleOfAFrameKeepsThePicture) {
    for (int f = 0; f < scene_frames; ++f) {
        for (sdl::SdlCanvas* c : {layered.get(), plain.get()}) {
            c->begin_frame();
            wall(*c);
            Color seen;
            // The frame is still open here, so the read must already show the calls made so far,
            // and the calls after it must still be painted on top of them.
            ASSERT_TRUE(c->read_pixel(5, 5, seen));
            EXPECT_EQ(seen, sky);
            walker(*c, f);
            c->text(engine::Font::small, engine::HAlign::right, engine::VAlign::bottom, "listo", 1200, 700, 1, 1, 0,
                    ink, 1);
            c->end_frame();
        }
        expect_same_frame("frame " + std::to_string(f));
    }
    // Counted over the whole run, so one reuse is enough. The scene tests are the ones that pin
    // down a particular frame.
    EXPECT_GT(layered->layer_stats().reused, 0) << "the layer was never used";
}

TEST_F(StillLayer, OffScreenCallsDrawNothing) {
    layered->begin_frame();
    const int block = sprite("bloque_normal");
    // The screen's columns run from 0 to 1279: 1290 begins beyond the right edge, and -60 leaves
    // the block wholly to the left.
    for (double x : {-60.0, 1290.0}) layered->sprite(block, 0, x, 300, 1, 1, 0, engine::c_white, 1);
    layered->line(-50, -50, -10, -10, 4, ink, 1);
    // Starts at row 721, while the last visible row is 719.
    layered->rectangle(0, 721, 100, 800, ink, 1, false);
    std::vector<uint32_t> px;
    ASSERT_TRUE(layered->read_frame(px));
    // The mask drops the top byte and compares the other 24 bits, so each pixel must be black.
    // ASSERT stops at the first lit pixel instead of reporting a huge number of them.
    for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(px[i] & 0xffffff, 0u) << "pixel " << i % 1280 << "," << i / 1280;
}

// Forwards every call to two canvases, so one game frame is drawn on both.
class Tee final : public engine::Canvas {
public:
    // Keeps references and owns neither canvas, so both must outlive the Tee.
    Tee(engine::Canvas& a, engine::Canvas& b) : a_(a), b_(b) {}
    // Answers for itself without asking the two canvases.
    bool draws() const override { return true; }
    void begin_frame() override { a_.begin_frame(), b_.begin_frame(); }
    void end_frame() override { a_.end_frame(), b_.end_frame(); }
    void set_view(double x, double y, double w, double h) override { a_.set_view(x, y, w, h), b_.set_view(x, y, w, h); }
    void sprite(int s, int f, double x, double y, double xs, double ys, double an, Color t, double al) override {
        a_.sprite(s, f, x, y, xs, ys, an, t, al), b_.sprite(s, f, x, y, xs, ys, an, t, al);
    }
    void text(engine::Font f, engine::HAlign h, engine::VAlign v, std::string_view s, double x, double y, double xs,
              double ys, double an, Color c, double al) override {
        a_.text(f, h, v, s, x, y, xs, ys, an, c, al), b_.text(f, h, v, s, x, y, xs, ys, an, c, al);
    }
    void line(double x1, double y1, double x2, double y2, double w, Color c, double al) override {
        a_.line(x1, y1, x2, y2, w, c, al), b_.line(x1, y1, x2, y2, w, c, al);
    }
    void rectangle(double x1, double y1, double x2, double y2, Color c, double al, bool o) override {
        a_.rectangle(x1, y1, x2, y2, c, al, o), b_.rectangle(x1, y1, x2, y2, c, al, o);
    }

private:
    engine::Canvas& a_;
    engine::Canvas& b_;
};

TEST_F(StillLayer, ABoutLooksTheSameFrameByFrame) {
    korbo_test::World w(7);
    w.g().cant_enemigos = 4;
    w.start("nivel1");
    // Declared after the world and therefore destroyed before it, which is why the canvas is taken
    // from the game again at the end of the test.
    Tee tee(*layered, *plain);
    w.game().use_canvas(&tee);
    constexpr int frames = 150;
    for (int f = 0; f < frames; ++f) {
        // The touch point changes every 30 frames, so the 150 frames hold five stretches, the
        // first and the last at x 300.
        w.input(f % 60 < 30 ? "touch 0 down 300 610" : "touch 0 down 20 610");
        w.step();
        expect_same_frame("bout frame " + std::to_string(f));
        // One wrong frame tends to bring many more. Leaving the loop rather than the test still
        // reaches the line that detaches the canvas.
        if (HasFailure()) break;
    }
    w.game().use_canvas(nullptr);
    // In whole numbers 150 * 3 / 4 is 112, so at least 113 frames must have reused the layer.
    EXPECT_GT(layered->layer_stats().reused, frames * 3 / 4) << "the arena's pieces seldom stayed in the layer";
}

// The game's own frames through what changes under the layer: a bout, its background switched to
// another picture, then a room of other pieces. Each change shows at once, and the layer is soon
// used again.
TEST_F(StillLayer, ABackgroundSwitchAndARoomChangeShowAtOnce) {
    korbo_test::World w(7);
    w.g().cant_enemigos = 2;
    // Added before the bout begins, so that the room exists when the later "goto" asks for it.
    w.game().add_room("sala_vecina", {korbo_test::floor_row(480, 96, 1104), korbo_test::floor_row(240, 384, 816)});
    w.start("nivel1");
    Tee tee(*layered, *plain);
    w.game().use_canvas(&tee);
    struct Phase {
        const char* what;
        const char* event;
    };
    for (const Phase& p : {Phase{"the bout", ""}, Phase{"the background switched", "set global fondo 4"},
                           Phase{"the room changed", "goto sala_vecina"}}) {
        // Taken anew for each phase, so a long reuse in one phase cannot make up for a layer that
        // never recovers in the next.
        const long reused_before = layered->layer_stats().reused;
        constexpr int frames = 40;
        for (int f = 0; f < frames && !HasFailure(); ++f) {
            // The event goes in ahead of the step, so the phase's very first comparison already
            // covers the change, with no frames of grace.
            if (f == 0 && *p.event) w.input(p.event);
            w.step();
            expect_same_frame(std::string(p.what) + ", frame " + std::to_string(f));
        }
        // More than 20 of the 40 frames, which leaves time for the layer to be rebuilt. After a
        // pixel failure the loop stops early, so this may fail as a consequence.
        EXPECT_GT(layered->layer_stats().reused - reused_before, frames / 2)
            << "the layer was seldom used after " << p.what;
    }
    // Shows that the events really took effect; had they been ignored, the pixel comparisons would
    // pass with nothing changed.
    EXPECT_EQ(w.room().name(), "sala_vecina");
    EXPECT_EQ(w.g().fondo, 4);
    w.game().use_canvas(nullptr);
}

// Sprite frames asked for from the last to the first while the thread makes them from the first on:
// each ends up with one texture of its size, whoever made it.
TEST_F(StillLayer, ThreadAndDemandShareTheSpriteFrames) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into the surface in memory, so the test needs no window.
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_TRUE(r) << SDL_GetError();
    {
        // The inner scope makes the textures object go before the renderer it was given is
        // destroyed.
        sdl::SpriteTextures textures(r);
        textures.start_thread();
        const auto& sprites = art::sprites();
        // Testing before decrementing lets the unsigned index count down to 0 and stop: three
        // sprites give 2, 1, 0.
        for (size_t k = sprites.size(); k-- > 0;) {
            // A sprite that lists no frames is still asked for frame 0.
            for (int f = std::max(1, sprites[k].frames); f-- > 0;) {
                SDL_Texture* t = textures.frame(static_cast<int>(k), f);
                ASSERT_TRUE(t) << sprites[k].name << " frame " << f << " has no texture";
                int w = 0, h = 0;
                SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
                ASSERT_EQ(w, sprites[k].width) << sprites[k].name;
                ASSERT_EQ(h, sprites[k].height) << sprites[k].name;
                // Asking again must give the very same texture, not an equal copy.
                ASSERT_EQ(textures.frame(static_cast<int>(k), f), t) << "made twice";
            }
        }
        // Frames made by the thread and on demand are counted together. A frame made by both and
        // counted twice would push this past the total.
        EXPECT_EQ(textures.made(), textures.total());
        EXPECT_FALSE(textures.warm_up(1)) << "frames left over after every frame was drawn";
    }
    {
        sdl::SpriteTextures stopped_early(r);  // goes while its thread is busy
        stopped_early.start_thread();
    }
    // The renderer goes first because it draws into the surface, which it does not own.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}

}  // namespace
