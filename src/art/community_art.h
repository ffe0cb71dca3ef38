// The community's pictures: the browser's title, tabs, search field, page arrows and row bars, the
// rating stars and the overlay's two buttons, and the share buttons.
#pragma once

#include "art/raster.h"

namespace art {

Canvas draw_community_ribbon();        ///< 620 x 110, the browser's title band
/// A list tab, white so that the game's tint shows the active one: 0 newest, 1 best, 2 most played.
Canvas draw_list_tab(int which);       ///< 200 x 60 (the most-played one 280 x 60)
Canvas draw_search_field();            ///< 360 x 60, tinted like the tabs
Canvas draw_search_button();           ///< 80 x 64, a magnifier
Canvas draw_page_arrow(int dir);       ///< 64 x 64; -1 back, +1 on
Canvas draw_level_row();               ///< 1180 x 42
Canvas draw_rating_star();             ///< 96 x 96
Canvas draw_restart_button();          ///< 104 x 104, a round arrow
Canvas draw_to_browser_button();       ///< 104 x 104, a list of rows
Canvas draw_share_button(int size);    ///< size x size, three linked dots on a blue badge

}  // namespace art
