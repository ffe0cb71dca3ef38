// Stick fighters: a costume and a held item on a posed skeleton, one family per fighting style.
#pragma once

#include <string>
#include <vector>

#include "art/items.h"

namespace art {

/// What a fighter wears on its head.
enum class Headgear { Plain, Bandana, Hood, Helmet, Mask, Goggles, Hair, NinjaMask, HeroHair, ArcherCap, Visor };

/// The colours and extras of one look. The plain look is near-white so the slot colour can tint it.
struct Costume {
    Color skin = rgb(0xffffff);  ///< head and bare skin
    Color torso = rgb(0xffffff);
    Color upper_arm = rgb(0xffffff), forearm = rgb(0xffffff), hand = rgb(0xffffff);
    Color thigh = rgb(0xffffff), shin = rgb(0xffffff), boot = rgb(0xffffff);
    Color outline = rgb(0x1d1f24);
    Color eye = rgb(0x1d1f24);
    float far_shade = 0.8f;  ///< limbs behind the body are this much darker
    Headgear head = Headgear::Plain;
    Color head_a, head_b;  ///< the headgear's two colours
    Color cape{0, 0, 0, 0}, belt{0, 0, 0, 0}, emblem{0, 0, 0, 0}, back_pack{0, 0, 0, 0};
    float glove_r = 0;  ///< boxing gloves: fist radius; 0 = plain hands
    float torso_r = 4.9f;
    bool wristbands = false;
};

/// One sprite family: its name prefix, its look, its item and how it attacks.
struct Family {
    std::string name;  ///< e.g. "pers_espada"
    Costume costume;
    Item item = Item::None;
    Attack attack = Attack::Punch;
    bool has_strikes = true;  ///< has the player's standing and air strike strips
    bool has_loosed = false;  ///< has the bow's strips after the arrow is loosed
    int frame_w = 128;        ///< frame width; long guns reach far in front (the origin stays at x 64)
};

/// The 22 families, in style order 0..21.
const std::vector<Family>& families();

/// Draws one frame of one animation of a family into a 128 x 128 frame, with its soft shadow;
/// `scale` draws the same figure that many times larger, as sharp (a frame of 128 * scale pixels).
Canvas draw_fighter(const Family& f, Anim a, int frame, float scale = 1);

/// Frame size and origin of every fighter sprite.
constexpr int kFighterFrame = 128;

/// Where the held item's shot leaves in a frame of an animation, in pixels from the frame's origin,
/// facing right: a gun's muzzle, the flamer's nozzle, the launcher's tube mouth.
Vec2 muzzle_of(const Family& f, Anim a, int frame);

}  // namespace art
