// korbo: the game in its window, or headless frame by frame.
#include <cstdio>

#include "app/instance_lock.h"
#include "app/options.h"
#include "app/runners.h"
#include "engine/files.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = parse_options(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "korbo: %s\n%s", error.c_str(), usage_text());
        return 2;
    }
    if (options->help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    if (!options->check_level.empty()) return run_check(*options);
    // Two games on one working directory would write one settings file over each other.
    if (!lock_working_directory(options->workdir.empty() ? engine::WorkDir::default_path() : options->workdir, error)) {
        std::fprintf(stderr, "korbo: %s\n", error.c_str());
        return 1;
    }
    return options->headless ? run_headless(*options) : run_window(*options);
}
