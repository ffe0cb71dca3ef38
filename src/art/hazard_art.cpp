// Trees, the box, breakables, lasers, fire, explosives, the explosion and the burst's pieces, in the arena's bold look.
#include "art/hazard_art.h"

#include <array>
#include <cmath>

#include "art/fighter_art.h"
#include "art/pen.h"
#include "art/theme.h"

namespace art {

namespace {

// Side of one tile. The canvases below write 48 as a number, so both have to change together.
constexpr float S = 48;
constexpr float kPi = 3.14159265f;
const Color kInk = rgb(0x1d1f24);

/// Leaves and bark of one theme.
struct Foliage {
    Color leaf, light, dark, trunk;
};

const Foliage& foliage(int fondo) {
    static const Foliage f[kThemes] = {
        {rgb(0x3f6b3a), rgb(0x64925a), rgb(0x2a472b), rgb(0x5a4030)},  // stormy dusk: wet green
        {rgb(0x3c7458), rgb(0x5f9c7c), rgb(0x285040), rgb(0x5e4634)},  // snowy day: evergreen
        {rgb(0x7a2a3a), rgb(0xa2444f), rgb(0x4e1a26), rgb(0x3a2326)},  // crimson night: blood leaves
        {rgb(0x8a9a4a), rgb(0xb4c26c), rgb(0x5e6a30), rgb(0x7a5a3a)},  // desert sunset: dry olive
        {rgb(0x2e5a5e), rgb(0x4f8a8e), rgb(0x1e3a44), rgb(0x3a3448)},  // starry night: moonlit teal
    };
    // C++ keeps the sign of a remainder, so kThemes is added before the second one. With five
    // themes, fondo 1 gives row 0, fondo 6 wraps to row 0, and fondo 0 gives -1 and then row 4.
    return f[((fondo - 1) % kThemes + kThemes) % kThemes];
}

/// Snow lies on the trees of the snowy day and the crimson night.
bool snowy(int fondo) { return fondo == 2 || fondo == 3; }

/// A bevelled block face: lit top-left edge, shaded bottom-right edge, dark rim.
void face(Canvas& c, float x0, float y0, float x1, float y1, Color body, Color light, Color dark) {
    c.fill_rect(x0, y0, x1, y1, Paint(shade(dark, 0.55f)));
    // The dark fill covers the whole inside first. The six-point shape then lights just the top
    // and left strips, with slanted ends at two corners, and what stays dark forms the bottom and
    // right bevel.
    c.fill_rect(x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, Paint(dark));
    c.fill_polygon({{x0 + 1.5f, y0 + 1.5f},
                    {x1 - 1.5f, y0 + 1.5f},
                    {x1 - 5, y0 + 5},
                    {x0 + 5, y0 + 5},
                    {x0 + 5, y1 - 5},
                    {x0 + 1.5f, y1 - 1.5f}},
                   Paint(light));
    c.fill_rect(x0 + 5, y0 + 5, x1 - 5, y1 - 5, Paint(body));
}

/// A jagged crack from a to b, dark with a lit lower lip.
void crack(Canvas& c, Dice& d, Vec2 a, Vec2 b, float r, Color dark, Color lip) {
    std::vector<Vec2> pts{a};
    for (int i = 1; i < 4; ++i) {
        Vec2 p = lerp(a, b, i / 4.f);
        // The two ends stay exact and the three points between them shift by up to 2.5 pixels each
        // way. A crack takes six numbers from the dice, so adding or moving one changes the cracks
        // drawn after it.
        pts.push_back(p + Vec2{d.range(-2.5f, 2.5f), d.range(-2.5f, 2.5f)});
    }
    pts.push_back(b);
    std::vector<Vec2> below;
    for (Vec2 p : pts) below.push_back(p + Vec2{0.6f, 1.1f});
    // The lip goes down first, shifted right and down, so the dark line covers most of it and
    // leaves a thin lit edge below.
    c.stroke_polyline(below, r * 0.8f, Paint(lip));
    c.stroke_polyline(pts, r, Paint(dark));
}

/// A canopy of overlapping round clumps: dark underside, body, lit tops, and snow on some themes.
void canopy(Canvas& c, int fondo, const std::vector<Vec2>& at, const std::vector<float>& r) {
    const Foliage& f = foliage(fondo);
    const Theme& t = theme(fondo);
    // Each layer covers all the clumps before the next begins; finishing clump by clump would draw
    // ink lines across the inside of the crown. The lists at and r run in parallel and must be
    // equally long.
    for (size_t i = 0; i < at.size(); ++i) c.fill_circle(at[i], r[i] + 1.6f, Paint(kInk));
    for (size_t i = 0; i < at.size(); ++i) c.fill_circle(at[i] + Vec2{0, 1.5f}, r[i], Paint(f.dark));
    // The smaller leaf disc sits higher than the dark one. For a radius of 10 the dark reaches
    // 11.5 below the centre and the leaf 8.1, which leaves a shaded crescent 3.4 deep.
    for (size_t i = 0; i < at.size(); ++i) c.fill_circle(at[i] + Vec2{-0.5f, -0.5f}, r[i] * 0.86f, Paint(f.leaf));
    for (size_t i = 0; i < at.size(); ++i)
        c.fill_circle(at[i] + Vec2{-r[i] * 0.3f, -r[i] * 0.35f}, r[i] * 0.42f, Paint(with_alpha(f.light, 0.9f)));
    if (snowy(fondo)) {
        for (size_t i = 0; i < at.size(); ++i) {
            Vec2 p = at[i];
            float k = r[i];
            // Snow sits near the top of each clump: for a radius of 10, a patch 14 wide and 5.6
            // high, centred 7.2 above the middle and tilted slightly.
            c.fill_ellipse(p + Vec2{-k * 0.1f, -k * 0.72f}, k * 0.7f, k * 0.28f, -8, Paint(t.cap));
        }
    }
    if (fondo == 5) {  // moonlight along the upper right rims
        for (size_t i = 0; i < at.size(); ++i)
            c.fill_circle(at[i] + Vec2{r[i] * 0.45f, -r[i] * 0.45f}, r[i] * 0.22f,
                          Paint(with_alpha(rgb(0xcfe0ff), 0.5f)));
    }
}

// Draws a trunk that widens towards the ground: 1.2 times half at 6 pixels above the bottom and
// 2.2 times at the bottom itself. For the big tree's 5.5 that is 12.1 to each side. It goes before
// the canopy, which hides its flat top.
void trunk(Canvas& c, int fondo, float x, float top, float bottom, float half) {
    const Foliage& f = foliage(fondo);
    Pen p{c, Xform{}, kInk, 1.5f};
    p.poly({{x - half, top},
            {x + half, top},
            {x + half * 1.2f, bottom - 6},
            {x + half * 2.2f, bottom},
            {x - half * 2.2f, bottom},
            {x - half * 1.2f, bottom - 6}},
           f.trunk);
    c.fill_rect(x - half * 0.9f, top + 2, x - half * 0.3f, bottom - 5, Paint(with_alpha(rgb(0xffffff), 0.18f)));
    c.fill_capsule({x + half * 0.3f, top + (bottom - top) * 0.3f}, {x + half * 0.5f, top + (bottom - top) * 0.55f},
                   0.8f, Paint(shade(f.trunk, 0.6f)));
}

/// The soft glow of a light: a disc fading out, added by hand onto a transparent canvas.
void glow(Canvas& c, Vec2 at, float r, Color col) {
    // The alpha reaches 0 at the same radius where the disc ends, so no rim shows.
    c.fill_circle(at, r, Paint::radial(at, r, with_alpha(col, 0.85f), with_alpha(col, 0)));
}

/// Yellow and black stripes on a band from (x0, y0) to (x1, y1).
void hazard_band(Canvas& c, float x0, float y0, float x1, float y1) {
    c.fill_rect(x0, y0, x1, y1, Paint(rgb(0xf2c230)));
    float h = y1 - y0;
    // Each stripe leans right by the band's height, so the first one starts that far left of x0 to
    // fill the corner. For a height of 5 the stripes are 4 wide and start every 8 pixels. The band
    // must have a height above 0, or x would not advance and the loop would not end.
    for (float x = x0 - h; x < x1; x += 2 * h * 0.8f) {
        std::vector<Vec2> st{{x, y1}, {x + h * 0.8f, y1}, {x + h * 1.8f, y0}, {x + h, y0}};
        // Points outside the band are moved to its ends. With x0 = 2 and a height of 5, the first
        // stripe's x values -3, 1, 6, 2 become 2, 2, 6, 2, a triangle in the corner.
        for (Vec2& p : st) p.x = std::min(std::max(p.x, x0), x1);
        c.fill_polygon(st, Paint(rgb(0x23242a)));
    }
}

/// A flame pictogram pointing up, centred on c.
void flame_mark(Canvas& c, Vec2 at, float k, Color col) {
    // The mark reaches 7k above the given point and 5k below it, so it sits a little high. At the
    // barrel's 0.85 it spans about y 20.6 to 30.8, inside the label's 18 to 33.
    c.fill_polygon({at + Vec2{0, -7 * k}, at + Vec2{4 * k, -1 * k}, at + Vec2{3.5f * k, 3 * k}, at + Vec2{0, 5 * k},
                    at + Vec2{-3.5f * k, 3 * k}, at + Vec2{-4 * k, -1 * k}, at + Vec2{-1.5f * k, -3 * k}},
                   Paint(col));
}

}  // namespace

// --- trees ---

Canvas draw_small_tree(int fondo) {
    Canvas c(48, 96);
    trunk(c, fondo, 24, 52, 96, 3.2f);
    // The middle clump reaches down to y = 55, past the trunk's top at 52, so crown and trunk join
    // without a gap.
    canopy(c, fondo, {{13, 52}, {35, 52}, {24, 40}, {24, 25}}, {11, 11, 15, 12});
    return c;
}

Canvas draw_big_tree(int fondo) {
    Canvas c(96, 144);
    trunk(c, fondo, 48, 76, 144, 5.5f);
    // two boughs into the crown
    const Foliage& f = foliage(fondo);
    // Each bough is an ink capsule with a thinner bark one over it, which leaves a dark edge of
    // 1.2. Both come before the canopy, whose side clumps cover the tips.
    c.fill_capsule({48, 96}, {30, 74}, 3.2f, Paint(kInk));
    c.fill_capsule({48, 96}, {30, 74}, 2, Paint(f.trunk));
    c.fill_capsule({48, 90}, {68, 70}, 3, Paint(kInk));
    c.fill_capsule({48, 90}, {68, 70}, 1.8f, Paint(f.trunk));
    canopy(c, fondo, {{22, 70}, {74, 70}, {48, 62}, {30, 46}, {66, 46}, {48, 30}, {48, 16}},
           {16, 16, 22, 18, 18, 18, 12});
    return c;
}

// --- the box and the breakables ---

Canvas draw_crate() {
    Canvas c(48, 48);
    const Color wood = rgb(0xa8733f), light = rgb(0xcf9a5c), dark = rgb(0x6e4726), ink = rgb(0x3a2414);
    c.fill_rect(0, 0, S, S, Paint(ink));
    c.fill_rect(1.5f, 1.5f, S - 1.5f, S - 1.5f, Paint(dark));
    // planks behind the frame
    for (int i = 0; i < 3; ++i) {
        // The planks start at 7, 18.5 and 30 and are 10 high, so 1.5 pixels of the dark backing
        // show between them.
        float y0 = 7 + i * 11.5f;
        c.fill_rect(7, y0, S - 7, y0 + 10, Paint(shade(wood, i == 1 ? 0.92f : 1.f)));
        c.fill_rect(7, y0, S - 7, y0 + 1.5f, Paint(light));
    }
    // the diagonal brace
    c.fill_capsule({9, S - 9}, {S - 9, 9}, 4.6f, Paint(ink));
    c.fill_capsule({9, S - 9}, {S - 9, 9}, 3.4f, Paint(wood));
    c.fill_capsule({10, S - 11}, {S - 11, 10}, 1, Paint(with_alpha(light, 0.8f)));
    // the frame
    for (auto [x0, y0, x1, y1] : {std::array<float, 4>{1.5f, 1.5f, S - 1.5f, 7},
                                  {1.5f, S - 7, S - 1.5f, S - 1.5f},
                                  {1.5f, 1.5f, 7, S - 1.5f},
                                  {S - 7, 1.5f, S - 1.5f, S - 1.5f}}) {
        // The frame is painted after the brace and trims its round ends along the inner edge.
        c.fill_rect(x0, y0, x1, y1, Paint(wood));
    }
    // Light on the top and left edges matches the bevel that face() gives the stone blocks.
    c.fill_rect(1.5f, 1.5f, S - 1.5f, 3.2f, Paint(light));
    c.fill_rect(1.5f, 1.5f, 3.2f, S - 1.5f, Paint(light));
    c.fill_rect(7, 7, S - 7, 8, Paint(ink));
    c.fill_rect(7, S - 8, S - 7, S - 7, Paint(ink));
    for (Vec2 n : {Vec2{4.2f, 4.2f}, Vec2{S - 4.2f, 4.2f}, Vec2{4.2f, S - 4.2f}, Vec2{S - 4.2f, S - 4.2f}})
        c.fill_circle(n, 1.3f, Paint(rgb(0x2a2a2e)));
    return c;
}

Canvas draw_breakable(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Color body = mix(t.stone, t.brick, 0.35f);
    // four slabs that fit together: each quarter its own bevelled face, so the block reads as something that comes
    // apart
    for (int q = 0; q < 4; ++q) {
        // q counts the quarters row by row: 0 top left, 1 top right, 2 bottom left, 3 bottom
        // right. Darkening 1 and 2 puts the two shades on opposite diagonals.
        float x0 = (q % 2) * 24.f, y0 = (q / 2) * 24.f;
        face(c, x0, y0, x0 + 24, y0 + 24, shade(body, q == 1 || q == 2 ? 0.94f : 1.f), t.stone_light, t.stone_dark);
    }
    // The seed comes from fondo alone. draw_block_piece redraws the whole block for each piece,
    // and the pieces fit together because the cracks fall in the same places each time.
    Dice d(static_cast<uint32_t>(fondo) * 13 + 3);
    // hairline cracks across the slabs
    crack(c, d, {8, 9}, {17, 19}, 0.7f, shade(t.stone_dark, 0.6f), with_alpha(t.stone_light, 0.7f));
    crack(c, d, {31, 30}, {41, 40}, 0.7f, shade(t.stone_dark, 0.6f), with_alpha(t.stone_light, 0.7f));
    crack(c, d, {38, 7}, {31, 15}, 0.6f, shade(t.stone_dark, 0.6f), with_alpha(t.stone_light, 0.7f));
    // the seams where it parts, and a bolt holding the middle
    c.fill_rect(22.5f, 0, 25.5f, S, Paint(shade(t.stone_dark, 0.45f)));
    c.fill_rect(0, 22.5f, S, 25.5f, Paint(shade(t.stone_dark, 0.45f)));
    Pen p{c, Xform{}, shade(t.metal_dark, 0.4f), 1.2f};
    p.circle({24, 24}, 3.2f, t.metal);
    c.fill_circle({23, 23}, 1.2f, Paint(with_alpha(rgb(0xffffff), 0.6f)));
    return c;
}

Canvas draw_crumbling(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    // The edges give a narrow slat of 8 pixels between two of 20.
    const float edges[4] = {0, 20, 28, 48};
    for (int i = 0; i < 3; ++i) {
        Color slat = shade(t.brick, i == 1 ? 0.8f : 1.f);
        face(c, edges[i], 0, edges[i + 1], S, slat, mix(t.stone_light, slat, 0.3f), t.stone_dark);
    }
    Dice d(static_cast<uint32_t>(fondo) * 17 + 9);
    // crumbs along the top, chips off the bottom and a few holes
    std::vector<Vec2> top{{0, -1}, {S, -1}};
    // The list begins with the top edge from left to right, so the ragged lower edge has to come
    // back from right to left to close the shape. Its depth varies between 2.5 and 6.5 pixels.
    for (int i = 12; i >= 0; --i) top.push_back({S * i / 12.f, 4 + d.range(-1.5f, 2.5f)});
    c.fill_polygon(top, Paint(t.cap));
    for (int i = 0; i < 7; ++i) {
        // Braces fix the order of the two draws, x before y; as plain function arguments the order
        // would be up to the compiler.
        Vec2 at{d.range(4, S - 4), d.range(10, S - 6)};
        c.fill_circle(at, d.range(0.9f, 1.8f), Paint(shade(t.stone_dark, 0.7f)));
    }
    // One chip falls on each slat, since these centres lie in 0 to 20, 20 to 28 and 28 to 48.
    for (float x : {7.f, 24.f, 39.f}) {
        c.fill_polygon({{x - 3, S - 0.5f}, {x + 3, S - 0.5f}, {x + 0.5f, S - 4}}, Paint(shade(t.stone_dark, 0.5f)));
    }
    // the gaps between the slats
    for (float x : {20.f, 28.f}) c.fill_rect(x - 0.8f, 3, x + 0.8f, S, Paint(shade(t.stone_dark, 0.35f)));
    return c;
}

Canvas draw_block_piece(bool crumbling, int fondo, int x0, int y0, int w, int h) {
    Canvas whole = crumbling ? draw_crumbling(fondo) : draw_breakable(fondo);
    Canvas c(w, h);
    // The negative offset brings the block's point (x0, y0) to the corner of the small canvas,
    // which crops the rest. An offset of (24, 0) with size 24 x 24 gives the top right slab.
    c.draw(whole, -x0, -y0);
    return c;
}

Canvas draw_cracks() {
    // Nothing is painted behind the cracks and no theme colour is used, so the one picture can lie
    // over a block of any fondo.
    Canvas c(48, 48);
    Dice d(77);
    const Color dark = rgb(0x15161a, 0.9f), lip = rgb(0xffffff, 0.35f);
    Vec2 mid{24, 24};
    for (Vec2 to : {Vec2{4, 6}, Vec2{44, 10}, Vec2{40, 44}, Vec2{7, 40}, Vec2{24, 2}, Vec2{46, 28}})
        crack(c, d, mid + Vec2{d.range(-3, 3), d.range(-3, 3)}, to, 1.2f, dark, lip);
    // Two short cracks away from the middle break up the star that the six long ones form.
    crack(c, d, {12, 16}, {4, 26}, 0.8f, dark, lip);
    crack(c, d, {34, 32}, {28, 45}, 0.8f, dark, lip);
    return c;
}

// --- lasers ---

Canvas draw_laser_emitter(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.5f};
    p.round_rect(8, 43, 40, 48, 1.5f, t.metal_dark);  // foot
    p.round_rect(10, 26, 38, 45, 3, t.metal);         // housing
    c.fill_rect(12, 28, 16, 43, Paint(with_alpha(rgb(0xffffff), 0.25f)));
    for (float y : {32.f, 36.f, 40.f}) c.fill_rect(26, y, 35, y + 1.6f, Paint(t.metal_dark));  // vents
    p.poly({{15, 27}, {33, 27}, {30, 20}, {18, 20}},
           t.metal_dark);  // the lens collar
    // The halo goes down before the lens, so it shows round the lens without tinting it. It fades
    // to a clear cyan rather than a clear black.
    c.fill_circle({24, 24}, 9, Paint::radial({24, 24}, 9, rgb(0x6ff6ff, 0.7f), rgb(0x00ffff, 0)));
    p.circle({24, 22}, 4.2f, rgb(0x14c8d6));
    c.fill_circle({24, 22}, 2.4f, Paint(rgb(0xc8ffff)));
    c.fill_circle({22.8f, 20.8f}, 0.9f, Paint(rgb(0xffffff)));
    return c;
}

Canvas draw_laser_head(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.5f};
    // The nozzle is drawn first and runs under the round housing, which reaches x = 37, so no
    // joint shows.
    p.round_rect(26, 19.5f, 44, 28.5f, 2,
                 t.metal_dark);  // the nozzle, to the right
    p.rect(40, 18, 45, 30, t.metal);
    c.fill_circle({46, 24}, 5, Paint::radial({46, 24}, 5, rgb(0xff6a6a, 0.9f), rgb(0xff0000, 0)));
    c.fill_circle({45.5f, 24}, 1.8f, Paint(rgb(0xffd0d0)));
    // The housing is centred on the tile, so turning the picture about its centre leaves the
    // housing in place and swings the nozzle round.
    p.circle({24, 24}, 13, t.metal);
    c.fill_circle({24, 24}, 9.5f, Paint(t.metal_dark));
    // The gradient's centre lies up and to the left of the disc's, which makes the flat disc look
    // domed and lit from that side.
    c.fill_circle({24, 24}, 7.5f, Paint::radial({21, 21}, 9, t.metal, t.metal_dark));
    c.fill_circle({24, 24}, 3.2f, Paint(rgb(0xe03030)));
    c.fill_circle({20, 19}, 2.2f, Paint(with_alpha(rgb(0xffffff), 0.6f)));
    return c;
}

Canvas draw_laser_base(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    face(c, 2, 2, S - 2, S - 2, t.stone, t.stone_light, t.stone_dark);
    Pen p{c, Xform{}, kInk, 1.4f};
    p.circle({24, 24}, 15.5f, t.metal_dark);
    c.fill_circle({24, 24}, 12, Paint(shade(t.metal_dark, 0.55f)));
    for (int i = 0; i < 8; ++i) {  // the turning ring's teeth
        // Eight steps of 45 degrees make a full turn. The teeth run from 12.5 to 15 from the
        // centre, between the dark socket of radius 12 and the ring's 15.5.
        Vec2 d = dir_deg(45.f * i);
        c.fill_capsule(Vec2{24, 24} + d * 12.5f, Vec2{24, 24} + d * 15, 1.1f, Paint(t.metal));
    }
    for (Vec2 b : {Vec2{7, 7}, Vec2{S - 7, 7}, Vec2{7, S - 7}, Vec2{S - 7, S - 7}}) p.circle(b, 1.8f, t.metal);
    return c;
}

Canvas draw_beam_end() {
    Canvas c(6, 6);
    c.fill_circle({3, 3}, 3, Paint::radial({3, 3}, 3, rgb(0xffffff), rgb(0xffffff, 0.5f)));
    return c;
}

Canvas draw_spark() {
    Canvas c(64, 64);
    // The fade reaches 0 at radius 32, which is also the edge of the canvas, so the square tile
    // does not show.
    c.fill_circle({32, 32}, 32, Paint::radial({32, 32}, 32, rgb(0xffffff), rgb(0xffffff, 0)));
    return c;
}

// --- fire ---

Canvas draw_fire_trap(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.5f};
    p.poly({{15, 24}, {32, 24}, {48, 48}, {0, 48}}, t.metal_dark);
    c.fill_polygon({{16.5f, 26}, {20, 26}, {9, 46}, {3, 46}}, Paint(with_alpha(t.metal, 0.8f)));  // lit side
    for (int i = 0; i < 3; ++i) {                                                                 // grille
        float y = 33 + i * 4.5f;
        // The bars widen with the sloping sides: half widths of 8.5, 11.7 and 14.9 at y 33, 37.5
        // and 42. Everything is centred on x = 23.5, the middle of the top edge.
        float half = 8.5f + i * 3.2f;
        c.fill_rect(23.5f - half, y, 23.5f + half, y + 1.8f, Paint(shade(t.metal_dark, 0.5f)));
    }
    hazard_band(c, 2, 44.5f, 46, 47);
    p.round_rect(13, 21, 34, 26, 1.5f, t.metal);  // the burner's mouth
    // The glow goes over the mouth and under the bright slot, so the slot keeps its full colour.
    glow(c, {23.5f, 22}, 8, rgb(0xff8a2a));
    c.fill_rect(16, 22, 31, 24, Paint(rgb(0xffb24a)));
    return c;
}

Canvas draw_flame(bool turret, int frame, int frames) {
    const int w = turret ? 112 : 100, h = turret ? 36 : 44;
    Canvas c(w, h);
    const float len = w - 8.f, half = turret ? 13.f : 18.f, mid = h / 2.f;
    // One full turn is spread over all frames, so the frame after the last would equal frame 0 and
    // the sway loops without a jump. frames must be above 0.
    const float ph = 2 * kPi * frame / frames;
    Dice d(static_cast<uint32_t>(frame) * 11 + (turret ? 101 : 7));
    // One tongue of fire: its width along the length, swelling then thinning to a flickering tip.
    auto tongue = [&](float scale_len, float scale_w, float wobble, float phase) {
        std::vector<Vec2> upper, lower;
        const int n = 22;
        for (int i = 0; i <= n; ++i) {
            float u = static_cast<float>(i) / n;
            float x = 4 + u * len * scale_len;
            float wd =
                half * scale_w * std::pow(std::sin(kPi * std::pow(u, 0.55f)), 0.9f) * (0.45f + 0.55f * (1 - u * 0.4f));
            // Sway is added to both edges and bends the whole tongue, while flick has opposite
            // signs and makes it thicker or thinner. Both grow with u, so the root stays still at
            // the burner. Flick uses two turns of ph, a whole number, and so loops as well.
            float sway = wobble * std::sin(u * 7.f + ph + phase) * u;
            float flick = wobble * 0.6f * std::sin(u * 13.f - 2 * ph + phase) * u;
            upper.push_back({x, mid - wd + sway + flick});
            lower.push_back({x, mid + wd + sway - flick});
        }
        std::vector<Vec2> pts = upper;
        // The lower edge is added backwards, so the points run once round the tongue.
        for (auto it = lower.rbegin(); it != lower.rend(); ++it) pts.push_back(*it);
        return pts;
    };
    if (turret) {
        // The tongues go from the outside in, each shorter and narrower than the one before. Their
        // phases differ, so the layers do not sway as one piece.
        c.fill_polygon(tongue(1.f, 1.f, 3.f, 0), Paint(rgb(0xff5a1e, 0.85f)));
        c.fill_polygon(tongue(0.86f, 0.72f, 2.4f, 0.8f), Paint(rgb(0xffa62a, 0.9f)));
        c.fill_polygon(tongue(0.6f, 0.42f, 1.4f, 1.6f), Paint(rgb(0xfff2b0)));
        c.fill_polygon(tongue(0.22f, 0.3f, 0.4f, 0),
                       Paint(rgb(0x8fd6ff)));  // the hot blue root of a jet
    } else {
        // The trap's flame sways more than the turret's jet, 4.5 against 3 on the outer tongue,
        // and has no blue root.
        c.fill_polygon(tongue(1.f, 1.f, 4.5f, 0), Paint(rgb(0xd8301a, 0.8f)));
        c.fill_polygon(tongue(0.88f, 0.8f, 3.8f, 0.9f), Paint(rgb(0xff7a1e, 0.9f)));
        c.fill_polygon(tongue(0.7f, 0.55f, 2.6f, 1.7f), Paint(rgb(0xffc13a)));
        c.fill_polygon(tongue(0.42f, 0.32f, 1.2f, 2.3f), Paint(rgb(0xfff4c8)));
    }
    // embers thrown off the tip
    for (int i = 0; i < 5; ++i) {
        // The remainder keeps the sum below 1, and the last step maps it to 0.5 to 1, so embers
        // stay in the outer half. The dice start afresh for each frame, so an ember is not
        // followed from one frame to the next.
        float u = std::fmod(d.range(0.45f, 1.f) + frame * 0.07f, 1.f) * 0.5f + 0.5f;
        Vec2 at{4 + u * len, mid + d.range(-half, half) * u};
        c.fill_circle(at, d.range(0.8f, 1.8f), Paint(rgb(0xffd27a, 0.9f)));
    }
    return c;
}

// --- explosives ---

Canvas draw_barrel(int fondo) {
    Canvas c(48, 48);
    const Theme& t = theme(fondo);
    Pen p{c, Xform{}, kInk, 1.5f};
    const Color red = rgb(0xc63b2b), red_light = rgb(0xe8654e), red_dark = rgb(0x8a2518);
    p.round_rect(9, 7, 39, 47.5f, 4, red);
    c.fill_rect(12, 9, 17, 45, Paint(red_light));
    c.fill_rect(33, 9, 37, 45, Paint(red_dark));
    // The hoops are a pixel wider than the body on both sides, so they stand out from its outline.
    for (float y : {14.f, 36.f}) p.rect(8, y, 40, y + 3.5f, t.metal);  // hoops
    // the warning label: a flame in a diamond
    p.poly({{24, 18}, {31.5f, 25.5f}, {24, 33}, {16.5f, 25.5f}}, rgb(0xf2c230));
    flame_mark(c, {24, 26.5f}, 0.85f, rgb(0x23242a));
    // the lid, and what the weather left on it
    p.round_rect(10, 4, 38, 9, 2.5f, t.metal_dark);
    // Fondo 1 gets a translucent blue film on the lid; the others take the theme's cap colour.
    c.fill_ellipse({24, 4.5f}, 12.5f, 2.6f, 0, Paint(fondo == 1 ? with_alpha(rgb(0x9fc4e8), 0.8f) : t.cap));
    // the warning light's socket, at (23, 42)
    p.circle({23, 42}, 3.6f, rgb(0x101114));
    return c;
}

Canvas draw_explosive_block() {
    Canvas c(48, 48);
    Pen p{c, Xform{}, kInk, 1.5f};
    p.rect(0.75f, 0.75f, S - 0.75f, S - 0.75f, rgb(0x7a2a1c));
    hazard_band(c, 2, 2, S - 2, 7);
    hazard_band(c, 2, S - 7, S - 2, S - 2);
    c.fill_rect(2, 7, S - 2, 8.2f, Paint(kInk));
    c.fill_rect(2, S - 8.2f, S - 2, S - 7, Paint(kInk));
    c.fill_rect(3, 9, 8, S - 9, Paint(rgb(0x9a3a26)));  // lit left edge
    // The flames stand to the left and right of the socket, which spans x 15 to 31, so neither is
    // covered by it.
    for (Vec2 m : {Vec2{10, 24}, Vec2{38, 24}}) flame_mark(c, m, 0.9f, rgb(0xf2c230));
    // the warning light's socket, at (23, 23)
    p.circle({23, 23}, 8, rgb(0x8a939f));
    c.fill_circle({23, 23}, 6.4f, Paint(rgb(0x101114)));
    for (Vec2 r : {Vec2{13, 13}, Vec2{33, 13}, Vec2{13, 33}, Vec2{33, 33}})
        c.fill_circle(r, 1.2f, Paint(rgb(0x2a2a2e)));
    return c;
}

Canvas draw_explosion(int frame, int frames) {
    Canvas c(160, 160);
    const Vec2 o{80, 80};
    // Time runs from 0 on the first frame to 1 on the last. A single frame counts as time 0, which
    // avoids dividing by zero.
    const float t = frames > 1 ? static_cast<float>(frame) / (frames - 1) : 0.f;
    // The seed is the same for all frames, so each puff and spark keeps its direction and pace
    // while t moves it outwards. This holds as long as the number of draws does not depend on t; a
    // draw inside one of the timed branches would make everything after it jump.
    Dice d(913);
    // the shock ring, early
    if (t < 0.55f) {
        // The ring would reach 84.5 by the time it ends, so its radius is held at 79 to fit the
        // canvas. The gradient is clear in the middle and bright at the rim, which turns a disc
        // into a ring, and its alpha falls from 0.7 to 0.
        float r = 24 + 110 * t;
        float a = 0.7f * (1 - t / 0.55f);
        c.fill_circle(o, std::min(r, 79.f), Paint::radial(o, std::min(r, 79.f), rgb(0xffffff, 0), rgb(0xfff4d0, a)));
    }
    // smoke puffs, rising and spreading, last to go
    const float smoke_a = t < 0.2f ? t / 0.2f * 0.7f : 0.7f - 0.25f * (t - 0.2f) / 0.8f;
    for (int i = 0; i < 9; ++i) {
        float ang = 40.f * i + d.range(-12, 12);
        // The square root sends the puffs out fast and then slows them: before the random factor
        // the distance is 16 at t = 0, 35 at 0.25 and 54 at 1.
        float dist = (16 + 38 * std::sqrt(t)) * d.range(0.75f, 1.1f);
        Vec2 at = o + dir_deg(ang) * dist + Vec2{0, -18 * t};
        float r = (14 + 16 * t) * d.range(0.8f, 1.2f);
        c.fill_circle(at, r, Paint(rgb(t < 0.5f ? 0x4a3a34 : 0x3c3a3e, smoke_a)));
        c.fill_circle(at + Vec2{-r * 0.25f, -r * 0.3f}, r * 0.55f, Paint(rgb(0x6a5c56, smoke_a * 0.7f)));
    }
    // the fireball: swells fast, then burns down into the smoke
    const float fire = t < 0.6f ? 1.f : std::max(0.f, 1 - (t - 0.6f) / 0.4f);
    // The cubic makes the fireball grow quickly and then settle: radius 10 at t = 0, 52 at 0.225
    // and 58 from 0.45 on. The inner minimum holds it there.
    const float rf = 10 + 48 * (1 - std::pow(1 - std::min(1.f, t / 0.45f), 3.f));
    if (fire > 0) {
        for (int i = 0; i < 7; ++i) {
            // Seven lobes 51 degrees apart nearly close the circle. They reach 1.07 times the
            // fireball's radius, so a lumpy rim shows outside the smooth disc.
            Vec2 at = o + dir_deg(51.f * i + 20) * rf * 0.45f;
            c.fill_circle(at, rf * 0.62f, Paint(rgb(0xd8401e, 0.9f * fire)));
        }
        c.fill_circle(o, rf, Paint::radial(o, rf, rgb(0xffb43a, fire), rgb(0xe8501e, 0.85f * fire)));
        c.fill_circle(o + Vec2{0, -rf * 0.1f}, rf * 0.6f,
                      Paint::radial(o, rf * 0.6f, rgb(0xfffbe0, fire), rgb(0xffd25a, fire)));
    }
    // the first flash
    if (t < 0.2f) c.fill_circle(o, 18 + 60 * t, Paint::radial(o, 18 + 60 * t, rgb(0xffffff), rgb(0xfff6c0, 0)));
    // sparks flung out
    for (int i = 0; i < 14; ++i) {
        float ang = d.range(0, 360);
        float dist = 20 + 70 * t * d.range(0.7f, 1.2f);
        Vec2 at = o + dir_deg(ang) * dist;
        // The test comes after both draws, so a spark that has left the picture still uses up its
        // two numbers and the others keep their paths.
        if (at.x < 2 || at.y < 2 || at.x > 158 || at.y > 158) continue;
        // Sparks shrink from a radius of 2.2 to 0.6 and fade from full alpha to 0.2.
        c.fill_circle(at, 1.6f * (1 - t) + 0.6f, Paint(rgb(0xffe08a, 1 - t * 0.8f)));
    }
    return c;
}

// --- the death burst ---

Canvas draw_body_piece(int skin, int piece) {
    // Skins 1 to 11 take their costume from rows 11 to 21 of families(). Any other number gets the
    // plain look in a slightly greyer white, set just for the five colours that the pieces use.
    Canvas c(20, 20);
    Costume k;  // the plain look, near-white for tinting
    if (skin >= 1 && skin <= 11)
        k = families()[static_cast<size_t>(10 + skin)].costume;
    else
        k.skin = k.torso = k.upper_arm = k.hand = k.boot = rgb(0xf4f4f4);
    Pen p{c, Xform{}, k.outline, 1.4f};
    // Pieces 0 to 3 have their own shapes, and any other number draws the foot.
    switch (piece) {
        case 0: {  // the head, with what it wore
            p.circle({10, 10}, 6.5f, k.skin);
            // Headgear is reduced to one patch in its first colour. It comes before the eye, which
            // would otherwise be partly hidden if the patch grew.
            if (k.head != Headgear::Plain) c.fill_ellipse({10, 6}, 6, 3, 0, Paint(k.head_a));
            c.fill_circle({12.5f, 10.5f}, 1.1f, Paint(k.eye));
            break;
        }
        case 1:  // a piece of torso, torn at the bottom
            p.poly({{5, 4}, {15, 4}, {16, 12}, {13, 15}, {11, 13}, {8, 16}, {4, 12}}, k.torso);
            if (k.belt.a > 0) c.fill_rect(4.5f, 11, 15.5f, 12.8f, Paint(k.belt));
            break;
        case 2:  // a limb
            p.capsule({5, 14}, {15, 6}, 3.2f, k.upper_arm);
            break;
        case 3:  // a hand and its wrist
            p.capsule({5, 14}, {10, 10}, 2, k.skin);
            // Here glove_r just chooses between two fixed sizes; its value is not used as the
            // radius.
            p.circle({12, 8}, k.glove_r > 0 ? 4.8f : 3.8f, k.hand);
            break;
        default:  // a foot
            p.poly({{5, 6}, {10, 6}, {11, 11}, {16, 12}, {16, 15}, {5, 15}}, k.boot);
            break;
    }
    return c;
}

Canvas draw_blood_drop() {
    Canvas c(12, 12);
    c.fill_polygon({{6, 1}, {9, 5.5f}, {3, 5.5f}}, Paint(rgb(0xe6e6e6)));
    // At the triangle's base the disc is 7.4 wide against the triangle's 6, so the join lies
    // inside it and the two read as one drop.
    c.fill_circle({6, 7}, 4, Paint(rgb(0xe6e6e6)));
    // The white disc is smaller and sits 0.3 lower, so the grey edge is 1.1 thick at the top and
    // 0.5 at the bottom.
    c.fill_circle({6, 7.3f}, 3.2f, Paint(rgb(0xffffff)));
    c.fill_circle({4.8f, 6}, 1, Paint(rgb(0xffffff)));
    return c;
}

}  // namespace art
