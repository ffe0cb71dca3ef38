// SDL, SDL_ttf and SDL_image started and stopped for the process; video and audio on request.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "sdl/sdl_backends.h"

namespace sdl {

namespace {

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

SdlRuntime::SdlRuntime() {
    // Fingers and the mouse are both read as touches: neither may pose as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Phones and desktops alike: keep the game in landscape and let it run while windows move.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_Init(SDL_INIT_EVENTS);
    TTF_Init();
    IMG_Init(IMG_INIT_PNG);
}

SdlRuntime::~SdlRuntime() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

bool SdlRuntime::start_video(std::string& error) {
    // An explicitly chosen driver (dummy, offscreen, kmsdrm) needs no display server.
    if (!env_set("SDL_VIDEODRIVER") && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    return true;
}

bool SdlRuntime::start_audio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace sdl
