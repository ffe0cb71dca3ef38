// Game configuration from the options.
#include "app/game_setup.h"

#include <chrono>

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
