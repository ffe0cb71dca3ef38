// Blocks with bevelled faces and a themed cap; spikes of themed metal on a block or a spiked core.
#include "art/arena_art.h"

#include <cmath>

#include "art/pen.h"

namespace art {

namespace {

constexpr float S = kCell;

/// A bevelled block face: lit top-left edge, shaded bottom-right edge, dark rim so tiles read apart.
void block_face(Canvas& c, float top, Color face, Color light, Color dark, Color rim) {
    c.fill_rect(0, top, S, S, Paint(rim));
    c.fill_rect(1.5f, top + 1.5f, S - 1.5f, S - 1.5f, Paint(dark));
    c.fill_polygon({{1.5f, top + 1.5f}, {S - 1.5f, top + 1.5f}, {S - 5, top + 5}, {5, top + 5}, {5, S - 5}, {1.5f, S - 1.5f}},
                   Paint(light));
    c.fill_rect(5, top + 5, S - 5, S - 5, Paint(face));
}

/// A wavy layer of the theme's cap (moss, snow, sand...) over the top edge, with a few drips.
void cap(Canvas& c, const Theme& t, int fondo) {
    Dice d(static_cast<uint32_t>(fondo) * 7 + 1);
    std::vector<Vec2> pts{{-1, -1}, {S + 1, -1}};
    for (int i = 8; i >= 0; --i) {
        float x = S * i / 8.f;
        float y = 7 + 2.2f * std::sin(i * 1.9f + fondo) + (i % 3 == 1 ? d.range(2, 5) : 0);
        pts.push_back({x, y});
    }
    Pen p{c, Xform{}, shade(t.stone_dark, 0.6f), 1.2f};
    p.poly(pts, t.cap);
    c.fill_rect(3, 1.5f, S - 3, 3.5f, Paint(with_alpha(rgb(0xffffff), 0.35f)));
}

void specks(Canvas& c, const Theme& t, int fondo, float top) {
    Dice d(static_cast<uint32_t>(fondo) * 31 + 5);
    for (int i = 0; i < 6; ++i) {
        Vec2 a{d.range(9, S - 9), d.range(top + 9, S - 9)};
        Vec2 b = a + Vec2{d.range(-5, 5), d.range(-4, 4)};
        c.fill_capsule(a, b, 0.9f, Paint(with_alpha(t.stone_dark, 0.7f)));
    }
}

void normal(Canvas& c, const Theme& t, int fondo) {
    block_face(c, 0, t.stone, t.stone_light, t.stone_dark, shade(t.stone_dark, 0.55f));
    specks(c, t, fondo, 8);
    cap(c, t, fondo);
}

/// Brick courses: two rows of long bricks, the second row offset by half a brick.
void normal2(Canvas& c, const Theme& t) {
    Color mortar = shade(t.stone_dark, 0.6f);
    c.fill_rect(0, 0, S, S, Paint(mortar));
    for (int row = 0; row < 3; ++row) {
        float y0 = 1.5f + row * 15.5f, y1 = y0 + 13.5f;
        float off = row % 2 ? -12 : 0;
        for (float x = off; x < S; x += 24) {
            float x0 = std::max(1.5f, x + 1.5f), x1 = std::min(S - 1.5f, x + 22.5f);
            if (x1 - x0 < 2) continue;
            c.fill_rect(x0, y0, x1, y1, Paint(shade(t.brick, row == 1 ? 0.92f : 1.f)));
            c.fill_rect(x0, y0, x1, y0 + 2.5f, Paint(t.stone_light));
            c.fill_rect(x0, y1 - 2, x1, y1, Paint(t.stone_dark));
        }
    }
}

/// One spike from its base (x0..x1 at y) to its tip, lit on the left half.
void spike(Canvas& c, const Theme& t, Vec2 b0, Vec2 b1, Vec2 tip) {
    Pen p{c, Xform{}, shade(t.metal_dark, 0.45f), 1.3f};
    p.poly({b0, b1, tip}, t.metal_dark);
    Vec2 mid = lerp(b0, b1, 0.5f);
    c.fill_polygon({b0, mid, tip}, Paint(t.metal));
    c.fill_capsule(lerp(mid, tip, 0.15f), lerp(mid, tip, 0.6f), 0.7f, Paint(with_alpha(rgb(0xffffff), 0.5f)));
}

void spikes_on_block(Canvas& c, const Theme& t, int fondo) {
    block_face(c, 20, t.stone, t.stone_light, t.stone_dark, shade(t.stone_dark, 0.55f));
    specks(c, t, fondo, 26);
    for (int i = 0; i < 4; ++i) {
        float x = 1 + i * 11.5f;
        spike(c, t, {x, 22}, {x + 11.5f, 22}, {x + 5.75f, 2});
    }
}

/// A riveted metal core with spikes pointing out on all four sides.
void spiked_core(Canvas& c, const Theme& t) {
    for (int side = 0; side < 4; ++side) {
        Xform x = Xform::at({S / 2, S / 2}, 90.f * side);
        for (int i = -1; i <= 1; ++i) {
            float o = i * 10.5f;
            spike(c, t, x({11, o - 5}), x({11, o + 5}), x({23, o}));
        }
    }
    Pen p{c, Xform{}, shade(t.metal_dark, 0.4f), 1.5f};
    p.round_rect(11, 11, S - 11, S - 11, 4, t.stone_dark);
    c.fill_round_rect(14, 14, S - 14, S - 14, 3, Paint(t.stone));
    for (Vec2 r : {Vec2{17, 17}, Vec2{S - 17, 17}, Vec2{17, S - 17}, Vec2{S - 17, S - 17}})
        p.circle(r, 1.4f, t.metal);
}

}  // namespace

std::string block_name(BlockKind k) {
    switch (k) {
        case BlockKind::Normal: return "bloque_normal";
        case BlockKind::Normal2: return "bloque_normal2";
        case BlockKind::Spike: return "bloque_pinche";
        case BlockKind::Spike2: return "pinche2";
    }
    return {};
}

Canvas draw_block(BlockKind k, int fondo) {
    Canvas c(kCell, kCell);
    const Theme& t = theme(fondo);
    switch (k) {
        case BlockKind::Normal: normal(c, t, fondo); break;
        case BlockKind::Normal2: normal2(c, t); break;
        case BlockKind::Spike: spikes_on_block(c, t, fondo); break;
        case BlockKind::Spike2: spiked_core(c, t); break;
    }
    return c;
}

}  // namespace art
