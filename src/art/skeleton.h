// The fighter's skeleton: a pose given as a few targets, solved into joint positions with two-bone IK.
#pragma once

#include "art/raster.h"

namespace art {

/// Bone lengths and thicknesses of the stick figure, in frame pixels.
struct Body {
    static constexpr float torso = 26, neck = 11.5f, upper_arm = 15, forearm = 14, thigh = 18, shin = 18;
    static constexpr float head_r = 11, limb_r = 3.9f, torso_r = 4.9f, outline = 2.4f;
    static constexpr float ground = 100.4f;  ///< y of the ankle joints when standing; the sole is limb_r lower
    static constexpr float cx = 64;          ///< x of the frame origin
};

/// What a pose asks for. Index 0 of the pairs is the far limb (behind the body), 1 the near one.
struct Pose {
    Vec2 hip{Body::cx, 66};
    float lean = 0;       ///< torso tilt from upright in degrees, positive leans forward (to the right)
    float head_tilt = 0;  ///< extra tilt of the neck, same sense
    Vec2 hand[2];
    Vec2 foot[2];
    Vec2 elbow_hint[2] = {{-1, 1}, {-1, 1}};  ///< the side of the shoulder-hand line an elbow bends to
    Vec2 knee_hint[2] = {{1, 0}, {1, 0}};
    float item_deg = 0;  ///< direction of the held item, degrees (0 forward, 90 up)
    float bow_draw = 0;  ///< 0..1, how far a bow string is pulled (bows only)
    bool bow_far = false;  ///< the far hand holds the bow out while the near hand works the string
};

/// Solved joint positions of a pose.
struct Joints {
    Vec2 hip, neck, head, shoulder;
    Vec2 elbow[2], hand[2], knee[2], foot[2];
};

Joints solve(const Pose& p);

/// Where the shoulder of a pose lies before solving (the arms hang from it).
Vec2 shoulder_of(const Pose& p);

/// The middle joint of a two-bone chain from root towards target, bending to the side of hint.
Vec2 two_bone(Vec2 root, Vec2 target, float l1, float l2, Vec2 hint, Vec2* reached);

}  // namespace art
