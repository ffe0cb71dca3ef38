// Turrets and their shots, the balls, the falling trap, the blades and the saws with the rail, in the arena's bold look.
#pragma once

#include "art/raster.h"

namespace art {

// The turrets' guns point along +x from their pivot; every gun frame is kGunW x kGunH with the pivot at
// (kGunPivotX, kGunH / 2), so that a muzzle (along, side) of the game's table lies at (pivot + along, h/2 + side).
constexpr int kGunW = 124, kGunH = 48, kGunPivotX = 32;

enum class Gun { Pistol, Rapid, Missile, Flame };

/// A turret's gun in the theme of fondo 1..5.
Canvas draw_gun(Gun g, int fondo);
/// The round base a turret turns on, 48 x 48 centred.
Canvas draw_turret_mount(int fondo);

// The crossbow: kBowW x kBowH, pivot at (kBowPivotX, kBowH / 2), pointing along +x. Its loading frames: 0 at rest,
// 1 and 2 drawing the string, 3 drawn with the arrow laid (the arrow lies where the crossbow makes it), 4 loosed,
// 5 settling.
constexpr int kBowW = 84, kBowH = 64, kBowPivotX = 34, kBowFrames = 6;
Canvas draw_crossbow(int fondo, int frame);

// The turrets' shots, centred, pointing along +x.
Canvas draw_turret_bullet();            ///< 26 x 10
Canvas draw_arrow();                    ///< 44 x 10
constexpr int kMissileFrames = 3;
Canvas draw_missile(int frame);         ///< 40 x 16, its exhaust flickering over the frames

// The balls, centred, with marks that show them roll.
constexpr int kBigBall = 144, kSmallBall = 96;
Canvas draw_spiked_ball();   ///< the giant ball: iron with spikes
Canvas draw_boulder();       ///< the big ball: a carved stone
Canvas draw_small_ball();    ///< steel in hazard quarters

/// The falling trap, 48 x 48 from its cell's corner: a spiked weight on a ceiling plate.
Canvas draw_falling_trap(int fondo);

// Blades and saws, centred.
constexpr int kBlade = 80, kBlade2W = 128, kBlade2H = 28, kSaw = 96, kRailSaw = 72;
Canvas draw_blade(int fondo);        ///< four hooked blades about a hub
Canvas draw_long_blade(int fondo);   ///< one long two-edged blade
Canvas draw_saw(int fondo, int diameter);

/// The rail the saw runs on: kRailW x kRailH centred on the middle of its run.
constexpr int kRailW = 28, kRailH = 200 + kRailSaw + 16;
Canvas draw_rail(int fondo);

}  // namespace art
