// On-screen controls and small pictures: movement pad, attack button, back button, crown, spawn marker, coin.
#pragma once

#include "art/raster.h"

namespace art {

Canvas draw_move_pad(int frame);  ///< 200 x 200; frame 0 at rest, 1 with the knob pushed right
Canvas draw_attack_button();      ///< 180 x 180, a fist
Canvas draw_back_button();        ///< 80 x 80, an arrow pointing back
Canvas draw_crown();              ///< 48 x 36
Canvas draw_spawn_marker();       ///< 48 x 48, a badge with a figure
Canvas draw_coin();               ///< 32 x 32

}  // namespace art
