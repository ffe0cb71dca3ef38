// Grid arenas: reading them, their room layouts, and the moves of a fighter over them.
#include "level/arena_grid.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "level/kind_codes.h"

namespace level {

namespace {

// Turns the text of an arena into a checked grid, the grid into the pieces of a room, and works
// out where a fighter can stand and move in it. Parsing comes first, since the later steps rely on
// a full-sized grid with known characters and each marker present once. The reach object marks the
// closed cells, collects the spots to stand on and links them by possible moves, all in its
// constructor; its queries then only read those tables. The arena check combines them with its own
// tests of the grid and gathers the problems as text.
constexpr int marker_code = code(Kind::contr_pos_jugadores);

bool is_marker(char ch) { return ch >= '1' && ch <= '4'; }

// Cuts blanks, tabs and carriage returns from both ends; a string made only of these comes back
// empty, because the second loop stops where the first one did.
std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

// A code that is not in the list is shown as its number, so a message can still name the piece.
std::string kind_name(int c) {
    const KindCode* k = find_code(c);
    return k ? std::string(k->name) : std::to_string(c);
}

}  // namespace

// Null means the character is not in the legend. Callers that may pass a marker digit have to test
// it first or cope with null.
const GridSymbol* grid_symbol(char ch) {
    for (const GridSymbol& s : grid_symbols)
        if (s.ch == ch) return &s;
    return nullptr;
}

// The result is a reference, so the empty title is a static string that outlives the call;
// otherwise the reference is valid only as long as the grid's comments are.
const std::string& ArenaGrid::title() const {
    static const std::string none;
    return comments.empty() ? none : comments.front();
}

std::optional<ArenaGrid> parse_arena(std::string_view text, std::string& error) {
    std::vector<std::string_view> lines;
    for (size_t pos = 0; pos < text.size();) {
        // Without a final newline the search gives npos, which the minimum brings down to the end
        // of the text; the next position then lies past the end and the loop stops.
        size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view l = text.substr(pos, end - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        pos = end + 1;
    }
    while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();

    ArenaGrid g;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view raw = lines[i];
        std::string at = "line " + std::to_string(i + 1);
        // A comment is a '#' and a blank: a row of blocks may start with '#' too, but never with a blank.
        if (raw == "#" || raw.substr(0, 2) == "# ") {
            // Comments may only come before the first row, so one after the last row is refused as
            // well.
            if (!g.rows.empty()) {
                error = at + ": a comment inside the grid";
                return std::nullopt;
            }
            g.comments.push_back(trim(raw.substr(1)));
            continue;
        }
        // Only blank lines at the end were dropped, so an empty line before or between the rows
        // fails here as a row of 0 cells.
        if (static_cast<int>(raw.size()) != grid_columns) {
            error = at + ": a row of " + std::to_string(raw.size()) + " cells, not " + std::to_string(grid_columns);
            return std::nullopt;
        }
        for (size_t k = 0; k < raw.size(); ++k)
            if (!is_marker(raw[k]) && !grid_symbol(raw[k])) {
                error = at + ", column " + std::to_string(k) + ": '" + std::string(1, raw[k]) + "' is not in the legend";
                return std::nullopt;
            }
        g.rows.emplace_back(raw);
    }
    if (static_cast<int>(g.rows.size()) != grid_rows) {
        error = std::to_string(g.rows.size()) + " rows, not " + std::to_string(grid_rows);
        return std::nullopt;
    }
    // Each marker must appear exactly once in the whole grid, which lets later code look for a
    // marker without handling a second one.
    for (char m = '1'; m <= '4'; ++m) {
        int n = 0;
        for (const std::string& r : g.rows) n += static_cast<int>(std::count(r.begin(), r.end(), m));
        if (n != 1) {
            error = "marker " + std::string(1, m) + (n ? " appears " + std::to_string(n) + " times" : " is missing");
            return std::nullopt;
        }
    }
    return g;
}

std::vector<Piece> arena_pieces(const ArenaGrid& grid) {
    // The map sorts by code, so the pieces come out grouped by kind, and within a kind from top to
    // bottom and left to right. The layout relies on this grouping to write one line for each
    // kind.
    std::map<int, std::vector<Piece>> by_code;
    for (int r = 0; r < grid_rows; ++r)
        for (int c = 0; c < grid_columns; ++c) {
            // Markers are added further down. A symbol with a negative code stands for a cell that
            // puts no piece in the room.
            const GridSymbol* s = grid_symbol(grid.at(c, r));
            if (s && s->code >= 0) by_code[s->code].push_back({s->code, cell_x(c), cell_y(r)});
        }
    std::vector<Piece> out;
    for (auto& [code_, list] : by_code) out.insert(out.end(), list.begin(), list.end());
    // Markers go last and in the order 1 to 4, whatever their place in the grid, so the player's
    // comes first among them.
    for (char m = '1'; m <= '4'; ++m)
        for (int r = 0; r < grid_rows; ++r)
            for (int c = 0; c < grid_columns; ++c)
                if (grid.at(c, r) == m) out.push_back({marker_code, marker_x(c), cell_y(r)});
    return out;
}

std::vector<std::string> arena_layout(std::string_view name, const ArenaGrid& grid) {
    std::string n(name);
    std::vector<std::string> out;
    out.push_back("# " + n + ": " + grid.title());
    out.push_back("# Made by tools/arenas from data/arenas/" + n + ".txt: change the grid there and run the tool again.");
    out.push_back("# bout controller, movement pad, attack button");
    out.push_back(write_pieces({{code(Kind::contr_juego), 0, 0},
                                {code(Kind::palanca_mov), pad_circle.x, pad_circle.y},
                                {code(Kind::palanca_golpes), button_circle.x, button_circle.y}}));
    // Cuts the list into runs of equal code. With codes 5, 5, 9 the first run is from 0 up to 2
    // and the second from 2 up to 3, each giving a comment line and a line of pieces.
    std::vector<Piece> pieces = arena_pieces(grid);
    size_t i = 0;
    while (i < pieces.size()) {
        size_t j = i;
        while (j < pieces.size() && pieces[j].code == pieces[i].code) ++j;
        std::string what = pieces[i].code == marker_code ? "spawn markers, the player's first" : kind_name(pieces[i].code);
        out.push_back("# " + what);
        out.push_back(write_pieces({pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j)}));
        i = j;
    }
    return out;
}

// Takes the fighter standing on the spot as a box with its feet at the top of the ground cell, and
// measures from the circle's centre to the nearest point of that box. Merely touching does not
// count: 30 across and 40 down is a distance of 50, which is not under a circle of radius 50.
bool spot_under(const Spot& s, const ScreenCircle& c) {
    double cx = cell_x(s.col) + grid_cell / 2.0;
    double x0 = cx - fighter_half_width, x1 = cx + fighter_half_width;
    double y1 = cell_y(s.row), y0 = y1 - fighter_height;
    double nx = std::clamp(c.x, x0, x1), ny = std::clamp(c.y, y0, y1);
    return std::hypot(c.x - nx, c.y - ny) < c.r;
}

// ---- Reach ----

ArenaReach::ArenaReach(const ArenaGrid& grid, ReachRules rules) : grid_(grid), rules_(rules) {
    // A fixed laser's beam is there for good: it shines up from its emitter to the first solid thing.
    beam_.assign(grid_columns * grid_rows, 0);
    // Kept apart from the beam cells because rows above the room have no cells; passable reads it
    // for those rows.
    beam_to_sky_.assign(grid_columns, 0);
    for (int r = 0; r < grid_rows; ++r)
        for (int c = 0; c < grid_columns; ++c) {
            if (grid.at(c, r) != '|') continue;
            // Starts in the cell above the emitter. With the emitter in row 5 and a block in row
            // 2, rows 4 and 3 are marked. Only open is asked here, so one beam does not stop
            // another.
            int rr = r - 1;
            while (rr >= 0 && open(c, rr)) beam_[static_cast<size_t>(rr-- * grid_columns + c)] = 1;
            // The row is negative only when nothing stopped the beam, and also when the emitter is
            // itself in the top row.
            if (rr < 0) beam_to_sky_[static_cast<size_t>(c)] = 1;
        }
    // A spinning piece closes every cell whose middle, as wide as a fighter, comes within its reach.
    swept_.assign(grid_columns * grid_rows, 0);
    for (int r = 0; r < grid_rows; ++r)
        for (int c = 0; c < grid_columns; ++c) {
            const GridSymbol* s = grid_symbol(grid.at(c, r));
            if (!s || s->reach <= 0) continue;
            const double cx = cell_x(c) + grid_cell / 2.0, cy = cell_y(r) + grid_cell / 2.0;
            // Looks at two cells each way and no further, so a symbol given a longer reach would
            // need a wider window here.
            for (int rr = std::max(0, r - 2); rr <= std::min(grid_rows - 1, r + 2); ++rr)
                for (int cc = std::max(0, c - 2); cc <= std::min(grid_columns - 1, c + 2); ++cc) {
                    const double mid = cell_x(cc) + grid_cell / 2.0;
                    // The nearest point to the piece's middle within a strip as wide as a fighter
                    // and as high as the cell; the cell is closed if that point is nearer than the
                    // reach.
                    double nx = std::clamp(cx, mid - fighter_half_width, mid + fighter_half_width);
                    double ny = std::clamp(cy, cell_y(rr), cell_y(rr) + grid_cell);
                    if (std::hypot(cx - nx, cy - ny) < s->reach) swept_[static_cast<size_t>(rr * grid_columns + cc)] = 1;
                }
        }
    // Must follow the beam and sweep passes, because standable asks passable, which reads both
    // results.
    for (int r = 0; r < grid_rows; ++r)
        for (int c = 0; c < grid_columns; ++c)
            if (standable(c, r)) spots_.push_back({c, r});
    // A spot is the ground cell, not the cell the fighter fills: a marker in row 9 gives a spot in
    // row 10. A marker without ground keeps an empty place in the list, so index 0 is still marker
    // 1.
    for (char m = '1'; m <= '4'; ++m) {
        std::optional<Spot> at;
        for (int r = 0; r < grid_rows; ++r)
            for (int c = 0; c < grid_columns; ++c)
                if (grid.at(c, r) == m && r + 1 < grid_rows && standable(c, r + 1)) at = Spot{c, r + 1};
        markers_.push_back(at);
    }
    // Every move is stored in both directions, forwards for where a fighter can go and backwards
    // for where it can come from.
    next_.assign(grid_columns * grid_rows, {});
    prev_.assign(grid_columns * grid_rows, {});
    for (const Spot& s : spots_) {
        std::vector<Spot> to;
        add_moves(s, to);
        for (const Spot& t : to) {
            next_[static_cast<size_t>(index(s))].push_back(index(t));
            prev_[static_cast<size_t>(index(t))].push_back(index(s));
        }
    }
}

// The range tests come before the index is worked out, since callers ask about cells beside, above
// and below the room.
bool ArenaReach::passable(int col, int row) const {
    if (col < 0 || col >= grid_columns || row >= grid_rows) return false;  // out of the room: a fall
    if (row < 0) return !beam_to_sky_[static_cast<size_t>(col)];         // above it: open sky
    size_t i = static_cast<size_t>(row * grid_columns + col);
    if (beam_[i] || swept_[i]) return false;
    return open(col, row);
}

// Expects a cell inside the room. The symbol is used without a null test because parsing admits
// only markers and characters of the legend.
bool ArenaReach::open(int col, int row) const {
    char ch = grid_.at(col, row);
    if (is_marker(ch)) return true;
    const GridSymbol* s = grid_symbol(ch);
    return !s->solid && !s->lethal;
}

// Cells outside the room, which callers may ask about, count as not lethal.
bool ArenaReach::lethal(int col, int row) const {
    if (col < 0 || col >= grid_columns || row < 0 || row >= grid_rows) return false;
    if (swept_[static_cast<size_t>(row * grid_columns + col)]) return true;
    const GridSymbol* s = grid_symbol(grid_.at(col, row));
    return s && s->lethal;
}

// The fighter needs two free cells above its ground: ground in row 10 needs rows 9 and 8. For
// ground in row 0 both lie in the sky above the room.
bool ArenaReach::standable(int col, int row) const {
    if (col < 0 || col >= grid_columns || row < 0 || row >= grid_rows) return false;
    const GridSymbol* s = grid_symbol(grid_.at(col, row));
    return s && s->ground && passable(col, row - 1) && passable(col, row - 2);
}

// Both ends are included, and an empty range, with top below bottom, counts as clear.
bool ArenaReach::clear(int col, int top, int bottom) const {
    for (int r = top; r <= bottom; ++r)
        if (!passable(col, r)) return false;
    return true;
}

void ArenaReach::add_moves(const Spot& s, std::vector<Spot>& out) const {
    const int c = s.col, r = s.row;
    // The same spot can be found by walking, falling and both kinds of jump, so duplicates are
    // dropped to keep one link for each pair.
    auto add = [&](Spot t) {
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
    };
    // Walking to the next cell at the same height.
    for (int d : {-1, 1})
        if (standable(c + d, r)) add({c + d, r});
    // Stepping off an edge and falling straight down the next column.
    for (int d : {-1, 1}) {
        int cc = c + d;
        // The cell beside the ground must be free for there to be an edge, and the two above it
        // must let the body through.
        if (!passable(cc, r) || !passable(cc, r - 1) || !passable(cc, r - 2)) continue;
        // The loop always ends, since passable is false below the last row. standable is false
        // there too, so a fall out of the room adds no move, and neither does one that ends on
        // something that is not ground.
        int rr = r;
        while (passable(cc, rr)) ++rr;
        if (standable(cc, rr)) add({cc, rr});
    }
    // Jumping: up to jump_up rows up, or to any height below, up to jump_across columns away; a full
    // climb lands exactly jump_across_high columns away, from a run-up over a free column. The takeoff
    // column is clear for the whole jump, the columns crossed are clear down to the takeoff height (but
    // for a one-row obstacle on a jump to a level or lower), the landing column is clear down to its
    // ground. Under a lower ceiling only hops are left.
    for (bool full : {true, false}) {
        // The top may be negative; rows above the room are free unless a beam shines out of that
        // column.
        const int top = r - (full ? rules_.jump_headroom : rules_.hop_headroom);
        if (!clear(c, top, r - 1)) continue;
        for (int d : {-1, 1})
            for (int n = 1; n <= rules_.jump_across; ++n) {
                int cc = c + d * n;
                if (cc < 0 || cc >= grid_columns) break;
                // Starts at the highest row a jump can gain and goes down to the floor of the
                // room; negative rows are turned away by standable.
                for (int rr = r - rules_.jump_up; rr < grid_rows; ++rr) {
                    if (!standable(cc, rr)) continue;
                    // Rows count downwards, so going from row 10 to row 7 is a climb of 3, and a
                    // negative climb is a drop.
                    int climb = r - rr;
                    if (climb >= rules_.jump_up && n != rules_.jump_across_high) continue;
                    // A hop climbs one row only into the next column, and at a level or lower
                    // crosses at most two columns.
                    if (!full && (climb > 1 || (climb == 1 && n > 1) || n > 2)) continue;
                    // At a level or lower a full jump also clears something one row high on the way:
                    // the fighter rubs up its side and over it, unless it kills.
                    int crossed = full && climb <= 0 ? r - 2 : r - 1;
                    // Checking from the top of the jump down to the landing ground rules out a
                    // ledge hidden under another one in the same column.
                    bool ok = clear(cc, top, rr - 1);
                    // Only the columns strictly between are tested, so a jump to the next column
                    // has none. From row 10 to a level landing, full jumps need these columns free
                    // down to row 8; row 9 may hold an obstacle that does not kill.
                    for (int k = 1; ok && k < n; ++k)
                        ok = clear(c + d * k, top, crossed) && !lethal(c + d * k, r - 1);
                    if (ok) add({cc, rr});
                }
            }
    }
}

// A place where nobody can stand gives an empty list. Cells are numbered row by row, so the
// remainder is the column and the quotient the row.
std::vector<Spot> ArenaReach::moves_from(const Spot& s) const {
    std::vector<Spot> out;
    if (!standable(s.col, s.row)) return out;
    for (int i : next_[static_cast<size_t>(index(s))]) out.push_back({i % grid_columns, i / grid_columns});
    return out;
}

namespace {

// Goes breadth first over the links. A cell is marked when it is queued, not when it is taken out,
// so it enters the queue once even if several cells lead to it. The starting cell is part of the
// result.
std::vector<Spot> walk(const std::vector<std::vector<int>>& edges, int from) {
    std::vector<char> seen(edges.size(), 0);
    std::deque<int> todo{from};
    seen[static_cast<size_t>(from)] = 1;
    std::vector<Spot> out;
    while (!todo.empty()) {
        int i = todo.front();
        todo.pop_front();
        out.push_back({i % grid_columns, i / grid_columns});
        for (int j : edges[static_cast<size_t>(i)])
            if (!seen[static_cast<size_t>(j)]) {
                seen[static_cast<size_t>(j)] = 1;
                todo.push_back(j);
            }
    }
    return out;
}

}  // namespace

std::vector<Spot> ArenaReach::reachable_from(const Spot& s) const {
    if (!standable(s.col, s.row)) return {};
    return walk(next_, index(s));
}

// Follows the links backwards from the spot, which finds all the places that lead to it in one
// walk.
std::vector<Spot> ArenaReach::reaching(const Spot& s) const {
    if (!standable(s.col, s.row)) return {};
    return walk(prev_, index(s));
}

// Collects all the problems instead of stopping at the first; an empty list means that none of
// these tests failed.
std::vector<std::string> check_arena(const ArenaGrid& grid, const ReachRules& rules) {
    std::vector<std::string> problems;
    ArenaReach reach(grid, rules);
    auto where = [](const Spot& s) { return "(column " + std::to_string(s.col) + ", row " + std::to_string(s.row) + ")"; };

    const auto& markers = reach.marker_spots();
    for (size_t m = 0; m < markers.size(); ++m) {
        if (!markers[m]) {
            problems.push_back("marker " + std::to_string(m + 1) + " has no ground right under it");
            continue;
        }
        const Spot& s = *markers[m];
        char ground = grid.at(s.col, s.row);
        if (ground == 'c' || ground == '~')
            problems.push_back("marker " + std::to_string(m + 1) + " stands on a " +
                               (ground == 'c' ? "box, which is pushed away" : "crumbling block, which breaks under it"));
        // Goes upwards from the fighter's feet and stops at the first closed row, so one ceiling
        // is reported once. With ground in row 10 and a headroom of 4 it tests rows 9 to 6.
        for (int r = s.row - 1; r >= s.row - rules.spawn_headroom; --r)
            if (!reach.passable(s.col, r)) {
                problems.push_back("marker " + std::to_string(m + 1) + " stands under a ceiling at row " +
                                   std::to_string(r) + ": its first jump is cut short");
                break;
            }
    }
    for (int r = 0; r < grid_rows; ++r)
        for (int c = 0; c < grid_columns; ++c) {
            char ch = grid.at(c, r);
            if ((ch == 't' || ch == 'T') && (r + 1 >= grid_rows || !grid_symbol(grid.at(c, r + 1))->ground))
                problems.push_back("the tree at " + where({c, r}) + " does not stand on the ground");
            // Boxes, barrels, explosive blocks, fixed lasers and fire traps are bodies that fall: each must
            // rest on something solid, or on another that does, or it drops out of the room at once.
            const GridSymbol* here = grid_symbol(ch);
            // Null in the last row, so a falling body there is reported as having nothing under
            // it. Only the next cell is looked at: in a stack each body rests on the one below,
            // and the lowest is judged when its own cell comes up.
            const GridSymbol* below = r + 1 < grid_rows ? grid_symbol(grid.at(c, r + 1)) : nullptr;
            if (here && here->falls && !(below && (below->solid || below->falls)))
                problems.push_back("the " + kind_name(here->code) + " at " + where({c, r}) +
                                   " has nothing under it and falls");
        }
    for (const Spot& s : reach.spots()) {
        if (spot_under(s, pad_circle)) problems.push_back("spot " + where(s) + " is under the movement pad");
        if (spot_under(s, button_circle)) problems.push_back("spot " + where(s) + " is under the attack button");
    }
    // Without a spot for the player's marker there is nowhere to start from, so the tests of reach
    // are left out; the missing ground was reported above.
    if (markers[0]) {
        // The top of a ceiling in the display's top band is out of play: nobody may get there.
        std::vector<Spot> from_player = reach.reachable_from(*markers[0]);
        for (const Spot& s : reach.spots()) {
            bool reached = std::find(from_player.begin(), from_player.end(), s) != from_player.end();
            if (s.row < rules.top_row && reached)
                problems.push_back("spot " + where(s) + " is in the display's top band");
            else if (s.row >= rules.top_row && !reached)
                problems.push_back("spot " + where(s) + " cannot be reached from the player's marker");
        }
        // One backward walk from the player's spot answers for the other three markers together.
        std::vector<Spot> to_player = reach.reaching(*markers[0]);
        for (size_t m = 1; m < markers.size(); ++m)
            if (markers[m] && std::find(to_player.begin(), to_player.end(), *markers[m]) == to_player.end())
                problems.push_back("marker " + std::to_string(m + 1) + " cannot reach the player's marker");
    }
    return problems;
}

}  // namespace level
