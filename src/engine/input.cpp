// Input state edges.
#include "engine/input.h"

namespace engine {

void InputState::begin_frame() {
    for (Touch& t : touch) t.pressed = t.released = false;
    pressed.clear();
    released.clear();
    text.clear();
}

void InputState::touch_down(int i, double x, double y) {
    if (i < 0 || i >= touch_count) return;
    Touch& t = touch[i];
    if (!t.down) t.pressed = true;
    t.down = true;
    t.x = x;
    t.y = y;
}

void InputState::touch_move(int i, double x, double y) {
    if (i < 0 || i >= touch_count) return;
    touch[i].x = x;
    touch[i].y = y;
}

void InputState::touch_up(int i) {
    if (i < 0 || i >= touch_count || !touch[i].down) return;
    touch[i].down = false;
    touch[i].released = true;
}

void InputState::key_down(int k) {
    if (held.insert(k).second) pressed.insert(k);
    if (k == key::escape) key_down(key::back);  // Escape is the back key too
}

void InputState::key_up(int k) {
    if (held.erase(k)) released.insert(k);
    if (k == key::escape) key_up(key::back);
}

}  // namespace engine
