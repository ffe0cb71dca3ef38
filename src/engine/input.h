// Touches, keys and the sources that feed them: the window's events or a script.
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
constexpr int f11 = 122;
}  // namespace key

struct Touch {
    bool down = false;      ///< held this frame
    bool pressed = false;   ///< went down this frame
    bool released = false;  ///< was lifted this frame
    double x = 0, y = 0;    ///< screen pixels of the 1280x720 view
    bool from_keys = false; ///< held by the keyboard standing in for a finger
};

/// What the player does, as of the current frame.
struct InputState {
    std::array<Touch, touch_count> touch;
    std::set<int> held, pressed, released;
    std::string text;   ///< characters typed this frame (UTF-8), for text fields
    bool quit = false;  ///< the window was closed

    bool key_pressed(int k) const { return pressed.count(k) > 0; }
    bool key_released(int k) const { return released.count(k) > 0; }
    bool key_held(int k) const { return held.count(k) > 0; }

    /// Forgets this frame's edges (pressed and released) before the next frame's events arrive.
    void begin_frame();
    void touch_down(int i, double x, double y);
    void touch_move(int i, double x, double y);
    void touch_up(int i);
    void key_down(int k);
    void key_up(int k);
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
