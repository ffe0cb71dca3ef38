// Window events as the game's input: fingers and the mouse as touches, keys, closing the window.
#include <SDL.h>

#include "sdl/sdl_backends.h"
#include "sdl/sdl_keys.h"

namespace sdl {

namespace {

int slot_of(const long long (&ids)[engine::touch_count], long long id) {
    for (int i = 0; i < engine::touch_count; ++i)
        if (ids[i] == id) return i;
    return -1;
}

}  // namespace

void SdlInput::poll(long /*frame*/, engine::InputState& state) {
    SDL_Event e;
    double sx = 0, sy = 0;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: state.quit = true; break;
            case SDL_FINGERDOWN: {
                int slot = slot_of(finger_ids_, e.tfinger.fingerId);
                if (slot < 0) slot = slot_of(finger_ids_, -1);
                if (slot < 0) break;  // a sixth finger is not a touch
                finger_ids_[slot] = e.tfinger.fingerId;
                canvas_.touch_to_screen(e.tfinger.x, e.tfinger.y, sx, sy);
                state.touch_down(slot, sx, sy);
                break;
            }
            case SDL_FINGERMOTION: {
                const int slot = slot_of(finger_ids_, e.tfinger.fingerId);
                if (slot < 0) break;
                canvas_.touch_to_screen(e.tfinger.x, e.tfinger.y, sx, sy);
                state.touch_move(slot, sx, sy);
                break;
            }
            case SDL_FINGERUP: {
                const int slot = slot_of(finger_ids_, e.tfinger.fingerId);
                if (slot < 0) break;
                finger_ids_[slot] = -1;
                canvas_.touch_to_screen(e.tfinger.x, e.tfinger.y, sx, sy);
                state.touch_move(slot, sx, sy);
                state.touch_up(slot);
                break;
            }
            // The renderer's logical size makes SDL report the mouse in screen pixels already,
            // through the letterbox. Mouse events that SDL made up from a finger were seen as that finger.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouse_down_ = true;
                state.touch_down(0, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
                state.touch_move(0, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
                mouse_down_ = false;
                state.touch_move(0, e.button.x, e.button.y);
                state.touch_up(0);
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                const int k = game_key(e.key.keysym.sym, e.key.keysym.scancode);
                if (k < 0) break;
                if (k == engine::key::f11) canvas_.toggle_fullscreen();
                state.key_down(k);
                break;
            }
            case SDL_TEXTINPUT:
                state.text += e.text.text;
                break;
            case SDL_KEYUP: {
                const int k = game_key(e.key.keysym.sym, e.key.keysym.scancode);
                if (k >= 0) state.key_up(k);
                break;
            }
            case SDL_WINDOWEVENT:
                // Keys let go while another window had the focus would stay held for good.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    const std::set<int> held = state.held;
                    for (int k : held) state.key_up(k);
                }
                break;
            default: break;
        }
    }
}

}  // namespace sdl
