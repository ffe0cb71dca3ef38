// The controls and icons: bold fills, dark outlines and one soft shadow each.
#include "art/ui_art.h"

#include "art/pen.h"

namespace art {

namespace {

// Paints the touch controls and small icons, each on a fresh canvas of fixed size that is returned
// to the caller. The pad and the buttons paint a flat base first, then draw the raised part on a
// second canvas of the same size, shadow it through with_shadow and lay it on top. The crown,
// marker and coin have no base and return their shadowed layer directly. Nothing is kept between
// calls.
const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xf7f8fa);

void fist(const Pen& p) {
    // seen from the front: four knuckles over the palm, the thumb across
    p.round_rect(-22, -4, 22, 26, 9, kWhite);
    for (int i = 0; i < 4; ++i) {
        float x = -22 + i * 11;
        p.round_rect(x, -22, x + 11, 2, 5.5f, kWhite);
    }
    p.round_rect(-24, 2, 10, 13, 5.5f, kWhite);
    p.round_rect(-12, 26, 16, 40, 3, kWhite);  // the wrist
}

}  // namespace

Canvas draw_move_pad(int frame) {
    Canvas c(200, 200);
    Vec2 at{100, 100};
    c.fill_circle(at, 92, Paint(kInk));
    c.fill_circle(at, 87, Paint(rgb(0x39414f)));
    c.fill_circle(at, 64, Paint(rgb(0x2c333f)));
    // four small arrows around the ring, the right one lit when pushed
    for (int i = 0; i < 4; ++i) {
        // The triangle points along +x, so the unturned i = 0 is the right arrow. Its 70..82 span
        // lies between the inner disc at 64 and the ring's edge at 87.
        Xform x = Xform::at(at, 90.f * i);
        Color col = (frame == 1 && i == 0) ? rgb(0xffd54a) : rgb(0x8b95a5);
        c.fill_polygon(transformed({{70, -11}, {82, 0}, {70, 11}}, x), Paint(col));
    }
    Canvas knob(200, 200);
    // Any frame but 1 leaves the knob centred. Pushed, its edge reaches 44 + 36 = 80, still inside
    // the pad.
    Vec2 k = at + Vec2{frame == 1 ? 44.f : 0.f, 0};
    Pen kp{knob, Xform::at(k), kInk, 3};
    kp.circle({0, 0}, 36, rgb(0xe9edf2));
    knob.fill_circle(k, 28, Paint(kWhite));
    knob.fill_ellipse(k + Vec2{-9, -11}, 11, 6, 35, Paint(rgb(0xffffff)));
    Canvas lifted = with_shadow(knob, 5, 6);
    c.draw(lifted);
    return c;
}

Canvas draw_attack_button() {
    Canvas c(180, 180);
    round_button(c, {90, 90}, 82, rgb(0xe4483a));
    Canvas icon(180, 180);
    fist(Pen{icon, Xform::at({92, 84}, 0, 1.35f), kInk, 2.6f});
    c.draw(with_shadow(icon, 4, 4));
    return c;
}

Canvas draw_back_button() {
    Canvas c(80, 80);
    round_button(c, {40, 40}, 36, rgb(0x3d7fd6));
    Canvas icon(80, 80);
    Pen p{icon, Xform::at({40, 40}), kInk, 2.2f};
    p.poly({{-20, 0}, {-4, -15}, {-4, -7}, {18, -7}, {18, 7}, {-4, 7}, {-4, 15}}, kWhite);
    c.draw(with_shadow(icon, 2.5f, 2.5f));
    return c;
}

Canvas draw_crown() {
    Canvas icon(48, 36);
    Pen p{icon, Xform{}, rgb(0x5a3a0a), 1.6f};
    p.poly({{6, 29}, {4, 9}, {15, 18}, {24, 4}, {33, 18}, {44, 9}, {42, 29}}, rgb(0xf4c234));
    p.rect(6, 25, 42, 31, rgb(0xe0a21c));
    for (Vec2 b : {Vec2{4, 9}, Vec2{24, 4}, Vec2{44, 9}}) p.circle(b, 2.2f, rgb(0xfff0a0));
    p.circle({24, 20}, 3, rgb(0xd8323a));
    p.circle({14, 23}, 2, rgb(0x3a7fe0));
    p.circle({34, 23}, 2, rgb(0x3a7fe0));
    icon.fill_polygon({{8, 26}, {40, 26}, {40, 27.5f}, {8, 27.5f}}, Paint(rgb(0xfff3b0, 0.7f)));
    return with_shadow(icon, 1.5f, 1.5f);
}

Canvas draw_spawn_marker() {
    Canvas icon(48, 48);
    Pen p{icon, Xform{}, kInk, 2};
    p.round_rect(4, 3, 44, 41, 8, rgb(0x2f86e0, 0.9f));
    // The blue triangle is inset in the ink one, which leaves a dark edge along the pointer's two
    // sides.
    icon.fill_polygon({{18, 41}, {30, 41}, {24, 47}}, Paint(kInk));
    icon.fill_polygon({{20, 41}, {28, 41}, {24, 45}}, Paint(rgb(0x2f86e0)));
    // the figure: head, body, arms and legs in white strokes
    Color w = kWhite;
    icon.fill_circle({24, 12}, 5, Paint(w));
    icon.fill_capsule({24, 17}, {24, 28}, 2.4f, Paint(w));
    icon.fill_capsule({24, 20}, {16, 25}, 2, Paint(w));
    icon.fill_capsule({24, 20}, {32, 25}, 2, Paint(w));
    icon.fill_capsule({24, 28}, {18, 37}, 2.2f, Paint(w));
    icon.fill_capsule({24, 28}, {30, 37}, 2.2f, Paint(w));
    return with_shadow(icon, 1.5f, 1.5f);
}

Canvas draw_coin() {
    Canvas icon(32, 32);
    Pen p{icon, Xform{}, rgb(0x6a4306), 1.6f};
    p.circle({16, 15}, 12.5f, rgb(0xe8a81f));
    icon.fill_circle({16, 15}, 9.5f, Paint(rgb(0xf7c948)));
    std::vector<Vec2> star;
    // Ten points 36 degrees apart, even ones at 6.2 and odd ones at 2.6, make a five-pointed star.
    for (int i = 0; i < 10; ++i) star.push_back(Vec2{16, 15.5f} + dir_deg(90 + 36.f * i) * (i % 2 ? 2.6f : 6.2f));
    icon.fill_polygon(star, Paint(rgb(0xd58f12)));
    icon.fill_ellipse({12, 10}, 3.2f, 1.8f, 40, Paint(rgb(0xfff6c8, 0.8f)));
    return with_shadow(icon, 1.2f, 1.2f);
}

}  // namespace art
