// Turrets, their shots, balls, the falling trap, blades, saws and the rail: outlined metal, themed mounts.
#include "art/trap_art.h"

#include <cmath>

#include "art/pen.h"
#include "art/theme.h"

namespace art {

namespace {

const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xffffff);

Color lit(float a) { return with_alpha(kWhite, a); }

/// Yellow and black stripes across a band (x0, y0) to (x1, y1), leaning right.
void stripes(Canvas& c, float x0, float y0, float x1, float y1) {
    c.fill_rect(x0, y0, x1, y1, Paint(rgb(0xf2c230)));
    const float h = y1 - y0, w = h * 0.9f;
    for (float x = x0 - h; x < x1; x += 2 * w) {
        std::vector<Vec2> s{{x, y1}, {x + w, y1}, {x + w + h, y0}, {x + h, y0}};
        for (Vec2& p : s) p.x = std::min(std::max(p.x, x0), x1);
        c.fill_polygon(s, Paint(rgb(0x23242a)));
    }
}

/// A bolt head with its glint.
void bolt(Canvas& c, Vec2 at, float r, Color col) {
    c.fill_circle(at, r + 1.1f, Paint(kInk));
    c.fill_circle(at, r, Paint(col));
    c.fill_circle(at + Vec2{-r * 0.3f, -r * 0.3f}, r * 0.4f, Paint(lit(0.55f)));
}

/// The gun's housing over its pivot: a rounded back box in the gun's colour and a domed head in the theme's metal.
void housing(Canvas& c, const Theme& t, Color body, float pivot_y) {
    Pen p{c, Xform{}, kInk, 1.5f};
    p.round_rect(8, pivot_y - 13, 46, pivot_y + 13, 6, body);
    c.fill_rect(11, pivot_y - 10, 43, pivot_y - 7.5f, Paint(lit(0.3f)));
    c.fill_rect(11, pivot_y + 8, 43, pivot_y + 10.5f, Paint(shade(body, 0.7f)));
    p.circle({kGunPivotX, pivot_y}, 13, t.metal);
    c.fill_circle({kGunPivotX, pivot_y}, 10, Paint::radial({kGunPivotX - 3, pivot_y - 4}, 13, shade(t.metal, 1.25f), t.metal_dark));
    bolt(c, {kGunPivotX, pivot_y}, 2.6f, t.metal);
}

void pistol(Canvas& c, const Theme& t) {
    const float m = kGunH / 2.f + 5;  // the barrel's axis: the muzzle lies 5 pixels to its clockwise side
    Pen p{c, Xform{}, kInk, 1.5f};
    p.capsule({42, m}, {96, m}, 4.3f, t.metal_dark);
    c.fill_capsule({44, m - 1.6f}, {94, m - 1.6f}, 1.1f, Paint(lit(0.35f)));
    p.round_rect(91, m - 6, 101, m + 6, 2, t.metal);  // the muzzle brake
    c.fill_rect(94, m - 4, 96, m + 4, Paint(shade(t.metal_dark, 0.6f)));
    housing(c, t, rgb(0x4d6a8c), kGunH / 2.f);
    stripes(c, 12, 31, 24, 35);
    p.round_rect(38, 6, 56, 11, 1.5f, t.metal_dark);  // the sight
    c.fill_circle({55, 8.5f}, 1.6f, Paint(rgb(0xff4a3a)));
}

void rapid(Canvas& c, const Theme& t) {
    const float m = kGunH / 2.f + 5;
    Pen p{c, Xform{}, kInk, 1.4f};
    for (float dy : {-2.6f, 2.6f}) {
        p.capsule({44, m + dy}, {98, m + dy}, 2.4f, t.metal_dark);
        c.fill_capsule({46, m + dy - 0.9f}, {96, m + dy - 0.9f}, 0.6f, Paint(lit(0.35f)));
    }
    p.round_rect(96, m - 6.5f, 101, m + 6.5f, 1.5f, t.metal);
    p.round_rect(50, m - 8, 80, m + 8, 3, rgb(0xd9782a));  // the cooling jacket
    for (float x = 55; x < 78; x += 5) c.fill_rect(x, m - 5.5f, x + 2, m + 5.5f, Paint(rgb(0x7a3c12)));
    c.fill_rect(52, m - 6.5f, 78, m - 5, Paint(lit(0.35f)));
    housing(c, t, rgb(0xc0602a), kGunH / 2.f);
    stripes(c, 12, 31, 24, 35);
    p.round_rect(36, 7, 50, 11, 1.5f, t.metal_dark);
}

void missile_tube(Canvas& c, const Theme& t) {
    const float m = kGunH / 2.f + 5;
    Pen p{c, Xform{}, kInk, 1.6f};
    p.poly({{14, m - 6}, {24, m - 9}, {24, m + 9}, {14, m + 6}}, t.metal_dark);  // the blast vent at the back
    p.round_rect(22, m - 9, 106, m + 9, 3, rgb(0x5f6b3a));
    c.fill_rect(25, m - 7, 104, m - 4.5f, Paint(lit(0.3f)));
    c.fill_rect(25, m + 5, 104, m + 7, Paint(rgb(0x3e4624)));
    stripes(c, 66, m - 7.5f, 76, m + 7.5f);
    p.round_rect(102, m - 10.5f, 111, m + 10.5f, 2.5f, t.metal);  // the mouth
    c.fill_rect(103.5f, m - 7, 110, m + 7, Paint(rgb(0x1a1a1e)));
    p.poly({{103, m - 5}, {110, m}, {103, m + 5}}, rgb(0xd8342a));  // the next missile's nose
    housing(c, t, rgb(0x4a5430), kGunH / 2.f);
}

void flamer(Canvas& c, const Theme& t) {
    const float m = kGunH / 2.f;
    Pen p{c, Xform{}, kInk, 1.5f};
    p.capsule({40, m}, {104, m}, 4, t.metal_dark);
    for (float x = 56; x < 100; x += 11) p.round_rect(x, m - 5.5f, x + 4, m + 5.5f, 1, t.metal);  // the clamps
    c.fill_capsule({42, m - 1.5f}, {102, m - 1.5f}, 1, Paint(lit(0.35f)));
    p.poly({{102, m - 4.5f}, {113, m - 8}, {113, m + 8}, {102, m + 4.5f}}, t.metal);  // the flared nozzle
    c.fill_rect(111, m - 6.5f, 113, m + 6.5f, Paint(rgb(0x2a1a12)));
    c.fill_circle({116, m}, 3.5f, Paint::radial({116, m}, 3.5f, rgb(0x9ad8ff), rgb(0x2a7aff, 0)));  // the pilot light
    housing(c, t, rgb(0x8a2f2a), m);
    p.capsule({14, m - 14}, {50, m - 14}, 5.5f, rgb(0xd23a2a));  // the fuel tank
    c.fill_capsule({16, m - 16.5f}, {48, m - 16.5f}, 1.4f, Paint(lit(0.45f)));
    stripes(c, 26, m - 17, 36, m - 11);
}

/// Wood of the crossbow in each background.
Color wood(int fondo) {
    static const Color w[kThemes] = {rgb(0x7a5234), rgb(0x8c6642), rgb(0x5a3426), rgb(0xa0703e), rgb(0x52466a)};
    return w[((fondo - 1) % kThemes + kThemes) % kThemes];
}

/// The arrow along +x, its middle at m.
void arrow_at(Canvas& c, Vec2 m) {
    Pen p{c, Xform::at(m), kInk, 1.1f};
    p.capsule({-17, 0}, {14, 0}, 1.5f, rgb(0xc89a5a));
    p.poly({{12, -3.5f}, {22, 0}, {12, 3.5f}, {14, 0}}, rgb(0xd8dde4));
    p.poly({{-22, -4.5f}, {-14, -1}, {-12, -1}, {-18, -4.5f}}, rgb(0xd23a2a));
    p.poly({{-22, 4.5f}, {-14, 1}, {-12, 1}, {-18, 4.5f}}, rgb(0xd23a2a));
}

}  // namespace

Canvas draw_gun(Gun g, int fondo) {
    Canvas c(kGunW, kGunH);
    const Theme& t = theme(fondo);
    switch (g) {
        case Gun::Pistol: pistol(c, t); break;
        case Gun::Rapid: rapid(c, t); break;
        case Gun::Missile: missile_tube(c, t); break;
        case Gun::Flame: flamer(c, t); break;
    }
    return c;
}

Canvas draw_turret_mount(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.6f};
    p.circle({24, 24}, 21, t.stone_dark);
    c.fill_circle({24, 24}, 18.5f, Paint(t.stone));
    c.fill_circle({24, 24}, 15, Paint(shade(t.stone_dark, 0.8f)));
    p.circle({24, 24}, 12, t.metal_dark);
    for (int i = 0; i < 6; ++i) bolt(c, Vec2{24, 24} + dir_deg(30 + 60.f * i) * 17, 1.5f, t.metal);
    return c;
}

Canvas draw_crossbow(int fondo, int frame) {
    Canvas c(kBowW, kBowH);
    const Theme& t = theme(fondo);
    const float m = kBowH / 2.f, px = kBowPivotX;
    // How far the string is drawn back (0 at rest .. 1 drawn) and how far it snapped forward on loosing.
    static const float pull[kBowFrames] = {0, 0.45f, 1, 1, -0.35f, -0.1f};
    const float k = pull[((frame % kBowFrames) + kBowFrames) % kBowFrames];
    const float bend = std::max(k, 0.f) * 4;
    const Vec2 up{44 - bend, 6 + bend * 0.6f}, down{44 - bend, kBowH - 6 - bend * 0.6f};
    const float nock = 44 - k * (44 - px);
    Pen p{c, Xform{}, kInk, 1.4f};
    // the stock, its butt at the back
    p.poly({{2, m - 8}, {16, m - 5}, {62, m - 4}, {62, m + 4}, {16, m + 5}, {2, m + 8}}, wood(fondo));
    c.fill_rect(16, m - 3.5f, 60, m - 2.2f, Paint(lit(0.3f)));
    c.fill_rect(20, m - 0.8f, 62, m + 0.8f, Paint(shade(wood(fondo), 0.55f)));  // the groove
    p.round_rect(58, m - 5.5f, 66, m + 5.5f, 1.5f, t.metal);                     // the stirrup
    p.round_rect(24, m + 3, 30, m + 10, 1.5f, t.metal_dark);                     // the trigger
    // the limbs, bent back as the string is drawn
    for (Vec2 tip : {up, down}) {
        const float s = tip.y < m ? -1.f : 1.f;
        std::vector<Vec2> limb{{52, m}, {51, m + s * 12}, {tip.x + 3, m + s * 22}, tip};
        c.stroke_polyline(limb, 4.4f, Paint(kInk));
        c.stroke_polyline(limb, 2.9f, Paint(t.metal));
    }
    // the string
    c.stroke_polyline({up, {nock, m}, down}, 1.1f, Paint(rgb(0xf0ead8)));
    if (frame % kBowFrames == 3) arrow_at(c, {px + 22, m});
    bolt(c, {52, m}, 2.2f, t.metal_dark);
    return c;
}

Canvas draw_turret_bullet() {
    Canvas c(26, 10);
    // A hot tracer streak behind the slug, so that a bullet in flight reads as one.
    c.fill_capsule({1, 5}, {15, 5}, 2.2f, Paint::linear({1, 5}, rgb(0xffd870, 0), {15, 5}, rgb(0xffe890, 0.9f)));
    Pen p{c, Xform{}, kInk, 1.2f};
    p.capsule({13, 5}, {22, 5}, 2.8f, rgb(0xe8b440));
    c.fill_capsule({14, 3.8f}, {21.5f, 3.8f}, 0.8f, Paint(lit(0.75f)));
    return c;
}

Canvas draw_arrow() {
    Canvas c(44, 10);
    arrow_at(c, {22, 5});
    return c;
}

Canvas draw_missile(int frame) {
    Canvas c(40, 16);
    const float m = 8;
    // The exhaust: a flame whose length flickers from frame to frame.
    const float len[kMissileFrames] = {9, 6.5f, 8};
    const float l = len[((frame % kMissileFrames) + kMissileFrames) % kMissileFrames];
    c.fill_circle({9 - l * 0.4f, m}, 4.5f, Paint::radial({9 - l * 0.4f, m}, 4.5f, rgb(0xffb040, 0.8f), rgb(0xff6020, 0)));
    c.fill_polygon({{10, m - 3}, {10 - l, m}, {10, m + 3}}, Paint(rgb(0xffa030)));
    c.fill_polygon({{10, m - 1.5f}, {10 - l * 0.6f, m}, {10, m + 1.5f}}, Paint(rgb(0xfff0a0)));
    Pen p{c, Xform{}, kInk, 1.1f};
    p.poly({{11, m - 3}, {16, m - 3}, {12, m - 7.5f}, {8, m - 7.5f}}, rgb(0xd23a2a));  // the fins
    p.poly({{11, m + 3}, {16, m + 3}, {12, m + 7.5f}, {8, m + 7.5f}}, rgb(0xd23a2a));
    p.capsule({12, m}, {31, m}, 3.8f, rgb(0xe4e6ea));
    c.fill_rect(22, m - 3.8f, 25, m + 3.8f, Paint(rgb(0xd23a2a)));
    c.fill_capsule({13, m - 1.8f}, {30, m - 1.8f}, 0.7f, Paint(lit(0.7f)));
    p.poly({{31, m - 3.8f}, {39, m}, {31, m + 3.8f}}, rgb(0xd23a2a));  // the nose
    return c;
}

Canvas draw_spiked_ball() {
    Canvas c(kBigBall, kBigBall);
    const Vec2 o{kBigBall / 2.f, kBigBall / 2.f};
    const float r = 57;
    Pen p{c, Xform{}, kInk, 2.2f};
    for (int i = 0; i < 10; ++i) {  // spikes between the ball and the frame's edge
        const float a = 36.f * i + 18;
        const Vec2 tip = o + dir_deg(a) * 70, b0 = o + dir_deg(a - 9) * (r - 4), b1 = o + dir_deg(a + 9) * (r - 4);
        p.poly({b0, tip, b1}, rgb(0x8a9098));
        c.fill_polygon({b0, tip, lerp(b0, b1, 0.5f)}, Paint(rgb(0xb4bac2)));
    }
    p.circle(o, r, rgb(0x3a3e46));
    c.fill_circle(o, r - 2, Paint::radial(o, r, rgb(0x5a606a), rgb(0x2c3038)));
    // A cross of riveted bands and one plate: the marks that show it roll.
    for (float a : {0.f, 90.f}) {
        const Vec2 d = dir_deg(a);
        c.fill_capsule(o - d * (r - 3), o + d * (r - 3), 6.5f, Paint(kInk));
        c.fill_capsule(o - d * (r - 3), o + d * (r - 3), 5, Paint(rgb(0x6e7480)));
        for (int i = -4; i <= 4; ++i)
            if (i != 0) bolt(c, o + d * (11.f * i), 1.6f, rgb(0xa8aeb8));
    }
    p.round_rect(o.x + 18, o.y - 40, o.x + 34, o.y - 24, 3, rgb(0xd23a2a));
    bolt(c, o, 5, rgb(0x8a9098));
    return c;
}

Canvas draw_boulder() {
    Canvas c(kBigBall, kBigBall);
    const Vec2 o{kBigBall / 2.f, kBigBall / 2.f};
    Dice d(77);
    std::vector<Vec2> rim;
    for (int i = 0; i < 28; ++i) rim.push_back(o + dir_deg(360.f * i / 28) * d.range(67, 70.5f));
    Pen p{c, Xform{}, kInk, 2.2f};
    p.poly(rim, rgb(0x8a7e6e));
    c.fill_circle(o, 64, Paint::radial(o, 68, rgb(0xa09482), rgb(0x6e6458)));
    // a carved ring and spokes, chips and moss: the marks that show it roll
    c.fill_circle(o, 40, Paint(rgb(0x544c42)));
    c.fill_circle(o, 35, Paint(rgb(0x988c7a)));
    for (int i = 0; i < 3; ++i) {
        const Vec2 u = dir_deg(120.f * i + 10);
        c.fill_capsule(o + u * 12, o + u * 56, 3.2f, Paint(rgb(0x544c42)));
    }
    c.fill_circle(o, 12, Paint(rgb(0x544c42)));
    c.fill_circle(o, 8, Paint(rgb(0xb0a490)));
    for (int i = 0; i < 7; ++i) {
        const Vec2 a = o + dir_deg(d.range(0, 360)) * d.range(44, 60);
        const Vec2 b = a + Vec2{d.range(-8, 8), d.range(-8, 8)};
        c.fill_capsule(a, b, 1.3f, Paint(rgb(0x4a4238)));
    }
    for (float a : {200.f, 320.f}) c.fill_circle(o + dir_deg(a) * 52, 9, Paint(with_alpha(rgb(0x5f8a4c), 0.85f)));
    return c;
}

Canvas draw_small_ball() {
    Canvas c(kSmallBall, kSmallBall);
    const Vec2 o{kSmallBall / 2.f, kSmallBall / 2.f};
    const float r = 46;
    Pen p{c, Xform{}, kInk, 2};
    p.circle(o, r, rgb(0xc8ced6));
    for (int q = 0; q < 4; ++q) {  // the hazard quarters
        std::vector<Vec2> slice{o};
        for (Vec2 v : arc_points(o, r - 4, 90.f * q, 90.f * q + 90, 12)) slice.push_back(v);
        c.fill_polygon(slice, Paint(q % 2 ? rgb(0x23242a) : rgb(0xf2c230)));
    }
    c.fill_circle(o, r - 4, Paint::radial(o, r, rgb(0xffffff, 0), rgb(0x000000, 0.25f)));
    p.circle(o, 11, rgb(0xc8ced6));
    bolt(c, o, 4, rgb(0x8a9098));
    return c;
}

Canvas draw_falling_trap(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.4f};
    // the ceiling plate and the two links it hangs by
    p.rect(1, 0.5f, 47, 7, t.stone_dark);
    c.fill_rect(3, 2, 45, 3.5f, Paint(t.stone_light));
    for (float x : {14.f, 34.f}) p.round_rect(x - 2.5f, 5, x + 2.5f, 13, 2, t.metal_dark);
    // the weight, its warning light and its spikes
    for (int i = 0; i < 5; ++i) {
        const float x0 = 5 + i * 7.6f;
        p.poly({{x0, 33}, {x0 + 7.6f, 33}, {x0 + 3.8f, 47}}, t.metal);
        c.fill_polygon({{x0 + 1.5f, 33}, {x0 + 3.8f, 33}, {x0 + 3.8f, 44}}, Paint(lit(0.4f)));
    }
    p.round_rect(4, 11, 44, 34, 4, rgb(0x34373f));
    c.fill_rect(7, 13.5f, 41, 15.5f, Paint(lit(0.25f)));
    stripes(c, 6, 26, 42, 31);
    c.fill_circle({24, 19.5f}, 5.5f, Paint::radial({24, 19.5f}, 5.5f, rgb(0xff5a4a, 0.9f), rgb(0xff0000, 0)));
    p.circle({24, 19.5f}, 3, rgb(0xe8302a));
    return c;
}

Canvas draw_blade(int fondo) {
    Canvas c(kBlade, kBlade);
    const Theme& t = theme(fondo);
    const Vec2 o{kBlade / 2.f, kBlade / 2.f};
    // The circle the blades sweep, faint: it reads as their blur while they spin, whichever way the picture is turned.
    c.fill_circle(o, 38, Paint::radial(o, 38, rgb(0xe8eef5, 0.05f), rgb(0xe8eef5, 0.28f)));
    for (int i = 0; i < 4; ++i) {
        // A hooked blade along +x, its sharp edge leading as it turns counter-clockwise.
        Pen p{c, Xform::at(o, 90.f * i), kInk, 1.4f};
        const std::vector<Vec2> blade{{6, -8}, {22, -13}, {34, -11}, {39, -4}, {36, 1}, {26, 0}, {16, 6}, {6, 8}};
        p.poly(blade, rgb(0xcfd5dd));
        p.flat_poly({{10, -7.5f}, {22, -11.5f}, {33, -9.5f}, {37, -4}, {24, -6}}, Paint(rgb(0xf4f7fa)));
        p.flat_capsule({14, 2}, {28, -2}, 1, Paint(rgb(0x8a929c)));
    }
    Pen p{c, Xform{}, kInk, 1.5f};
    p.circle(o, 11, t.stone);
    c.fill_circle(o, 8, Paint(t.stone_dark));
    bolt(c, o, 3.5f, t.metal);
    return c;
}

Canvas draw_long_blade(int fondo) {
    Canvas c(kBlade2W, kBlade2H);
    const Theme& t = theme(fondo);
    const Vec2 o{kBlade2W / 2.f, kBlade2H / 2.f};
    for (int i = 0; i < 2; ++i) {
        // Each half's top edge leads as it turns counter-clockwise: the two halves are sharp on opposite sides.
        Pen p{c, Xform::at(o, 180.f * i), kInk, 1.4f};
        p.poly({{6, -7}, {48, -9.5f}, {60, -5}, {62, -1}, {50, 6}, {6, 7}}, rgb(0xcfd5dd));
        p.flat_poly({{8, -6}, {48, -8}, {59, -4.5f}, {61, -1.5f}, {46, -3}, {8, -3}}, Paint(rgb(0xf4f7fa)));
        p.flat_capsule({14, 3}, {44, 3}, 0.9f, Paint(rgb(0x8a929c)));
    }
    Pen p{c, Xform{}, kInk, 1.5f};
    p.circle(o, 10, t.stone);
    c.fill_circle(o, 7, Paint(t.stone_dark));
    bolt(c, o, 3.2f, t.metal);
    return c;
}

Canvas draw_saw(int fondo, int diameter) {
    Canvas c(diameter, diameter);
    const Theme& t = theme(fondo);
    const float h = diameter / 2.f;
    const Vec2 o{h, h};
    const float tip = h - 1.5f, root = h - 8;
    const int teeth = diameter > 80 ? 20 : 16;
    // Teeth raked forward in the counter-clockwise turn.
    std::vector<Vec2> rim;
    for (int i = 0; i < teeth; ++i) {
        const float a = 360.f * i / teeth, step = 360.f / teeth;
        rim.push_back(o + dir_deg(a) * root);
        rim.push_back(o + dir_deg(a + step * 0.75f) * tip);
    }
    Pen p{c, Xform{}, kInk, 1.6f};
    p.poly(rim, rgb(0xd5dbe2));
    c.fill_circle(o, root - 1, Paint::radial(o, root, rgb(0xc4cbd4), rgb(0x9aa2ad)));
    c.fill_circle(o, root - 5, Paint(with_alpha(rgb(0x6a727e), 0.5f)));
    c.fill_circle(o, root - 7, Paint::radial(o, root, rgb(0xd0d6de), rgb(0xa8b0ba)));
    for (int i = 0; i < 3; ++i) {  // the slots that show it turn
        const Vec2 d = dir_deg(120.f * i + 30);
        c.fill_capsule(o + d * (h * 0.32f), o + d * (h * 0.55f), h * 0.07f, Paint(kInk));
    }
    c.fill_capsule(o + dir_deg(270) * (h * 0.2f), o + dir_deg(270) * (h * 0.62f), h * 0.035f, Paint(rgb(0xf4f7fa)));
    const Color hub = diameter > 80 ? t.stone : rgb(0xc8342a);
    p.circle(o, h * 0.24f, hub);
    c.fill_circle(o, h * 0.17f, Paint(shade(hub, 0.7f)));
    bolt(c, o, h * 0.09f, t.metal);
    return c;
}

Canvas draw_rail(int fondo) {
    Canvas c(kRailW, kRailH);
    const Theme& t = theme(fondo);
    const float cx = kRailW / 2.f;
    Pen p{c, Xform{}, kInk, 1.5f};
    p.capsule({cx, 12}, {cx, kRailH - 12.f}, 6.5f, t.metal_dark);
    c.fill_capsule({cx - 2.5f, 14}, {cx - 2.5f, kRailH - 14.f}, 1.2f, Paint(lit(0.3f)));
    c.fill_capsule({cx, 14}, {cx, kRailH - 14.f}, 2, Paint(rgb(0x121317)));  // the slot the saw runs in
    for (float y = 52; y < kRailH - 40; y += 46) p.round_rect(cx - 9, y - 2.5f, cx + 9, y + 2.5f, 1.5f, t.metal);
    for (float y : {0.f, kRailH - 12.f}) {  // the end brackets
        p.round_rect(1, y + 0.5f, kRailW - 1.f, y + 11.5f, 2, t.stone_dark);
        c.fill_rect(3, y + 2, kRailW - 3.f, y + 4, Paint(t.stone_light));
        bolt(c, {6, y + 6}, 1.6f, t.metal);
        bolt(c, {kRailW - 6.f, y + 6}, 1.6f, t.metal);
    }
    return c;
}

}  // namespace art
