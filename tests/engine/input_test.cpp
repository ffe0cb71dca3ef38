// The input state's edges: taps shorter than a frame, keys that arrive as other keys, the last device.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/script.h"

namespace {

using engine::Device;
using engine::InputState;

// What touch 0 shows in each frame: d(own), p(ressed), r(eleased), or - for none of them.
std::string touch_flags(const engine::Touch& t) {
    // Always three characters in a fixed order, so one string comparison checks all the flags at
    // once: "dpr" is a touch that shows as down, pressed and released in the same frame.
    std::string s;
    s += t.down ? 'd' : '-';
    s += t.pressed ? 'p' : '-';
    s += t.released ? 'r' : '-';
    return s;
}

struct TouchCase {
    const char* name;
    std::function<void(InputState&)> frame1, frame2;  // events of two frames
    const char* flags1;
    const char* flags2;
    const char* flags3;  // a third frame without events
};
// GoogleTest calls this to print the parameter; without it a failure would show the raw bytes of
// the struct.
void PrintTo(const TouchCase& c, std::ostream* os) { *os << c.name; }

class TouchEdges : public ::testing::TestWithParam<TouchCase> {};

TEST_P(TouchEdges, EachFrameShowsWhatAReaderNeeds) {
    const TouchCase& c = GetParam();
    InputState s;
    // Each frame begins before its events are applied, as in the later tests. `begin_frame` clears
    // the edges of the frame before and carries out a lift that was held back.
    s.begin_frame();
    c.frame1(s);
    EXPECT_EQ(touch_flags(s.touch[0]), c.flags1) << "frame 1";
    s.begin_frame();
    c.frame2(s);
    EXPECT_EQ(touch_flags(s.touch[0]), c.flags2) << "frame 2";
    // A frame without events shows that no edge lasts longer than its own frame and that no
    // held-back lift is still waiting.
    s.begin_frame();
    EXPECT_EQ(touch_flags(s.touch[0]), c.flags3) << "frame 3";
}

auto nothing = [](InputState&) {};

// A lift in a later frame than its press shows at once: "dp-" and then "--r". Only a lift in the
// same frame as the press is put off until the next `begin_frame`, so that a reader looking once
// per frame still sees the touch down.
INSTANTIATE_TEST_SUITE_P(
    Taps, TouchEdges,
    ::testing::Values(
        TouchCase{"held_then_lifted", [](InputState& s) { s.touch_down(0, 1, 2); },
                  [](InputState& s) { s.touch_up(0); }, "dp-", "--r", "---"},
        // The quick tap: held for the frame it came in, let go at the start of the next.
        TouchCase{"down_and_up_in_one_frame",
                  [](InputState& s) {
                      s.touch_down(0, 1, 2);
                      s.touch_up(0);
                  },
                  nothing, "dp-", "--r", "---"},
        TouchCase{"down_up_down_in_one_frame_is_one_touch",
                  [](InputState& s) {
                      // The second press cancels the lift that was waiting, so frame 2 shows "d--"
                      // with neither a release nor a new press. The readers see one continuous
                      // touch.
                      s.touch_down(0, 1, 2);
                      s.touch_up(0);
                      s.touch_down(0, 3, 4);
                  },
                  nothing, "dp-", "d--", "d--"},
        TouchCase{"held_touch_lifted_and_put_down_again",
                  [](InputState& s) { s.touch_down(0, 1, 2); },
                  [](InputState& s) {
                      // This touch was already down when the frame began, so its lift is not put
                      // off. The release and the new press both show in this frame, giving "dpr".
                      s.touch_up(0);
                      s.touch_down(0, 3, 4);
                  },
                  "dp-", "dpr", "d--"},
        TouchCase{"a_quick_tap_then_a_new_touch_at_once",
                  [](InputState& s) {
                      // The lift waits until frame 2 begins and sets the released flag there. The
                      // new press in that frame then adds down and pressed without clearing it, so
                      // the result is again "dpr".
                      s.touch_down(0, 1, 2);
                      s.touch_up(0);
                  },
                  [](InputState& s) { s.touch_down(0, 3, 4); }, "dp-", "dpr", "d--"},
        TouchCase{"lifting_a_touch_that_is_not_down_does_nothing", [](InputState& s) { s.touch_up(0); }, nothing,
                  "---", "---", "---"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputState, AQuickTapKeepsWhereItWas) {
    InputState s;
    s.touch_down(2, 1100, 650);
    s.touch_move(2, 1110, 655);
    // A lift carries no position, so the place of the last move has to be kept, both now and after
    // the next `begin_frame`.
    s.touch_up(2);
    EXPECT_DOUBLE_EQ(s.touch[2].x, 1110);
    EXPECT_DOUBLE_EQ(s.touch[2].y, 655);
    s.begin_frame();
    EXPECT_DOUBLE_EQ(s.touch[2].x, 1110) << "a lifted touch keeps its last place for the readers of the lift";
}

TEST(InputState, AKeyTappedWithinOneFrameIsHeldForThatFrame) {
    InputState s;
    s.key_down(engine::key::space);
    // The key follows the same rule as a touch: a release in the frame of its press is held back,
    // so the key still counts as held and not yet released until `begin_frame`.
    s.key_up(engine::key::space);
    EXPECT_TRUE(s.key_held(engine::key::space));
    EXPECT_TRUE(s.key_pressed(engine::key::space));
    EXPECT_FALSE(s.key_released(engine::key::space));
    s.begin_frame();
    EXPECT_FALSE(s.key_held(engine::key::space));
    EXPECT_TRUE(s.key_released(engine::key::space));
    EXPECT_FALSE(s.key_pressed(engine::key::space));
    s.begin_frame();
    EXPECT_FALSE(s.key_released(engine::key::space));
}

TEST(InputState, AKeyTappedAndPressedAgainWithinOneFrameStaysHeld) {
    InputState s;
    s.key_down('A');
    s.key_up('A');
    // Pressing again removes the waiting release. If it stayed, `begin_frame` would let go of a
    // key that is in fact down.
    s.key_down('A');
    s.begin_frame();
    EXPECT_TRUE(s.key_held('A'));
    EXPECT_FALSE(s.key_released('A'));
}

struct AliasCase {
    const char* name;
    int key;
    int also;  // the key it arrives as too
};
void PrintTo(const AliasCase& c, std::ostream* os) { *os << c.name; }

class KeyAliases : public ::testing::TestWithParam<AliasCase> {};

TEST_P(KeyAliases, ArriveAsTheirOtherKeyAndLeaveWithIt) {
    const AliasCase& c = GetParam();
    InputState s;
    // One event sets two keys: the key itself and the one it stands for. Code that asks only for
    // back or enter therefore needs no knowledge of escape or the gamepad.
    s.key_down(c.key);
    EXPECT_TRUE(s.key_pressed(c.key));
    EXPECT_TRUE(s.key_pressed(c.also));
    s.begin_frame();
    // The press was in an earlier frame, so this release shows at once, and it must take the other
    // key with it or that key would stay held.
    s.key_up(c.key);
    EXPECT_TRUE(s.key_released(c.also));
    EXPECT_FALSE(s.key_held(c.also));
    // and a tap within one frame holds both for that frame
    s.begin_frame();
    // Both calls fall in one frame, so the held-back release has to cover the other key too; it is
    // let go with the first at the next `begin_frame`.
    s.key_down(c.key);
    s.key_up(c.key);
    EXPECT_TRUE(s.key_held(c.also));
    s.begin_frame();
    EXPECT_TRUE(s.key_released(c.also));
    EXPECT_FALSE(s.key_held(c.also));
}

// Three different keys lead to back and one to enter. The table goes one way only: it does not say
// that pressing back also sets escape.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAliases,
                         ::testing::Values(AliasCase{"escape_is_back", engine::key::escape, engine::key::back},
                                           AliasCase{"gamepad_east_is_back", engine::key::gamepad_east,
                                                     engine::key::back},
                                           AliasCase{"gamepad_back_is_back", engine::key::gamepad_back,
                                                     engine::key::back},
                                           AliasCase{"gamepad_start_is_enter", engine::key::gamepad_start,
                                                     engine::key::enter}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* name;
    // The device in use before the event. It differs from the expected one where the event should
    // count as use, and equals it where the event should be ignored.
    Device before;
    std::function<void(InputState&)> event;
    Device after;
};
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

class LastDevice : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(LastDevice, FollowsWhatThePlayerLastUsed) {
    const DeviceCase& c = GetParam();
    InputState s;
    // Set directly, so that no earlier event is needed to bring the state to its starting device.
    s.last_device = c.before;
    c.event(s);
    // The names are compared instead of the enum values, so a failure prints a readable word.
    EXPECT_EQ(engine::device_name(s.last_device), std::string(engine::device_name(c.after)));
}

// Presses, touches and a stick pushed away from the centre count as use. A stick returning or
// staying put, a finger that stands in for keys, and a key let go do not change the device.
INSTANTIATE_TEST_SUITE_P(
    Events, LastDevice,
    ::testing::Values(
        DeviceCase{"a_key", Device::touch, [](InputState& s) { s.key_down('X'); }, Device::keys},
        DeviceCase{"a_gamepad_button", Device::keys, [](InputState& s) { s.key_down(engine::key::gamepad_south); },
                   Device::gamepad},
        DeviceCase{"a_touch", Device::gamepad, [](InputState& s) { s.touch_down(1, 5, 5); }, Device::touch},
        DeviceCase{"the_stick_leaving_the_centre", Device::touch, [](InputState& s) { s.set_stick(0.5, 0); },
                   Device::gamepad},
        DeviceCase{"the_stick_coming_back_to_the_centre", Device::keys,
                   [](InputState& s) {
                       // The old position is written to the field, because pushing the stick
                       // through `set_stick` would already switch the device to the gamepad.
                       s.stick_x = 1;
                       s.set_stick(0, 0);
                   },
                   Device::keys},
        DeviceCase{"a_stick_that_stays_put", Device::keys,
                   [](InputState& s) {
                       // The stick already stands at 1, so the call below reports the same
                       // position again. A gamepad that lies still and repeats its state must not
                       // take over from the keys.
                       s.stick_x = 1;
                       s.set_stick(1, 0);
                   },
                   Device::keys},
        DeviceCase{"a_stand_in_finger", Device::keys, [](InputState& s) { s.stand_in_down(4, 240, 610); },
                   Device::keys},
        DeviceCase{"a_key_let_go", Device::touch,
                   [](InputState& s) {
                       // Put in the held set directly, since `key_down` would itself make the keys
                       // the last device and hide what the release does.
                       s.held.insert('X');
                       s.key_up('X');
                   },
                   Device::touch}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputState, AStandInFingerIsMarkedAndARealOneTakesItOver) {
    InputState s;
    // This finger is put down on behalf of keys, and `from_keys` tells it from a real one. To the
    // readers it is otherwise an ordinary touch, with the same down and pressed flags.
    s.stand_in_down(3, 1140, 610);
    EXPECT_TRUE(s.touch[3].down && s.touch[3].pressed && s.touch[3].from_keys);
    s.begin_frame();
    s.touch_down(3, 1000, 600);
    EXPECT_FALSE(s.touch[3].from_keys) << "a real finger on the same touch is no stand-in";
    s.begin_frame();
    s.stand_in_up(3);
    EXPECT_TRUE(s.touch[3].released);
    EXPECT_FALSE(s.touch[3].from_keys);
}

TEST(InputScript, StickDeviceAndGamepadKeysPlayIntoTheState) {
    std::string error;
    // The number that opens each script line is the frame it plays in. `poll` is called with that
    // number after `begin_frame`, so the edges it causes belong to the same frame.
    auto script = engine::Script::parse(
        "0 stick 0.6 -0.8\n0 key gamepad_west press\n1 device touch\n2 stick 0 0\n2 key gamepad_start press\n",
        error);
    ASSERT_TRUE(script) << error;
    // The script is moved into the player, so the parsed object must not be used after this.
    engine::ScriptInput in(std::move(*script));
    InputState s;
    s.begin_frame();
    in.poll(0, s);
    EXPECT_DOUBLE_EQ(s.stick_x, 0.6);
    EXPECT_DOUBLE_EQ(s.stick_y, -0.8);
    EXPECT_TRUE(s.key_held(engine::key::gamepad_west));
    EXPECT_EQ(s.last_device, Device::gamepad);
    s.begin_frame();
    in.poll(1, s);
    // The device line changes the last device without any touch event, which lets a script choose
    // it directly.
    EXPECT_EQ(s.last_device, Device::touch);
    s.begin_frame();
    in.poll(2, s);
    EXPECT_EQ(s.stick_x, 0);
    EXPECT_EQ(s.stick_y, 0);
    EXPECT_TRUE(s.key_pressed(engine::key::enter));
    // In this frame the stick only returns to the centre, which does not count as use. It is the
    // start button that brings the gamepad back, and it arrives as enter too.
    EXPECT_EQ(s.last_device, Device::gamepad);
}

TEST(InputScript, DeviceNamesRoundTrip) {
    for (Device d : {Device::touch, Device::keys, Device::gamepad}) {
        Device back = Device::touch;
        // The result comes through the second argument, while the return value says whether the
        // name was known.
        ASSERT_TRUE(engine::device_of(engine::device_name(d), back));
        EXPECT_EQ(back, d);
    }
    Device unused;
    // A name that is not a device is refused with false, so a caller has to check the result
    // before using the device.
    EXPECT_FALSE(engine::device_of("mouse", unused));
}

}  // namespace
