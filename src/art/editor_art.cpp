// The level editor's pictures: flat faces, dark outlines, one soft shadow.
#include "art/editor_art.h"

#include <algorithm>

#include "art/backgrounds.h"
#include "art/pen.h"

namespace art {

namespace {

const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xf7f8fa);

// An arrow head pointing right at `tip`, `len` long and `half` wide on each side.
std::vector<Vec2> head(Vec2 tip, float len, float half) {
    return {{tip.x - len, tip.y - half}, tip, {tip.x - len, tip.y + half}};
}

}  // namespace

Canvas draw_slot_play() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x3f9b2f));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.poly({{27, 20}, {53, 36}, {27, 52}}, kWhite);
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_slot_delete() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0xd8453a));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.round_rect(24, 26, 48, 54, 3, kWhite);  // the bin
    p.round_rect(20, 19, 52, 25, 2, kWhite);  // its lid
    p.rect(31, 14, 41, 19, kWhite);           // the handle
    for (float x : {30.f, 36.f, 42.f}) icon.fill_capsule({x, 31}, {x, 49}, 1.3f, Paint(rgb(0xd8453a)));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_slot_plate() {
    Canvas icon(360, 80);
    Pen p{icon, Xform{}, kInk, 4};
    p.round_rect(6, 6, 354, 74, 20, rgb(0x4b55c8));
    icon.fill_round_rect(14, 12, 346, 36, 14, Paint(rgb(0xffffff, 0.16f)));
    // a pencil at the left end says the plate opens the level for editing
    Pen q{icon, Xform::at({40, 40}, 45), kInk, 2};
    q.rect(-16, -5, 10, 5, rgb(0xf2c94c));
    q.poly({{10, -5}, {19, 0}, {10, 5}}, rgb(0xf2d6a0));
    q.rect(-20, -5, -16, 5, rgb(0xe07a8a));
    return with_shadow(icon, 4, 4);
}

Canvas draw_editor_ribbon() {
    Canvas icon(760, 130);
    Pen p{icon, Xform{}, kInk, 4};
    p.poly({{8, 40}, {120, 40}, {120, 112}, {8, 112}, {40, 76}}, rgb(0x2a3f8c));
    p.poly({{752, 40}, {640, 40}, {640, 112}, {752, 112}, {720, 76}}, rgb(0x2a3f8c));
    p.poly({{96, 96}, {120, 112}, {120, 96}}, rgb(0x141f4a));
    p.poly({{664, 96}, {640, 112}, {640, 96}}, rgb(0x141f4a));
    p.round_rect(96, 14, 664, 98, 12, rgb(0x3d63d6));
    icon.fill_rect(104, 22, 656, 34, Paint(rgb(0xffffff, 0.18f)));
    // the grid the levels are drawn on, faint across the band
    for (float x = 120; x < 650; x += 24) icon.fill_rect(x, 40, x + 1.5f, 92, Paint(rgb(0xffffff, 0.10f)));
    return with_shadow(icon, 5, 5);
}

Canvas draw_show_controls() {
    Canvas icon(96, 56);
    Pen p{icon, Xform{}, kInk, 3};
    p.round_rect(6, 6, 90, 50, 14, rgb(0x39414f));
    icon.stroke_polyline({{30, 36}, {48, 20}, {66, 36}}, 5, Paint(kInk));
    icon.stroke_polyline({{30, 36}, {48, 20}, {66, 36}}, 3.2f, Paint(kWhite));
    return with_shadow(icon, 3, 3);
}

Canvas draw_save_button() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x2e6fb8));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.poly({{18, 38}, {18, 54}, {54, 54}, {54, 38}, {48, 38}, {48, 48}, {24, 48}, {24, 38}}, kWhite);  // the tray
    p.poly({{31, 14}, {41, 14}, {41, 30}, {48, 30}, {36, 44}, {24, 30}, {31, 30}}, rgb(0xffd54a));     // going in
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_delete_toggle() {
    Canvas c(80, 80);
    round_button(c, {40, 40}, 36, rgb(0xc0392b));
    Canvas icon(80, 80);
    Pen p{icon, Xform::at({40, 42}, 35), kInk, 2.2f};
    p.round_rect(-22, -10, 4, 10, 3, rgb(0xf28aa0));  // the rubber
    p.round_rect(4, -10, 22, 10, 3, kWhite);          // the sleeve
    icon.fill_capsule({16, 62}, {62, 62}, 1.6f, Paint(rgb(0xffffff, 0.8f)));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_palette_arrow(int dir) {
    Canvas icon(56, 120);
    Pen p{icon, Xform::at({28, 60}, 0, 1), kInk, 3};
    const float s = dir < 0 ? -1.f : 1.f;
    p.poly({{-18 * s, -44}, {20 * s, 0}, {-18 * s, 44}, {-18 * s, 22}, {-2 * s, 0}, {-18 * s, -22}}, rgb(0xffd54a));
    return with_shadow(icon, 3, 3);
}

Canvas draw_zoom_button(int dir) {
    Canvas c(80, 80);
    round_button(c, {40, 40}, 36, rgb(0x7a4fc4));
    Canvas icon(80, 80);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.capsule({44, 44}, {58, 58}, 5, rgb(0x8b5a2b));  // the handle
    p.circle({34, 34}, 15, rgb(0xcfe8ff));
    icon.fill_capsule({26, 34}, {42, 34}, 2.6f, Paint(kInk));
    if (dir > 0) icon.fill_capsule({34, 26}, {34, 42}, 2.6f, Paint(kInk));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_camera_pad(int frame) {
    Canvas c(200, 170);
    const Vec2 at{100, 85};
    Pen rim{c, Xform{}, kInk, 3};
    rim.round_rect(14, 8, 186, 162, 40, rgb(0x2c333f, 0.9f));
    // a little camera in the middle: this pad moves the view, not a fighter
    Pen cam{c, Xform::at(at), kInk, 2};
    cam.round_rect(-20, -12, 16, 14, 4, rgb(0x8b95a5));
    cam.poly({{16, -6}, {28, -13}, {28, 15}, {16, 8}}, rgb(0x8b95a5));
    cam.circle({-2, 1}, 7, rgb(0x2c333f));
    for (int i = 0; i < 4; ++i) {
        const float deg = 90.f * i;
        const Vec2 d = Xform::at({0, 0}, deg)({1, 0});
        const float reach = (i % 2 == 0) ? 72.f : 60.f;
        const Color col = (frame == 1 && i == 0) ? rgb(0xffd54a) : rgb(0xe9edf2);
        Canvas arrow(200, 170);
        Pen p{arrow, Xform::at(at + Vec2{d.x * reach, d.y * reach}, deg), kInk, 2};
        p.poly(head({8, 0}, 20, 13), col);
        c.draw(arrow);
    }
    return c;
}

Canvas draw_history_button(int dir) {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x16a085));
    Canvas icon(72, 72);
    const float s = dir < 0 ? -1.f : 1.f;
    // a curl over the top, the head at its end
    std::vector<Vec2> curl;
    for (Vec2 q : arc_points({36, 40}, 14, 200, -20, 10)) curl.push_back({36 + (q.x - 36) * s, q.y});
    icon.stroke_polyline(curl, 5.5f, Paint(kInk));
    icon.stroke_polyline(curl, 3.5f, Paint(kWhite));
    Pen p{icon, Xform::at(curl.back(), dir < 0 ? 250.f : -70.f), kInk, 2};
    p.poly(head({9, 0}, 14, 9), kWhite);
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

const char* const palette_icons[28] = {
    "bloque_normal2", "bloque_normal", "bloque_romper_armas", "bloque_pinche", "pinche2", "cajas", "bloque_romper",
    "explosivos", "laser_fijo", "laser_mov", "arma_disparo", "arma_misil", "ballesta1", "trampa_fuego",
    "trampa_cae", "cuchilla", "cierra", "bloque_explosivos", "pelota", "pelota_grande", "pelota_chica",
    "arma_disparo2", "arma_lanzallamas", "cuchilla2", "cierra2", "arbol_grande", "arbol_chico", "contr_pos_jugadores"};

namespace {

// The picture shrunk into the square (x0, y0) .. (x0 + side, y0 + side), keeping its shape: every
// pixel there is the average of the source pixels it covers.
void draw_fitted(Canvas& c, const Image& img, float x0, float y0, float side) {
    if (img.w <= 0 || img.h <= 0) return;
    const float k = side / static_cast<float>(std::max(img.w, img.h));
    const int w = std::max(1, static_cast<int>(img.w * k)), h = std::max(1, static_cast<int>(img.h * k));
    const float ox = x0 + (side - w) / 2, oy = y0 + (side - h) / 2;
    for (int y = 0; y < h; ++y) {
        const int sy0 = static_cast<int>(y / k), sy1 = std::max(sy0 + 1, std::min(img.h, static_cast<int>((y + 1) / k)));
        for (int x = 0; x < w; ++x) {
            const int sx0 = static_cast<int>(x / k), sx1 = std::max(sx0 + 1, std::min(img.w, static_cast<int>((x + 1) / k)));
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const uint32_t p = img.rgba[static_cast<size_t>(sy) * img.w + sx];
                    const float pa = ((p >> 24) & 255) / 255.f;
                    r += ((p >> 16) & 255) / 255.f * pa;
                    g += ((p >> 8) & 255) / 255.f * pa;
                    b += (p & 255) / 255.f * pa;
                    a += pa;
                }
            if (a <= 0) continue;
            c.fill_rect(ox + x, oy + y, ox + x + 1, oy + y + 1, Paint(Color{r / a, g / a, b / a, a / n}));
        }
    }
}

Canvas draw_palette_tile(int row) {
    static const uint32_t faces[4] = {0x33506e, 0x2f5f5a, 0x4c3a6e, 0x6a4a2a};
    Canvas icon(68, 68);
    Pen p{icon, Xform{}, kInk, 3};
    p.round_rect(3, 3, 65, 65, 10, rgb(faces[row & 3], 0.92f));
    icon.fill_round_rect(8, 8, 60, 22, 6, Paint(rgb(0xffffff, 0.12f)));
    return icon;
}

}  // namespace

Canvas draw_palette_frame(int row, int frame) {
    Canvas c = draw_palette_tile(row);
    const int piece = (row >= 2 ? 14 : 0) + ((frame % 14) + 14) % 14;
    draw_fitted(c, draw_sprite_frame(sprite_id(palette_icons[piece]), 0), 8, 8, 52);
    return c;
}

Canvas draw_test_button() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0xe67e22));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.poly({{26, 20}, {52, 36}, {26, 52}}, kWhite);
    p.rect(44, 14, 47, 30, rgb(0x5a3a0a));  // a little flag: a try of the level
    p.poly({{47, 14}, {58, 18}, {47, 22}}, rgb(0xffd54a));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_stop_button() {
    Canvas c(96, 96);
    round_button(c, {48, 48}, 44, rgb(0xd8453a));
    Canvas icon(96, 96);
    Pen p{icon, Xform{}, kInk, 2.6f};
    p.round_rect(30, 30, 66, 66, 5, kWhite);
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_check_button() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x8e44ad));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2};
    p.rect(18, 36, 26, 52, rgb(0x62d320));
    p.rect(30, 28, 38, 52, rgb(0xd8b91e));
    p.rect(42, 40, 50, 52, rgb(0xdb2a2a));
    icon.stroke_polyline({{34, 22}, {40, 28}, {54, 14}}, 4.5f, Paint(kInk));
    icon.stroke_polyline({{34, 22}, {40, 28}, {54, 14}}, 2.6f, Paint(kWhite));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_background_button() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x2a9d8f));
    Canvas icon(72, 72);
    Pen p{icon, Xform{}, kInk, 2.2f};
    p.round_rect(16, 20, 56, 52, 4, rgb(0xbfe6ff));
    p.poly({{18, 50}, {30, 34}, {38, 44}, {44, 38}, {54, 50}}, rgb(0x3f9b2f));
    p.circle({46, 28}, 4, rgb(0xffd54a));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_background_preview(int fondo) {
    Canvas c(400, 240);
    Pen p{c, Xform{}, kInk, 6};
    p.round_rect(4, 4, 396, 236, 14, rgb(0xf7f8fa));
    draw_fitted(c, draw_background(fondo).to_image(), 16, 16 - (368 - 208) / 2.f, 368);
    // the frame's rim over the picture's edges
    Canvas rim(400, 240);
    rim.fill_round_rect(4, 4, 396, 16, 8, Paint(rgb(0xf7f8fa)));
    rim.fill_round_rect(4, 224, 396, 236, 8, Paint(rgb(0xf7f8fa)));
    c.draw(rim);
    return c;
}

Canvas draw_tutorial_button() {
    Canvas c(72, 72);
    round_button(c, {36, 36}, 32, rgb(0x2e86de));
    Canvas icon(72, 72);
    icon.stroke_polyline(arc_points({36, 29}, 10, 160, -60, 10), 6.5f, Paint(kInk));
    icon.stroke_polyline(arc_points({36, 29}, 10, 160, -60, 10), 4.f, Paint(kWhite));
    icon.fill_capsule({36, 38}, {36, 43}, 3.4f, Paint(kInk));
    icon.fill_capsule({36, 38}, {36, 43}, 2.f, Paint(kWhite));
    icon.fill_circle({36, 52}, 4, Paint(kInk));
    icon.fill_circle({36, 52}, 2.6f, Paint(kWhite));
    c.draw(with_shadow(icon, 2, 2));
    return c;
}

Canvas draw_tutorial_ok() {
    Canvas c(120, 120);
    round_button(c, {60, 60}, 54, rgb(0x3f9b2f));
    Canvas icon(120, 120);
    icon.stroke_polyline({{36, 62}, {52, 78}, {84, 42}}, 10, Paint(kInk));
    icon.stroke_polyline({{36, 62}, {52, 78}, {84, 42}}, 6.5f, Paint(kWhite));
    c.draw(with_shadow(icon, 3, 3));
    return c;
}

Canvas draw_tutorial_finish() {
    Canvas c(120, 120);
    round_button(c, {60, 60}, 54, rgb(0xe0a21c));
    Canvas icon(120, 120);
    Pen p{icon, Xform{}, kInk, 2.5f};
    p.rect(38, 30, 43, 92, rgb(0x5a3a0a));
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            icon.fill_rect(43 + 10 * k, 30 + 10 * r, 53 + 10 * k, 40 + 10 * r, Paint((r + k) % 2 ? kInk : kWhite));
    c.draw(with_shadow(icon, 3, 3));
    return c;
}

Canvas draw_tutorial_arrow(int dir) {
    Canvas icon(72, 96);
    Pen p{icon, Xform::at({36, 48}, dir > 0 ? -90.f : 90.f), kInk, 3};
    p.poly({{-38, -12}, {6, -12}, {6, -28}, {38, 0}, {6, 28}, {6, 12}, {-38, 12}}, rgb(0xffd54a));
    return with_shadow(icon, 3, 3);
}

Canvas draw_tutorial_hand() {
    Canvas icon(96, 96);
    Pen p{icon, Xform{}, kInk, 2.5f};
    p.round_rect(30, 44, 70, 84, 12, rgb(0xf2d6a0));          // the palm
    p.round_rect(40, 10, 52, 56, 6, rgb(0xf2d6a0));           // the finger that points
    for (int k = 0; k < 3; ++k) p.round_rect(52 + 0.f, 44 + 10.f * k, 76, 54 + 10.f * k, 5, rgb(0xf2d6a0));
    p.round_rect(22, 54, 36, 72, 6, rgb(0xf2d6a0));           // the thumb
    return with_shadow(icon, 3, 3);
}

}  // namespace art
