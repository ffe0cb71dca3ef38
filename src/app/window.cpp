// The game in its window: SDL canvas, mixer and events, 30 frames a second.
#include <SDL2/SDL.h>

#include <cstdio>

#include "app/game_setup.h"
#include "app/runners.h"
#include "engine/curl_http.h"
#include "sdl/sdl_backends.h"
#include "game/korbo.h"

namespace {

// Runs the game in a window at a steady 30 frames a second. Options and level file are checked
// before SDL starts, then window, sound, input and platform are gathered into the services that
// the game takes over. The loop plays one frame at a time, calls the driver's hooks around it and
// sleeps until the next deadline.
int fail(const std::string& message) {
    std::fprintf(stderr, "korbo: %s\n", message.c_str());
    return 2;
}

}  // namespace

int run_window(const Options& given, const WindowDriver& driver) {
    Options o = given;
    std::string error;
    if (!o.script.empty()) return fail("--script plays in headless runs only; add --headless");
    if (!read_level(o, error)) return fail(error);

    // Declared first so that it is destroyed last, after the canvas and the game that use SDL.
    sdl::SdlRuntime runtime;
    std::unique_ptr<sdl::SdlCanvas> canvas;
    // The order matters: the window is tried only once video has started. Failure here exits with
    // 1, not the 2 of fail().
    if (!runtime.start_video(error) || !(canvas = sdl::SdlCanvas::open_window(error))) {
        std::fprintf(stderr, "korbo: cannot open a window (%s); 'korbo --headless' plays without one\n",
                     error.c_str());
        return 1;
    }
    engine::GameConfig config = config_from(o);
    engine::Services services;
    services.http = std::make_unique<engine::CurlHttp>();
    // The mixer starts SDL's audio itself, quietly: no sound card is this one line.
    if (auto audio = sdl::SdlAudio::open(error)) services.audio = std::move(audio);
    else std::fprintf(stderr, "korbo: playing without sound (%s)\n", error.c_str());
    // Taken before the pointer is moved into the services, because the input still needs the
    // canvas.
    sdl::SdlCanvas& window = *canvas;
    services.input = std::make_unique<sdl::SdlInput>(window);
    services.canvas = std::move(canvas);
    services.platform = std::make_unique<sdl::SdlPlatform>(platform_from(o)->language());
    if (!o.record.empty()) {
        // Comes after the platform is set, since the recording's header stores its language.
        auto rec = record_into(o, config, *services.platform, std::move(services.input), error);
        if (!rec) return fail(error);
        services.input = std::move(rec);
    }

    engine::Game game(config, std::move(services));
    preparar_juego(game);
    if (o.dev) activar_modo_dev(game);
    std::string room = first_room(game, o, error);
    if (room.empty()) return fail(error);
    for (const std::string& k : o.dump_kinds)
        if (!game.kinds().by_name(k)) return fail("unknown kind '" + k + "' in --dump-kinds");
    game.start(room);

    // One frame in counter units: at 1,000,000,000 counts a second it is 33,333,333.
    const Uint64 tick = SDL_GetPerformanceFrequency() / 30;
    Uint64 next = SDL_GetPerformanceCounter();
    for (long f = 0; (!o.frames || f < *o.frames) && !game.quit_requested(); ++f) {
        if (driver.before_frame) driver.before_frame(f);
        game.frame();
        dump_if_asked(game, o, f, driver.dumps);
        if (driver.after_frame) driver.after_frame(f);
        if (!driver.paced) continue;
        // Counted from the last deadline and not from now, so a slightly late frame shortens the
        // next wait and the average rate holds.
        next += tick;
        Uint64 now = SDL_GetPerformanceCounter();
        // Compared before subtracting, as the values are unsigned. Multiplying first keeps the
        // milliseconds: 20,000,000 counts at that rate give 20. Lateness beyond five frames, a
        // sixth of a second, resets the deadline.
        if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
        else if (now - next > tick * 5) next = now;  // far behind (a pause): do not race to catch up
    }
    std::fflush(driver.dumps);
    return 0;
}
