// Command-line options of the game, for the window and for headless runs.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct Options {
    bool headless = false;
    bool help = false;
    std::string room;                 ///< empty = the game's first room
    uint64_t seed = 0;
    bool seed_given = false;
    std::optional<long> frames;       ///< empty = until the game quits
    std::string workdir;
    std::string lang;
    std::string script;
    std::set<long> dump_at;
    long dump_every = 0;
    std::set<std::string> dump_kinds;
    std::vector<std::pair<long, std::string>> screenshots;  ///< frame, PNG path
    std::string server;
    std::string level;                ///< --level FILE: a level file played as a bout
    std::string record;               ///< --record FILE: what is played, written as a script
    std::string level_text;           ///< the level string of a recorded script's header
    bool dev = false;                 ///< --dev: the digit keys set the player's style
    bool quiet = false;               ///< --quiet: no summary line on stderr at the end of a headless run
    std::string check_level;          ///< --check-level FILE: the level played by computer bouts, figures printed
    std::optional<long> check_bouts;  ///< --bouts N, with --check-level
    std::optional<long> check_threads;  ///< --threads N, with --check-level; 0 or absent: every core
};

/// Parses argv. On a bad option returns nothing and sets `error`.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

/// The usage text printed by --help.
const char* usage_text();
