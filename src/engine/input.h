// Touches, keys, a gamepad's stick and the sources that feed them: the window's events or a script.
#pragma once

#include <array>
#include <set>
#include <string>

namespace engine {

constexpr int touch_count = 5;

/// Key codes are the game's own: letters are their capital ASCII code (A = 65), the back key is 8.
namespace key {
constexpr int back = 8;
constexpr int enter = 13;
constexpr int escape = 27;  ///< also arrives as the back key; dialogs read it as cancel
constexpr int space = 32;
constexpr int left = 37, up = 38, right = 39, down = 40;
constexpr int shift = 16, ctrl = 17;  ///< either of each pair
constexpr int plus = 107, minus = 109;  ///< the main row's and the keypad's alike
constexpr int f11 = 122;
/// A gamepad's face buttons by their place; east also arrives as the back key.
constexpr int gamepad_south = 195, gamepad_east = 196, gamepad_west = 197;
constexpr int gamepad_start = 207;  ///< also arrives as Enter
constexpr int gamepad_back = 208;   ///< also arrives as the back key
}  // namespace key

/// A key that a gamepad button sends.
constexpr bool is_gamepad_key(int k) { return k >= key::gamepad_south && k <= key::gamepad_back; }

/// What the player last played with: the on-screen controls make way for keys and gamepads.
enum class Device { touch, keys, gamepad };
/// "touch", "keys" or "gamepad", as scripts name them.
const char* device_name(Device d);
/// The device of a script name; false for an unknown name.
bool device_of(const std::string& name, Device& out);

struct Touch {
    bool down = false;      ///< held this frame
    bool pressed = false;   ///< went down this frame
    bool released = false;  ///< was lifted this frame
    double x = 0, y = 0;    ///< screen pixels of the 1280x720 view
    bool from_keys = false; ///< held by the keyboard or a gamepad standing in for a finger
    bool lift_next = false; ///< went down and up within this frame: lifted at the next frame's start
};

/// What the player does, as of the current frame. A touch or key that goes down and up within one
/// frame is held for that frame and let go at the start of the next, so no reader misses a tap.
struct InputState {
    std::array<Touch, touch_count> touch;
    std::set<int> held, pressed, released;
    std::string text;   ///< characters typed this frame (UTF-8), for text fields
    int wheel = 0;      ///< the mouse wheel's notches this frame: above 0 turned away from the player
    bool quit = false;  ///< the window was closed
    /// A gamepad's steering (left stick or d-pad), -1..1 per axis with y down; 0,0 when centred.
    /// Only its direction counts.
    double stick_x = 0, stick_y = 0;
    Device last_device = Device::touch;

    bool key_pressed(int k) const { return pressed.count(k) > 0; }
    bool key_released(int k) const { return released.count(k) > 0; }
    bool key_held(int k) const { return held.count(k) > 0; }

    /// Forgets this frame's edges (pressed and released) before the next frame's events arrive,
    /// and lets go of what went down and up within the frame before.
    void begin_frame();
    /// A finger: each makes the touch the last device.
    void touch_down(int i, double x, double y);
    void touch_move(int i, double x, double y);
    void touch_up(int i);
    /// A key (a gamepad button's key makes the gamepad the last device, any other key the keys).
    void key_down(int k);
    void key_up(int k);
    /// The gamepad's steering; leaving the centre makes the gamepad the last device.
    void set_stick(double x, double y);
    /// A finger held by keys or a gamepad standing in for one (`from_keys`); leaves the last device.
    void stand_in_down(int i, double x, double y);
    void stand_in_up(int i);
    /// A key that went down and up within this frame, held for it and let go at the next frame's start.
    bool key_lifts_next(int k) const { return lift_next_.count(k) > 0; }

private:
    void press(int k);
    void lift(int k);
    std::set<int> lift_next_;  // keys that went down and up within this frame
};

/// A source of input events, asked once at the start of every frame.
class Input {
public:
    virtual ~Input() = default;
    /// Applies the events of frame `frame` to `state` (after `state.begin_frame()`).
    virtual void poll(long frame, InputState& state) = 0;
};

/// No input at all.
class NoInput final : public Input {
public:
    void poll(long, InputState&) override {}
};

}  // namespace engine
