// SDL keys under the game's own key codes: capital letters, digits, the back key and a few more.
#include "sdl/sdl_keys.h"

#include "engine/input.h"

namespace sdl {

int game_key(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL keycodes of letters and digits are their (lower-case) characters in the active layout.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= 'A' && key <= 'Z') return key;
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    // A layout without Latin letters (Cyrillic, Greek) gives its own characters: go by the key's place.
    if (key >= 128 && !(key & SDLK_SCANCODE_MASK) && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return '1' + (key - SDLK_KP_1);
    if (scancode == SDL_SCANCODE_AC_BACK) return engine::key::back;  // the phone's back button
    switch (key) {
        case SDLK_KP_0: return '0';
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return engine::key::back;
        case SDLK_ESCAPE: return engine::key::escape;  // the input state makes it the back key too
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return engine::key::enter;
        case SDLK_SPACE: return engine::key::space;
        case SDLK_LEFT: return engine::key::left;
        case SDLK_UP: return engine::key::up;
        case SDLK_RIGHT: return engine::key::right;
        case SDLK_DOWN: return engine::key::down;
        case SDLK_F11: return engine::key::f11;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return engine::key::ctrl;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return engine::key::shift;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // + shares its key with = on most layouts
        case SDLK_KP_PLUS: return engine::key::plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return engine::key::minus;
        default: return -1;
    }
}

}  // namespace sdl
