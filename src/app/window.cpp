// The game in its window: SDL canvas, mixer and events, 30 frames a second.
#include <SDL2/SDL.h>

#include <cstdio>

#include "app/game_setup.h"
#include "app/runners.h"
#include "engine/curl_http.h"
#include "sdl/sdl_backends.h"
#include "shell/korbo.h"

int run_window(const Options& o) {
    sdl::SdlRuntime runtime;
    std::string error;
    std::unique_ptr<sdl::SdlCanvas> canvas;
    if (!runtime.start_video(error) || !(canvas = sdl::SdlCanvas::open_window(error))) {
        std::fprintf(stderr, "korbo: cannot open a window (%s); 'korbo --headless' plays without one\n",
                     error.c_str());
        return 1;
    }
    engine::Services services;
    services.http = std::make_unique<engine::CurlHttp>();
    // The mixer starts SDL's audio itself, quietly: no sound card is this one line.
    if (auto audio = sdl::SdlAudio::open(error)) services.audio = std::move(audio);
    else std::fprintf(stderr, "korbo: playing without sound (%s)\n", error.c_str());
    sdl::SdlCanvas& window = *canvas;
    services.input = std::make_unique<sdl::SdlInput>(window);
    services.canvas = std::move(canvas);
    services.platform = platform_from(o);

    engine::Game game(config_from(o), std::move(services));
    preparar_juego(game);
    std::string room = o.room.empty() ? sala_inicial : o.room;
    if (!game.start(room)) {
        std::fprintf(stderr, "korbo: unknown room '%s'\n", room.c_str());
        return 2;
    }

    const Uint64 tick = SDL_GetPerformanceFrequency() / 30;
    Uint64 next = SDL_GetPerformanceCounter();
    while (!game.quit_requested()) {
        game.frame();
        next += tick;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else if (now - next > tick * 5) next = now;  // far behind (a pause): do not race to catch up
    }
    return 0;
}
