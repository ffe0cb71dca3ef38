// The scene benchmark's arenas of hazards: a busy arena of every piece with a death burst every 30
// frames, the same with turrets and moving hazards, and two hundred barrels that all arm in one frame.
#pragma once

#include <string>

namespace engine {
class Game;
}

/// About 300 arena pieces (blocks, 30 boxes, 20 barrels and explosive blocks, 6 fixed and 2 rotating
/// lasers, 6 fire traps, crumbling and breakable blocks, trees) and four spawn markers, as a level string.
std::string busy_arena_level();

/// The busy arena with the turrets and moving hazards added where it leaves room: two turrets of each kind, four
/// balls, four blades (in the walls), two saws on rails and three falling traps.
std::string busy_hazards_level();

/// Once per frame before it runs: every 30 frames a fighter dies (its burst) and another takes its place.
void busy_arena_frame(engine::Game& game, long frame);

/// Two hundred barrels side by side on eight shelves, and four spawn markers.
std::string barrels_level();

/// Arms every barrel in the first frame of play, so that all go off in one frame 20 frames later.
void barrels_frame(engine::Game& game, long frame);
