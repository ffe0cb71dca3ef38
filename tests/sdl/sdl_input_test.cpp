// Window events as the game's input, pushed as synthetic SDL events on the dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "art/art.h"
#include "sdl/sdl_keys.h"
#include "sdl_fixture.h"

namespace {

using engine::InputState;

// Checks the way from SDL's events to the game's input state. A table tests the key mapping alone,
// with no window. The other tests push hand-made events into SDL's queue, run a frame to poll
// them, and read the touches, keys and text; they share a window, an input and a state that lasts
// from frame to frame. The letterbox cases do the same in resized windows, where points must be
// mapped past the black bars. One test leaves input aside and counts the sprite textures made
// while frames are shown.
struct KeyCase {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scan;
    int code;
};
// Must stay in the struct's namespace for GoogleTest to find it, and makes failures show the
// case's name.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The mapping is a plain function of its two arguments, so these tests do not use the SDL fixture.
class KeyMapping : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapping, GivesTheGamesCode) {
    const KeyCase& k = GetParam();
    EXPECT_EQ(sdl::game_key(k.sym, k.scan), k.code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    ::testing::Values(KeyCase{"a", SDLK_a, SDL_SCANCODE_A, 65}, KeyCase{"z", SDLK_z, SDL_SCANCODE_Z, 90},
                      KeyCase{"s", SDLK_s, SDL_SCANCODE_S, 'S'}, KeyCase{"capital_x", 'X', SDL_SCANCODE_X, 'X'},
                      KeyCase{"cyrillic_layout_a", 0x0444, SDL_SCANCODE_A, 'A'},
                      KeyCase{"azerty_a_key", SDLK_a, SDL_SCANCODE_Q, 'A'},
                      KeyCase{"zero", SDLK_0, SDL_SCANCODE_0, 48}, KeyCase{"nine", SDLK_9, SDL_SCANCODE_9, 57},
                      KeyCase{"keypad_five", SDLK_KP_5, SDL_SCANCODE_KP_5, '5'},
                      KeyCase{"keypad_zero", SDLK_KP_0, SDL_SCANCODE_KP_0, '0'},
                      KeyCase{"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
                      KeyCase{"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
                      KeyCase{"phone_back", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, 8},
                      KeyCase{"phone_back_scancode_only", SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, 8},
                      KeyCase{"return", SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
                      KeyCase{"keypad_enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
                      KeyCase{"space", SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
                      KeyCase{"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 37}, KeyCase{"up", SDLK_UP, SDL_SCANCODE_UP, 38},
                      KeyCase{"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
                      KeyCase{"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
                      KeyCase{"f11", SDLK_F11, SDL_SCANCODE_F11, 122},
                      KeyCase{"f10_unmapped", SDLK_F10, SDL_SCANCODE_F10, -1},
                      KeyCase{"shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
                      KeyCase{"right_ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},
                      KeyCase{"plus_on_the_equals_key", SDLK_EQUALS, SDL_SCANCODE_EQUALS, 107},
                      KeyCase{"keypad_minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 109},
                      KeyCase{"tab_unmapped", SDLK_TAB, SDL_SCANCODE_TAB, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class InputTest : public sdl_test::SdlTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(runtime().start_video(error)) << error;
        canvas = sdl::SdlCanvas::open_window(error);
        ASSERT_TRUE(canvas) << error;
        SDL_Window* w = canvas->window();
        ASSERT_NE(w, nullptr);
        // The made-up events carry this id, as real ones from the window would.
        window_id = SDL_GetWindowID(w);
        input = std::make_unique<sdl::SdlInput>(*canvas);
        // Pumping first brings what the driver still holds into the queue. A flush alone could
        // leave some of it to turn up in the first frame of a test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
    }
    void TearDown() override {
        input.reset();
        canvas.reset();
    }

    void frame() {
        state.begin_frame();
        input->poll(frame_++, state);
    }
    // SDL copies the event, so passing a local is enough. A result of 0 means that a filter
    // dropped it, and that fails here as an error does. The assertion leaves only this helper, and
    // the test goes on.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The position is a fraction of the window from 0 to 1, not pixels. The id ties a finger's
    // motion and lifting to its first touch.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window_id;
        push(e);
    }
    // Positions are window pixels. A source of 0 stands for a real mouse, and SDL_TOUCH_MOUSEID
    // marks the events SDL makes out of touches.
    void mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window_id;
        e.button.which = which;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // The event's button mask stays zero, so a drag has to be recognised from the button event
    // before it.
    void mouse_motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    void key(Uint32 type, SDL_Keycode sym, SDL_Scancode scan, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window_id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        push(e);
    }
    // The size is read back because a driver may refuse or change it, and the letterbox numbers
    // hold only for the exact size. The events of the resize are dropped, so the next frame polls
    // only what the test pushes.
    void resize(int w, int h) {
        SDL_SetWindowSize(canvas->window(), w, h);
        SDL_PumpEvents();
        int aw = 0, ah = 0;
        SDL_GetWindowSize(canvas->window(), &aw, &ah);
        ASSERT_EQ(aw, w) << "the dummy driver did not resize the window";
        ASSERT_EQ(ah, h);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    std::unique_ptr<sdl::SdlCanvas> canvas;
    std::unique_ptr<sdl::SdlInput> input;
    InputState state;
    Uint32 window_id = 0;
    long frame_ = 0;
};

TEST_F(InputTest, FingersTakeTheFirstFreeSlots) {
    // On the 1280x720 screen, 0.25 across is 320 and 0.5 down is 360; the second finger's 0.75 and
    // 0.25 give 960 and 180.
    finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 200, 0.75f, 0.25f);
    frame();
    EXPECT_TRUE(state.touch[0].down && state.touch[0].pressed);
    EXPECT_DOUBLE_EQ(state.touch[0].x, 320);
    EXPECT_DOUBLE_EQ(state.touch[0].y, 360);
    EXPECT_TRUE(state.touch[1].down && state.touch[1].pressed);
    EXPECT_DOUBLE_EQ(state.touch[1].x, 960);
    EXPECT_DOUBLE_EQ(state.touch[1].y, 180);

    // One finger moves while the other lifts in the same frame. The one that stays must keep slot
    // 1 and not slide into the freed slot 0.
    finger(SDL_FINGERMOTION, 200, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 100, 0.25f, 0.5f);
    frame();
    EXPECT_TRUE(state.touch[0].released);
    EXPECT_FALSE(state.touch[0].down);
    EXPECT_TRUE(state.touch[1].down);
    EXPECT_FALSE(state.touch[1].pressed) << "a held finger is pressed only in its first frame";
    EXPECT_DOUBLE_EQ(state.touch[1].x, 640);
    EXPECT_DOUBLE_EQ(state.touch[1].y, 360);

    finger(SDL_FINGERDOWN, 300, 0.0f, 0.0f);  // the freed slot 0 comes back
    frame();
    EXPECT_TRUE(state.touch[0].pressed);
    EXPECT_TRUE(state.touch[1].down);
    EXPECT_FALSE(state.touch[2].down);
}

TEST_F(InputTest, FiveFingersAtMost) {
    // The fingers have ids 10 to 15 and stand at x = 0, 128, 256, 384, 512 and 640. Only the sixth
    // is at 640, so a touch found there later would have taken its motion.
    for (int i = 0; i < 6; ++i) finger(SDL_FINGERDOWN, 10 + i, 0.1f * static_cast<float>(i), 0.5f);
    frame();
    for (int i = 0; i < engine::touch_count; ++i) EXPECT_TRUE(state.touch[i].down) << "touch " << i;
    finger(SDL_FINGERUP, 15, 0.5f, 0.5f);  // the sixth finger had no slot
    finger(SDL_FINGERMOTION, 15, 0.5f, 0.5f);
    frame();
    for (int i = 0; i < engine::touch_count; ++i) {
        EXPECT_TRUE(state.touch[i].down) << "the slotless finger lifted touch " << i;
        EXPECT_NE(state.touch[i].x, 640) << "the slotless finger moved touch " << i;
    }
}

TEST_F(InputTest, TheMouseIsTouchZero) {
    mouse_motion(50, 50);  // not held: no touch
    frame();
    EXPECT_FALSE(state.touch[0].down);
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200);
    frame();
    EXPECT_TRUE(state.touch[0].pressed);
    EXPECT_DOUBLE_EQ(state.touch[0].x, 100);
    EXPECT_DOUBLE_EQ(state.touch[0].y, 200);
    mouse_motion(300, 400);
    frame();
    EXPECT_TRUE(state.touch[0].down);
    EXPECT_DOUBLE_EQ(state.touch[0].x, 300);
    EXPECT_DOUBLE_EQ(state.touch[0].y, 400);
    // The release has a position of its own, away from the last motion, and the touch must end
    // there: 310, not 300.
    mouse_button(SDL_MOUSEBUTTONUP, 310, 410);
    frame();
    EXPECT_TRUE(state.touch[0].released);
    EXPECT_DOUBLE_EQ(state.touch[0].x, 310);
}

TEST_F(InputTest, MouseEventsMadeFromFingersAndOtherButtonsAreIgnored) {
    // SDL can report one finger both as a touch and as a mouse. Taking both would count it twice.
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_FALSE(state.touch[0].down);
    // Now the real mouse is held, and the motion and release made from a finger must neither move
    // nor lift it.
    mouse_button(SDL_MOUSEBUTTONDOWN, 100, 200);
    mouse_motion(500, 500, SDL_TOUCH_MOUSEID);
    mouse_button(SDL_MOUSEBUTTONUP, 500, 500, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(state.touch[0].down);
    EXPECT_DOUBLE_EQ(state.touch[0].x, 100);
}

TEST_F(InputTest, KeysPressHoldAndRelease) {
    key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A);
    // Escape counts as two keys, escape and back. With A that makes the three held keys checked
    // below. It is not let go in the second frame, where back must still be held.
    key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB);
    frame();
    EXPECT_TRUE(state.key_pressed('A'));
    EXPECT_TRUE(state.key_pressed(engine::key::back)) << "Escape is the back key too";
    EXPECT_TRUE(state.key_pressed(engine::key::escape));
    EXPECT_EQ(state.held.size(), 3u) << "Tab has no game code";
    key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A);
    frame();
    EXPECT_TRUE(state.key_released('A'));
    EXPECT_FALSE(state.key_held('A'));
    EXPECT_TRUE(state.key_held(engine::key::back));
}

TEST_F(InputTest, KeyRepeatsAreNotPresses) {
    // No first press comes before this repeat, so the key must stay up altogether, not merely
    // unpressed.
    key(SDL_KEYDOWN, SDLK_SPACE, SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_FALSE(state.key_held(engine::key::space));
    EXPECT_FALSE(state.key_pressed(engine::key::space));
}

TEST_F(InputTest, LosingFocusLetsGoOfKeys) {
    key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT);
    frame();
    ASSERT_TRUE(state.key_held(engine::key::left));
    // No key-up is pushed. A window without the focus would not get one, and the key would stay
    // held for good, so the loss itself has to release it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    e.window.windowID = window_id;
    push(e);
    frame();
    EXPECT_FALSE(state.key_held(engine::key::left));
    EXPECT_TRUE(state.key_released(engine::key::left));
}

TEST_F(InputTest, ClosingTheWindowQuits) {
    frame();
    EXPECT_FALSE(state.quit);
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    frame();
    EXPECT_TRUE(state.quit);
}

TEST_F(InputTest, F11TogglesFullscreen) {
    // The desktop flag includes the bit of plain fullscreen, so this is true for either kind.
    auto fullscreen = [&] { return (SDL_GetWindowFlags(canvas->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    ASSERT_FALSE(fullscreen());
    key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    frame();
    EXPECT_TRUE(state.key_pressed(engine::key::f11));
    EXPECT_TRUE(fullscreen());
    // Release and press arrive in one poll, and the second press must still toggle back.
    key(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11);
    key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    frame();
    EXPECT_FALSE(fullscreen());
}

TEST_F(InputTest, TheWindowMakesEverySpriteFrameAfterShownFrames) {
    const int total = canvas->sprite_frames_total();
    int expected_total = 0;
    // A sprite that lists no frames still counts as one.
    for (const art::SpriteInfo& s : art::sprites()) expected_total += std::max(1, s.frames);
    EXPECT_EQ(total, expected_total);
    const int at_start = canvas->sprite_frames_made();
    EXPECT_LT(at_start, total) << "the window made every sprite before showing anything";
    // The thread rasterises; shown frames make the textures. A generous bound on the wall clock, not
    // a speed target: it only keeps a broken thread from hanging the test.
    const Uint64 give_up = SDL_GetTicks64() + 60000;
    int last = at_start;
    // Ends when all textures are made or the time is up; in the second case the check after the
    // loop fails. The count may stand still for a frame while the thread works, but must not fall.
    while (last < total && SDL_GetTicks64() < give_up) {
        canvas->begin_frame();
        canvas->end_frame();
        const int now = canvas->sprite_frames_made();
        ASSERT_GE(now, last);
        last = now;
        if (last < total) SDL_Delay(1);
    }
    EXPECT_EQ(last, total) << "shown frames stopped making sprite textures";
    // One more frame after the last texture must not push the count past the total.
    canvas->end_frame();
    EXPECT_EQ(canvas->sprite_frames_made(), total);
}

struct LetterboxCase {
    const char* name;
    int win_w, win_h;
    int wx, wy;     // a window pixel
    double sx, sy;  // the screen point under it
};
void PrintTo(const LetterboxCase& c, std::ostream* os) { *os << c.name; }

// Takes the window and event helpers from InputTest and adds the case as a parameter.
class Letterbox : public InputTest, public ::testing::WithParamInterface<LetterboxCase> {};

TEST_P(Letterbox, WindowPointsMapThroughTheBars) {
    const LetterboxCase& k = GetParam();
    // Comes before any mapping, since the scale and the bars depend on the window's size.
    resize(k.win_w, k.win_h);
    double sx = 0, sy = 0;
    canvas->window_to_screen(k.wx, k.wy, sx, sy);
    EXPECT_NEAR(sx, k.sx, 1.0) << "window_to_screen";
    EXPECT_NEAR(sy, k.sy, 1.0) << "window_to_screen";

    // The same spot clicked with the mouse, and touched by a finger (SDL reports fingers as
    // fractions of the window).
    mouse_button(SDL_MOUSEBUTTONDOWN, k.wx, k.wy);
    frame();
    EXPECT_NEAR(state.touch[0].x, k.sx, 1.0) << "mouse";
    EXPECT_NEAR(state.touch[0].y, k.sy, 1.0) << "mouse";
    // The mouse lets go in the same poll in which the finger lands, so the finger must find slot 0
    // free again.
    mouse_button(SDL_MOUSEBUTTONUP, k.wx, k.wy);
    // The fraction is of the whole window, bars included. In the wide_bars case 480 of 1920 is
    // 0.25, which must give 160 and not a quarter of 1280.
    finger(SDL_FINGERDOWN, 7, static_cast<float>(k.wx) / static_cast<float>(k.win_w),
           static_cast<float>(k.wy) / static_cast<float>(k.win_h));
    frame();
    EXPECT_TRUE(state.touch[0].pressed);
    EXPECT_NEAR(state.touch[0].x, k.sx, 1.0) << "finger";
    EXPECT_NEAR(state.touch[0].y, k.sy, 1.0) << "finger";
}

// The scale is the smaller of width / 1280 and height / 720, and what is left over is split
// between two equal bars. For small_tall_bars that is 0.75 with bars of 90: 105 / 0.75 = 140, and
// (546 - 90) / 0.75 = 608.
INSTANTIATE_TEST_SUITE_P(
    Windows, Letterbox,
    ::testing::Values(LetterboxCase{"same_size", 1280, 720, 100, 650, 100, 650},
                      LetterboxCase{"half_size", 640, 360, 160, 300, 320, 600},
                      // 1920x720: the picture is 1280 wide in the middle, 320-pixel bars each side.
                      LetterboxCase{"wide_bars", 1920, 720, 480, 180, 160, 180},
                      LetterboxCase{"wide_bars_right", 1920, 720, 1500, 600, 1180, 600},
                      // 1280x1080: 1280x720 with 180-pixel bars above and below.
                      LetterboxCase{"tall_bars", 1280, 1080, 320, 270, 320, 90},
                      // 960x720: three quarters the size, 90-pixel bars above and below.
                      LetterboxCase{"small_tall_bars", 960, 720, 105, 546, 140, 608},
                      LetterboxCase{"double_size", 2560, 1440, 200, 1000, 100, 500}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(InputTest, TypedTextArrivesForTheFrameItWasTypedIn) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window_id;
    // The text goes into a fixed array inside the event, so the copy is bounded and always ends in
    // a null. The accented letter shows that text beyond ASCII arrives unchanged.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "ñ1");
    push(e);
    frame();
    EXPECT_EQ(state.text, "ñ1");
    // Nothing is pushed before this frame, so text still there would be left over from the last
    // one.
    frame();
    EXPECT_EQ(state.text, "") << "typed text lasts one frame";
}
