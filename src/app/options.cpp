// Parsing the command line.
#include "app/options.h"

#include <charconv>
#include <sstream>

namespace {

// Reads the command line from left to right into an `Options` value and stops at the first mistake
// with a message in `error`. Options with a value fetch it through one helper, which moves the
// loop's index forward, and numbers must fill their whole text. Single values given twice keep the
// last one, while dump frames, dump kinds and screenshots add up. Rules that span two options are
// checked after the loop.
bool to_long(const std::string& s, long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end pointer must reach the end of the text, so "12x" fails, as do "+5", " 5" and numbers
    // too large for a long. On failure `out` is not to be read.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

const char* usage_text() {
    return "usage: korbo [--workdir DIR] [--lang CODE] [--server URL] [--room NAME | --level FILE] [--seed N]\n"
           "             [--record FILE] [--frames N] [--dump-at F,F,...] [--dump-every N] [--dump-kinds K,K,...]\n"
           "             [--dev]\n"
           "       korbo --headless [--room NAME] [--seed N] [--frames N] [--workdir DIR] [--lang CODE]\n"
           "             [--script FILE] [--dump-at F,F,...] [--dump-every N] [--dump-kinds K,K,...]\n"
           "             [--screenshot FRAME:FILE.png]... [--server URL] [--level FILE] [--record FILE] [--dev]\n"
           "             [--quiet]\n"
           "       korbo --check-level FILE [--bouts N] [--threads N] [--seed S]\n"
           "\n"
           "Without --headless the game opens its window. --headless runs the same game frame by frame\n"
           "without one: --frames N frames (default: until the game quits), with the events of --script\n"
           "(one 'FRAME VERB ARGS' a line), JSON Lines state dumps on stdout and PNG screenshots.\n"
           "--level plays a level file as a bout, again and again; --record writes what is played as a\n"
           "script that 'korbo --headless --script FILE' replays. --dev lets the digit keys 1-9 and 0 step the\n"
           "player's fighter through the fighting styles. --check-level plays N bouts (default 40) of a level\n"
           "file with computer fighters on every spawn marker and prints how they went as one JSON object.\n"
           "A headless run ends with one line on stderr (the frames played, the room it ended in, the seed);\n"
           "--quiet leaves it out. See README.md for the script verbs.\n";
}

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        long n;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--room") {
            if (!value(o.room)) return std::nullopt;
        } else if (a == "--workdir") {
            if (!value(o.workdir)) return std::nullopt;
        } else if (a == "--lang") {
            if (!value(o.lang)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--server") {
            if (!value(o.server)) return std::nullopt;
        } else if (a == "--level") {
            if (!value(o.level)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--check-level") {
            if (!value(o.check_level)) return std::nullopt;
        } else if (a == "--bouts" || a == "--threads") {
            if (!value(v)) return std::nullopt;
            const long least = a == "--bouts" ? 1 : 0;
            if (!to_long(v, n) || n < least || n > 100000) {
                error = a + " needs a whole number from " + std::to_string(least) + " to 100000, not '" + v + "'";
                return std::nullopt;
            }
            (a == "--bouts" ? o.check_bouts : o.check_threads) = n;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
            if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed_given = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!to_long(v, n) || n < 0) {
                error = "--frames needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--dump-every") {
            if (!value(v)) return std::nullopt;
            if (!to_long(v, n) || n < 1) {
                error = "--dump-every needs a whole number above 0, not '" + v + "'";
                return std::nullopt;
            }
            o.dump_every = n;
        } else if (a == "--dump-at" || a == "--dump-kinds") {
            if (!value(v)) return std::nullopt;
            std::stringstream ss(v);
            std::string item;
            while (std::getline(ss, item, ',')) {
                if (a == "--dump-kinds") {
                    if (!item.empty()) o.dump_kinds.insert(item);
                } else if (!to_long(item, n) || n < 0) {
                    error = "--dump-at needs frame numbers, not '" + item + "'";
                    return std::nullopt;
                } else {
                    o.dump_at.insert(n);
                }
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            size_t colon = v.find(':');
            if (colon == std::string::npos || !to_long(v.substr(0, colon), n) || n < 0 || colon + 1 == v.size()) {
                error = "--screenshot needs FRAME:FILE.png, not '" + v + "'";
                return std::nullopt;
            }
            o.screenshots.emplace_back(n, v.substr(colon + 1));
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.check_level.empty() && (o.check_bouts || o.check_threads)) {
        error = "--bouts and --threads go with --check-level FILE";
        return std::nullopt;
    }
    if (!o.check_level.empty() && (!o.room.empty() || !o.level.empty() || !o.script.empty() || !o.record.empty())) {
        error = "--check-level plays the level by itself: no --room, --level, --script or --record with it";
        return std::nullopt;
    }
    if (!o.room.empty() && !o.level.empty()) {
        error = "--room and --level cannot both be given: a level is played in a room of its own";
        return std::nullopt;
    }
    return o;
}
