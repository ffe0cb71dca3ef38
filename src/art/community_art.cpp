// The community's pictures, in the menus' flat look: bold shapes, dark outlines, one soft shadow.
#include "art/community_art.h"

#include <vector>

#include "art/pen.h"

namespace art {

namespace {

const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xf7f8fa);
const Color kBlue = rgb(0x3d6fd6);

std::vector<Vec2> star_points(Vec2 c, float outer, float inner) {
    std::vector<Vec2> s;
    for (int i = 0; i < 10; ++i) s.push_back(c + dir_deg(90 + 36.f * i) * (i % 2 ? inner : outer));
    return s;
}

}  // namespace

Canvas draw_community_ribbon() {
    Canvas c(620, 110);
    Pen p{c, Xform{}, kInk, 4};
    p.poly({{8, 36}, {110, 36}, {110, 100}, {8, 100}, {38, 68}}, rgb(0x2c3a9a));
    p.poly({{612, 36}, {510, 36}, {510, 100}, {612, 100}, {582, 68}}, rgb(0x2c3a9a));
    p.round_rect(86, 10, 534, 88, 14, rgb(0x4a5fd0));
    c.fill_rect(96, 18, 524, 30, Paint(rgb(0xffffff, 0.2f)));
    // a small globe at each end of the band
    for (float gx : {120.f, 500.f}) {
        Pen g{c, Xform::at({gx, 49}), kInk, 2.5f};
        g.circle({0, 0}, 17, rgb(0x8da0ff));
        c.fill_capsule({gx - 16, 49}, {gx + 16, 49}, 1.4f, Paint(kInk));
        c.fill_capsule({gx, 33}, {gx, 65}, 1.4f, Paint(kInk));
    }
    return with_shadow(c, 4, 4);
}

Canvas draw_list_tab(int which) {
    const int w = which == 2 ? 280 : 200;
    Canvas c(w, 60);
    Pen p{c, Xform{}, kInk, 3};
    p.round_rect(5, 5, static_cast<float>(w - 5), 55, 16, kWhite);
    c.fill_round_rect(11, 10, static_cast<float>(w - 11), 26, 10, Paint(rgb(0xffffff, 0.6f)));
    // a small mark on the left: a spark (newest), a star (best), a flame of plays (most played)
    Pen m{c, Xform::at({26, 30}), kInk, 2};
    if (which == 0) m.poly({{0, -13}, {4, -4}, {13, 0}, {4, 4}, {0, 13}, {-4, 4}, {-13, 0}, {-4, -4}}, rgb(0xd8dde6));
    if (which == 1) m.poly(star_points({0, 0}, 13, 6), rgb(0xd8dde6));
    if (which == 2) m.poly({{0, -14}, {9, 0}, {6, 11}, {-6, 11}, {-9, 0}}, rgb(0xd8dde6));
    return with_shadow(c, 2.5f, 2.5f);
}

Canvas draw_search_field() {
    Canvas c(360, 60);
    Pen p{c, Xform{}, kInk, 3};
    // dark, so the white search word reads on it, and pale enough that the active tint shows
    p.round_rect(5, 5, 355, 55, 24, rgb(0x8c9ad8));
    c.fill_round_rect(12, 10, 348, 50, 20, Paint(rgb(0x5d6cb8)));
    c.fill_round_rect(20, 12, 340, 22, 8, Paint(rgb(0xffffff, 0.18f)));
    return with_shadow(c, 2.5f, 2.5f);
}

Canvas draw_search_button() {
    Canvas c(80, 64);
    Pen p{c, Xform{}, kInk, 3};
    p.round_rect(5, 5, 75, 59, 18, kBlue);
    c.fill_round_rect(11, 10, 69, 26, 10, Paint(rgb(0xffffff, 0.2f)));
    Pen g{c, Xform::at({36, 28}), kInk, 2.5f};
    g.capsule({8, 8}, {20, 20}, 5, rgb(0xffc94a));
    g.circle({0, 0}, 13, rgb(0xcfe6ff));
    c.fill_ellipse({32, 24}, 6, 3, 30, Paint(rgb(0xffffff, 0.6f)));
    return with_shadow(c, 2.5f, 2.5f);
}

Canvas draw_page_arrow(int dir) {
    Canvas c(64, 64);
    Pen p{c, Xform::at({32, 32}), kInk, 3};
    p.circle({0, 0}, 27, kBlue);
    c.fill_circle({32, 32}, 20, Paint(rgb(0x5a86e6)));
    float s = dir < 0 ? -1.f : 1.f;
    p.poly({{-8 * s, -14}, {13 * s, 0}, {-8 * s, 14}}, kWhite);
    return with_shadow(c, 2.5f, 2.5f);
}

Canvas draw_level_row() {
    Canvas c(1180, 42);
    Pen p{c, Xform{}, kInk, 2.5f};
    p.round_rect(3, 3, 1177, 39, 14, rgb(0xeef1fb));
    c.fill_round_rect(10, 6, 1170, 16, 6, Paint(rgb(0xffffff, 0.7f)));
    // the column dividers between the name, the score and the times played
    for (float x : {560.f, 880.f}) c.fill_rect(x - 1.5f, 9, x + 1.5f, 33, Paint(rgb(0xc6cce0)));
    return c;
}

Canvas draw_rating_star() {
    Canvas c(96, 96);
    Pen p{c, Xform{}, kInk, 3.5f};
    p.poly(star_points({48, 50}, 44, 19), rgb(0xffd54a));
    Pen q{c, Xform{}, kInk, 0};
    q.flat_poly(star_points({48, 50}, 30, 13), Paint(rgb(0xffe680)));
    c.fill_ellipse({38, 36}, 9, 5, 30, Paint(rgb(0xffffff, 0.5f)));
    return with_shadow(c, 3, 3);
}

Canvas draw_restart_button() {
    Canvas c(104, 104);
    Pen p{c, Xform::at({52, 52}), kInk, 3};
    p.circle({0, 0}, 46, rgb(0x3f9b2f));
    c.fill_circle({52, 52}, 38, Paint(rgb(0x52b33f)));
    // a round arrow: most of a ring and its head
    std::vector<Vec2> ring = arc_points({52, 52}, 22, 60, 350, 24);
    c.stroke_polyline(ring, 7, Paint(kInk));
    c.stroke_polyline(ring, 4.5f, Paint(kWhite));
    Vec2 tip = Vec2{52, 52} + dir_deg(60) * 22;
    Pen h{c, Xform::at(tip, 150), kInk, 2};
    h.poly({{-12, -10}, {10, 0}, {-12, 10}}, kWhite);
    return with_shadow(c, 3, 3);
}

Canvas draw_to_browser_button() {
    Canvas c(104, 104);
    Pen p{c, Xform::at({52, 52}), kInk, 3};
    p.circle({0, 0}, 46, kBlue);
    c.fill_circle({52, 52}, 38, Paint(rgb(0x5a86e6)));
    for (int i = 0; i < 3; ++i) {
        float y = 36 + 16.f * i;
        Pen r{c, Xform{}, kInk, 2};
        r.round_rect(30, y - 5, 78, y + 5, 4, kWhite);
    }
    return with_shadow(c, 3, 3);
}

Canvas draw_share_button(int size) {
    Canvas c(size, size);
    const float k = size / 80.f;
    Pen p{c, Xform::at({size / 2.f, size / 2.f}, 0, k), kInk, 3};
    p.round_rect(-36, -36, 36, 36, 16, rgb(0x2e6fb8));
    Pen f{c, Xform::at({size / 2.f, size / 2.f}, 0, k), kInk, 0};
    f.flat_poly(box(-30, -30, 30, -14), Paint(rgb(0xffffff, 0.18f)));
    // three dots linked: one on the left, two on the right
    const Vec2 a{-14, 0}, b{14, -14}, d{14, 14};
    for (Vec2 e : {b, d}) p.capsule(a, e, 3, kWhite);
    for (Vec2 e : {a, b, d}) p.circle(e, 8, kWhite);
    return with_shadow(c, 2.5f * k, 2.5f * k);
}

}  // namespace art
