// The items that fall into a bout: the ten weapons in a bubble, the eleven skin items in their skins'
// colours, the life ball and the speed ball (the coin is the coin icon).
#pragma once

#include <string_view>

#include "art/raster.h"

namespace art {

/// Pickups drawn here, in kind-code order from the knife (71) to the speed ball (93).
constexpr int kPickups = 23;
/// Every pickup frame is this square; the picture stays within a circle of radius 22 about its
/// centre, which is what the item's round body fills, so it rests on the floor without sinking in.
constexpr int kPickupSize = 48;

/// The sprite name of pickup i: its kind's name.
std::string_view pickup_name(int i);

/// Pickup i, i from 0 to kPickups - 1.
Canvas draw_pickup(int i);

}  // namespace art
