// Pose tables: run cycle, breathing, jump, fall, aimed attacks and the three strikes, for every way of holding.
#include "art/poses.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float G = Body::ground;
constexpr float kLeg = Body::thigh + Body::shin;

Vec2 from(Vec2 s, float deg, float len) { return s + dir_deg(deg) * len; }

/// The angle the item points at when the fighter is not attacking.
float ready_deg(Attack a) {
    switch (a) {
        case Attack::Cut: return 55;
        case Attack::Shoot: return -6;
        case Attack::Bow: return -25;
        default: return 0;
    }
}

/// Distance from the shoulder to the near hand when the arm points the item somewhere.
float aim_reach(const Hold& h) {
    if (h.shoulder) return 9;
    if (h.support > 0) return 15;
    return h.attack == Attack::Bow ? 24 : 26;
}

/// Sets an arm by its angles (upper arm, then the elbow's bend), for swinging arms.
void arm_fk(Pose& p, int i, float upper_deg, float bend_deg) {
    Vec2 s = shoulder_of(p);
    Vec2 e = from(s, upper_deg, Body::upper_arm);
    p.hand[i] = from(e, upper_deg + bend_deg, Body::forearm);
    p.elbow_hint[i] = e - lerp(s, p.hand[i], 0.5f);
}

/// Lowers the hip until every foot on the ground can reach it.
void settle_hip(Pose& p, float min_y) {
    float y = min_y;
    for (Vec2 f : p.foot)
        if (f.y >= G - 0.01f) {
            float dx = f.x - p.hip.x;
            y = std::max(y, G - std::sqrt(std::max(0.f, (kLeg * 0.985f) * (kLeg * 0.985f) - dx * dx)));
        }
    p.hip.y = y;
}

/// The far hand takes the item's second grip, when it has one.
void place_support(Pose& p, const Hold& h) {
    if (h.support > 0) p.hand[0] = p.hand[1] + dir_deg(p.item_deg) * h.support + Vec2{0, 1};
}

/// Pulls the near hand back along the item until the item stays inside the frame: its tip on the axis,
/// and the barrel or blade's back edge, which sits a little to the side of the grip's axis.
void keep_in_frame(Pose& p, const Hold& h) {
    Vec2 u = dir_deg(p.item_deg), side{u.y, -u.x};
    float over = 0;
    constexpr float lo = 5;
    const float hi = h.right;
    for (Vec2 tip : {p.hand[1] + u * h.reach, p.hand[1] + u * h.reach + side * 13.f}) {
        if (tip.x > hi && u.x > 0.05f) over = std::max(over, (tip.x - hi) / u.x);
        if (tip.x < lo && u.x < -0.05f) over = std::max(over, (tip.x - lo) / u.x);
        if (tip.y < lo && u.y < -0.05f) over = std::max(over, (tip.y - lo) / u.y);
        if (tip.y > 123 && u.y > 0.05f) over = std::max(over, (tip.y - 123) / u.y);
    }
    p.hand[1] = p.hand[1] - u * over;
}

/// Holds the item in the near hand at an offset from the shoulder, pointing at deg.
void hold_item(Pose& p, const Hold& h, Vec2 offset, float deg) {
    p.item_deg = deg;
    p.hand[1] = shoulder_of(p) + offset;
    keep_in_frame(p, h);
    place_support(p, h);
}

/// Points the near arm (and the item) at an aim angle; the far hand guards or holds the second grip.
void aim_arm(Pose& p, const Hold& h, float aim, float pull_back = 0) {
    Vec2 s = shoulder_of(p);
    p.item_deg = aim;
    p.hand[1] = from(s, aim, aim_reach(h) - pull_back);
    if (h.shoulder) p.hand[1] = p.hand[1] + Vec2{0, 5};
    keep_in_frame(p, h);
    p.hand[0] = s + Vec2{9, 7};
    place_support(p, h);
}

/// Shooting: the far hand holds the bow out along the aim, the near hand pulls the string by `draw`
/// (0..1), or is flung back once the arrow is loosed.
void bow_arms(Pose& p, const Hold& h, float aim, float draw, bool loosed, float loose_t) {
    aim_arm(p, h, aim);
    Vec2 bow = p.hand[1], u = dir_deg(aim), n{u.y, -u.x};  // n: the side of the aim line above the arrow
    p.bow_far = true;
    p.hand[0] = bow;
    if (!loosed) {
        p.bow_draw = draw;
        p.hand[1] = bow - u * (7 + 15 * draw);
        p.elbow_hint[1] = n * -1.f + u * -1.f;
    } else {
        p.bow_draw = 0;
        p.hand[1] = bow - u * (33 + 2 * loose_t) - n * (3 + 2 * loose_t);  // flung back past the shoulder
        p.elbow_hint[1] = n;
    }
}

Pose run(int k, const Hold& h) {
    float ph = k / 8.f * 2 * kPi;
    Pose p;
    p.lean = 14;
    p.hip.x = 62;
    for (int i = 0; i < 2; ++i) {
        // stance: the foot slides back on the ground; swing: it kicks up behind and comes through high
        float u = ph + i * kPi, lift = std::max(0.f, std::sin(u));
        p.foot[i] = {p.hip.x + 3 - 14 * std::cos(u) - 6 * lift, G - 16 * lift};
    }
    settle_hip(p, 64.5f);
    for (int i = 0; i < 2; ++i) {
        float swing = std::cos(ph + i * kPi);  // an arm swings forward while its leg is behind
        arm_fk(p, i, -90 + 55 * swing, 85);
    }
    if (h.attack != Attack::Punch && h.attack != Attack::Gaze) {
        float bob = std::sin(2 * ph);
        hold_item(p, h, {12, 11 + bob}, ready_deg(h.attack) + 4 * bob);
    }
    return p;
}

Pose idle(int k, const Hold& h) {
    static constexpr float breath[4] = {0, 0.6f, 1.1f, 0.6f};
    float b = breath[k];
    Pose p;
    p.hip = {62, 66 + 0.35f * b};
    p.lean = 4 + 0.5f * b;
    p.foot[0] = {53, G};
    p.foot[1] = {73, G};
    settle_hip(p, p.hip.y);
    Vec2 s = shoulder_of(p);
    if (h.attack == Attack::Punch || h.attack == Attack::Gaze) {
        p.hand[1] = s + Vec2{15, 6 + b};  // fists up in guard
        p.hand[0] = s + Vec2{10, 3 + b};
    } else {
        p.hand[0] = s + Vec2{9, 8 + b};
        hold_item(p, h, {14, 9 + b}, ready_deg(h.attack) + b);
    }
    return p;
}

Pose jump(int k, const Hold& h) {
    Pose p;
    if (k == 0) {  // crouched, pushing off
        p.hip = {62, 75};
        p.lean = 18;
        p.foot[0] = {55, G};
        p.foot[1] = {71, G};
    } else {  // tucked, rising
        p.hip = {64, 63};
        p.lean = 6;
        p.foot[0] = {58, 90};
        p.foot[1] = {73, 87};
    }
    if (k == 0) {
        arm_fk(p, 0, -140, 25);
        arm_fk(p, 1, -125, 30);
    } else {
        arm_fk(p, 0, 70, 30);
        arm_fk(p, 1, 45, 40);
    }
    if (h.attack != Attack::Punch && h.attack != Attack::Gaze)
        hold_item(p, h, k == 0 ? Vec2{8, 15} : Vec2{15, 2}, ready_deg(h.attack) + (k == 0 ? -10 : 10));
    return p;
}

Pose fall(int k, const Hold& h) {
    float t = k / 3.f;
    Pose p;
    p.hip = {64, 63.5f - 1.5f * t};
    p.lean = 4 - 6 * t;
    p.foot[0] = lerp({58, 91}, {54, 99}, t);
    p.foot[1] = lerp({73, 89}, {75, 97}, t);
    arm_fk(p, 0, 150 - 20 * t, -40 + 10 * t);
    arm_fk(p, 1, 20 + 20 * t, 40 - 10 * t);
    if (h.attack != Attack::Punch && h.attack != Attack::Gaze)
        hold_item(p, h, lerp({15, 2}, {16, -2}, t), ready_deg(h.attack) + 12 * t);
    return p;
}

/// Legs of a standing attack: a wide planted stance.
void stand_legs(Pose& p, float lean) {
    p.hip = {63, 68};
    p.lean = lean;
    p.foot[0] = {50, G};
    p.foot[1] = {78, G};
    settle_hip(p, 67);
}

/// Legs of an attack in the air: tucked; `kick` stretches the near leg down and forward.
void air_legs(Pose& p, float lean, bool kick) {
    p.hip = {64, 63};
    p.lean = lean;
    p.foot[0] = {56, 91};
    p.foot[1] = kick ? Vec2{87, 94} : Vec2{74, 87};
}

Pose aimed(int k, const Hold& h, bool loosed) {
    float aim = aim_of_frame(k);
    bool air = k >= 4;
    static constexpr float lean_for[4] = {14, 9, 2, -10};
    static constexpr float tilt_for[4] = {6, 0, -8, -16};  // the head looks where the blow goes
    static constexpr float fist_for[4] = {-45, 0, 38, 62};  // fists rise in front of the face, not through it
    Pose p;
    if (air)
        air_legs(p, lean_for[k % 4], false);
    else
        stand_legs(p, lean_for[k % 4]);
    p.head_tilt = tilt_for[k % 4];
    if (h.attack == Attack::Bow)
        bow_arms(p, h, aim, 1, loosed, 0);
    else
        aim_arm(p, h, aim);
    if (h.attack == Attack::Punch) p.hand[1] = from(shoulder_of(p), fist_for[k % 4], 28);
    return p;
}

/// Strike variant 0 low, 1 middle, 2 high (fists and blades), or the attack cycle of shooters.
Pose strike(int k, const Hold& h, bool air, bool loosed) {
    Pose p;
    switch (h.attack) {
        case Attack::Punch:
        case Attack::Cut:
        case Attack::Gaze: {
            static constexpr float arm_deg[3] = {-35, 0, 55};
            static constexpr float blade_deg[3] = {-45, 10, 40};
            static constexpr float lean_for[3] = {16, 10, 0};
            if (air)
                air_legs(p, lean_for[k], k == 0);
            else
                stand_legs(p, lean_for[k]);
            aim_arm(p, h, h.attack == Attack::Cut ? blade_deg[k] : arm_deg[k]);
            if (h.attack != Attack::Cut) p.hand[1] = from(shoulder_of(p), arm_deg[k], 28);
            if (k == 2 && h.attack != Attack::Cut) p.elbow_hint[1] = {1, 1};  // the uppercut's elbow stays low
            return p;
        }
        case Attack::Shoot: {
            static constexpr float recoil[3] = {0, 1, 0.45f};
            if (air)
                air_legs(p, 10, false);
            else
                stand_legs(p, 5);
            if (h.grip.x != 0 || h.grip.y != 0) {
                // The gun at the height its shots leave from, kicking up and back a little.
                p.item_deg = 4 * recoil[k];
                p.hand[1] = Vec2{Body::cx, 64} + h.grip - dir_deg(p.item_deg) * (2.5f * recoil[k]);
                p.hand[0] = shoulder_of(p) + Vec2{9, 7};
                place_support(p, h);
            } else {
                aim_arm(p, h, 5 * recoil[k], 3 * recoil[k]);
            }
            return p;
        }
        case Attack::Throw: {
            if (air)
                air_legs(p, 8 + 4 * k, false);
            else
                stand_legs(p, 6 + 5 * k);
            Vec2 s = shoulder_of(p);
            // wind up, let go at about the height the throw leaves from, follow through
            static constexpr Vec2 hand[3] = {{-12, -11}, {31, 9}, {24, 14}};
            p.item_deg = k == 0 ? 30 : 0;
            p.hand[1] = s + hand[k];
            p.hand[0] = s + (k == 0 ? Vec2{14, 4} : Vec2{-8, 12});
            return p;
        }
        case Attack::Bow: {
            if (air)
                air_legs(p, 2, false);
            else
                stand_legs(p, 4);
            static constexpr float draw[3] = {0.7f, 0.85f, 1.f};
            bow_arms(p, h, 0, draw[k], loosed, static_cast<float>(k));
            return p;
        }
    }
    return p;
}

/// The eye beam: leaning into the glare, or flying flat in the air; either way the eyes sit where
/// the beam starts, 24 pixels ahead of the origin and 33 above it.
Pose gaze(int k) {
    Pose p;
    if (k == 0) {
        p.hip = {65, 65};
        p.lean = 30;
        p.head_tilt = -22;
        p.foot[0] = {50, G};
        p.foot[1] = {74, G};
        settle_hip(p, 65);
        p.hand[0] = p.hip + Vec2{-9, -4};
        p.hand[1] = p.hip + Vec2{4, -3};
        p.elbow_hint[0] = {-1, -0.3f};
        p.elbow_hint[1] = {1, -0.3f};
    } else {
        p.hip = {53, 52};
        p.lean = 55;
        p.head_tilt = -25;
        p.foot[0] = {25, 68};
        p.foot[1] = {29, 74};
        p.knee_hint[0] = p.knee_hint[1] = {0, 1};
        Vec2 s = shoulder_of(p);
        p.hand[0] = s + Vec2{-16, 12};
        p.hand[1] = s + Vec2{22, -12};
    }
    return p;
}

}  // namespace

float aim_of_frame(int k) { return -45.f + 45.f * (k % 4); }

int frame_count(Anim a) {
    switch (a) {
        case Anim::Run: return 8;
        case Anim::Idle: return 4;
        case Anim::Jump: return 2;
        case Anim::Fall: return 4;
        case Anim::Aim:
        case Anim::AimLoosed: return 8;
        case Anim::Gaze: return 2;
        default: return 3;
    }
}

Pose make_pose(Anim a, int frame, const Hold& h) {
    int k = ((frame % frame_count(a)) + frame_count(a)) % frame_count(a);
    switch (a) {
        case Anim::Run: return run(k, h);
        case Anim::Idle: return idle(k, h);
        case Anim::Jump: return jump(k, h);
        case Anim::Fall: return fall(k, h);
        case Anim::Aim: return aimed(k, h, false);
        case Anim::AimLoosed: return aimed(k, h, true);
        case Anim::Strike: return strike(k, h, false, false);
        case Anim::AirStrike: return strike(k, h, true, false);
        case Anim::StrikeLoosed: return strike(k, h, false, true);
        case Anim::AirStrikeLoosed: return strike(k, h, true, true);
        case Anim::Gaze: return gaze(k);
    }
    return {};
}

}  // namespace art
