// The level editor's pictures: the slot list's buttons and title, the editor's controls and palette tiles.
#pragma once

#include "art/raster.h"

namespace art {

Canvas draw_slot_play();        ///< 72 x 72, a green disc with a play triangle
Canvas draw_slot_delete();      ///< 72 x 72, a red disc with a bin
Canvas draw_slot_plate();       ///< 360 x 80, the plate a slot's name is written on
Canvas draw_editor_ribbon();    ///< 760 x 130, the slot list's title band
Canvas draw_show_controls();    ///< 96 x 56, a tab with a chevron pointing up (drawn flipped while hidden)
Canvas draw_save_button();      ///< 72 x 72, a tray with an arrow going in
Canvas draw_delete_toggle();    ///< 80 x 80, an eraser
Canvas draw_palette_arrow(int dir);  ///< 56 x 120, an arrow pointing left (-1) or right (+1)
Canvas draw_zoom_button(int dir); ///< 80 x 80, a lens with a minus (-1, zoom out) or a plus (+1, zoom in)
Canvas draw_camera_pad(int frame);  ///< 200 x 170; frame 0 at rest, 1 with the right arrow lit
Canvas draw_history_button(int dir);  ///< 72 x 72, a curled arrow: back (-1, undo) or forward (+1, redo)
Canvas draw_test_button();        ///< 72 x 72, an orange disc with a play triangle and a flag
Canvas draw_stop_button();        ///< 96 x 96, a red disc with a square
Canvas draw_check_button();       ///< 72 x 72, a disc with a bar chart and a tick: the level check
Canvas draw_background_button();  ///< 72 x 72, a small framed landscape
/// 400 x 240, background `fondo` (1..4) shrunk into a frame: the chooser's preview of it.
Canvas draw_background_preview(int fondo);

Canvas draw_tutorial_button();    ///< 72 x 72, a disc with a question mark
Canvas draw_tutorial_ok();        ///< 120 x 120, a green disc with a tick
Canvas draw_tutorial_finish();    ///< 120 x 120, a gold disc with a chequered flag
Canvas draw_tutorial_arrow(int dir);  ///< 72 x 96, a bold arrow pointing down (+1) or up (-1)
Canvas draw_tutorial_hand();      ///< 96 x 96, a pointing hand, finger up

/// The sprite each palette entry shows, by palette index 0..27: the kinds' own pictures. The kinds
/// name the same icons in their palette traits; a test holds the two together.
extern const char* const palette_icons[28];
/// 68 x 68, frame `frame` of palette picture `row` (0..3, `lista1_objetos` .. `lista4_objetos`): the
/// piece of palette entry `frame` (rows 0 and 1, page 1) or 14 + `frame` (rows 2 and 3, page 2) on its tile.
Canvas draw_palette_frame(int row, int frame);

}  // namespace art
