// Arena pieces beyond the plain blocks: trees, the box, the breakables and their debris, lasers, fire, explosives, the
// explosion, and the death burst's pieces.
#pragma once

#include "art/raster.h"

namespace art {

// Per background (fondo 1..5), in the cell's own coordinates (origin at the cell's top-left unless said).
Canvas draw_small_tree(int fondo);  ///< 48 x 96, the trunk's cell the lower half
Canvas draw_big_tree(int fondo);    ///< 96 x 144, the trunk's cell at (24, 96)
Canvas draw_breakable(int fondo);   ///< the weapon-breakable block, seamed where its quarters part
Canvas draw_crumbling(int fondo);   ///< the crumbling block: slats at 0..20, 20..28 and 28..48
/// A piece of a broken block: the part of its block's picture from (x0, y0), w x h.
Canvas draw_block_piece(bool crumbling, int fondo, int x0, int y0, int w, int h);
Canvas draw_laser_emitter(int fondo);  ///< the fixed laser: housing in the lower
                                       ///< half, lens at the centre
Canvas draw_laser_head(int fondo);     ///< the rotating laser, 48 x 48 centred, nozzle to the right
Canvas draw_laser_base(int fondo);     ///< its base plate
Canvas draw_fire_trap(int fondo);      ///< the nozzle, over the trap's body outline
Canvas draw_barrel(int fondo);         ///< the explosive barrel, its warning light's
                                       ///< socket at (23, 42)

// The same in every background.
Canvas draw_crate();            ///< the box
Canvas draw_explosive_block();  ///< its warning light's socket at (23, 23)
Canvas draw_cracks();           ///< worn-down cracks laid over the weapon-breakable block
Canvas draw_beam_end();         ///< the small bright point at a beam's end, 6 x 6 centred
Canvas draw_spark();            ///< a soft white disc of 64 pixels, for sparks drawn additively

/// A flame pointing along +x from its origin (4, h/2), frame `frame` of `frames`; the turret's is a narrower, hotter
/// jet.
Canvas draw_flame(bool turret, int frame, int frames);
/// The explosion's frame `frame` of `frames`, 160 x 160 centred: flash, fireball, smoke.
Canvas draw_explosion(int frame, int frames);

/// A death burst's piece, 20 x 20 centred: 0 head, 1 torso, 2 limb, 3 hand, 4 foot. Skin 0 is the plain near-white
/// figure that the fighter's colour tints; skins 1..11 are the costumes' own colours.
Canvas draw_body_piece(int skin, int piece);
/// A blood drop, 12 x 12 centred, white for tinting.
Canvas draw_blood_drop();

}  // namespace art
