// Window events as the game's input: fingers and the mouse as touches, keys, gamepads, closing the window.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "sdl/sdl_backends.h"
#include "sdl/sdl_keys.h"

namespace sdl {

namespace {

int slot_of(const long long (&ids)[engine::touch_count], long long id) {
    for (int i = 0; i < engine::touch_count; ++i)
        if (ids[i] == id) return i;
    return -1;
}

// The game key of a gamepad button, or -1; the d-pad steers instead.
int pad_key(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return engine::key::gamepad_south;
        case SDL_CONTROLLER_BUTTON_B: return engine::key::gamepad_east;
        case SDL_CONTROLLER_BUTTON_X: return engine::key::gamepad_west;
        case SDL_CONTROLLER_BUTTON_START: return engine::key::gamepad_start;
        case SDL_CONTROLLER_BUTTON_BACK: return engine::key::gamepad_back;
        default: return -1;
    }
}

// A stick axis as -1..1. Kept to three decimals, so that a recorded script holds the very value.
double axis_value(Sint16 v) { return std::round(std::clamp(v / 32767.0, -1.0, 1.0) * 1000) / 1000; }

}  // namespace

// The open gamepads, by SDL's instance id, with what each holds.
struct SdlInput::Gamepads {
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        double stick_x = 0, stick_y = 0;  // the left stick, before the dead zone
        bool left = false, right = false, up = false, down = false;  // the d-pad
        std::set<int> keys;
    };
    std::vector<Pad> pads;
    bool started = false;

    Pad* find(SDL_JoystickID id) {
        for (Pad& p : pads)
            if (p.id == id) return &p;
        return nullptr;
    }
    bool held_by_any(int k) const {
        for (const Pad& p : pads)
            if (p.keys.count(k)) return true;
        return false;
    }

    void open(int device_index) {
        SDL_GameController* c = SDL_GameControllerOpen(device_index);
        if (!c) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (find(id)) {
            SDL_GameControllerClose(c);  // already open: that was only another reference
            return;
        }
        Pad p;
        p.id = id;
        p.controller = c;
        pads.push_back(std::move(p));
    }
    // Lets go of what the pad held, as if every button came up, and closes it.
    void close(SDL_JoystickID id, engine::InputState& state) {
        auto it = std::find_if(pads.begin(), pads.end(), [id](const Pad& p) { return p.id == id; });
        if (it == pads.end()) return;
        std::set<int> keys = std::move(it->keys);
        SDL_GameControllerClose(it->controller);
        pads.erase(it);
        for (int k : keys)
            if (!held_by_any(k)) state.key_up(k);
    }
    void button(SDL_JoystickID id, Uint8 b, bool down, engine::InputState& state) {
        Pad* p = find(id);
        if (!p) return;
        switch (b) {
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: p->left = down; return;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: p->right = down; return;
            case SDL_CONTROLLER_BUTTON_DPAD_UP: p->up = down; return;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: p->down = down; return;
            default: break;
        }
        const int k = pad_key(b);
        if (k < 0) return;
        if (down) {
            if (!held_by_any(k)) state.key_down(k);
            p->keys.insert(k);
        } else if (p->keys.erase(k) && !held_by_any(k)) {
            state.key_up(k);
        }
    }
    void axis(SDL_JoystickID id, Uint8 a, Sint16 v) {
        Pad* p = find(id);
        if (!p) return;
        if (a == SDL_CONTROLLER_AXIS_LEFTX) p->stick_x = axis_value(v);
        else if (a == SDL_CONTROLLER_AXIS_LEFTY) p->stick_y = axis_value(v);
    }
    // Another window has the input: what was held there would stay held for good.
    void let_go() {
        for (Pad& p : pads) {
            p.keys.clear();
            p.stick_x = p.stick_y = 0;
            p.left = p.right = p.up = p.down = false;
        }
    }
    // The steering: the first pad's d-pad that is held, else the first stick past the dead zone.
    void steering(double& x, double& y) const {
        x = y = 0;
        for (const Pad& p : pads) {
            if (p.left != p.right || p.up != p.down) {
                x = (p.right ? 1 : 0) - (p.left ? 1 : 0);
                y = (p.down ? 1 : 0) - (p.up ? 1 : 0);
                return;
            }
        }
        for (const Pad& p : pads) {
            if (std::hypot(p.stick_x, p.stick_y) >= dead_zone) {
                x = p.stick_x;
                y = p.stick_y;
                return;
            }
        }
    }
};

SdlInput::SdlInput(SdlCanvas& canvas) : canvas_(canvas), pads_(std::make_unique<Gamepads>()) {
    pads_->started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!pads_->started) return;
    // Those plugged in already: SDL also queues them as added devices, which then finds them open.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) pads_->open(i);
}

SdlInput::~SdlInput() {
    for (Gamepads::Pad& p : pads_->pads) SDL_GameControllerClose(p.controller);
    pads_->pads.clear();
    if (pads_->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlInput::gamepads() const { return static_cast<int>(pads_->pads.size()); }

void SdlInput::poll(long /*frame*/, engine::InputState& state) {
    SDL_Event e;
    double sx = 0, sy = 0;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED: pads_->open(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: pads_->close(e.cdevice.which, state); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                pads_->button(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, state);
                break;
            case SDL_CONTROLLERAXISMOTION: pads_->axis(e.caxis.which, e.caxis.axis, e.caxis.value); break;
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
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                const int n = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                state.wheel = std::clamp(state.wheel + n, -100, 100);
                break;
            }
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
                    pads_->let_go();
                }
                break;
            default: break;
        }
    }
    double x = 0, y = 0;
    pads_->steering(x, y);
    state.set_stick(x, y);
}

}  // namespace sdl
