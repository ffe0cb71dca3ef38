// --check-level: the level check from the command line, figures as one JSON line.
#include <cstdio>

#include "app/runners.h"
#include "match/level_check.h"
#include "match/nivel_archivo.h"

int run_check(const Options& o) {
    std::string error;
    auto text = leer_archivo_nivel(o.check_level, error);
    if (!text) {
        std::fprintf(stderr, "korbo: %s\n", error.c_str());
        return 2;
    }
    CheckOptions options;
    if (o.check_bouts) options.bouts = static_cast<int>(*o.check_bouts);
    if (o.check_threads) options.threads = static_cast<int>(*o.check_threads);
    if (o.seed_given) options.seed = o.seed;
    LevelCheck c = check_level(*text, options);
    switch (c.outcome) {
        case CheckOutcome::played:
            std::printf("%s\n", check_json(c).c_str());
            return 0;
        case CheckOutcome::too_few_markers:
            std::fprintf(stderr, "korbo: the level file %s: %s\n", o.check_level.c_str(), c.message.c_str());
            return 1;
        case CheckOutcome::not_a_level:
        case CheckOutcome::cancelled:
            break;
    }
    std::fprintf(stderr, "korbo: the level file %s: %s\n", o.check_level.c_str(), c.message.c_str());
    return 2;
}
