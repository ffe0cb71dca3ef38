// The customisation screen's pictures, in the menus' look: bold outlines, flat fills, one soft shadow.
#include "art/shop_art.h"

#include <vector>

#include "art/pen.h"

namespace art {

namespace {

const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xf7f8fa);

/// A padlock centred on the origin, about 44 units tall; `open` lifts the shackle off its right side.
void padlock(Canvas& c, Vec2 at, float k, bool open, Color body) {
    Pen p{c, Xform::at(at, 0, k), kInk, 2.4f};
    // the shackle: a thick arch, lifted and turned aside when open
    std::vector<Vec2> arch;
    const float lift = open ? -9 : 0;
    for (Vec2 q : arc_points({0, -6 + lift}, 10, 0, 180, 16)) arch.push_back(q);
    arch.insert(arch.begin(), Vec2{10, open ? -12.f : 2.f});
    arch.push_back({-10, 2 + lift * 0.2f});
    std::vector<Vec2> pts;
    for (Vec2 q : arch) pts.push_back(Xform::at(at, 0, k)(q));
    c.stroke_polyline(pts, 5.2f * k, Paint(kInk));
    c.stroke_polyline(pts, 3 * k, Paint(rgb(0xc9d1dc)));
    p.round_rect(-15, 0, 15, 24, 5, body);
    c.fill_round_rect(at.x - 11 * k, at.y + 3 * k, at.x + 11 * k, at.y + 8 * k, 2.5f * k, Paint(rgb(0xffffff, 0.3f)));
    p.circle({0, 10}, 3.6f, kInk);
    p.rect(-1.4f, 11, 1.4f, 18, kInk);
}

}  // namespace

Canvas draw_skins_ribbon() {
    Canvas icon(760, 130);
    Pen p{icon, Xform{}, kInk, 4};
    // folded tails behind, then the band, in the screen's slate blue
    p.poly({{8, 40}, {120, 40}, {120, 112}, {8, 112}, {40, 76}}, rgb(0x353a66));
    p.poly({{752, 40}, {640, 40}, {640, 112}, {752, 112}, {720, 76}}, rgb(0x353a66));
    p.poly({{96, 96}, {120, 112}, {120, 96}}, rgb(0x1c1f3d));
    p.poly({{664, 96}, {640, 112}, {640, 96}}, rgb(0x1c1f3d));
    p.round_rect(96, 14, 664, 98, 12, rgb(0x5a62b0));
    icon.fill_rect(104, 22, 656, 34, Paint(rgb(0xffffff, 0.18f)));
    // a star at each end of the band
    for (float x : {122.f, 638.f}) {
        std::vector<Vec2> star;
        for (int i = 0; i < 10; ++i) star.push_back(Vec2{x, 56} + dir_deg(90 + 36.f * i) * (i % 2 ? 6.f : 14.f));
        Pen s{icon, Xform{}, kInk, 2};
        s.poly(star, rgb(0xffd54a));
    }
    return with_shadow(icon, 5, 5);
}

Canvas draw_colour_swatch(int order) {
    const uint32_t fills[4] = {0x62d320, 0xd8b91e, 0xdb2a2a, 0x4083cc};
    const Color fill = rgb(fills[(order - 1) & 3]);
    Canvas icon(88, 88);
    Pen p{icon, Xform::at({44, 44}), kInk, 3.5f};
    p.circle({0, 0}, 38, shade(fill, 0.7f));
    icon.fill_circle({44, 44}, 30, Paint(fill));
    // a plain fighter's bust in white, as the colour will tint it
    Pen b{icon, Xform::at({44, 44}), shade(fill, 0.45f), 2};
    b.round_rect(-14, 8, 14, 34, 12, kWhite);
    b.circle({0, -6}, 12, kWhite);
    icon.fill_circle({48, 36}, 2.2f, Paint(kInk));
    icon.fill_ellipse({32, 24}, 10, 5, 35, Paint(rgb(0xffffff, 0.35f)));
    return with_shadow(icon, 2.5f, 2.5f);
}

Canvas draw_skin_arrow(int dir) {
    Canvas icon(100, 132);
    const float s = dir < 0 ? -1.f : 1.f;
    Pen p{icon, Xform::at({50, 66}), kInk, 4};
    p.round_rect(-40, -56, 40, 56, 22, rgb(0x5a62b0));
    icon.fill_round_rect(16, 16, 84, 50, 16, Paint(rgb(0xffffff, 0.16f)));
    // a chevron pointing the way it pages
    p.poly({{-16 * s, -30}, {4 * s, -30}, {26 * s, 0}, {4 * s, 30}, {-16 * s, 30}, {6 * s, 0}}, rgb(0xffd54a));
    return with_shadow(icon, 3, 3);
}

Canvas draw_unlock_button() {
    Canvas c(260, 96);
    Pen p{c, Xform{}, kInk, 4};
    p.round_rect(6, 6, 254, 90, 26, rgb(0x3f9b2f));
    c.fill_round_rect(12, 12, 248, 42, 18, Paint(rgb(0xffffff, 0.16f)));
    Pen disc{c, Xform{}, kInk, 3};
    disc.circle({50, 48}, 32, rgb(0x2c6e21));
    padlock(c, {50, 44}, 1, true, rgb(0xffc94a));
    return with_shadow(c, 3, 3);
}

Canvas draw_skin_badge(bool unlocked) {
    Canvas c(96, 96);
    Pen p{c, Xform::at({48, 48}), kInk, 3.5f};
    p.circle({0, 0}, 42, unlocked ? rgb(0x3f9b2f) : rgb(0xa8322a));
    c.fill_circle({48, 48}, 34, Paint(unlocked ? rgb(0x56b945) : rgb(0xc8473c)));
    padlock(c, {48, 44}, 1.1f, unlocked, unlocked ? rgb(0xffd54a) : rgb(0x9aa3b0));
    if (unlocked) {
        // a tick on the lock's body
        std::vector<Vec2> tick{{35, 62}, {44, 71}, {62, 50}};
        c.stroke_polyline(tick, 5.5f, Paint(kInk));
        c.stroke_polyline(tick, 3.2f, Paint(kWhite));
    }
    return with_shadow(c, 2.5f, 2.5f);
}

Canvas draw_skin_podium() {
    Canvas c(260, 70);
    // a low drum seen from a little above: its side, then its lit top
    Pen p{c, Xform{}, kInk, 3};
    std::vector<Vec2> side{{12, 30}};
    for (Vec2 q : arc_points({0, 0}, 1, 180, 360, 32)) side.push_back({130 + q.x * 118, 44 + q.y * 22});
    side.push_back({248, 30});
    p.poly(side, rgb(0x2b2f57));
    std::vector<Vec2> top;
    for (Vec2 q : arc_points({0, 0}, 1, 0, 360, 48)) top.push_back({130 + q.x * 118, 30 + q.y * 22});
    p.poly(top, rgb(0x5a62b0));
    c.fill_ellipse({130, 30}, 96, 15, 0, Paint::radial({130, 30}, 96, rgb(0xa8b0ff, 0.55f), rgb(0xa8b0ff, 0)));
    return with_shadow(c, 3, 4);
}

Canvas draw_skin_preview(const Family& f, int frame) {
    // Standing, then one blow of the family's attack, then standing again: the style at a glance.
    const Anim blow = f.has_strikes ? Anim::Strike : (f.attack == Attack::Gaze ? Anim::Gaze : Anim::Aim);
    static constexpr int idle_frame[kSkinPreviewFrames] = {0, 1, 2, -1, -1, -1, 3, 0};
    static constexpr int blow_frame[kSkinPreviewFrames] = {0, 0, 0, 0, 1, 2, 0, 0};
    const int k = ((frame % kSkinPreviewFrames) + kSkinPreviewFrames) % kSkinPreviewFrames;
    Canvas drawn = idle_frame[k] >= 0 ? draw_fighter(f, Anim::Idle, idle_frame[k], kSkinPreviewScale)
                                      : draw_fighter(f, blow, blow_frame[k], kSkinPreviewScale);
    // Every preview shares one square frame, centred on the fighter's origin, whatever its family's width.
    const int side = static_cast<int>(kFighterFrame * kSkinPreviewScale);
    if (drawn.width() == side) return drawn;
    Canvas out(side, side);
    out.draw(drawn, 0, 0);
    return out;
}

}  // namespace art
