// korbo: the game in its window, or headless frame by frame.
#include <cstdio>

#include "app/options.h"
#include "app/runners.h"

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
    return options->headless ? run_headless(*options) : run_window(*options);
}
