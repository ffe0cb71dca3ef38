// The headless runner: the same game and loop, no window unless a screenshot asks for a frame.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/game_setup.h"
#include "app/runners.h"
#include "engine/curl_http.h"
#include "engine/script.h"
#include "sdl/sdl_backends.h"
#include "game/korbo.h"

namespace {

// Plays the game frame by frame without a window, driven by a script if there is one. Setup runs
// from the script's header through level, configuration and services to the game, since each stage
// uses values settled by the one before. Problems found in setup end the run with exit code 2
// before the first frame. After that each frame is played, checked for script errors and then
// reported on stdout.
int fail(const std::string& message) {
    std::fprintf(stderr, "korbo: %s\n", message.c_str());
    return 2;
}

// A script event that acts on the game itself, as a script line without its frame.
std::string event_text(const engine::Script::Event& e) {
    std::string line = e.verb;
    for (const std::string& a : e.args) line += " " + a;
    if (!e.rest.empty()) line += " " + e.rest;
    return line;
}

}  // namespace

int run_headless(const Options& given) {
    Options o = given;
    std::string error;
    std::optional<engine::Script> script;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) return fail("cannot read the script " + o.script);
        std::stringstream text;
        text << in.rdbuf();
        script = engine::Script::parse(text.str(), error);
        if (!script) return fail(error);
        if (script->header) apply_header(o, *script->header);
        if (!o.frames && script->end) o.frames = *script->end;
    }
    if (!read_level(o, error)) return fail(error);

    engine::GameConfig config = config_from(o);
    if (!o.seed_given) config.seed = 1;  // headless runs repeat by default
    engine::Services services;
    services.http = std::make_unique<engine::CurlHttp>();
    services.platform = platform_from(o);
    engine::ScriptInput* script_input = nullptr;
    if (script) {
        auto in = std::make_unique<engine::ScriptInput>(std::move(*script));
        script_input = in.get();
        services.input = std::move(in);
    }
    engine::RecordingInput* recorder = nullptr;
    if (!o.record.empty()) {
        auto rec = record_into(o, config, *services.platform, std::move(services.input), error);
        if (!rec) return fail(error);
        recorder = rec.get();
        services.input = std::move(rec);
    }
    engine::Game game(config, std::move(services));
    preparar_juego(game);
    if (o.dev) activar_modo_dev(game);

    std::string room = first_room(game, o, error);
    if (room.empty()) return fail(error);
    for (const std::string& k : o.dump_kinds)
        if (!game.kinds().by_name(k)) return fail("unknown kind '" + k + "' in --dump-kinds");
    if (script_input) {
        script_input->attach(game);
        if (!script_input->validate(game, error)) return fail(error);
        // What the script does to the game itself goes into the recording as it is.
        if (recorder)
            script_input->on_game_event = [recorder](long frame, const engine::Script::Event& e) {
                recorder->note(frame, event_text(e));
            };
    }

    std::unique_ptr<sdl::SdlRuntime> sdl_runtime;
    std::unique_ptr<sdl::SdlCanvas> offscreen;
    if (!o.screenshots.empty()) {
        sdl_runtime = std::make_unique<sdl::SdlRuntime>();
        offscreen = sdl::SdlCanvas::open_offscreen(error);
        if (!offscreen) return fail("cannot make the screenshot canvas: " + error);
    }

    game.start(room);
    size_t opened = 0;
    long played = 0;
    for (long f = 0; (!o.frames || f < *o.frames) && !game.quit_requested(); ++f, ++played) {
        const std::string* shot = nullptr;
        for (const auto& [frame, path] : o.screenshots)
            if (frame == f) shot = &path;
        if (shot) game.use_canvas(offscreen.get());
        game.frame();
        if (shot) {
            game.use_canvas(nullptr);
            if (!offscreen->save_png(*shot, error)) std::fprintf(stderr, "korbo: %s\n", error.c_str());
        }
        if (script_input && !script_input->error().empty()) return fail(script_input->error());
        print_opened_urls(game, f, opened, stdout);
        dump_if_asked(game, o, f, stdout);
    }
    std::fflush(stdout);
    // A run that dumps nothing would end in silence; one line says what was played.
    if (!o.quiet)
        std::fprintf(stderr, "korbo: played %ld frame%s, ended in %s, seed %llu\n", played, played == 1 ? "" : "s",
                     game.room().name().c_str(), static_cast<unsigned long long>(config.seed));
    return 0;
}
