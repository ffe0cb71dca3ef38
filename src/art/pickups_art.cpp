// The dropped items. They spin as they fall and lie, so each reads at any angle: a round token whose
// one clear shape (the weapon, the glove, the helmet, the heart, the bolt) sits in its middle.
#include "art/pickups_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/fighter_art.h"
#include "art/items.h"
#include "art/pen.h"

namespace art {

namespace {

constexpr Vec2 kMid{kPickupSize / 2.f, kPickupSize / 2.f};
constexpr float kRim = 20.5f;  // the token's rim, inside the body's radius of 22
const Color kInk = rgb(0x1d1f24);

constexpr std::array<std::string_view, kPickups> kNames{
    "cuchillo",      "arma",         "metralleta",    "lanzallamas",  "escopeta",     "espada",
    "magnum",        "ametralladora", "lanzamisil",   "lanzalaser",   "machete_skin1", "daga_skin2",
    "flechas_skin3", "espada_skin4",  "bola_skin5",   "bola_skin6",   "guantes_skin7", "bola_skin8",
    "icono_skin9",   "espada_skin10", "casco_skin11", "bola_vida",    "bola_velocidad"};

// The weapon of each of the ten weapon pickups.
constexpr std::array<Item, 10> kWeapons{Item::Knife,  Item::Pistol,   Item::Smg,      Item::Flamer,
                                        Item::Shotgun, Item::Sword,   Item::Magnum,   Item::HeavyGun,
                                        Item::Launcher, Item::LaserGun};

std::vector<Vec2> ring(Vec2 c, float r) { return arc_points(c, r, 0, 360, 56); }

/// Where an item drawn at `deg` must go to fill a w x h box about the middle: its drawn extent
/// is measured once on a scratch canvas, then scaled and centred.
Xform fit(Item item, float deg, float w, float h) {
    Canvas scratch(240, 240);
    const Vec2 at{120, 120};
    draw_item_free(scratch, item, Xform::at(at, deg, 1));
    int x0 = 240, y0 = 240, x1 = -1, y1 = -1;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x)
            if (scratch.pixel(x, y)[3] > 0.05f) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return Xform::at(kMid, deg, 1);
    float bw = static_cast<float>(x1 - x0 + 1), bh = static_cast<float>(y1 - y0 + 1);
    float s = std::min(w / bw, h / bh);
    Vec2 centre{(x0 + x1 + 1) / 2.f, (y0 + y1 + 1) / 2.f};
    return Xform::at(kMid - (centre - at) * s, deg, s);
}

/// A soft dark halo under the whole picture, with no offset: a baked offset shadow would swing
/// round the item as it spins.
Canvas haloed(const Canvas& layer) {
    Canvas out(layer.width(), layer.height());
    out.draw_shadow(layer, 0, 0, 1.6f, rgb(0x000000, 0.45f));
    out.draw(layer);
    return out;
}

/// The glassy bubble of the weapon pickups: clear enough to show the weapon, rimmed to read on any sky.
void bubble(Canvas& c) {
    c.fill_circle(kMid, kRim, Paint::radial(kMid - Vec2{5, 6}, kRim + 4, rgb(0xffffff, 0.7f), rgb(0xcfe2ff, 0.38f)));
    c.stroke_polyline(ring(kMid, kRim + 0.6f), 0.9f, Paint(rgb(0x1d1f24, 0.55f)));
    c.stroke_polyline(ring(kMid, kRim - 0.8f), 1.1f, Paint(rgb(0xffffff, 0.85f)));
}

/// The gloss on a ball or token: a small bright arc at its upper left.
void gloss(Canvas& c, float r) {
    c.fill_ellipse(kMid + Vec2{-r * 0.38f, -r * 0.45f}, r * 0.32f, r * 0.16f, 35, Paint(rgb(0xffffff, 0.55f)));
}

/// A skin item's token: the skin's main colour as the face, its second colour as the rim.
void token(Canvas& c, Color face, Color rim) {
    c.fill_circle(kMid, kRim + 0.5f, Paint(kInk));
    c.fill_circle(kMid, kRim - 1, Paint(rim));
    c.fill_circle(kMid, kRim - 4.5f, Paint::radial(kMid - Vec2{4, 5}, kRim, shade(face, 1.18f), shade(face, 0.85f)));
}

/// A ball: a glossy sphere in its colour with a dark outline.
void ball(Canvas& c, Color col) {
    c.fill_circle(kMid, kRim + 0.5f, Paint(kInk));
    c.fill_circle(kMid, kRim - 1, Paint::radial(kMid - Vec2{6, 7}, kRim * 1.5f, shade(col, 1.3f), shade(col, 0.7f)));
}

Canvas weapon(Item item) {
    Canvas c(kPickupSize, kPickupSize);
    bubble(c);
    // Slightly raised, the way a weapon is shown off; long guns get the diagonal's length.
    draw_item_free(c, item, fit(item, 25, 35, 29));
    gloss(c, kRim);
    return haloed(c);
}

Canvas skin_gear(Color face, Color rim, Item item, float deg, float w, float h) {
    Canvas c(kPickupSize, kPickupSize);
    token(c, face, rim);
    draw_item_free(c, item, fit(item, deg, w, h));
    gloss(c, kRim - 4);
    return haloed(c);
}

const Costume& skin(int n) { return families()[static_cast<size_t>(10 + n)].costume; }

// 83: the archer's arrows, three in a fan over the tunic's colour.
Canvas arrows() {
    const Costume& k = skin(3);
    Canvas c(kPickupSize, kPickupSize);
    token(c, k.torso, k.head_a);
    Pen p{c, Xform{}, kInk, 1.2f};
    for (float deg : {35.f, 55.f, 75.f}) {
        Vec2 u = dir_deg(deg), n{-u.y, u.x};
        Vec2 tail = kMid - u * 13, tip = kMid + u * 13;
        p.capsule(tail, tip, 1.3f, rgb(0xd8c9a8));
        p.poly({tip + u * 5, tip + n * 3, tip - n * 3}, rgb(0x818893));
        p.poly({tail + u * 5, tail + n * 2.4f, tail - u * 1, tail - n * 2.4f}, rgb(0xf2e2b8));
    }
    gloss(c, kRim - 4);
    return haloed(c);
}

// 85: the acrobat's web ball: teal, with a purple web over it.
Canvas web_ball() {
    const Costume& k = skin(5);
    Canvas c(kPickupSize, kPickupSize);
    ball(c, k.torso);
    Paint silk(shade(k.boot, 1.1f));
    for (int i = 0; i < 8; ++i) c.fill_capsule(kMid, kMid + dir_deg(22.5f + 45.f * i) * (kRim - 2), 0.8f, silk);
    for (float r : {5.f, 10.f, 15.f}) {
        std::vector<Vec2> strand;
        for (int i = 0; i <= 8; ++i) strand.push_back(kMid + dir_deg(22.5f + 45.f * i) * r);
        c.stroke_polyline(strand, 0.7f, silk);
    }
    gloss(c, kRim);
    return haloed(c);
}

// 86: the wrestler's mask ball: magenta, the mask's yellow eye patches and mouth.
Canvas mask_ball() {
    const Costume& k = skin(6);
    Canvas c(kPickupSize, kPickupSize);
    ball(c, k.head_a);
    Pen p{c, Xform{}, kInk, 1.1f};
    for (float s : {-1.f, 1.f}) {
        Vec2 eye = kMid + Vec2{7.f * s, -3};
        p.poly({eye + Vec2{-6.f * s, -4}, eye + Vec2{4.f * s, -3}, eye + Vec2{5.f * s, 3}, eye + Vec2{-4.f * s, 4}},
               k.head_b);
        c.fill_ellipse(eye, 2.6f, 1.8f, 0, Paint(rgb(0xffffff)));
    }
    p.round_rect(kMid.x - 5, kMid.y + 7, kMid.x + 5, kMid.y + 11, 2, k.head_b);
    gloss(c, kRim);
    return haloed(c);
}

// 87: the boxer's two red gloves, crossed, on his shorts' navy.
Canvas gloves() {
    const Costume& k = skin(7);
    Canvas c(kPickupSize, kPickupSize);
    token(c, k.thigh, k.belt);
    for (float s : {-1.f, 1.f}) {
        Pen p{c, Xform::at(kMid + Vec2{5.f * s, 1}, 90 + 28 * s), kInk, 1.3f};
        p.round_rect(-12, -3.5f, -5, 3.5f, 1.5f, rgb(0xf4f4f4));  // cuff
        p.round_rect(-6, -6.5f, 9, 6.5f, 6, k.hand);
        p.round_rect(-2, 2, 6, 8, 3, shade(k.hand, 0.92f));  // thumb
        c.fill_ellipse(Xform::at(kMid + Vec2{5.f * s, 1}, 90 + 28 * s)({3, -3}), 3, 1.4f, 90 + 28 * s,
                       Paint(rgb(0xffffff, 0.45f)));
    }
    return haloed(c);
}

// 88: the ninja's ball: midnight, a red band round it and a steel star on the band.
Canvas star_ball() {
    const Costume& k = skin(8);
    Canvas c(kPickupSize, kPickupSize);
    ball(c, k.torso);
    c.fill_rect(kMid.x - kRim, kMid.y - 4, kMid.x + kRim, kMid.y + 4, Paint(k.head_b));  // clipped to the ball below
    draw_item_free(c, Item::Star, fit(Item::Star, 0, 20, 20));
    gloss(c, kRim);
    Canvas clipped(kPickupSize, kPickupSize);
    clipped.fill_circle(kMid, kRim + 0.5f, Paint(rgb(0xffffff)));
    c.clip_to(clipped);
    return haloed(c);
}

// 89: the beam hero's badge: violet, a gold rim and the gold star of his chest.
Canvas hero_badge() {
    const Costume& k = skin(9);
    Canvas c(kPickupSize, kPickupSize);
    token(c, k.torso, k.cape);
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) star.push_back(kMid + Vec2{0, 1} + dir_deg(90 + 36.f * i) * (i % 2 ? 4.8f : 11.5f));
    Pen p{c, Xform{}, kInk, 1.3f};
    p.poly(star, k.emblem);
    // the two red beams of his eyes, crossing the badge
    c.fill_capsule(kMid + Vec2{-13, -8}, kMid + Vec2{-3, -2}, 1.1f, Paint(rgb(0xff3030, 0.9f)));
    c.fill_capsule(kMid + Vec2{13, -8}, kMid + Vec2{3, -2}, 1.1f, Paint(rgb(0xff3030, 0.9f)));
    gloss(c, kRim - 4);
    return haloed(c);
}

// 91: the rocket pilot's helmet: white and orange, the cyan visor.
Canvas helmet() {
    const Costume& k = skin(11);
    Canvas c(kPickupSize, kPickupSize);
    Pen p{c, Xform{}, kInk, 1.6f};
    Vec2 m = kMid + Vec2{0, 1};
    std::vector<Vec2> dome = arc_points(m, 18, 0, 180, 24);
    dome.push_back(m + Vec2{-18, 8});
    dome.push_back(m + Vec2{-11, 15});
    dome.push_back(m + Vec2{11, 15});
    dome.push_back(m + Vec2{18, 8});
    p.poly(dome, k.head_a);
    p.poly({m + Vec2{-3, -18}, m + Vec2{3, -18}, m + Vec2{3, 14}, m + Vec2{-3, 14}}, k.upper_arm);  // stripe
    p.round_rect(m.x - 14, m.y - 4, m.x + 14, m.y + 7, 5, k.head_b);  // visor
    c.fill_ellipse(m + Vec2{-6, -1}, 5, 1.6f, 0, Paint(rgb(0xffffff, 0.6f)));
    c.fill_ellipse(m + Vec2{-7, -11}, 5, 2.2f, 30, Paint(rgb(0xffffff, 0.6f)));
    return haloed(c);
}

// 92: the life ball: a glossy red ball with a white heart.
Canvas life_ball() {
    Canvas c(kPickupSize, kPickupSize);
    ball(c, rgb(0xe8333f));
    std::vector<Vec2> heart;
    for (int i = 0; i <= 40; ++i) {
        float t = 2 * 3.14159265f * i / 40;
        float hx = 16 * std::pow(std::sin(t), 3.f);
        float hy = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        heart.push_back(kMid + Vec2{hx * 0.62f, -hy * 0.62f + 1});
    }
    Pen p{c, Xform{}, rgb(0x7a0d18), 1.2f};
    p.poly(heart, rgb(0xfff4f4));
    gloss(c, kRim);
    return haloed(c);
}

// 93: the speed ball: a glossy blue ball with a yellow lightning bolt.
Canvas speed_ball() {
    Canvas c(kPickupSize, kPickupSize);
    ball(c, rgb(0x2f8de4));
    Pen p{c, Xform::at(kMid), rgb(0x6a4306), 1.3f};
    p.poly({{3, -15}, {-8, 2}, {-1, 2}, {-4, 15}, {8, -3}, {1, -3}}, rgb(0xffd23f));
    // two streaks behind it: speed
    c.fill_capsule(kMid + Vec2{-15, -6}, kMid + Vec2{-9, -6}, 1.2f, Paint(rgb(0xffffff, 0.8f)));
    c.fill_capsule(kMid + Vec2{-16, 0}, kMid + Vec2{-11, 0}, 1.2f, Paint(rgb(0xffffff, 0.8f)));
    gloss(c, kRim);
    return haloed(c);
}

}  // namespace

std::string_view pickup_name(int i) { return i >= 0 && i < kPickups ? kNames[static_cast<size_t>(i)] : ""; }

Canvas draw_pickup(int i) {
    if (i >= 0 && i < 10) return weapon(kWeapons[static_cast<size_t>(i)]);
    switch (i) {
        case 10: return skin_gear(skin(1).torso, skin(1).head_a, Item::Machete, 30, 30, 24);
        case 11: return skin_gear(skin(2).torso, skin(2).head_b, Item::Dagger, 45, 24, 24);
        case 12: return arrows();
        case 13: return skin_gear(skin(4).emblem, skin(4).head_b, Item::BigSword, 45, 28, 28);
        case 14: return web_ball();
        case 15: return mask_ball();
        case 16: return gloves();
        case 17: return star_ball();
        case 18: return hero_badge();
        case 19: return skin_gear(skin(10).torso, skin(10).belt, Item::LightSword, 45, 28, 28);
        case 20: return helmet();
        case 21: return life_ball();
        case 22: return speed_ball();
        default: return Canvas(kPickupSize, kPickupSize);
    }
}

}  // namespace art
