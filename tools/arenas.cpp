// arenas: turns the grids of data/arenas into the room layouts of data/rooms, and checks both.
//
//   arenas write          writes data/rooms/NAME.txt for every data/arenas/NAME.txt
//   arenas check          says where a layout differs from its grid and which rules a grid breaks
//   arenas show NAME...   draws the grids with their spots: '+' reachable from the player, '!' not
//   arenas moves NAME C R lists the moves from the spot on top of cell (C, R)
//
// KORBO_DATA names the data folder (default: the source tree's).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "level/arena_grid.h"

namespace {

namespace fs = std::filesystem;

// Loads the arena grids in sorted order, then compares or rewrites the layouts derived from them,
// or draws a grid with its reachable spots. The command word picks one routine, and they all go
// through load_all, which reports a grid that does not parse, skips it and clears the shared ok
// flag. That flag sets the exit code of write, check and show, so one bad grid fails the run while
// the others are still handled.
fs::path data_dir() {
    const char* env = std::getenv("KORBO_DATA");
    return env && *env ? fs::path(env) : fs::path(KORBO_DATA_DIR);
}

// A file that cannot be opened reads as an empty string, with no error of its own.
std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A missing file gives no lines, so a layout not yet written simply counts as different from its
// grid's.
std::vector<std::string> read_lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

struct Arena {
    std::string name;
    level::ArenaGrid grid;
};

// Sets ok to false on a bad grid but never to true, so callers must start it as true.
std::vector<Arena> load_all(bool& ok) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(data_dir() / "arenas"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    // Directory iteration has no guaranteed order; sorting keeps the output the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<Arena> out;
    for (const fs::path& f : files) {
        std::string error;
        auto g = level::parse_arena(read_file(f), error);
        if (!g) {
            std::fprintf(stderr, "%s: %s\n", f.string().c_str(), error.c_str());
            ok = false;
            continue;
        }
        out.push_back({f.stem().string(), std::move(*g)});
    }
    return out;
}

int write_all() {
    bool ok = true;
    for (const Arena& a : load_all(ok)) {
        fs::path out = data_dir() / "rooms" / (a.name + ".txt");
        std::vector<std::string> lines = level::arena_layout(a.name, a.grid);
        // A layout that already matches is left untouched, so its file time does not change and
        // only real changes are reported.
        if (read_lines(out) == lines) continue;
        std::ofstream f(out);
        for (const std::string& l : lines) f << l << "\n";
        std::printf("wrote %s\n", out.string().c_str());
    }
    return ok ? 0 : 1;
}

int check_all() {
    bool ok = true;
    int n = 0;
    for (const Arena& a : load_all(ok)) {
        // Counts the grids that parsed; those load_all skipped are missing from the total but have
        // already cleared ok.
        ++n;
        if (read_lines(data_dir() / "rooms" / (a.name + ".txt")) != level::arena_layout(a.name, a.grid)) {
            std::printf("%s: data/rooms/%s.txt is not made from its grid: run 'arenas write'\n", a.name.c_str(),
                        a.name.c_str());
            ok = false;
        }
        for (const std::string& p : level::check_arena(a.grid)) {
            std::printf("%s: %s\n", a.name.c_str(), p.c_str());
            ok = false;
        }
    }
    std::printf("%d arenas checked%s\n", n, ok ? ", all keep the rules" : "");
    return ok ? 0 : 1;
}

int show(const std::vector<std::string>& names) {
    bool ok = true;
    std::vector<Arena> all = load_all(ok);
    for (const std::string& name : names) {
        auto it = std::find_if(all.begin(), all.end(), [&](const Arena& a) { return a.name == name; });
        if (it == all.end()) {
            std::fprintf(stderr, "no arena %s\n", name.c_str());
            ok = false;
            continue;
        }
        level::ArenaReach reach(it->grid);
        std::vector<level::Spot> from;
        // Without a player marker the list stays empty, and the spots are then marked '!'.
        if (reach.marker_spots()[0]) from = reach.reachable_from(*reach.marker_spots()[0]);
        std::vector<std::string> rows = it->grid.rows;
        for (const level::Spot& s : reach.spots()) {
            if (s.row == 0) continue;  // the top of a ceiling in the top row: nothing above it to mark
            // A spot is named by the cell it stands on, so its mark goes one row higher: spot (4,
            // 7) marks column 4 of row 6.
            char& above = rows[static_cast<size_t>(s.row - 1)][static_cast<size_t>(s.col)];
            // Only empty cells are overwritten, which keeps the grid's own markers readable.
            if (above != '.') continue;
            above = std::find(from.begin(), from.end(), s) != from.end() ? '+' : '!';
        }
        std::printf("%s: %s\n", name.c_str(), it->grid.title().c_str());
        // Three spaces match the two-digit row number and blank in front of each row, so the
        // column digits line up.
        std::printf("   ");
        for (int c = 0; c < level::grid_columns; ++c) std::printf("%d", c % 10);
        std::printf("\n");
        for (size_t r = 0; r < rows.size(); ++r) std::printf("%2zu %s\n", r, rows[r].c_str());
        for (const std::string& p : level::check_arena(it->grid)) std::printf("  %s\n", p.c_str());
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "write") return write_all();
    if (verb == "check") return check_all();
    if (verb == "show") return show(std::vector<std::string>(argv + 2, argv + argc));
    // Five arguments are the program, the verb, the name, the column and the row; with another
    // count the usage text follows.
    if (verb == "moves" && argc == 5) {
        bool ok = true;
        for (const Arena& a : load_all(ok))
            if (a.name == argv[2]) {
                level::ArenaReach reach(a.grid);
                level::Spot s{std::atoi(argv[3]), std::atoi(argv[4])};
                if (!reach.standable(s.col, s.row)) std::printf("(%d, %d) is no spot\n", s.col, s.row);
                for (const level::Spot& t : reach.moves_from(s)) std::printf("-> (%d, %d)\n", t.col, t.row);
                return 0;
            }
        // Reached only when no loaded arena has that name.
        return 1;
    }
    std::fprintf(stderr, "usage: arenas write | check | show NAME... | moves NAME COL ROW\n");
    return 2;
}
