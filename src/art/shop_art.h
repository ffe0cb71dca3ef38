// The customisation screen's pictures: its title ribbon, the colour swatches, the skin arrows, the
// unlock button, the locked and unlocked badges, and the twelve big skin previews.
#pragma once

#include "art/fighter_art.h"
#include "art/raster.h"

namespace art {

Canvas draw_skins_ribbon();            ///< 760 x 130, the screen's title band
/// 88 x 88: a swatch of the player's colour of colour order `order` (1..4), a figure's bust on it.
Canvas draw_colour_swatch(int order);
Canvas draw_skin_arrow(int dir);       ///< 100 x 132; -1 points left, +1 right
Canvas draw_unlock_button();           ///< 260 x 96, a padlock on the left; the game writes the label
Canvas draw_skin_badge(bool unlocked); ///< 96 x 96: an open padlock and a tick, or a closed padlock
Canvas draw_skin_podium();             ///< 260 x 70: the round stage the shown fighter stands on

/// How big the shop shows a fighter: the fighters' own art at this many times its size.
constexpr float kSkinPreviewScale = 2;
/// Frames of a skin preview: the family standing, then striking once, then standing again.
constexpr int kSkinPreviewFrames = 8;
/// One frame of the preview of a fighter family (kFighterFrame * kSkinPreviewScale square).
Canvas draw_skin_preview(const Family& f, int frame);

}  // namespace art
