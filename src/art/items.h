// The things fighters hold: the ten pickup weapons and the skins' own gear, drawn in the hand.
#pragma once

#include "art/poses.h"

namespace art {

enum class Item {
    None,
    Knife,
    Pistol,
    Smg,
    Flamer,
    Shotgun,
    Sword,
    Magnum,
    HeavyGun,
    Launcher,
    LaserGun,
    Machete,
    Dagger,
    Bow,
    BigSword,
    Star,
    LightSword,
    WristRocket,
};

/// How an item is held and used, as the poses need it.
Hold hold_of(Item item, Attack attack);

/// Where an item lies: from its grip in the near hand, along pose.item_deg, at the items' scale.
Xform item_xform(const Joints& j, const Pose& pose);
Xform item_xform_at(Vec2 hand, float deg);

/// Draws the item at the near hand of solved joints, pointing at pose.item_deg. `thrown` hides what
/// has already left the hand (a thrown star).
void draw_item(Canvas& c, Item item, const Joints& j, const Pose& pose, bool thrown);

/// Draws the item on its own through x, as it lies when dropped: the bow unstrung, the star whole.
void draw_item_free(Canvas& c, Item item, const Xform& x);

}  // namespace art
