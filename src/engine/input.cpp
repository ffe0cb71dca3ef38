// Input state edges, the taps that last less than a frame, and the last device used.
#include "engine/input.h"

namespace engine {

namespace {

// The key a key also arrives as: Escape and the gamepad's east and Back buttons are the back key,
// its Start is Enter. 0 for none.
int alias_of(int k) {
    switch (k) {
        case key::escape:
        case key::gamepad_east:
        case key::gamepad_back: return key::back;
        case key::gamepad_start: return key::enter;
        default: return 0;
    }
}

}  // namespace

const char* device_name(Device d) {
    switch (d) {
        case Device::keys: return "keys";
        case Device::gamepad: return "gamepad";
        default: return "touch";
    }
}

bool device_of(const std::string& name, Device& out) {
    for (Device d : {Device::touch, Device::keys, Device::gamepad}) {
        if (name == device_name(d)) {
            out = d;
            return true;
        }
    }
    return false;
}

void InputState::begin_frame() {
    for (Touch& t : touch) {
        t.pressed = t.released = false;
        if (t.lift_next) {
            t.lift_next = false;
            t.down = false;
            t.released = true;
            t.from_keys = false;
        }
    }
    pressed.clear();
    released.clear();
    for (int k : lift_next_)
        if (held.erase(k)) released.insert(k);
    lift_next_.clear();
    text.clear();
    wheel = 0;
}

void InputState::touch_down(int i, double x, double y) {
    if (i < 0 || i >= touch_count) return;
    stand_in_down(i, x, y);
    touch[i].from_keys = false;
    last_device = Device::touch;
}

void InputState::touch_move(int i, double x, double y) {
    if (i < 0 || i >= touch_count) return;
    touch[i].x = x;
    touch[i].y = y;
}

void InputState::touch_up(int i) {
    if (i < 0 || i >= touch_count || !touch[i].down) return;
    Touch& t = touch[i];
    if (t.pressed) {
        t.lift_next = true;  // a tap shorter than a frame still shows as down for this one
        return;
    }
    t.down = false;
    t.released = true;
}

void InputState::stand_in_down(int i, double x, double y) {
    if (i < 0 || i >= touch_count) return;
    Touch& t = touch[i];
    if (!t.down) t.pressed = true;
    t.down = true;
    t.lift_next = false;  // down again before the tap's lift: one longer touch
    t.x = x;
    t.y = y;
    t.from_keys = true;
}

void InputState::stand_in_up(int i) {
    if (i < 0 || i >= touch_count || !touch[i].down) return;
    touch_up(i);
    if (!touch[i].down) touch[i].from_keys = false;  // a lift left for the next frame clears it then
}

void InputState::key_down(int k) {
    press(k);
    last_device = is_gamepad_key(k) ? Device::gamepad : Device::keys;
}

void InputState::key_up(int k) { lift(k); }

void InputState::press(int k) {
    if (held.insert(k).second) pressed.insert(k);
    lift_next_.erase(k);
    if (int a = alias_of(k)) press(a);
}

void InputState::lift(int k) {
    if (!held.count(k)) return;
    if (pressed.count(k)) {
        lift_next_.insert(k);  // a key tapped within one frame is held for that frame
    } else {
        held.erase(k);
        released.insert(k);
    }
    if (int a = alias_of(k)) lift(a);
}

void InputState::set_stick(double x, double y) {
    if ((x != 0 || y != 0) && (x != stick_x || y != stick_y)) last_device = Device::gamepad;
    stick_x = x;
    stick_y = y;
}

}  // namespace engine
