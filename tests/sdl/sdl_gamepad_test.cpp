// Gamepads through SDL's virtual joystick on the dummy drivers: plugging, buttons, stick, d-pad, unplugging.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game.h"
#include "fighters/personaje.h"
#include "sdl_fixture.h"
#include "state/globales.h"
#include "game/korbo.h"
#include "support/world.h"

namespace {

using engine::InputState;

// Plays virtual SDL joysticks into the game's input and checks what comes out. A test attaches a
// device, sets its buttons and axes, runs a frame, and reads the keys, stick and last device from
// the shared input state. Setting a control changes nothing there until the next poll, so each
// check follows a frame. The window has to exist before the input and outlive it. The last test
// hands the input to a whole game and follows the same controls as far as the fighter.
class GamepadTest : public sdl_test::SdlTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(runtime().start_video(error)) << error;
        canvas = sdl::SdlCanvas::open_window(error);
        ASSERT_TRUE(canvas) << error;
        // The dummy window never has the focus, and SDL keeps a gamepad's events from an unfocused game.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // Joysticks of the test's own, so that a virtual one outlives the input that is tested.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        input = std::make_unique<sdl::SdlInput>(*canvas);
        // One poll before the test begins handles the events left by opening the window, so that
        // later frames show only what the test does.
        frame();
    }
    // The pad goes first, while the joystick subsystem is still up, and the input goes before the
    // canvas it was built on. A test that has moved the input away leaves a null pointer here, and
    // resetting that does nothing.
    void TearDown() override {
        unplug();
        input.reset();
        canvas.reset();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // A virtual gamepad with every standard axis and button, as SDL lays them out.
    void plug() {
        // This returns a device index, not an instance id. Indexes shift when a device goes away,
        // so it serves only to open the joystick right after.
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);  // the test's own hold on it, to move its controls
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
    }
    void unplug() {
        if (!joystick) return;
        // The id has to be read before the close, which makes the pointer invalid. Detaching wants
        // a device index, so the loop looks up the one that carries this id now.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    // SDL applies the value at its next joystick update. Controls set between two frames therefore
    // arrive together, and a press and release with no frame between them would leave no trace.
    void button(SDL_GameControllerButton b, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0), 0) << SDL_GetError();
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, a, v), 0) << SDL_GetError();
    }
    // Starts a new input frame before polling, so that the presses and releases a test reads are
    // those of this poll. Held keys carry over in the state.
    void frame() {
        state.begin_frame();
        input->poll(frame_++, state);
    }

    std::unique_ptr<sdl::SdlCanvas> canvas;
    std::unique_ptr<sdl::SdlInput> input;
    // Null while nothing is plugged in, which lets the teardown call unplug() in any case.
    SDL_Joystick* joystick = nullptr;
    int device = -1;
    InputState state;
    long frame_ = 0;
};

// The first frame after plug() handles the added event and opens the pad. The button is pressed
// only after that, and its press and release are each looked for in their own frame.
TEST_F(GamepadTest, PluggedInDuringPlayItIsOpenedAndItsButtonsAreKeys) {
    EXPECT_EQ(input->gamepads(), 0);
    plug();
    frame();
    ASSERT_EQ(input->gamepads(), 1) << "the added device was not opened as a gamepad";
    button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(state.key_pressed(engine::key::gamepad_south));
    EXPECT_EQ(state.last_device, engine::Device::gamepad);
    button(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_TRUE(state.key_released(engine::key::gamepad_south));
}

struct ButtonCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the list.
    const char* name;
    SDL_GameControllerButton button;
    int key;   // the game key it holds
    int also;  // the key it arrives as too, or 0
};
// GoogleTest finds this through the argument's namespace, so it must stay beside the struct.
// Without it a failure prints the case as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class GamepadButtons : public GamepadTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(GamepadButtons, HoldTheirGameKeys) {
    const ButtonCase& c = GetParam();
    plug();
    frame();
    button(c.button, true);
    frame();
    EXPECT_TRUE(state.key_held(c.key));
    // Zero means that the button has no second key, and then there is nothing to check.
    if (c.also) {
        EXPECT_TRUE(state.key_pressed(c.also));
    }
    button(c.button, false);
    frame();
    EXPECT_FALSE(state.key_held(c.key));
    if (c.also) {
        EXPECT_FALSE(state.key_held(c.also));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GamepadButtons,
    ::testing::Values(ButtonCase{"south_attacks", SDL_CONTROLLER_BUTTON_A, engine::key::gamepad_south, 0},
                      ButtonCase{"west_attacks", SDL_CONTROLLER_BUTTON_X, engine::key::gamepad_west, 0},
                      ButtonCase{"east_is_back", SDL_CONTROLLER_BUTTON_B, engine::key::gamepad_east, engine::key::back},
                      ButtonCase{"back_is_back", SDL_CONTROLLER_BUTTON_BACK, engine::key::gamepad_back,
                                 engine::key::back},
                      ButtonCase{"start_confirms", SDL_CONTROLLER_BUTTON_START, engine::key::gamepad_start,
                                 engine::key::enter}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamepadTest, TheLeftStickSteersPastItsDeadZone) {
    plug();
    frame();
    axis(SDL_CONTROLLER_AXIS_LEFTX, 6000);  // about 0.18 of its travel: a resting stick's drift
    frame();
    EXPECT_EQ(state.stick_x, 0);
    EXPECT_EQ(state.last_device, engine::Device::touch) << "drift inside the dead zone is no play";
    // The two ends of an axis differ in size by one, yet both must come out as exactly 1 and -1.
    // Negative y is up.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    frame();
    EXPECT_DOUBLE_EQ(state.stick_x, 1);
    EXPECT_DOUBLE_EQ(state.stick_y, -1);
    EXPECT_EQ(state.last_device, engine::Device::gamepad);
    // 16384 of 32767 is 0.500015, which becomes 0.5 at three decimals.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 16384);
    frame();
    EXPECT_DOUBLE_EQ(state.stick_y, 0.5) << "kept to three decimals, the stick's value is exact in a script";
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick does not steer
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    frame();
    EXPECT_EQ(state.stick_x, 0);
    EXPECT_EQ(state.stick_y, 0);
}

TEST_F(GamepadTest, TheDpadSteersAndWinsOverTheStick) {
    plug();
    frame();
    // The stick is held fully left against the d-pad's right, so a 1 in stick_x can come only from
    // the d-pad. The axis is not touched again, and the -1 after the release is its old value.
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    frame();
    EXPECT_EQ(state.stick_x, 1);
    EXPECT_EQ(state.stick_y, -1);
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    frame();
    EXPECT_EQ(state.stick_x, -1) << "the stick steers again once the d-pad is let go";
    EXPECT_EQ(state.stick_y, 0);
}

TEST_F(GamepadTest, UnpluggedItLetsGoOfWhatItHeld) {
    plug();
    frame();
    button(SDL_CONTROLLER_BUTTON_X, true);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    frame();
    ASSERT_TRUE(state.key_held(engine::key::gamepad_west));
    ASSERT_EQ(state.stick_x, 1);
    // The button and the stick are still held when the device goes, and the test sends no release
    // for either. The input must let go of them itself.
    unplug();
    frame();
    EXPECT_EQ(input->gamepads(), 0);
    EXPECT_FALSE(state.key_held(engine::key::gamepad_west));
    EXPECT_TRUE(state.key_released(engine::key::gamepad_west));
    EXPECT_EQ(state.stick_x, 0);

    plug();  // and plugged in again, it plays again
    frame();
    EXPECT_EQ(input->gamepads(), 1);
    button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(state.key_pressed(engine::key::gamepad_south));
}

TEST_F(GamepadTest, TwoGamepadsHoldOneKeyUntilBothLetGo) {
    plug();
    // The fixture keeps track of one joystick only. The teardown unplugs this first one, while the
    // second has to be closed and detached by the test.
    SDL_Joystick* first = joystick;
    const int second_device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(second_device, 0) << SDL_GetError();
    SDL_Joystick* second = SDL_JoystickOpen(second_device);
    ASSERT_NE(second, nullptr);
    frame();
    ASSERT_EQ(input->gamepads(), 2);
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
    frame();
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, 0);
    frame();
    EXPECT_TRUE(state.key_held(engine::key::gamepad_south)) << "the second pad still holds it";
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 0);
    frame();
    EXPECT_FALSE(state.key_held(engine::key::gamepad_south));
    const SDL_JoystickID id = SDL_JoystickInstanceID(second);
    SDL_JoystickClose(second);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

TEST_F(GamepadTest, AGamepadPluggedInBeforeTheGameStartsIsOpened) {
    // The setup's input has already started without a pad, so a new one is built with the pad in
    // place.
    input.reset();
    plug();
    input = std::make_unique<sdl::SdlInput>(*canvas);
    // Pumping brings the added event into the queue and the flush drops it. A count of one must
    // then come from the input's constructor.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // even were its added event lost
    EXPECT_EQ(input->gamepads(), 1);
    frame();
    EXPECT_EQ(input->gamepads(), 1) << "its added event opened it a second time";
    button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    EXPECT_TRUE(state.key_pressed(engine::key::gamepad_south));
}

// The whole way: SDL's events, the input state, the pad's stand-in finger, the player's fighter.
TEST_F(GamepadTest, AGamepadPlaysABout) {
    plug();
    // Declared before the game so that it outlives it, as locals are destroyed in reverse order.
    korbo_test::TempDir dir;
    engine::Services services;
    // From here on game.frame() does the polling. The fixture's own frame() would follow a null
    // pointer.
    services.input = std::move(input);
    engine::GameConfig config;
    config.workdir = dir.path();
    engine::Game game(config, std::move(services));
    preparar_juego(game);
    ASSERT_TRUE(game.start("nivel1"));
    for (int f = 0; f < 62; ++f) game.frame();  // the countdown
    ASSERT_EQ(globales(game).jugabilidad, 1);
    personaje* p = game.room().get(globales(game).jugador[0]);
    ASSERT_NE(p, nullptr);

    // 23170 of 32767 is 0.707 on each axis, a full push at 45 degrees. Angles run anticlockwise
    // from the right, so left is 180 further down.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 23170);  // up and to the right, 45 degrees
    axis(SDL_CONTROLLER_AXIS_LEFTY, -23170);
    game.frame();
    EXPECT_EQ(globales(game).direccion, 45);
    EXPECT_EQ(p->salto, 1) << "up and to the right jumps";
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    game.frame();
    EXPECT_EQ(globales(game).direccion, 180);
    button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    game.frame();
    EXPECT_FALSE(globales(game).direccion);

    // The hit shows in the same game frame as the press and is gone in the frame of the release.
    button(SDL_CONTROLLER_BUTTON_X, true);
    game.frame();
    EXPECT_EQ(p->pegar, 1);
    EXPECT_EQ(game.input.last_device, engine::Device::gamepad);
    button(SDL_CONTROLLER_BUTTON_X, false);
    game.frame();
    EXPECT_EQ(p->pegar, 0);
}

}  // namespace
