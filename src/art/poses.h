// The animation poses of every fighter, made from the pose kind, the frame and how the held item is used.
#pragma once

#include "art/skeleton.h"

namespace art {

/// The animations a fighter family has. "Loosed" are the bow's poses after the arrow has gone.
enum class Anim { Run, Idle, Jump, Fall, Aim, Strike, AirStrike, AimLoosed, StrikeLoosed, AirStrikeLoosed, Gaze };

/// How an attack moves the body.
enum class Attack {
    Punch,  ///< fists: low, middle and high blows
    Cut,    ///< a blade in the hand: low, middle and high cuts
    Shoot,  ///< a gun aimed forward, with recoil
    Throw,  ///< something thrown or shot from the wrist
    Bow,    ///< a bow drawn and loosed
    Gaze,   ///< a beam from the eyes
};

/// How a fighter holds its item, as the poses need it.
struct Hold {
    Attack attack = Attack::Punch;
    float support = 0;  ///< distance along the item from the near hand to the far hand's grip; 0 = one hand
    float reach = 0;    ///< how far the item sticks out beyond the near hand, to keep it inside the frame
    bool shoulder = false;  ///< carried on the shoulder (the missile tube)
    Vec2 muzzle;            ///< where its shot leaves, in the item's own units from the grip (+x along it)
    /// Where the near hand grips it in the player's attack poses, from the frame's origin, so that the
    /// shot leaves from the muzzle (standing and in the air alike); (0, 0) for items without one.
    Vec2 grip;
    float right = 123;      ///< the frame's rightmost pixel the item may reach (long guns get wider frames)
};

/// Frame counts of each animation.
int frame_count(Anim a);

/// The pose of frame `frame` of an animation. Aimed strips have four standing frames (aim -45, 0, 45
/// and 90 degrees) followed by the same four in the air.
Pose make_pose(Anim a, int frame, const Hold& hold);

/// The aim of frame k of an aimed strip, in degrees.
float aim_of_frame(int k);

}  // namespace art
