// SDL keys under the game's own key codes.
#pragma once

#include <SDL.h>

namespace sdl {

/// The game's key code of an SDL key, or -1 for a key the game has no code for.
int game_key(SDL_Keycode key, SDL_Scancode scancode);

}  // namespace sdl
