// The title and the menus: logo, title art, doors, tap buttons, the name bar, the store buttons,
// the promotion overlay, the mode screen's ribbon, and the falling rain and snow.
#pragma once

#include <string_view>

#include "art/raster.h"

namespace art {

Canvas draw_logo();              ///< 640 x 240: the game's name in bold strokes
Canvas draw_title_art();         ///< 1280 x 720: the title's own backdrop
Canvas draw_name_bar();          ///< 380 x 70
Canvas draw_count_arrow(int dir);  ///< 72 x 72; -1 points left, +1 right
Canvas draw_fav();               ///< 104 x 104: a star on a red disc
Canvas draw_more_games(int frame);  ///< 108 x 108, two frames
Canvas draw_promo_card();        ///< 880 x 500: the promoted puzzle game
Canvas draw_close_button();      ///< 68 x 68
Canvas draw_promo_badge();       ///< 260 x 120
Canvas draw_mode_ribbon();       ///< 760 x 130

/// The doors of the walk-through rooms: 96 x 144, origin at the centre; `name` is the door's kind.
Canvas draw_door(std::string_view name);
/// The tap buttons: 300 x 100, origin at the centre, icon on the left; `name` is the button's kind.
Canvas draw_menu_button(std::string_view name);

Canvas draw_rain_drop();   ///< 4 x 24, white, tinted by the weather's colour
Canvas draw_snow_flake();  ///< 8 x 8, white, scaled by the flake's size
Canvas draw_trigger_box(); ///< 96 x 144: the walk-through trigger's box, never shown

}  // namespace art
