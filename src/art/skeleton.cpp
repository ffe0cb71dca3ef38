// Solving a pose: the torso from its lean, the limbs by two-bone IK towards their targets.
#include "art/skeleton.h"

#include <algorithm>
#include <cmath>

namespace art {

Vec2 two_bone(Vec2 root, Vec2 target, float l1, float l2, Vec2 hint, Vec2* reached) {
    Vec2 d = target - root;
    float dist = length(d);
    float lo = std::fabs(l1 - l2) + 0.01f, hi = l1 + l2 - 0.01f;
    float dc = std::clamp(dist, lo, hi);
    Vec2 u = dist > 1e-4f ? d * (1.f / dist) : Vec2{0, 1};
    *reached = root + u * dc;  // a target out of reach is met by the straightened limb
    // law of cosines: how far along u the joint lies, and how far off the line
    float along = (l1 * l1 - l2 * l2 + dc * dc) / (2 * dc);
    float off = std::sqrt(std::max(0.f, l1 * l1 - along * along));
    Vec2 n{-u.y, u.x};
    if (n.x * hint.x + n.y * hint.y < 0) n = n * -1.f;
    return root + u * along + n * off;
}

Vec2 shoulder_of(const Pose& p) {
    Vec2 up = dir_deg(90 - p.lean);
    return p.hip + up * (Body::torso - 3);
}

Joints solve(const Pose& p) {
    Joints j;
    j.hip = p.hip;
    Vec2 up = dir_deg(90 - p.lean);
    j.neck = p.hip + up * Body::torso;
    j.shoulder = shoulder_of(p);
    j.head = j.neck + dir_deg(90 - p.lean - p.head_tilt) * Body::neck;
    for (int i = 0; i < 2; ++i) {
        j.elbow[i] = two_bone(j.shoulder, p.hand[i], Body::upper_arm, Body::forearm, p.elbow_hint[i], &j.hand[i]);
        j.knee[i] = two_bone(j.hip, p.foot[i], Body::thigh, Body::shin, p.knee_hint[i], &j.foot[i]);
    }
    return j;
}

}  // namespace art
