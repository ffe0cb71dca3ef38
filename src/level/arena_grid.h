// Arenas drawn as a grid of characters, one per 48-pixel cell; the room layout made from one; and
// where a fighter can stand and go on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_string.h"

namespace level {

/// An arena is 27 columns of 15 rows of 48-pixel cells. Column 0 starts 8 pixels left of the room,
/// so the columns overhang both edges of the 1280 pixels by the same 8: an arena drawn symmetric is
/// symmetric on screen, and the pad and the attack button sit over mirrored columns.
inline constexpr int grid_columns = 27, grid_rows = 15, grid_cell = 48;
inline constexpr int grid_left = -8;

/// What one character of the grid stands for.
struct GridSymbol {
    char ch;
    int code;          ///< the kind placed in the cell, -1 for none
    bool solid;        ///< a fighter cannot pass through the cell
    bool ground;       ///< a fighter may stand on the cell's top
    bool lethal;       ///< touching what the cell holds kills at once
    int reach = 0;     ///< for a spinning piece bigger than its cell: the radius it kills within, in pixels
    bool falls = false;  ///< a body that falls in play: it must rest on something solid
};

/// The legend. Spawn markers are the digits 1 to 4, in the order the bout takes them (1 is the player's).
/// Hazards that come and go (the turning laser's beam, flames, rolling balls, explosives, the saw on
/// its rail) leave their cells passable: a fighter crosses them by timing, not by a way around. A fixed
/// laser's beam is there for good and closes every cell it shines through.
inline constexpr GridSymbol grid_symbols[] = {
    {'.', -1, false, false, false},  // air
    {'#', 0, true, true, false},     // bloque_normal
    {'=', 1, true, true, false},     // bloque_normal2
    {'%', 2, true, true, false},     // bloque_romper_armas: weapons break it
    {'~', 7, true, true, false},     // bloque_romper: crumbles under feet
    {'^', 11, true, false, true},    // bloque_pinche
    {'*', 12, true, false, true},    // pinche2
    {'c', 13, true, true, false, 0, true},    // cajas: a box, pushed about
    {'L', 14, true, false, false},   // laser_mov on the base block it makes itself
    {'|', 16, true, false, false, 0, true},   // laser_fijo: its beam shines up the column
    {'f', 17, true, false, false, 0, true},   // trampa_fuego: its flame blows up the column
    {'<', 22, false, false, false},  // pelota_gigante_izq: rolls left
    {'>', 23, false, false, false},  // pelota_grande_der: rolls right
    {'o', 24, false, false, false},  // pelota_chica: rolls left, turns right at a bloque_normal
    {'t', 25, false, false, false},  // arbol_chico, in the cell above the ground it grows from
    {'T', 26, false, false, false},  // arbol_grande, likewise: it grows up out of its cell
    {'X', 27, true, false, false, 0, true},   // bloque_explosivos
    {'x', 28, false, false, false, 0, true},  // explosivos: the barrel
    {'g', 30, true, false, false},   // arma_disparo
    {'G', 31, true, false, false},   // arma_disparo2
    {'F', 32, true, false, false},   // arma_lanzallamas
    {'Y', 34, true, false, false},   // ballesta
    {'M', 36, true, false, false},   // arma_misil
    {'v', 38, true, false, true},    // trampa_cae: drops on whoever passes below
    {'k', 39, true, false, true, 40},  // cuchilla: spins 80 pixels across
    {'K', 40, true, false, true, 64},  // cuchilla2: a bar 128 pixels long, spinning
    {'s', 41, true, false, true, 48},  // cierra: 96 pixels across
    {'S', 42, false, false, false},  // cierra2: runs 100 pixels up and down its rail, crossed by timing
};

/// The symbol of a character, or null for one outside the legend (digits included).
const GridSymbol* grid_symbol(char ch);

/// The room position of a piece in a cell: its top-left corner, and for a spawn marker the top centre.
inline constexpr double cell_x(int col) { return grid_left + grid_cell * col; }
inline constexpr double cell_y(int row) { return grid_cell * row; }
inline constexpr double marker_x(int col) { return cell_x(col) + grid_cell / 2; }

/// An arena as drawn: its comment lines (the first is its title) and its rows.
struct ArenaGrid {
    std::vector<std::string> comments;  ///< without the leading "# "
    std::vector<std::string> rows;      ///< grid_rows strings of grid_columns characters

    char at(int col, int row) const { return rows[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
    const std::string& title() const;
};

/// Reads a grid file: comment lines starting with "# ", then the rows. Nothing, with `error` set, when
/// a row has the wrong length, a character is outside the legend, a marker is missing or repeated, or
/// there are not grid_rows rows.
std::optional<ArenaGrid> parse_arena(std::string_view text, std::string& error);

/// The pieces of a grid in the order the layout creates them: kind by kind in code order, each row by
/// row from the top, left to right; the spawn markers last, 1 to 4.
std::vector<Piece> arena_pieces(const ArenaGrid& grid);

/// The room layout of an arena, line by line, as data/rooms holds it: a header, the bout controller and
/// the touch controls, then a commented line of pieces per kind.
std::vector<std::string> arena_layout(std::string_view name, const ArenaGrid& grid);

// ---- Where a fighter can go ----

/// What a fighter does, in cells, as measured on the fighter we have (the arena test tries each rule
/// with the real one): a jump rises about 130 pixels standing and 123 at a run, and carries about
/// 160 pixels across at a run. From against a wall it rubs and rises about 99, scarcely over two
/// rows, so the rules want a run-up for a full climb. (A fighter touching a wall may jump again from
/// it once the jump lock ends, and so climb any wall by holding the pad; the rules count on none of it.)
struct ReachRules {
    int jump_up = 2;           ///< rows a jump climbs
    int jump_across = 3;       ///< columns, centre to centre, that a jump carries at a level or lower
    int jump_across_high = 2;  ///< columns a full climb carries: the step's wall one column off, the
                               ///< run-up column free, so the fighter does not rub the wall
    int jump_headroom = 4;     ///< free rows above the feet a jump needs
    int hop_headroom = 3;      ///< under a lower ceiling the fighter still hops: one row up onto the
                               ///< next column, or at a level or lower over at most one column
    int spawn_headroom = 5;    ///< free rows above a spawn's feet, so that its first jump goes all the way
    int top_row = 3;           ///< no spot that play reaches stands on a row above this one: the display's
                               ///< top band is there (the top of a ceiling in it is out of play)
};

/// A place to stand: on top of cell (col, row), the fighter filling the two cells above it.
struct Spot {
    int col = 0, row = 0;
    bool operator==(const Spot&) const = default;
};

/// The screen circles of the movement pad and the attack button, where no fighter may have to stand.
struct ScreenCircle {
    double x, y, r;
};
inline constexpr ScreenCircle pad_circle{140, 610, 100};
inline constexpr ScreenCircle button_circle{1140, 610, 90};
/// The fighter's box around its feet: half its width and its height.
inline constexpr double fighter_half_width = 15, fighter_height = 84;

/// Whether a fighter standing on the spot has part of its body under the circle.
bool spot_under(const Spot& s, const ScreenCircle& c);

/// The grid as a fighter sees it.
class ArenaReach {
public:
    explicit ArenaReach(const ArenaGrid& grid, ReachRules rules = {});

    bool passable(int col, int row) const;
    bool standable(int col, int row) const;
    bool lethal(int col, int row) const;
    const std::vector<Spot>& spots() const { return spots_; }
    /// The spot each marker stands on (1 to 4 in order); a marker with no ground under it has none.
    const std::vector<std::optional<Spot>>& marker_spots() const { return markers_; }
    /// The spots reachable from a spot, the spot included.
    std::vector<Spot> reachable_from(const Spot& s) const;
    /// The spots from which a spot can be reached, the spot included.
    std::vector<Spot> reaching(const Spot& s) const;
    /// The spots a spot leads to in one move.
    std::vector<Spot> moves_from(const Spot& s) const;

private:
    int index(const Spot& s) const { return s.row * grid_columns + s.col; }
    bool clear(int col, int top, int bottom) const;
    bool open(int col, int row) const;  ///< nothing solid or deadly in the cell itself
    void add_moves(const Spot& s, std::vector<Spot>& out) const;

    const ArenaGrid& grid_;
    ReachRules rules_;
    std::vector<Spot> spots_;
    std::vector<std::optional<Spot>> markers_;
    std::vector<std::vector<int>> next_, prev_;  // by spot index: the spots one move away
    std::vector<char> beam_;                     // by cell: a fixed laser's beam passes through it
    std::vector<char> swept_;                    // by cell: a spinning piece reaches a fighter in it
    std::vector<char> beam_to_sky_;              // by column: a beam goes on up out of the room
};

/// Every rule an arena must keep, checked on its grid: four markers on ground that stays put (no box,
/// no crumbling block) with room for a full jump above them, every spot below the display's top band reachable from the player's and the
/// player's from every marker, none in the band reachable, none under the pad or the button; every
/// tree on the ground. One line per broken rule.
std::vector<std::string> check_arena(const ArenaGrid& grid, const ReachRules& rules = {});

}  // namespace level
