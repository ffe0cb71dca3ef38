// Backgrounds: a soft sky gradient, layered silhouettes from far to near, and weather on top.
#include "art/backgrounds.h"

#include <cmath>

namespace art {

namespace {

constexpr float W = kViewW, H = kViewH;

/// A vertical gradient through three colours, the middle one at y = mid.
void sky(Canvas& c, Color top, Color middle, Color bottom, float mid) {
    c.fill_rect(0, 0, W, mid, Paint::linear({0, 0}, top, {0, mid}, middle));
    c.fill_rect(0, mid, W, H, Paint::linear({0, mid}, middle, {0, H}, bottom));
}

/// A ridge line across the view: a sum of waves plus jitter, closed down to the bottom edge.
std::vector<Vec2> ridge(Dice& d, float base, float amp, float wavelength, float jag, float step = 16) {
    float p1 = d.range(0, 6.28f), p2 = d.range(0, 6.28f), p3 = d.range(0, 6.28f);
    std::vector<Vec2> pts;
    for (float x = -step; x <= W + step; x += step) {
        float t = x / wavelength;
        float y = base - amp * (0.55f * std::sin(t + p1) + 0.3f * std::sin(2.3f * t + p2) + 0.15f * std::sin(5.1f * t + p3));
        pts.push_back({x, y + d.range(-jag, jag)});
    }
    pts.push_back({W + step, H + 1});
    pts.push_back({-step, H + 1});
    return pts;
}

/// Peaks given by their tips; each a triangle-ish mountain with a cap of `snow` down to snow_depth.
void peaks(Canvas& c, Dice& d, float base, const std::vector<Vec2>& tips, Color rock, Color snow, float snow_depth) {
    for (Vec2 tip : tips) {
        float half = (base - tip.y) * d.range(1.1f, 1.5f);
        float l = tip.x - half, r = tip.x + half * d.range(0.8f, 1.1f);
        c.fill_polygon({{l, base}, {tip.x - half * 0.4f, tip.y + (base - tip.y) * 0.35f}, tip,
                        {tip.x + half * 0.35f, tip.y + (base - tip.y) * 0.3f}, {r, base}},
                       Paint(rock));
        if (snow.a > 0) {
            float k = snow_depth / (base - tip.y);
            Vec2 a = lerp(tip, {tip.x - half * 0.4f, tip.y + (base - tip.y) * 0.35f}, std::min(1.f, k * 2.8f));
            Vec2 b = lerp(tip, {tip.x + half * 0.35f, tip.y + (base - tip.y) * 0.3f}, std::min(1.f, k * 3.2f));
            c.fill_polygon({tip, b, lerp(a, b, 0.7f) + Vec2{0, snow_depth * 0.25f}, lerp(a, b, 0.4f) + Vec2{0, -snow_depth * 0.1f},
                            lerp(a, b, 0.2f) + Vec2{0, snow_depth * 0.3f}, a},
                           Paint(snow));
        }
    }
}

/// A cloud: overlapping ellipses, with a lit top and a darker underside.
void cloud(Canvas& c, Dice& d, Vec2 at, float size, Color body, Color under) {
    for (int i = 0; i < 5; ++i) {
        Vec2 p = at + Vec2{(i - 2) * size * 0.45f, -std::fabs(i - 2.f) * -size * 0.08f - size * 0.1f * (i % 2)};
        c.fill_ellipse(p + Vec2{0, size * 0.1f}, size * d.range(0.45f, 0.6f), size * 0.28f, 0, Paint(under));
        c.fill_ellipse(p, size * d.range(0.4f, 0.55f), size * d.range(0.25f, 0.34f), 0, Paint(body));
    }
}

/// Pines: stacked triangles on a short trunk.
void pine(Canvas& c, Vec2 foot, float h, Color col) {
    c.fill_rect(foot.x - h * 0.04f, foot.y - h * 0.2f, foot.x + h * 0.04f, foot.y + 2, Paint(col));
    for (int i = 0; i < 3; ++i) {
        float y0 = foot.y - h * (0.15f + 0.27f * i), w = h * (0.36f - 0.08f * i);
        c.fill_polygon({{foot.x - w, y0}, {foot.x + w, y0}, {foot.x, y0 - h * 0.45f}}, Paint(col));
    }
}

/// The lit part of a disc (centre c, radius r) that a second disc (centre o, radius ro) leaves uncovered.
std::vector<Vec2> crescent(Vec2 c, float r, Vec2 o, float ro) {
    float far = angle_deg(c - o);  // the direction in which the lit part is widest
    std::vector<Vec2> pts;
    for (int i = -90; i <= 90; ++i) {
        Vec2 p = c + dir_deg(far + i * 2.f) * r;
        if (length(p - o) >= ro) pts.push_back(p);
    }
    for (int i = 90; i >= -90; --i) {
        Vec2 p = o + dir_deg(far + i * 2.f) * ro;
        if (length(p - c) < r) pts.push_back(p);
    }
    return pts;
}

void glow(Canvas& c, Vec2 at, float r, Color col) {
    c.fill_circle(at, r, Paint::radial(at, r, col, with_alpha(col, 0)));
}

void storm(Canvas& c) {
    Dice d(11);
    sky(c, rgb(0x1f2535), rgb(0x4a4b63), rgb(0x9a7580), 430);
    glow(c, {930, 470}, 380, rgb(0xe39a7a, 0.35f));
    for (int i = 0; i < 6; ++i)
        cloud(c, d, {d.range(0, W), d.range(40, 200)}, d.range(140, 240), rgb(0x3a3f54), rgb(0x2a2e3f));
    c.fill_polygon(ridge(d, 480, 90, 170, 4), Paint(rgb(0x4a4b61)));
    c.fill_polygon(ridge(d, 560, 60, 120, 3), Paint(rgb(0x363849)));
    c.fill_polygon(ridge(d, 640, 35, 90, 2), Paint(rgb(0x262836)));
    // the rain and its lightning fall in front of it, as the room's weather
}

void snow_day(Canvas& c) {
    Dice d(22);
    sky(c, rgb(0x3f8fd8), rgb(0x8cc6ef), rgb(0xe6f4fc), 420);
    glow(c, {1040, 120}, 170, rgb(0xfffbe6, 0.55f));
    c.fill_circle({1040, 120}, 46, Paint(rgb(0xfffdf2)));
    cloud(c, d, {260, 120}, 150, rgb(0xffffff, 0.9f), rgb(0xdbeaf5, 0.9f));
    cloud(c, d, {700, 200}, 110, rgb(0xffffff, 0.85f), rgb(0xdbeaf5, 0.85f));
    peaks(c, d, 520, {{150, 210}, {470, 160}, {800, 240}, {1120, 190}}, rgb(0x8aa7c7), rgb(0xf7fbff), 90);
    peaks(c, d, 560, {{320, 330}, {980, 310}}, rgb(0x7696b8), rgb(0xf2f8fd), 60);
    c.fill_polygon(ridge(d, 560, 30, 140, 2), Paint(rgb(0xdbe9f5)));
    for (int i = 0; i < 34; ++i) pine(c, {d.range(0, W), d.range(575, 620)}, d.range(60, 100), rgb(0x4f7598));
    c.fill_polygon(ridge(d, 650, 18, 110, 1.5f), Paint(rgb(0xeef5fb)));
    // the snow falls in front of it, as the room's weather
}

void crimson_night(Canvas& c) {
    Dice d(33);
    sky(c, rgb(0x12060d), rgb(0x3d0c1a), rgb(0x7a1c28), 470);
    glow(c, {880, 170}, 260, rgb(0xff4a3a, 0.25f));
    c.fill_circle({880, 170}, 78, Paint(rgb(0xe8483a)));
    c.fill_circle({858, 150}, 18, Paint(rgb(0xd63a30)));
    c.fill_circle({905, 198}, 12, Paint(rgb(0xd63a30)));
    c.fill_polygon(ridge(d, 520, 50, 200, 3), Paint(rgb(0x4a1220)));
    // a city skyline with a few lit windows
    for (float x = -10; x < W; x += d.range(40, 90)) {
        float w = d.range(36, 80), h = d.range(90, 240);
        c.fill_rect(x, 620 - h, x + w, H, Paint(rgb(0x2b0a14)));
        if (d.next() < 0.3f) c.fill_rect(x + w * 0.45f, 620 - h - 24, x + w * 0.5f, 620 - h, Paint(rgb(0x2b0a14)));
        for (float wy = 620 - h + 12; wy < 600; wy += 16)
            for (float wx = x + 7; wx < x + w - 8; wx += 12)
                if (d.next() < 0.18f) c.fill_rect(wx, wy, wx + 5, wy + 7, Paint(rgb(0xff9a6a, 0.75f)));
    }
    c.fill_polygon(ridge(d, 660, 14, 120, 1), Paint(rgb(0x1a050c)));
    // the red snow falls in front of it, as the room's weather
}

void desert(Canvas& c) {
    Dice d(44);
    sky(c, rgb(0x3a2c6e), rgb(0xe9875a), rgb(0xffd48c), 430);
    glow(c, {640, 470}, 360, rgb(0xffe2a0, 0.5f));
    c.fill_circle({640, 470}, 92, Paint(rgb(0xfff1c4)));
    for (int i = 0; i < 4; ++i) {  // thin streaks of cloud across the sun
        float y = d.range(150, 380), x = d.range(0, W - 300);
        c.fill_capsule({x, y}, {x + d.range(200, 420), y}, d.range(3, 6), Paint(rgb(0xf6b07a, 0.6f)));
    }
    // mesas on the horizon
    c.fill_polygon({{80, 520}, {130, 400}, {330, 400}, {370, 520}}, Paint(rgb(0xa0553e)));
    c.fill_polygon({{900, 520}, {940, 430}, {1060, 430}, {1110, 520}}, Paint(rgb(0xa0553e)));
    c.fill_polygon(ridge(d, 530, 26, 220, 0, 12), Paint(rgb(0xc7774a)));
    c.fill_polygon(ridge(d, 600, 34, 180, 0, 12), Paint(rgb(0xa95d3a)));
    for (Vec2 at : {Vec2{210, 600}, Vec2{1010, 620}, Vec2{760, 640}}) {  // cacti
        Color k = rgb(0x5a3226);
        c.fill_capsule(at, at + Vec2{0, -70}, 8, Paint(k));
        c.fill_capsule(at + Vec2{0, -30}, at + Vec2{-22, -36}, 5, Paint(k));
        c.fill_capsule(at + Vec2{-22, -36}, at + Vec2{-22, -56}, 5, Paint(k));
        c.fill_capsule(at + Vec2{0, -40}, at + Vec2{18, -46}, 5, Paint(k));
        c.fill_capsule(at + Vec2{18, -46}, at + Vec2{18, -62}, 5, Paint(k));
    }
    c.fill_polygon(ridge(d, 665, 24, 150, 0, 12), Paint(rgb(0x7a3e2c)));
}

void starry_night(Canvas& c) {
    Dice d(55);
    sky(c, rgb(0x050822), rgb(0x142354), rgb(0x2c4479), 500);
    for (int i = 0; i < 320; ++i) {
        float r = d.range(0.6f, 1.8f), a = d.range(0.4f, 1);
        Vec2 p{d.range(0, W), d.range(0, 560)};
        if (r > 1.6f) glow(c, p, r * 4, rgb(0xbcd0ff, 0.3f));
        c.fill_circle(p, r, Paint(rgb(0xf4f6ff, a)));
    }
    glow(c, {260, 140}, 150, rgb(0xcfdcff, 0.25f));
    c.fill_polygon(crescent({260, 140}, 52, {284, 124}, 48), Paint(rgb(0xf3f1e4)));
    c.fill_polygon(ridge(d, 540, 70, 210, 3), Paint(rgb(0x1a2756)));
    c.fill_polygon(ridge(d, 610, 40, 150, 2), Paint(rgb(0x111b40)));
    for (int i = 0; i < 40; ++i) pine(c, {d.range(0, W), d.range(630, 680)}, d.range(70, 120), rgb(0x0a112c));
    c.fill_polygon(ridge(d, 690, 10, 100, 1), Paint(rgb(0x070c20)));
}

}  // namespace

Canvas draw_background(int fondo) {
    Canvas c(kViewW, kViewH);
    switch (((fondo - 1) % kThemes + kThemes) % kThemes) {
        case 0: storm(c); break;
        case 1: snow_day(c); break;
        case 2: crimson_night(c); break;
        case 3: desert(c); break;
        default: starry_night(c); break;
    }
    return c;
}

}  // namespace art
