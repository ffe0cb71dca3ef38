// Arena pieces: the two plain blocks and the two spike blocks, one variant per background theme.
#pragma once

#include <string>

#include "art/raster.h"
#include "art/theme.h"

namespace art {

constexpr int kCell = 48;  ///< the arena grid

enum class BlockKind { Normal, Normal2, Spike, Spike2 };

std::string block_name(BlockKind k);

/// One 48 x 48 cell of a block kind in the theme of fondo 1..5.
Canvas draw_block(BlockKind k, int fondo);

}  // namespace art
