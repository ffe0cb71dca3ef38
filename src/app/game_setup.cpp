// Game configuration, level, recording and dumps from the options, shared by the window and headless runs.
#include "app/game_setup.h"

#include <chrono>

#include "engine/dump.h"
#include "match/nivel_archivo.h"
#include "game/korbo.h"

// Turns parsed options into what a run needs, in steps that pass values on through `Options`. A
// script's header is merged in first, then the level file is read into `level_text`, and only then
// are the configuration, recording and starting room derived. A non-empty `level_text` takes
// precedence over the room name from there on. The last two functions write a frame's output once
// it has been played.
engine::GameConfig config_from(const Options& o) {
    engine::GameConfig c;
    if (!o.workdir.empty()) c.workdir = o.workdir;
    c.server_url = o.server;
    c.seed = o.seed_given ? o.seed
                          : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return c;
}

std::unique_ptr<engine::Platform> platform_from(const Options& o) {
    return std::make_unique<engine::Platform>(o.lang.empty() ? engine::Platform::environment_language() : o.lang);
}

void apply_header(Options& o, const engine::Script::Header& h) {
    if (!o.seed_given && h.seed) {
        o.seed = *h.seed;
        // Marks the seed as settled, so that later steps use it and choose no other.
        o.seed_given = true;
    }
    if (o.lang.empty()) o.lang = h.lang;
    if (h.dev) o.dev = true;
    // Room and level are taken as a pair, and only if the command line names neither. With --room
    // given, a recorded level must stay out of `level_text`, or first_room() would play it
    // instead.
    if (o.room.empty() && o.level.empty()) {
        o.room = h.room;
        o.level_text = h.level;
    }
}

bool read_level(Options& o, std::string& error) {
    if (o.level.empty()) return true;
    auto text = leer_archivo_nivel(o.level, error);
    if (!text) return false;
    // Checked here although first_room() prepares the level later, because this step needs no
    // game.
    if (!nivel_legible(*text, error)) {
        error = "the level file " + o.level + ": " + error;
        return false;
    }
    o.level_text = std::move(*text);
    return true;
}

std::unique_ptr<engine::RecordingInput> record_into(const Options& o, const engine::GameConfig& config,
                                                    const engine::Platform& platform,
                                                    std::unique_ptr<engine::Input> input, std::string& error) {
    std::FILE* out = std::fopen(o.record.c_str(), "w");
    if (!out) {
        error = "cannot write the recording " + o.record;
        return nullptr;
    }
    engine::Script::Header h;
    // The seed comes from `config` because `o.seed` is unset when the clock or a default chose it.
    h.seed = config.seed;
    h.lang = platform.language();
    h.dev = o.dev;
    // The header names either a room or a level. The default room is written by name, so a replay
    // need not work it out.
    if (o.level_text.empty()) h.room = o.room.empty() ? std::string(nombre_sala(sala_inicial)) : o.room;
    else h.level = o.level_text;
    return std::make_unique<engine::RecordingInput>(std::move(input), out, engine::write_header(h));
}

std::string first_room(engine::Game& game, const Options& o, std::string& error) {
    if (!o.level_text.empty()) {
        const std::string origen = o.level.empty() ? "the recorded level" : o.level;
        if (!preparar_nivel_archivo(game, o.level_text, error, origen)) {
            error = (o.level.empty() ? "the recorded level" : "the level file " + o.level) + ": " + error;
            return "";
        }
        return sala_nivel_archivo;
    }
    std::string room = o.room.empty() ? std::string(nombre_sala(sala_inicial)) : o.room;
    if (!game.room_exists(room)) {
        error = "unknown room '" + room + "'";
        return "";
    }
    return room;
}

void dump_if_asked(engine::Game& game, const Options& o, long f, std::FILE* out) {
    // The test above 0 also keeps the remainder from dividing by zero when the option is off.
    // Frame 0 counts: --dump-every 30 dumps frames 0, 30, 60 and so on.
    if (!o.dump_at.count(f) && !(o.dump_every > 0 && f % o.dump_every == 0)) return;
    std::string line = engine::dump_state(game, o.dump_kinds);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), out);
}

void print_opened_urls(engine::Game& game, long f, size_t& printed, std::FILE* out) {
    const std::vector<std::string>& urls = game.platform().opened_urls();
    // `printed` is the caller's cursor into the list and must be kept between frames, or addresses
    // would be printed again.
    for (; printed < urls.size(); ++printed) {
        std::string line = "{\"frame\":" + std::to_string(f) + ",\"open_url\":";
        engine::append_json_string(line, urls[printed]);
        line += "}\n";
        std::fwrite(line.data(), 1, line.size(), out);
    }
}
