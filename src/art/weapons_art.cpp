// Strike shapes, the flickering flame, the seven projectiles and the ring, each in its own frame.
#include "art/weapons_art.h"

#include <cmath>

#include "art/pen.h"

namespace art {

namespace {

// Paints what weapons send out, each call on its own transparent canvas with no state kept between
// calls. Projectiles go through one switch that picks a helper; most helpers draw with a shared
// inked pen, while the web draws straight on the canvas with its own edging. The flame is stacked
// from layers of discs whose wobble comes from a hash, so a given frame number gives the same
// picture again. Throughout, later shapes cover earlier ones, so the order of the draw calls is
// part of the look.
const Color kInk = rgb(0x1d1f24);

/// A closed circle of points, for strokes.
std::vector<Vec2> loop(Vec2 c, float r) {
    // A stroked polyline needs its first point repeated at the end, or the circle could show a gap
    // there.
    std::vector<Vec2> pts = arc_points(c, r, 0, 360, 48);
    pts.push_back(pts.front());
    return pts;
}

/// Repeatable jitter of the flame's blobs: a hash of the frame and the blob, in -1..1.
float jitter(int frame, int i, int salt) {
    // The sum is made in int before the cast, so arguments must stay small: a salt above 1652
    // would already overflow. The remainder runs 0..2000, so 500 gives -0.5 and 2000 gives 1.
    uint32_t h = static_cast<uint32_t>(frame * 7919 + i * 104729 + salt * 1299709);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 2001) / 1000.f - 1.f;
}

/// One layer of the flame: discs along +x, swelling then thinning to the tip.
void flame_layer(Canvas& c, int frame, float length, float width, float start, Color col, int salt) {
    // The radius factor climbs from 0.45 to 1 at t = 0.25, where both formulas meet, then falls to
    // 0.15 at the tip. For width 16 that is 7.2, 16 and 2.4 before jitter.
    const int n = 14;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / (n - 1);
        float x = start + t * length;
        // a quick swell from the nozzle, then a long taper
        float r = width * (t < 0.25f ? 0.45f + 2.2f * t : 1.0f - 0.85f * (t - 0.25f) / 0.75f);
        float wob = jitter(frame, i, salt);
        // Scaling by t holds the root at y = 28 and lets the tip sway up to 2.5 pixels.
        float y = 28 + wob * 2.5f * t;
        // Jitter scales the radius by 0.75 to 1.05. The floor of 1 keeps thin tips visible: the
        // width 4.5 core would otherwise end near 0.7.
        c.fill_circle({x + wob * 2.f, y}, std::max(1.f, r * (0.9f + 0.15f * jitter(frame, i, salt + 1))), Paint(col));
    }
}

void bullet(const Pen& p, float w, float h) {
    float cy = h / 2;
    p.flat_capsule({1.5f, cy}, {w * 0.6f, cy}, 3.2f, Paint(rgb(0xff9a2e, 0.35f)));  // the tracer's trail
    p.capsule({w * 0.3f, cy}, {w - 3.f, cy}, 1.7f, rgb(0xffd45a));
    p.flat_capsule({w * 0.45f, cy - 0.4f}, {w - 3.5f, cy - 0.4f}, 0.7f, Paint(rgb(0xfffbe8)));
}

// The tail is placed from the left edge and the nose from w, so a wider canvas lengthens only the
// body; h just centres it. The dagger, arrow and rocket follow the same rule.
void missile(const Pen& p, float w, float h) {
    float cy = h / 2;
    p.flat_poly({{7, cy - 2.5f}, {0.5f, cy}, {7, cy + 2.5f}}, Paint(rgb(0xff8a24, 0.95f)));  // exhaust
    p.flat_poly({{7, cy - 1.2f}, {3, cy}, {7, cy + 1.2f}}, Paint(rgb(0xfff2c0)));
    p.poly({{8, cy - 3}, {5, cy - 6}, {11, cy - 3}}, rgb(0x3e4628));  // fins
    p.poly({{8, cy + 3}, {5, cy + 6}, {11, cy + 3}}, rgb(0x3e4628));
    p.capsule({9, cy}, {w - 9.f, cy}, 3.2f, rgb(0x5f6b3a));
    p.poly({{w - 9.f, cy - 3.4f}, {w - 2.f, cy}, {w - 9.f, cy + 3.4f}}, rgb(0xc8402f));  // warhead
    p.flat_poly(box(12, cy - 2.6f, 15, cy + 2.6f), Paint(rgb(0xe8c24a)));               // band
}

void thrown_dagger(const Pen& p, float w, float h) {
    float cy = h / 2;
    p.capsule({3, cy}, {8, cy}, 1.6f, rgb(0x4a2c4f));
    p.capsule({8, cy - 3.2f}, {8, cy + 3.2f}, 1.1f, rgb(0xe0a82e));
    p.poly({{9, cy - 2.2f}, {w - 7.f, cy - 1.8f}, {w - 2.f, cy}, {w - 7.f, cy + 1.8f}, {9, cy + 2.2f}}, rgb(0xd4d9df));
    // Only the upper half of the blade gets the sheen, from cy - 1.2 down to cy.
    p.flat_poly({{10, cy - 1.2f}, {w - 6.f, cy - 0.8f}, {w - 6.f, cy}, {10, cy}}, Paint(rgb(0xffffff, 0.45f)));
}

void arrow(const Pen& p, float w, float h) {
    float cy = h / 2;
    p.poly({{3, cy - 3.5f}, {10, cy - 0.8f}, {5, cy - 0.8f}}, rgb(0xd94b3c));  // fletching
    p.poly({{3, cy + 3.5f}, {10, cy + 0.8f}, {5, cy + 0.8f}}, rgb(0xd94b3c));
    p.capsule({3, cy}, {w - 7.f, cy}, 1.0f, rgb(0xd8c9a8));
    p.poly({{w - 8.f, cy - 3}, {w - 2.f, cy}, {w - 8.f, cy + 3}}, rgb(0x818893));
}

void throwing_star(const Pen& p, float w, float h) {
    Vec2 c{w / 2, h / 2};
    std::vector<Vec2> pts;
    // Even points at 10.5 and odd ones at 3.8 give four tips at 0, 90, 180 and 270 degrees. The
    // radii are fixed, so the canvas must be over 21 pixels each way.
    for (int i = 0; i < 8; ++i) pts.push_back(c + dir_deg(45.f * i) * (i % 2 ? 3.8f : 10.5f));
    p.poly(pts, rgb(0x8e98a4));
    for (int i = 0; i < 4; ++i) {  // a bright edge on each point
        Vec2 tip = c + dir_deg(90.f * i) * 9.5f, side = c + dir_deg(90.f * i + 45) * 3.8f;
        p.flat_poly({c, side, tip}, Paint(rgb(0xdfe5ec, 0.8f)));
    }
    p.circle(c, 1.8f, rgb(0x2a2f38));
}

void web(Canvas& c, float w, float h) {
    Vec2 m{w / 2, h / 2};
    c.fill_circle(m, 11, Paint(rgb(0xffffff, 0.18f)));
    Color strand = rgb(0xf4f6f8), dark = rgb(0x8c96a4);
    for (int i = 0; i < 8; ++i) {
        Vec2 tip = m + dir_deg(22.5f + 45.f * i) * 12.5f;
        // The wider dark stroke goes first so that it shows as an edge on both sides of the light
        // strand.
        c.fill_capsule(m, tip, 1.4f, Paint(dark));
        c.fill_capsule(m, tip, 0.8f, Paint(strand));
    }
    for (float r : {4.5f, 8.5f}) {
        std::vector<Vec2> ring;
        // Nine points, the ninth falling on the first, close the ring. They share the strands'
        // angles, so the corners sit on the strands.
        for (int i = 0; i <= 8; ++i) ring.push_back(m + dir_deg(22.5f + 45.f * i) * r);
        c.stroke_polyline(ring, 1.2f, Paint(dark));
        c.stroke_polyline(ring, 0.7f, Paint(strand));
    }
    c.fill_circle(m, 2.2f, Paint(strand));
}

void rocket(const Pen& p, float w, float h) {
    float cy = h / 2;
    p.flat_circle({4, cy}, 4, Paint(rgb(0x49d3ea, 0.45f)));  // the jet's glow
    p.flat_poly({{6, cy - 2}, {0.5f, cy}, {6, cy + 2}}, Paint(rgb(0xbff4ff)));
    p.capsule({7, cy}, {w - 8.f, cy}, 2.7f, rgb(0xeef1f4));
    p.poly({{w - 8.f, cy - 3}, {w - 2.f, cy}, {w - 8.f, cy + 3}}, rgb(0xf07a2a));
    p.flat_poly(box(9, cy - 2, 11, cy + 2), Paint(rgb(0xf07a2a)));
}

}  // namespace

Canvas draw_strike_shape(int w, int h, int ox, int oy, Caja b, Color tint) {
    Canvas c(w, h);
    // The box is relative to the held point: with ox = 20, a box from 8 to 46 spans 28 to 66. The
    // exclusive right edge serves as is, being the coordinate where the last pixel ends.
    float x0 = static_cast<float>(ox + b.l), x1 = static_cast<float>(ox + b.r);
    float y0 = static_cast<float>(oy + b.t), y1 = static_cast<float>(oy + b.b);
    c.fill_round_rect(x0, y0, x1, y1, 3, Paint(with_alpha(tint, 0.9f)));
    c.fill_round_rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 2, Paint(with_alpha(tint, 0.4f)));
    c.fill_circle({static_cast<float>(ox), static_cast<float>(oy)}, 2, Paint(kInk));  // where it is held
    return c;
}

Canvas draw_flame(int frame) {
    Canvas c(120, 56);
    // Layers run from the outer one inward, each shorter and narrower, reaching x = 108, 92, 69
    // and 36; reversed, the outer layers would bury the core. Each layer also uses salt + 1, so
    // salts 1 to 5 are taken and the embers start at 9.
    flame_layer(c, frame, 100, 16, 8, rgb(0xe8401c, 0.85f), 1);
    flame_layer(c, frame, 84, 12, 8, rgb(0xff8a24, 0.95f), 2);
    flame_layer(c, frame, 62, 8, 7, rgb(0xffd24a), 3);
    flame_layer(c, frame, 30, 4.5f, 6, rgb(0xfff6d8), 4);
    for (int i = 0; i < 5; ++i) {  // embers blown off the tip
        float x = 70 + 40 * (0.5f + 0.5f * jitter(frame, i, 9));
        float y = 28 + 16 * jitter(frame, i, 10);
        c.fill_circle({std::min(x, 116.f), y}, 1.6f, Paint(rgb(0xffc24a, 0.9f)));
    }
    return c;
}

Canvas draw_projectile(Proyectil p, int w, int h) {
    Canvas c(w, h);
    Pen pen{c, Xform{}, kInk, 0.9f};
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // There is no default, so a new enumerator without a case here would come out as an empty
    // canvas.
    switch (p) {
        case Proyectil::Bala: bullet(pen, fw, fh); break;
        case Proyectil::Misil: missile(pen, fw, fh); break;
        case Proyectil::Daga: thrown_dagger(pen, fw, fh); break;
        case Proyectil::Flecha: arrow(pen, fw, fh); break;
        case Proyectil::Batarang: throwing_star(pen, fw, fh); break;
        case Proyectil::Tela: web(c, fw, fh); break;
        case Proyectil::MisilCohete: rocket(pen, fw, fh); break;
    }
    return c;
}

Canvas draw_ring() {
    Canvas c(96, 96);
    Vec2 m{48, 48};
    // The faint wide stroke goes under the solid one and shows on both sides as a soft edge.
    c.stroke_polyline(loop(m, 41), 6.5f, Paint(rgb(0xffffff, 0.3f)));
    c.stroke_polyline(loop(m, 41), 3.5f, Paint(rgb(0xffffff)));
    return c;
}

}  // namespace art
