// The desktop platform: opening web addresses in the browser.
#include <SDL2/SDL.h>

#include <cstdio>

#include "sdl/sdl_backends.h"

namespace sdl {

void SdlPlatform::open_url(const std::string& url) {
    engine::Platform::open_url(url);
    if (SDL_OpenURL(url.c_str()) != 0) std::fprintf(stderr, "korbo: cannot open %s (%s)\n", url.c_str(), SDL_GetError());
}

}  // namespace sdl
