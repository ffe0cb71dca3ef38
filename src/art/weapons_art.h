// What weapons leave the hand as: strike shapes, the flame, the projectiles and the blow's ring.
#pragma once

#include "art/raster.h"

namespace art {

/// A box in pixels from a sprite's origin, right and bottom exclusive.
struct Caja {
    int l, t, r, b;
};

/// The three punch reaches of sprite `mask_golpes`, frame 0 low, 1 middle, 2 high, from the
/// fighter's origin and facing right: each covers the fist of its strike pose and a little beyond.
inline constexpr Caja alcance_golpe[3] = {{6, -22, 44, 12}, {8, -36, 46, -8}, {0, -62, 36, -28}};

/// The computer's four aimed fist shapes, in the order down-right, right, up-right, up.
inline constexpr Caja alcance_golpe_apuntado[4] = {{4, -18, 44, 22}, {6, -36, 48, -6}, {2, -58, 42, -22}, {-16, -76, 24, -34}};

/// The two blade shapes, centred on the blade's middle and lying along +x: `contr_espada` (sword,
/// machete, dagger) and the longer `contr_espada2` (big sword, light sword).
inline constexpr Caja hoja_espada = {-26, -5, 26, 5};
inline constexpr Caja hoja_espada2 = {-30, -6, 30, 6};

enum class Proyectil { Bala, Misil, Daga, Flecha, Batarang, Tela, MisilCohete };

/// A strike shape drawn as what it is: a see-through outline of the area that hurts.
Canvas draw_strike_shape(int w, int h, int ox, int oy, Caja box, Color tint);
/// The held flame, frame 0..3 of its flicker; its root at (0, 28), blowing along +x.
Canvas draw_flame(int frame);
/// A projectile lying along +x, centred.
Canvas draw_projectile(Proyectil p, int w, int h);
/// The blow's white ring, 96 x 96, drawn scaled as it spreads.
Canvas draw_ring();

}  // namespace art
