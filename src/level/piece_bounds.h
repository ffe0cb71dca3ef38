// Where a piece of a level may lie: the room and a margin around it, for the game and the server.
#pragma once

namespace level {

/// Rooms are 1280x720, and the editor places pieces on a 48-pixel grid by their cell corner, their
/// cell centre or (spawn markers) the top centre; a piece may hang one cell and a half past an edge
/// (2 x 48 = 96 pixels) and still be part of the room. Anything farther out could never be seen or
/// reached, so it is taken as a damaged or hostile level.
inline constexpr double piece_min_x = -96, piece_max_x = 1280 + 96;
inline constexpr double piece_min_y = -96, piece_max_y = 720 + 96;

/// Whether a piece at (x, y) lies within the bounds; false for NaN too.
constexpr bool piece_in_bounds(double x, double y) {
    return x >= piece_min_x && x <= piece_max_x && y >= piece_min_y && y <= piece_max_y;
}

}  // namespace level
