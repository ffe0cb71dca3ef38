// Drawing a posed fighter: cape and back gear, far limbs, body and head, item, near arm, then one soft shadow.
#include "art/fighter_art.h"

#include <algorithm>
#include <cmath>

#include "art/pen.h"

namespace art {

namespace {

/// One round-capped part of the figure; a == b makes a disc.
struct Seg {
    Vec2 a, b;
    // Radius of the fill alone; draw_group adds Body::outline around it, so the drawn part is
    // wider than this.
    float r;
    Color fill;
};

/// Outlines first and fills after, so the parts of one group merge into one silhouette.
void draw_group(Canvas& c, const std::vector<Seg>& segs, Color outline) {
    for (const Seg& s : segs) c.fill_capsule(s.a, s.b, s.r + Body::outline, Paint(outline));
    // Later segments cover earlier ones, so the order in which add_leg and add_arm push them
    // decides what lies on top: the boot over the shin, the hand over the forearm.
    for (const Seg& s : segs) c.fill_capsule(s.a, s.b, s.r, Paint(s.fill));
}

// Appends one leg without drawing it, so that the caller can merge it with other parts in one
// draw_group call. Index 0 is the far limb and 1 the near one; shade_k is the costume's far_shade
// for the far side and 1 for the near side.
void add_leg(std::vector<Seg>& g, const Costume& k, const Joints& j, int i, float shade_k) {
    g.push_back({j.hip, j.knee[i], Body::limb_r, shade(k.thigh, shade_k)});
    g.push_back({j.knee[i], j.foot[i], Body::limb_r, shade(k.shin, shade_k)});
    // A boot in the shin's own colour is left out, so the plain look keeps an even leg. Otherwise
    // it covers the lower half of the shin and is 0.6 wider.
    if (k.boot.r != k.shin.r || k.boot.g != k.shin.g || k.boot.b != k.shin.b)
        g.push_back({lerp(j.knee[i], j.foot[i], 0.5f), j.foot[i], Body::limb_r + 0.6f, shade(k.boot, shade_k)});
}

void add_arm(std::vector<Seg>& g, const Costume& k, const Joints& j, int i, float shade_k) {
    g.push_back({j.shoulder, j.elbow[i], Body::limb_r * 0.92f, shade(k.upper_arm, shade_k)});
    g.push_back({j.elbow[i], j.hand[i], Body::limb_r * 0.92f, shade(k.forearm, shade_k)});
    if (k.wristbands) {
        // The band runs from 72% to 88% of the way from elbow to hand. The hand disc is pushed
        // after it and overlaps its end.
        Vec2 w = lerp(j.elbow[i], j.hand[i], 0.72f);
        g.push_back({w, lerp(j.elbow[i], j.hand[i], 0.88f), Body::limb_r + 0.5f, shade(k.belt, shade_k)});
    }
    // A glove_r of 0 means a plain hand, slightly wider than the limb; the boxer's 6.2 replaces
    // that radius outright.
    float hand_r = k.glove_r > 0 ? k.glove_r : Body::limb_r + 0.5f;
    g.push_back({j.hand[i], j.hand[i], hand_r, shade(k.hand, shade_k)});
}

/// The part of a circle of radius r (centred on the origin) inside a rectangle, as a polygon.
std::vector<Vec2> circle_clip(float r, float x0, float x1, float y0, float y1) {
    // Sutherland-Hodgman clipping: the circle becomes a polygon, and four passes each cut it along
    // one side of the rectangle, working on what the pass before left. A rectangle that misses the
    // circle gives an empty list.
    std::vector<Vec2> poly = arc_points({0, 0}, r, 0, 360, 40);
    auto clip = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            // An edge that changes sides adds its crossing point, whether it enters or leaves, so
            // the cut comes out as a straight edge.
            if (inside(a) != inside(b)) out.push_back(cross(a, b));
        }
        poly = out;
    };
    auto at_x = [](float x) {
        // The returned lambda must hold x by value, since at_x has ended by the time it runs. The
        // division cannot meet a zero: clip calls it only for ends on opposite sides of the line.
        // From a.x = -3 to b.x = 1 with x = 0 the factor is 0.75.
        return [x](Vec2 a, Vec2 b) { return lerp(a, b, (x - a.x) / (b.x - a.x)); };
    };
    auto at_y = [](float y) {
        return [y](Vec2 a, Vec2 b) { return lerp(a, b, (y - a.y) / (b.y - a.y)); };
    };
    clip([&](Vec2 p) { return p.x >= x0; }, at_x(x0));
    clip([&](Vec2 p) { return p.x <= x1; }, at_x(x1));
    clip([&](Vec2 p) { return p.y >= y0; }, at_y(y0));
    clip([&](Vec2 p) { return p.y <= y1; }, at_y(y1));
    return poly;
}

/// Two short cloth tails flapping from the back of the head.
void tails(const Pen& p, Color col, int frame, bool moving) {
    // Frame 0 gives a sine of 0, so the tails start level. The swing is 3 pixels when moving and
    // 1.2 when still.
    float w = moving ? std::sin(frame * 1.7f) * 3 : std::sin(frame * 1.2f) * 1.2f;
    float reach = moving ? 17 : 13;
    p.capsule({-8, -4}, {-reach, -3 + w}, 1.5f, col);
    p.capsule({-8, -3}, {-reach + 3, 2 + w * 0.6f}, 1.5f, col);
}

void plain_eye(const Pen& p, Color eye) { p.flat_circle({4.6f, -1.2f}, 1.7f, Paint(eye)); }

void glowing_eyes(const Pen& p) {
    p.flat_circle({5, -1.5f}, 5.5f, Paint(rgb(0xff2a1a, 0.35f)));
    p.flat_circle({5, -1.5f}, 2.4f, Paint(rgb(0xff3b22)));
    p.flat_circle({5.4f, -1.7f}, 1.1f, Paint(rgb(0xfff0e0)));
}

void draw_head(Canvas& c, const Costume& k, const Joints& j, const Pose& pose, Anim a, int frame) {
    const float R = Body::head_r;
    // Headgear is drawn in the head's own coordinates: origin at its centre, +x towards the face,
    // -y towards the crown. The outlined pens in the cases reuse p.x, so they lean and tilt with
    // the head.
    Pen p{c, Xform::at(j.head, -(pose.lean + pose.head_tilt)), k.outline, 0};
    bool moving = a == Anim::Run || a == Anim::Fall || a == Anim::Jump || a == Anim::AirStrike;
    // Cuts a band out of the head disc itself, so the colour ends exactly at the head's edge.
    // draw_fighter has already painted the disc underneath.
    auto slice = [&](float x0, float x1, float y0, float y1, Color col) {
        p.flat_poly(circle_clip(R, x0, x1, y0, y1), Paint(col));
    };
    switch (k.head) {
        case Headgear::Plain: plain_eye(p, k.eye); break;
        case Headgear::Bandana:
            slice(-R, R, -6, -2.5f, k.head_a);
            tails(Pen{c, p.x, k.outline}, k.head_a, frame, moving);
            plain_eye(p, k.eye);
            break;
        case Headgear::Hood: {
            Pen o{c, p.x, k.outline};
            o.poly({{-8, -7}, {-16, -1}, {-8, 3}}, k.head_a);
            o.circle({-1, -0.5f}, R + 1.5f, k.head_a);
            p.flat_circle({4, 1}, 6.3f, Paint(shade(k.skin, 0.62f)));
            p.flat_circle({5.6f, -0.4f}, 1.3f, Paint(k.head_b));
            break;
        }
        case Headgear::Helmet: {
            slice(-1, R, -2.5f, 0.8f, rgb(0x1a1c22));
            slice(-R, R, -R, -7, shade(k.head_a, 1.15f));
            Pen o{c, p.x, k.outline};
            float w = moving ? std::sin(frame * 1.5f) * 2 : 0;
            o.capsule({-1, -R - 1}, {-9, -R - 3 + w}, 2.2f, k.head_b);
            // Both plume pieces share the point at x = -9 with the same w, so the plume stays
            // joined while it sways.
            o.capsule({-9, -R - 3 + w}, {-14, -6 + w}, 1.8f, k.head_b);
            break;
        }
        case Headgear::Mask:
            slice(0, R, 4, R, k.skin);
            p.flat_circle({4.4f, -1.6f}, 3.6f, Paint(k.head_b));
            p.flat_poly({{-2, -R + 0.5f}, {1, -R + 1}, {0, -4}}, Paint(k.head_b));
            plain_eye(p, k.eye);
            break;
        case Headgear::Goggles: {
            slice(-R, R, -4, -0.5f, shade(k.head_a, 0.55f));
            Pen o{c, p.x, k.outline, 1.1f};
            o.circle({4.6f, -2}, 3.6f, k.head_b);
            p.flat_circle({5.6f, -3}, 1.1f, Paint(rgb(0xffffff)));
            break;
        }
        case Headgear::Hair:
            slice(-R, R, -R, -3.5f, k.head_a);
            slice(-R, -3, -R, 3, k.head_a);
            plain_eye(p, k.eye);
            break;
        case Headgear::NinjaMask:
            slice(-1.5f, R, -4, -0.3f, k.skin);
            tails(Pen{c, p.x, k.outline}, k.head_b, frame, moving);
            p.flat_circle({4.8f, -2.1f}, 1.4f, Paint(k.eye));
            break;
        case Headgear::HeroHair:
            slice(-R, R, -R, -4, k.head_a);
            slice(-R, -4, -R, 2, k.head_a);
            p.flat_poly({{2, -8}, {8, -6}, {4, -3.5f}}, Paint(k.head_a));
            if (a == Anim::Gaze)
                glowing_eyes(p);
            else
                plain_eye(p, k.eye);
            break;
        case Headgear::ArcherCap: {
            Pen o{c, p.x, k.outline, 1.2f};
            // The tail and its bobble go first, so the cap's slices cover the root of the tail.
            o.capsule({-8, -4}, {-14, -1}, 2.2f, k.head_a);
            o.circle({-15, 0}, 2.6f, k.head_b);
            slice(-R, R, -R, -3, k.head_a);
            slice(-R, R, -4.5f, -3, k.head_b);
            plain_eye(p, k.eye);
            break;
        }
        case Headgear::Visor:
            slice(-1, R, -5, 3, k.head_b);
            p.flat_poly({{5, -4.5f}, {8, -4}, {5, -1.5f}}, Paint(rgb(0xffffff, 0.7f)));
            slice(-R, R, -R, -7.5f, shade(k.head_a, 0.85f));
            break;
    }
}

void draw_cape(Canvas& c, const Costume& k, const Joints& j, Anim a, int frame) {
    if (k.cape.a <= 0) return;
    bool flowing = a == Anim::Run || a == Anim::Jump || a == Anim::Fall || a == Anim::Gaze || a == Anim::AirStrike;
    float wave = std::sin(frame * 1.9f) * 2.5f;
    Vec2 top = j.neck + Vec2{-1, 1};
    // The points run round the outline: two at the neck, then the lower edge from front to back.
    // Changing the order would make the cape cross itself.
    std::vector<Vec2> pts{top + Vec2{-3, -1}, top + Vec2{3, 1}};
    if (flowing) {
        pts.push_back(j.hip + Vec2{-8, 8});
        pts.push_back(j.hip + Vec2{-24, 2 + wave});
        pts.push_back(j.hip + Vec2{-21, -10 - wave});
    } else {
        pts.push_back(j.hip + Vec2{-1, 17});
        pts.push_back(j.hip + Vec2{-13, 18 + wave * 0.3f});
        pts.push_back(j.hip + Vec2{-9, 2});
    }
    Pen{c, Xform{}, k.outline, Body::outline}.poly(pts, k.cape);
}

void draw_back_pack(Canvas& c, const Costume& k, const Joints& j, const Pose& pose, Anim a, int frame) {
    if (k.back_pack.a <= 0) return;
    Pen p{c, Xform::at(lerp(j.hip, j.neck, 0.6f), -pose.lean), k.outline, 1.5f};
    bool air = a == Anim::Jump || a == Anim::Fall || a == Anim::AirStrike || a == Anim::AirStrikeLoosed;
    if (air) {  // the jets fire while airborne
        // For frames 0, 1, 2, 3 the factor is 1, 1.9, 1.6, 1.3, which gives an outer flame of 13,
        // 24.7, 20.8 and 16.9 pixels, an uneven flicker that repeats every four frames.
        float f = 1 + 0.3f * ((frame * 3) % 4);
        p.flat_poly({{-14, 7}, {-6, 7}, {-13, 7 + 13 * f}}, Paint(rgb(0xff9a2e, 0.95f)));
        p.flat_poly({{-12, 7}, {-8, 7}, {-11.5f, 7 + 7 * f}}, Paint(rgb(0xfff2c0)));
    }
    // The pack and its nozzle come after the flames and hide their flat roots at y = 7.
    p.round_rect(-15, -9, -5, 7, 2.5f, k.back_pack);
    p.rect(-13, 6, -7, 9, shade(k.back_pack, 0.6f));
}

void draw_belt_and_emblem(Canvas& c, const Costume& k, const Joints& j, const Pose& pose) {
    Xform torso = Xform::at(j.hip, -pose.lean);  // +x along the hips, -y up the spine
    Pen p{c, torso, k.outline, 1.2f};
    if (k.belt.a > 0) {
        p.round_rect(-k.torso_r - 0.8f, -4, k.torso_r + 0.8f, 0.5f, 1, k.belt);
        p.flat_poly(box(k.torso_r - 1.5f, -3.2f, k.torso_r + 0.5f, -0.5f), Paint(rgb(0xe8c24a)));
    }
    if (k.emblem.a > 0) p.circle({2, -18}, 2.6f, k.emblem);
}

bool is_thrown(const Family& f, Anim a, int frame) {
    bool throw_cycle = a == Anim::Strike || a == Anim::AirStrike;
    // The star is in the hand on frames 0, 3, 6 and gone on the two after each. Other families
    // with the Throw attack are not affected, since the item must be a Star.
    return f.item == Item::Star && throw_cycle && frame % 3 != 0;
}

}  // namespace

// Repeats the hold, pose and joints of draw_fighter instead of measuring the drawing, so any
// change to those steps there has to be made here too, or shots will leave beside the barrel.
Vec2 muzzle_of(const Family& f, Anim a, int frame) {
    Hold h = hold_of(f.item, f.attack);
    h.right = static_cast<float>(f.frame_w - 5);
    Pose pose = make_pose(a, frame, h);
    Joints j = solve(pose);
    Vec2 m = item_xform(j, pose)(h.muzzle);
    return m - Vec2{Body::cx, kFighterFrame / 2};
}

Canvas draw_fighter(const Family& f, Anim a, int frame, float scale) {
    const Costume& k = f.costume;
    Hold hold = hold_of(f.item, f.attack);
    hold.right = static_cast<float>(f.frame_w - 5);
    Pose pose = make_pose(a, frame, hold);
    Joints j = solve(pose);
    Canvas fig(f.frame_w, kFighterFrame, scale);

    draw_cape(fig, k, j, a, frame);
    draw_back_pack(fig, k, j, pose, a, frame);

    std::vector<Seg> far;
    add_leg(far, k, j, 0, k.far_shade);
    add_arm(far, k, j, 0, k.far_shade);
    draw_group(fig, far, k.outline);

    std::vector<Seg> body;
    add_leg(body, k, j, 1, 1);
    body.push_back({j.hip, j.neck, k.torso_r, k.torso});
    body.push_back({j.neck, j.head, Body::limb_r * 0.9f, k.skin});
    draw_group(fig, body, k.outline);
    draw_belt_and_emblem(fig, k, j, pose);

    bool bare_face = k.head == Headgear::Plain || k.head == Headgear::Bandana || k.head == Headgear::Hair ||
                     k.head == Headgear::HeroHair || k.head == Headgear::ArcherCap;
    draw_group(fig, {{j.head, j.head, Body::head_r, bare_face ? k.skin : k.head_a}}, k.outline);
    draw_head(fig, k, j, pose, a, frame);
    draw_item(fig, f.item, j, pose, is_thrown(f, a, frame));
    std::vector<Seg> near;
    add_arm(near, k, j, 1, 1);
    draw_group(fig, near, k.outline);

    Canvas out(f.frame_w, kFighterFrame, scale);
    out.draw_shadow(fig, 2.5f, 3, 3.5f, rgb(0x000000, 0.3f));
    out.draw(fig);
    return out;
}

}  // namespace art
