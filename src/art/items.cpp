// Item drawings, each in its own coordinates: the grip at (0, 0), +x along the barrel or blade.
#include "art/items.h"

#include "art/pen.h"

namespace art {

namespace {

// This applies to items placed at a hand. item_xform_at, the far-hand bow in draw_item, and
// hold_of's reach and support all use it, so a change here moves the drawing and the hold
// together. draw_item_free uses its caller's transform as given and does not add it.
constexpr float kItemScale = 1.25f;  // items are drawn a little larger than life so they read on a phone

// Metal and wood tones that still read after the slot colour multiplies them.
const Color kGunDark = rgb(0x30333a), kGunMid = rgb(0x50565f), kGunLight = rgb(0x7d848e);
const Color kWood = rgb(0x6a4a30), kSteel = rgb(0xb9bfc7), kSteelDark = rgb(0x818893);
// Untinted gear of the skins.
const Color kGold = rgb(0xe0a82e), kLeather = rgb(0x5a3a22), kBowWood = rgb(0x9a6a3a);

// Negative y is above the hand. The front of each gun's barrel or tube must agree with its muzzle
// in hold_of: here the slide ends at x = 13 and spans y -8.5 to -3.5, which gives the muzzle (13,
// -6). Moving one without the other makes shots leave beside the drawn gun.
void pistol(const Pen& p) {
    p.poly({{-3, -4}, {2, -4}, {1, 5}, {-4, 4.5f}}, kGunDark);
    p.rect(-4, -8.5f, 13, -3.5f, kGunMid);
    p.rect(-2, -8.5f, 5, -7, kGunLight);
}

void magnum(const Pen& p) {
    p.poly({{-4, -4}, {1, -4}, {-1, 6}, {-6, 5}}, kWood);
    p.rect(4, -8.5f, 31, -5, kGunMid);  // a long hand-cannon barrel
    p.rect(27, -10, 29, -8.5f, kGunDark);
    p.rect(-4, -9, 5, -3, kGunDark);
    p.round_rect(0, -9.5f, 8, -2.5f, 1.5f, kGunLight);
}

void smg(const Pen& p) {
    p.rect(-16, -7, -8, -4.5f, kGunDark);
    // The supporting hand's place in hold_of is x = 8, on this forward piece, so the two belong
    // together.
    p.poly({{4, -3}, {8, -3}, {10, 8}, {6, 8.5f}}, kGunDark);
    p.poly({{-3, -3}, {1, -3}, {0, 5}, {-4, 4.5f}}, kGunDark);
    p.rect(18, -6.5f, 34, -4, kGunDark);
    p.rect(32, -7.5f, 36, -3, kGunDark);  // muzzle brake
    p.rect(-8, -9, 19, -2.5f, kGunMid);
    p.rect(-5, -9, 13, -7.5f, kGunLight);
}

void flamer(const Pen& p) {
    p.round_rect(-13, -2, -3, 9, 3, kGunMid);  // fuel tank under the grip
    p.rect(-12, 1, -4, 3, kGunLight);
    p.rect(0, -7, 32, -4, kGunDark);
    p.rect(31, -8.5f, 36, -2.5f, kGunMid);
    p.poly({{-3, -3}, {1, -3}, {0, 5}, {-4, 4.5f}}, kGunDark);
    p.round_rect(-9, -10, 8, -2, 2, kGunMid);
    p.flat_circle({37.5f, -5.5f}, 1.8f, Paint(rgb(0xffd27a)));  // pilot flame
}

void shotgun(const Pen& p) {
    p.poly({{-6, -7.5f}, {-21, -4}, {-21, 2}, {-6, -1.5f}}, kWood);
    p.poly({{-3, -3}, {1, -3}, {0, 4}, {-4, 3.5f}}, kWood);
    p.rect(0, -8.5f, 36, -5.5f, kGunDark);
    // Painted after the stock, grip and barrel so that it covers the places where they meet.
    p.rect(-6, -9, 5, -2, kGunMid);
    // The fore-end spans x 15 to 27 because the supporting hand is set at 17.
    p.round_rect(15, -6, 27, -2, 1.5f, kWood);
}

void heavy_gun(const Pen& p) {
    p.rect(-4, -1, 7, 7, kGunMid);  // ammo box
    p.poly({{-3, -2}, {1, -2}, {0, 6}, {-4, 5.5f}}, kGunDark);
    p.rect(12, -8, 40, -3.5f, kGunDark);
    // Five slots, starting at 15, 19.5, 24, 28.5 and 33. The last ends at 35.2, short of the
    // barrel's end at 40.
    for (float x = 15; x < 36; x += 4.5f) p.flat_poly(box(x, -7, x + 2.2f, -4.5f), Paint(kGunLight));
    p.rect(-12, -11, 13, -1, kGunMid);
    p.rect(-12, -11, 13, -8.5f, kGunLight);
    p.capsule({-2, -13.5f}, {7, -13.5f}, 1.2f, kGunDark);  // carry handle
    p.rect(-18, -9, -12, -3, kGunDark);
}

void launcher(const Pen& p) {
    p.poly({{-3, -4}, {1, -4}, {0, 4}, {-4, 3.5f}}, kGunDark);
    p.poly({{10, -4}, {14, -4}, {13, 3}, {9, 2.5f}}, kGunDark);
    p.round_rect(-12, -13, 43, -4, 2, kGunMid);
    p.rect(-14, -14, -9, -3, kGunDark);
    p.rect(-2, -13, 6, -4, kGunLight);
    p.rect(39, -14, 43, -3, kGunDark);  // the tube's mouth
    // It starts at the tube's mouth, where hold_of puts the muzzle, and its tip at x = 52 is the
    // launcher's reach before scaling.
    p.poly({{43, -12}, {47, -12}, {52, -8.5f}, {47, -5}, {43, -5}}, rgb(0x6b2f2a));  // warhead
}

void laser_gun(const Pen& p) {
    p.poly({{-3, -3}, {1, -3}, {0, 5}, {-4, 4.5f}}, kGunDark);
    p.poly({{-12, -9}, {27, -9}, {30, -6}, {27, -2}, {-8, -2}, {-12, -5}}, kGunMid);
    p.poly({{-6, -9}, {4, -13}, {10, -13}, {8, -9}}, kGunDark);
    p.rect(30, -7.5f, 48, -4.5f, kGunDark);
    // Rings start at 34, 38 and 42; the strict test leaves out 46, so the barrel's last stretch up
    // to 48 stays bare.
    for (float x = 34; x < 46; x += 4) p.rect(x, -8.5f, x + 1.5f, -3.5f, kGunMid);  // focusing rings
    for (float x = 0; x < 25; x += 5) p.flat_poly(box(x, -7.5f, x + 2.5f, -3.5f), Paint(rgb(0xcdeff7)));
    p.flat_circle({50, -6}, 2.4f, Paint(rgb(0xe8fbff)));
}

/// A blade with a hilt: handle from -hilt to 0, guard at `guard`, the blade tapering to its tip.
void blade(const Pen& p, float hilt, float guard_half, float len, float half_w, Color metal, Color grip, Color guard) {
    p.capsule({-hilt, 0}, {3, 0}, 1.8f, grip);
    // The edges narrow to 80% of their width over the first 80% of the length, then run straight
    // to the point. The blade starts at x = 3, so its tip is at 3 + len: the sword's 31 gives 34,
    // the reach hold_of lists for it.
    p.poly({{3, -half_w}, {3 + len * 0.8f, -half_w * 0.8f}, {3 + len, 0}, {3 + len * 0.8f, half_w}, {3, half_w}}, metal);
    // A translucent sheen on the negative-y side of the centreline. It stops at 85% of the length,
    // before the point closes in.
    p.flat_poly({{4, -half_w * 0.4f}, {3 + len * 0.85f, -half_w * 0.25f}, {3 + len * 0.85f, 0}, {4, 0}},
                Paint(with_alpha(rgb(0xffffff), 0.35f)));
    if (guard_half > 0) p.capsule({3, -guard_half}, {3, guard_half}, 1.6f, guard);
}

void machete(const Pen& p) {
    p.capsule({-6, 0}, {3, 0}, 2, rgb(0x3b2a20));
    p.poly({{3, -3}, {20, -4.5f}, {27, -3}, {29, 1}, {23, 4}, {3, 2.5f}}, rgb(0xc9ced4));
    // The darker strip shares its last two corners with the blade's outline, so it follows the
    // positive-y edge exactly.
    p.flat_poly({{3, 1}, {23, 2.5f}, {28, 0.5f}, {28, 1.5f}, {23, 4}, {3, 2.5f}}, Paint(rgb(0x8f969f)));
}

// `x` places the limbs, while `string_hand` is already in canvas coordinates and must not go
// through `x` again. `draw` is only compared with zero: any positive value pulls the string to the
// hand and adds the arrow, and its size changes nothing.
void bow(const Pen& p, Canvas& c, const Xform& x, Vec2 string_hand, float draw) {
    // limbs: a curve bulging forward, tips at (-3, +-20)
    std::vector<Vec2> arc;
    // Thirteen points with t from -1 to 1. For i = 0 the point is (-3, -20), for i = 6 it is (5,
    // 0), the furthest forward, and for i = 12 it is (-3, 20).
    for (int i = 0; i <= 12; ++i) {
        float t = -1 + i / 6.f;
        arc.push_back({5 - 8 * t * t, 20 * t});
    }
    Vec2 top = x(arc.front()), bottom = x(arc.back());
    Vec2 nock = draw > 0 ? string_hand : lerp(top, bottom, 0.5f);  // a loose string hangs straight
    c.stroke_polyline({top, nock, bottom}, 0.7f, Paint(rgb(0xf2efe6)));
    std::vector<Vec2> world = transformed(arc, x);
    // The wider stroke in the line colour goes first, so its margin stays visible as an outline
    // around the wood. Both strokes come after the string and cover its ends.
    c.stroke_polyline(world, 3.4f, Paint(p.line));
    c.stroke_polyline(world, 2.0f, Paint(kBowWood));
    p.flat_poly(box(-1.5f, -3, 3.5f, 3), Paint(kLeather));
    if (draw > 0) {  // the nocked arrow, from the string past the bow
        Vec2 tip = x({16, 0});
        c.fill_capsule(nock, tip, 1.9f, Paint(p.line));
        c.fill_capsule(nock, tip, 0.9f, Paint(rgb(0xd8c9a8)));
        // u is the unit vector along the arrow and n is perpendicular to it. The nock and tip must
        // be different points, because their distance is the divisor. With the nock at (0, 0) and
        // the tip at (20, 0), the head's point lands at (24, 0) and its corners at (20, 2.4) and
        // (20, -2.4).
        Vec2 u = (tip - nock) * (1.f / length(tip - nock)), n{-u.y, u.x};
        c.fill_polygon({tip + u * 4, tip + n * 2.4f, tip - n * 2.4f}, Paint(kSteelDark));
        c.fill_polygon({nock + u * 5, nock - n * 3 + u * 1, nock + n * 3 + u * 1}, Paint(rgb(0xd94b3c)));
    }
}

void star(const Pen& p) {
    std::vector<Vec2> pts;
    // Radii alternate between 8 and 3 at 45 degree steps, which makes four long points with
    // notches between them, centred on (5, -3).
    for (int i = 0; i < 8; ++i) pts.push_back(Vec2{5, -3} + dir_deg(45.f * i + 22.5f) * (i % 2 ? 3.f : 8.f));
    p.poly(pts, rgb(0x9aa3ad));
    p.circle({5, -3}, 1.6f, rgb(0x2a2f38));
}

void light_sword(const Pen& p) {
    Color glow = rgb(0xffa23a);
    // The layers go from widest and faintest to narrowest and brightest; in another order the glow
    // would hide the core. The hilt comes last and covers the blade's root.
    p.flat_capsule({5, 0}, {38, 0}, 5, Paint(with_alpha(glow, 0.25f)));
    p.flat_capsule({5, 0}, {38, 0}, 3.2f, Paint(glow));
    p.flat_capsule({5, 0}, {38, 0}, 1.5f, Paint(rgb(0xfff6e8)));
    p.capsule({-7, 0}, {5, 0}, 2.1f, rgb(0xaab1ba));
    p.flat_poly(box(-4, -2.1f, -2, 2.1f), Paint(rgb(0x2c3038)));
    p.flat_poly(box(1, -2.1f, 2.5f, 2.1f), Paint(rgb(0x2c3038)));
}

void wrist_rocket(const Pen& p) {
    p.round_rect(-10, -5, 4, 0, 1.5f, rgb(0xd9dde3));
    p.poly({{4, -4.5f}, {10, -4.5f}, {13, -2.5f}, {10, -0.5f}, {4, -0.5f}}, rgb(0xf07a2a));
    p.flat_poly(box(-7, -4, -1, -2.5f), Paint(rgb(0x3a4250)));
}

}  // namespace

Xform item_xform_at(Vec2 hand, float deg) { return Xform::at(hand, deg, kItemScale); }

Hold hold_of(Item item, Attack attack) {
    Hold h;
    h.attack = attack;
    // Where the player's shots of each gun leave from, as the attack routines create them: the
    // attack poses hold the gun so that its muzzle is there.
    Vec2 shot;
    // The numbers in these cases are in the drawings' own unscaled units, except `shot`, which is
    // already in the final scale. Items that fire no shot from a muzzle leave `shot` unset.
    switch (item) {
        case Item::Knife: h.reach = 17; break;
        case Item::Pistol: h.reach = 14, h.muzzle = {13, -6}, shot = {43, -16}; break;
        case Item::Magnum: h.reach = 31, h.muzzle = {31, -6.75f}, shot = {66, -19}; break;
        case Item::Smg: h.support = 8, h.reach = 36, h.muzzle = {36, -5.25f}, shot = {67, -19}; break;
        case Item::Flamer: h.support = 12, h.reach = 39, h.muzzle = {36, -5.5f}, shot = {67, -18}; break;
        case Item::Shotgun: h.support = 17, h.reach = 36, h.muzzle = {36, -7}, shot = {67, -19}; break;
        case Item::Sword: h.reach = 34; break;
        case Item::HeavyGun: h.support = 11, h.reach = 40, h.muzzle = {40, -5.75f}, shot = {72, -18}; break;
        case Item::Launcher:
            h.support = 12, h.reach = 52, h.shoulder = true, h.muzzle = {43, -8.5f}, shot = {76, -21};
            break;
        case Item::LaserGun: h.support = 12, h.reach = 52, h.muzzle = {52, -6}, shot = {89, -13}; break;
        case Item::Machete: h.reach = 29; break;
        case Item::Dagger: h.reach = 17; break;
        case Item::Bow: h.reach = 21; break;  // the nocked arrow
        // A negative support puts the second hand behind the grip, on the long handle, which runs
        // back to -10.
        case Item::BigSword: h.support = -6, h.reach = 42; break;
        case Item::Star: h.reach = 14; break;
        case Item::LightSword: h.reach = 44; break;  // the glow reaches past the blade
        case Item::WristRocket: h.reach = 13; break;
        case Item::None: break;
    }
    // Reach and support are scaled here, but the muzzle stays in item units because item_xform_at
    // scales it when it is mapped. The pistol's reach of 14 becomes 17.5.
    h.reach *= kItemScale;
    h.support *= kItemScale;
    // Finds where the hand must be for the level gun's muzzle to land on the shot's start. For the
    // pistol, (13, -6) scales to (16.25, -7.5), so the grip is (43, -16) minus that, or (26.75,
    // -8.5). A shot of exactly (0, 0) counts as none and leaves the grip at its default.
    if (shot.x != 0 || shot.y != 0) h.grip = shot - item_xform_at({0, 0}, 0)(h.muzzle);
    return h;
}

Xform item_xform(const Joints& j, const Pose& pose) { return item_xform_at(j.hand[1], pose.item_deg); }

// Draws the item in the hand at index 1, turned by the pose's item angle. `thrown` matters only
// for the star, which is left out once it has gone.
void draw_item(Canvas& c, Item item, const Joints& j, const Pose& pose, bool thrown) {
    Pen p{c, item_xform(j, pose)};
    switch (item) {
        case Item::None: break;
        case Item::Knife: blade(p, 5, 3, 13, 2.2f, kSteel, kGunDark, kGunMid); break;
        case Item::Pistol: pistol(p); break;
        case Item::Smg: smg(p); break;
        case Item::Flamer: flamer(p); break;
        case Item::Shotgun: shotgun(p); break;
        case Item::Sword: blade(p, 6, 5.5f, 31, 2.6f, kSteel, kGunDark, kGunMid); break;
        case Item::Magnum: magnum(p); break;
        case Item::HeavyGun: heavy_gun(p); break;
        case Item::Launcher: launcher(p); break;
        case Item::LaserGun: laser_gun(p); break;
        case Item::Machete: machete(p); break;
        case Item::Dagger: blade(p, 4, 3.5f, 13, 2.3f, rgb(0xd4d9df), rgb(0x4a2c4f), kGold); break;
        case Item::Bow:
            // When aiming, the bow moves to the hand at index 0 and the hand at index 1 becomes
            // the string's nock. Otherwise the bow stays in the item hand with a loose string.
            if (pose.bow_far)
                bow(p, c, Xform::at(j.hand[0], pose.item_deg, kItemScale), j.hand[1], pose.bow_draw);
            else
                bow(p, c, p.x, j.hand[1], 0);
            break;
        case Item::BigSword: blade(p, 10, 7.5f, 38, 3.6f, rgb(0xd0d6de), rgb(0x5a2a1e), kGold); break;
        case Item::Star:
            if (!thrown) star(p);
            break;
        case Item::LightSword: light_sword(p); break;
        case Item::WristRocket: wrist_rocket(p); break;
    }
}

// Draws an item with no figure holding it, so the caller's transform must carry position, angle
// and any scale. The shapes and blade measurements repeat those in draw_item, and a change to one
// switch needs the same change in the other.
void draw_item_free(Canvas& c, Item item, const Xform& x) {
    Pen p{c, x};
    switch (item) {
        case Item::None: break;
        case Item::Knife: blade(p, 5, 3, 13, 2.2f, kSteel, kGunDark, kGunMid); break;
        case Item::Pistol: pistol(p); break;
        case Item::Smg: smg(p); break;
        case Item::Flamer: flamer(p); break;
        case Item::Shotgun: shotgun(p); break;
        case Item::Sword: blade(p, 6, 5.5f, 31, 2.6f, kSteel, kGunDark, kGunMid); break;
        case Item::Magnum: magnum(p); break;
        case Item::HeavyGun: heavy_gun(p); break;
        case Item::Launcher: launcher(p); break;
        case Item::LaserGun: laser_gun(p); break;
        case Item::Machete: machete(p); break;
        case Item::Dagger: blade(p, 4, 3.5f, 13, 2.3f, rgb(0xd4d9df), rgb(0x4a2c4f), kGold); break;
        // A draw of zero means the empty string hand is never read: the string hangs straight and
        // no arrow appears.
        case Item::Bow: bow(p, c, x, {}, 0); break;
        case Item::BigSword: blade(p, 10, 7.5f, 38, 3.6f, rgb(0xd0d6de), rgb(0x5a2a1e), kGold); break;
        case Item::Star: star(p); break;
        case Item::LightSword: light_sword(p); break;
        case Item::WristRocket: wrist_rocket(p); break;
    }
}

}  // namespace art
