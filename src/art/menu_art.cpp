// The menus' pictures, in the game's flat look: bold strokes, dark outlines, one soft shadow.
#include "art/menu_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "art/pen.h"
#include "art/theme.h"

namespace art {

namespace {

// Builds the title and menu pictures from shapes, painting back to front, so the order of the
// calls decides what covers what. Words go through letter, word_width and stroke_word: the first
// gives strokes in units of the letter height, the second measures the word for centring, the
// third places and paints it. Doors and tap buttons turn a name into a colour and an icon number,
// which the matching icon function then draws. Finished pictures pass through with_shadow as their
// last step, except the title art, tap buttons, rain, snow and trigger box, which are returned
// bare.
const Color kInk = rgb(0x1d1f24);
const Color kWhite = rgb(0xf7f8fa);

// --- stroke letters: polylines on a box one unit wide and one unit tall (the O and the bowls round) ---

using Stroke = std::vector<Vec2>;

// Angles are in degrees and run counter-clockwise on screen, since the sine is subtracted while y
// grows downward; a0 above a1 sweeps clockwise. Both ends are included, so n steps give n + 1
// points, and n must not be 0 because it divides.
std::vector<Vec2> arc(Vec2 c, float rx, float ry, float a0, float a1, int n) {
    std::vector<Vec2> p;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * i / n;
        p.push_back({c.x + rx * std::cos(a * 3.14159265f / 180), c.y - ry * std::sin(a * 3.14159265f / 180)});
    }
    return p;
}

// Runs from the stem's top to the right, round a half circle and back to x = 0, leaving the stem
// side open for the caller. The radius is half the height, so `right` must be at least that:
// bowl(0, 0.52, 0.78) has r = 0.26, goes straight to 0.52 and bulges to 0.78.
Stroke bowl(float top, float bottom, float right) {
    float mid = (top + bottom) / 2, r = (bottom - top) / 2;
    Stroke s{{0, top}, {right - r, top}};
    for (Vec2 p : arc({right - r, mid}, r, r, 90, -90, 12)) s.push_back(p);
    s.push_back({0, bottom});
    return s;
}

// Both the width and the stroke points are fractions of the letter height, with y = 0 at the top
// and y = 1 on the baseline. The width is what the next letter's position is computed from, so it
// should match the strokes' right end.
struct Letter {
    float width;
    std::vector<Stroke> strokes;
};

// Only the capitals listed here have strokes. Another character, a space or a lower-case letter
// included, draws nothing but still takes up half a letter height.
Letter letter(char c) {
    switch (c) {
        case 'K': return {0.82f, {{{0, 0}, {0, 1}}, {{0.8f, 0}, {0.05f, 0.6f}}, {{0.3f, 0.4f}, {0.82f, 1}}}};
        // The full turn ends where it began, so the open polyline closes into a ring without an
        // extra point.
        case 'O': return {0.9f, {arc({0.45f, 0.5f}, 0.45f, 0.5f, 0, 360, 40)}};
        case 'R': {
            Stroke b = bowl(0, 0.52f, 0.78f);
            // Starting at the foot makes stem and bowl one polyline: up from (0, 1) to the top,
            // round, and back to the stem at 0.52, where the leg is added as a second stroke.
            b.insert(b.begin(), Vec2{0, 1});
            return {0.8f, {b, {{0.36f, 0.52f}, {0.8f, 1}}}};
        }
        case 'B': {
            // Both bowls meet the stem at 0.47, so the middle bar is shared. The lower one is
            // wider, and the letter's width of 0.8 follows it.
            Stroke top = bowl(0, 0.47f, 0.72f), low = bowl(0.47f, 1, 0.8f);
            return {0.8f, {{{0, 0}, {0, 1}}, top, low}};
        }
        case 'P': {
            Stroke b = bowl(0, 0.55f, 0.78f);
            b.insert(b.begin(), Vec2{0, 1});
            return {0.78f, {b}};
        }
        case 'L': return {0.66f, {{{0, 0}, {0, 1}, {0.66f, 1}}}};
        // A width of 0 is enough for a bare stem: its thickness comes from the stroke radius, and
        // the gap alone separates it from the next letter.
        case 'I': return {0.0f, {{{0, 0}, {0, 1}}}};
        case 'M': return {0.95f, {{{0, 1}, {0, 0}, {0.475f, 0.62f}, {0.95f, 0}, {0.95f, 1}}}};
        case 'Z': return {0.78f, {{{0, 0}, {0.78f, 0}, {0, 1}, {0.78f, 1}}}};
        default: return {0.5f, {}};
    }
}

/// A word in stroke letters: the outline of every stroke first, then their fill, so joints merge.
/// `at` is the top-left corner, `h` the letter height, `r` the stroke radius, `gap` between letters.
void stroke_word(Canvas& c, std::string_view word, Vec2 at, float h, float r, float rim, float gap,
                 const std::vector<Paint>& fills, float tilt = 0) {
    // One stroke already in canvas coordinates, with its letter's index in the word. Strokes are
    // collected before painting because the outline pass must finish for the whole word before the
    // first fill.
    struct Placed {
        std::vector<Vec2> pts;
        size_t letter;
    };
    std::vector<Placed> all;
    float x = at.x;
    for (size_t i = 0; i < word.size(); ++i) {
        Letter l = letter(word[i]);
        for (const Stroke& s : l.strokes) {
            std::vector<Vec2> pts;
            // The tilt is a shear that leaves the baseline in place and pushes the top to the
            // right. With h = 116 and tilt = 0.12 the top moves by 13.9 pixels and the middle by
            // 7.
            for (Vec2 p : s) pts.push_back({x + p.x * h + (1 - p.y) * h * tilt, at.y + p.y * h});
            all.push_back({pts, i});
        }
        x += l.width * h + gap;
    }
    for (const Placed& p : all) c.stroke_polyline(p.pts, r + rim, Paint(kInk));
    // Paints repeat when the word has more letters than `fills`: with five paints, the sixth
    // letter takes the first one again. `fills` must not be empty, as its size is the divisor.
    for (const Placed& p : all) c.stroke_polyline(p.pts, r, fills[p.letter % fills.size()]);
}

// Must advance exactly as stroke_word does, or centred words drift. The gap counts only between
// letters, and stroke radius, rim and tilt are left out. "KORBO" at h = 116 and gap = 18 gives
// 4.22 * 116 + 4 * 18 = 561.5.
float word_width(std::string_view word, float h, float gap) {
    float w = 0;
    for (size_t i = 0; i < word.size(); ++i) w += letter(word[i]).width * h + (i + 1 < word.size() ? gap : 0);
    return w;
}

// --- stick figures for the title art ---

struct Figure {
    // Joints of one stick figure. The `_a` limbs are painted in front of the body, the `_b` limbs
    // behind it in the far paint.
    Vec2 head, neck, hip, elbow_a, hand_a, elbow_b, hand_b, knee_a, foot_a, knee_b, foot_b;
};

// The radius r is in canvas pixels and isn't scaled by offset(), so a figure drawn at another
// scale needs another r to keep its proportions. With r = 6 the head's radius is 13.8.
void draw_figure(Canvas& c, const Figure& f, float r, const Paint& body, const Paint& far) {
    // limbs behind, then the body, then limbs in front
    for (auto seg : {std::pair{f.neck, f.elbow_b}, std::pair{f.elbow_b, f.hand_b}, std::pair{f.hip, f.knee_b},
                     std::pair{f.knee_b, f.foot_b}})
        c.fill_capsule(seg.first, seg.second, r, far);
    c.fill_capsule(f.neck, f.hip, r * 1.25f, body);
    for (auto seg : {std::pair{f.neck, f.elbow_a}, std::pair{f.elbow_a, f.hand_a}, std::pair{f.hip, f.knee_a},
                     std::pair{f.knee_a, f.foot_a}})
        c.fill_capsule(seg.first, seg.second, r, body);
    c.fill_circle(f.head, r * 2.3f, body);
}

// Works on a copy, so the constant poses stay as they are. Scaling comes before the shift, so d is
// where the local origin, the hip, lands. A joint added to Figure must be added to this list too,
// or it would stay in local units near the canvas corner.
Figure offset(Figure f, Vec2 d, float k) {
    for (Vec2* p : {&f.head, &f.neck, &f.hip, &f.elbow_a, &f.hand_a, &f.elbow_b, &f.hand_b, &f.knee_a, &f.foot_a,
                    &f.knee_b, &f.foot_b})
        *p = Vec2{d.x + p->x * k, d.y + p->y * k};
    return f;
}

// A flying kick and a guard, in local units (hip near the origin, y down, one unit ~ a tenth of the height).
const Figure kKicker{{-1.2f, -7.6f}, {-0.6f, -5.6f}, {0, 0}, {-2.6f, -4.4f}, {-4.2f, -5.8f}, {1.4f, -4.6f},
                     {3.2f, -5.4f}, {2.9f, -0.6f}, {6.2f, -1.6f}, {-1.6f, 2.4f}, {-3.8f, 3.6f}};
const Figure kGuard{{0.8f, -7.8f}, {0.4f, -5.8f}, {0, 0}, {-1.8f, -4.2f}, {-2.4f, -6.6f}, {-0.8f, -3.4f},
                    {-2.6f, -4.6f}, {-1.4f, 2.6f}, {-2.2f, 5.6f}, {1.8f, 2.8f}, {2.6f, 5.6f}};

}  // namespace

Canvas draw_logo() {
    Canvas word(640, 240);
    const float h = 116, gap = 18, r = 14;
    float w = word_width("KORBO", h, gap);
    // The 8 pixels to the left offset about half of the lean: the tilt moves the letters' tops
    // 13.9 pixels right, which word_width doesn't count.
    Vec2 at{(640 - w) / 2 - 8, 44};
    std::vector<Paint> fills;
    const uint32_t cols[5] = {0xffd54a, 0xff9f2e, 0xf0533e, 0xff9f2e, 0xffd54a};
    // Both gradient ends share x = 0, so the colour changes only with height, from pale at the
    // letters' tops to the full colour at the baseline.
    for (uint32_t col : cols) fills.push_back(Paint::linear({0, at.y}, rgb(0xfff3b8), {0, at.y + h}, rgb(col)));
    stroke_word(word, "KORBO", at, h, r, 7, gap, fills, 0.12f);
    // a streak under the name, as of a kick going by
    word.fill_polygon({{80, 196}, {580, 184}, {590, 196}, {90, 210}}, Paint(kInk));
    // Lies inside the dark polygon drawn before it, whose uncovered border serves as the outline.
    word.fill_polygon({{96, 196}, {574, 188}, {578, 194}, {102, 204}}, Paint(rgb(0xf0533e)));
    // shine on the letters' tops
    float lx = at.x;
    // Repeats stroke_word's advance, width times height plus gap, to stay above the right letter.
    // The extra 0.1 * h follows the tilt, which is 0.12 * h at the top. Changing the tilt or the
    // gap there needs the same change here.
    for (char ch : std::string_view("KORBO")) {
        float lw = letter(ch).width * h;
        word.fill_ellipse({lx + lw * 0.45f + h * 0.1f, at.y + 4}, 12, 3.5f, -8, Paint(rgb(0xffffff, 0.45f)));
        lx += lw + gap;
    }
    return with_shadow(word, 7, 6);
}

Canvas draw_title_art() {
    Canvas c(1280, 720);
    // Stars, hills and dust draw from this one generator in turn, so an added or removed roll in
    // an earlier step also changes the later ones.
    Dice d(77);
    // dusk over a far city of cliffs
    c.fill_rect(0, 0, 1280, 720, Paint::linear({0, 0}, rgb(0x1b1033), {0, 720}, rgb(0xf08a4b)));
    // Starts fully transparent at y = 360, so the second gradient blends into the first without a
    // seam.
    c.fill_rect(0, 360, 1280, 720, Paint::linear({0, 360}, rgb(0xf08a4b, 0), {0, 720}, rgb(0xffc26e)));
    c.fill_circle({640, 470}, 250, Paint::radial({640, 470}, 250, rgb(0xffe2a0, 0.7f), rgb(0xffe2a0, 0)));
    c.fill_circle({640, 470}, 150, Paint(rgb(0xffd98a)));
    c.fill_circle({640, 470}, 138, Paint(rgb(0xffe9b0)));
    for (int i = 0; i < 90; ++i)
        c.fill_circle({d.range(0, 1280), d.range(0, 260)}, d.range(0.8f, 2), Paint(rgb(0xfff6e0, d.range(0.3f, 0.8f))));
    // three rows of hills, far to near
    const uint32_t hills[3] = {0x7a3a5c, 0x4a2446, 0x2a1530};
    // Each nearer row sits lower, is flatter and has longer waves. Row 0 has base 480 and
    // amplitude 60, so its ridge lies between 420 and 480 before the jitter of up to 4; row 2 has
    // base 600 and amplitude 36.
    for (int row = 0; row < 3; ++row) {
        std::vector<Vec2> pts;
        float base = 480 + row * 60, amp = 60 - row * 12;
        // The ridge begins and ends 20 pixels outside the canvas, and the two closing points lie
        // just below it, so the polygon's side and bottom edges stay out of sight.
        for (float x = -20; x <= 1300; x += 20)
            pts.push_back({x, base - amp * (0.5f + 0.5f * std::sin(x / (140 + row * 50) + row * 2.1f)) + d.range(-4, 4)});
        pts.push_back({1300, 721});
        pts.push_back({-20, 721});
        c.fill_polygon(pts, Paint(rgb(hills[row])));
    }
    // the arena: a block ledge across the front, in the first background's stone
    const Theme& t = theme(1);
    // 1280 isn't a multiple of 48: the 27th block starts at 1248 and is cut by the right edge.
    for (float x = 0; x < 1280; x += 48) {
        c.fill_rect(x, 600, x + 48, 720, Paint(t.stone_dark));
        c.fill_rect(x + 2, 602, x + 46, 718, Paint(t.stone));
        c.fill_rect(x + 2, 602, x + 46, 610, Paint(t.stone_light));
    }
    // Painted after the blocks so that it covers their top edge at 600 and the start of the light
    // strip.
    c.fill_rect(0, 596, 1280, 604, Paint(t.cap));
    // two fighters mid-bout against the sun, and the dust of the kick
    const Paint ink(rgb(0x12081c)), far(rgb(0x2a1638));
    draw_figure(c, offset(kKicker, {600, 420}, 11), 6, ink, far);
    // The hip height is chosen by the feet: they lie 5.6 units below it, so 532 + 5.6 * 11 =
    // 593.6, and the limb radius of 6 brings the soles to about 600, inside the ledge's cap. A new
    // scale needs a new y.
    draw_figure(c, offset(kGuard, {760, 532}, 11), 6, ink, far);
    for (int i = 0; i < 14; ++i) {
        // The dust begins just past the kicking foot, which lands at (668, 402) with a radius of
        // 6.
        Vec2 p{d.range(676, 720), d.range(380, 420)};
        c.fill_capsule(p, p + Vec2{d.range(8, 20), d.range(-6, 6)}, 1.6f, Paint(rgb(0xfff3d0, 0.8f)));
    }
    // a soft vignette keeps the corners for the texts
    c.fill_rect(0, 0, 1280, 140, Paint::linear({0, 0}, rgb(0x000000, 0.35f), {0, 140}, rgb(0x000000, 0)));
    c.fill_rect(0, 560, 1280, 720, Paint::linear({0, 560}, rgb(0x000000, 0), {0, 720}, rgb(0x000000, 0.45f)));
    return c;
}

Canvas draw_name_bar() {
    Canvas icon(380, 70);
    Pen p{icon, Xform{}, kInk, 3};
    p.round_rect(6, 6, 374, 62, 26, rgb(0xf7f8fa));
    icon.fill_round_rect(14, 40, 366, 56, 14, Paint(rgb(0xdfe4ec)));
    // a pencil at the right end
    Pen q{icon, Xform::at({352, 34}, 45), kInk, 1.6f};
    // The pencil is modelled upright about its own origin, with the tip at positive y; the pen's
    // transform turns it by 45 degrees and places it.
    q.rect(-5, -16, 5, 10, rgb(0xffc94a));
    q.poly({{-5, 10}, {5, 10}, {0, 19}}, rgb(0xf2d6b0));
    q.rect(-5, -20, 5, -16, rgb(0xe4685a));
    return with_shadow(icon, 3, 3);
}

Canvas draw_count_arrow(int dir) {
    Canvas icon(72, 72);
    Pen p{icon, Xform::at({36, 36}), kInk, 3};
    p.circle({0, 0}, 30, rgb(0xffc94a));
    icon.fill_circle({36, 36}, 22, Paint(rgb(0xffd96e)));
    // Mirrors the triangle by flipping x alone. Only a negative dir points left; 0 counts as
    // right.
    float s = dir < 0 ? -1.f : 1.f;
    p.poly({{-9 * s, -15}, {14 * s, 0}, {-9 * s, 15}}, kWhite);
    return with_shadow(icon, 2.5f, 2.5f);
}

Canvas draw_fav() {
    Canvas icon(104, 104);
    Pen p{icon, Xform::at({52, 52}), kInk, 3};
    p.circle({0, 0}, 46, rgb(0xe4483a));
    icon.fill_circle({52, 52}, 38, Paint(rgb(0xf0604f)));
    std::vector<Vec2> star;
    // Ten points 36 degrees apart alternate between radius 30 and 13, which gives five tips.
    for (int i = 0; i < 10; ++i) star.push_back(dir_deg(90 + 36.f * i) * (i % 2 ? 13.f : 30.f));
    p.poly(star, rgb(0xffd54a));
    icon.fill_ellipse({42, 34}, 12, 6, 30, Paint(rgb(0xffffff, 0.35f)));
    return with_shadow(icon, 3, 3);
}

Canvas draw_more_games(int frame) {
    Canvas icon(108, 108);
    Pen p{icon, Xform{}, kInk, 3};
    // Only this face colour depends on the frame: 0 is blue, and any other number gives violet.
    p.round_rect(8, 8, 100, 100, 22, frame == 0 ? rgb(0x3d7fd6) : rgb(0x7a4fd6));
    // a little gamepad on the icon
    Pen g{icon, Xform::at({54, 58}), kInk, 2};
    g.round_rect(-32, -16, 32, 18, 14, kWhite);
    g.rect(-22, -4, -10, 0, kInk);
    // Crosses the bar before it. Fill and outline are both kInk, so no line shows where the two
    // overlap and they read as one cross.
    g.rect(-18, -8, -14, 4, kInk);
    g.circle({14, -4}, 4, rgb(0xe4483a));
    g.circle({22, 4}, 4, rgb(0x62d320));
    icon.fill_circle({82, 26}, 11, Paint(rgb(0xffd54a)));  // the "more" dot
    icon.fill_rect(77, 24.5f, 87, 27.5f, Paint(kInk));
    icon.fill_rect(80.5f, 21, 83.5f, 31, Paint(kInk));
    return with_shadow(icon, 3, 3);
}

Canvas draw_promo_card() {
    Canvas card(880, 500);
    Pen p{card, Xform{}, kInk, 5};
    p.round_rect(10, 10, 870, 490, 36, rgb(0x7fd0ff));
    // The scene gets its own canvas so that clipping it to the rounded mask can't touch the card's
    // outline.
    Canvas inside(880, 500);
    inside.fill_rect(0, 0, 880, 500, Paint::linear({0, 0}, rgb(0x5ab8f5), {0, 500}, rgb(0xc9efff)));
    // the puzzle's board: a well of coloured blocks, some falling
    Dice d(9);
    const uint32_t cols[5] = {0xf0533e, 0xffc94a, 0x62d320, 0x3d7fd6, 0xb45ad6};
    for (int col = 0; col < 12; ++col) {
        // The cast drops the fraction, so a roll of 2.7 gives 1 + 2 = 3 blocks, and a column has
        // at least one.
        int height = 1 + static_cast<int>(d.range(0, 4));
        for (int row = 0; row < height; ++row) {
            float x = 80 + col * 60.f, y = 430 - row * 56.f;
            Pen b{inside, Xform{}, kInk, 3};
            // The index moves by 1 per column and by 2 per row, so blocks side by side or stacked
            // never share a colour.
            b.round_rect(x, y - 52, x + 56, y, 10, rgb(cols[(col + row * 2) % 5]));
            inside.fill_round_rect(x + 8, y - 46, x + 30, y - 38, 4, Paint(rgb(0xffffff, 0.45f)));
        }
    }
    for (Vec2 at : {Vec2{200, 210}, Vec2{560, 180}, Vec2{700, 250}}) {
        Pen b{inside, Xform::at(at, 12), kInk, 3};
        b.round_rect(-28, -26, 28, 26, 10, rgb(cols[static_cast<int>(at.x) % 5]));
    }
    // the name over it all
    const float h = 110, gap = 22;
    float w = word_width("PLIMZO", h, gap);
    std::vector<Paint> fills;
    for (uint32_t col : cols) fills.push_back(Paint(rgb(col)));
    stroke_word(inside, "PLIMZO", {(880 - w) / 2, 46}, h, 15, 7, gap, fills);
    // a store button at the bottom right
    Pen s{inside, Xform{}, kInk, 3};
    s.round_rect(650, 400, 840, 470, 22, rgb(0x62d320));
    s.poly({{730, 416}, {730, 454}, {762, 435}}, kWhite);
    Canvas mask(880, 500);
    // Inset by 4 from the card's face, with the corner radius reduced from 36 to 32 to match,
    // which leaves an even pale border. The clip has to come before the scene is drawn onto the
    // card.
    mask.fill_round_rect(14, 14, 866, 486, 32, Paint(rgb(0xffffff)));
    inside.clip_to(mask);
    card.draw(inside);
    return with_shadow(card, 8, 8);
}

Canvas draw_close_button() {
    Canvas icon(68, 68);
    Pen p{icon, Xform::at({34, 34}), kInk, 3};
    p.circle({0, 0}, 28, rgb(0xe4483a));
    // The two bars form an upright plus in local units; the pen's 45 degree turn makes it an X.
    Pen x{icon, Xform::at({34, 34}, 45), kInk, 2};
    x.round_rect(-4.5f, -16, 4.5f, 16, 3, kWhite);
    x.round_rect(-16, -4.5f, 16, 4.5f, 3, kWhite);
    return with_shadow(icon, 2.5f, 2.5f);
}

Canvas draw_promo_badge() {
    Canvas icon(260, 120);
    std::vector<Vec2> burst;
    // Alternating full and 0.82 reach gives 18 spikes on an ellipse. The count must stay even, or
    // two long points would meet where the outline closes.
    for (int i = 0; i < 36; ++i) {
        Vec2 dir = dir_deg(10.f * i);
        float k = i % 2 ? 0.82f : 1.f;
        burst.push_back({130 + dir.x * 118 * k, 60 + dir.y * 52 * k});
    }
    Pen p{icon, Xform{}, kInk, 3};
    p.poly(burst, rgb(0xffd54a));
    icon.fill_ellipse({130, 60}, 92, 36, 0, Paint(rgb(0xffe48a)));
    return with_shadow(icon, 3, 3);
}

Canvas draw_mode_ribbon() {
    Canvas icon(760, 130);
    Pen p{icon, Xform{}, kInk, 4};
    // folded tails behind, then the band
    p.poly({{8, 40}, {120, 40}, {120, 112}, {8, 112}, {40, 76}}, rgb(0xa8322a));
    // The right half mirrors the left as 760 - x: 8 becomes 752, 120 becomes 640. Edit both sides
    // together.
    p.poly({{752, 40}, {640, 40}, {640, 112}, {752, 112}, {720, 76}}, rgb(0xa8322a));
    p.poly({{96, 96}, {120, 112}, {120, 96}}, rgb(0x6a1a14));
    p.poly({{664, 96}, {640, 112}, {640, 96}}, rgb(0x6a1a14));
    // Comes last of the outlined shapes because it hides the tails' inner ends and the upper part
    // of the folds.
    p.round_rect(96, 14, 664, 98, 12, rgb(0xe4483a));
    icon.fill_rect(104, 22, 656, 34, Paint(rgb(0xffffff, 0.18f)));
    return with_shadow(icon, 5, 5);
}

namespace {

struct DoorLook {
    uint32_t wood;
    int icon;  // 0 play, 1 swords, 2 shirt, 3 globe, 4 pencil
};

// Names are matched exactly; one not listed gets the green door with the play triangle. The icon
// number must have its case in door_icon.
DoorLook door_look(std::string_view name) {
    if (name == "classic") return {0xc0392b, 1};
    if (name == "skins") return {0x8e44ad, 2};
    if (name == "shared") return {0x2e6fb8, 3};
    if (name == "editor") return {0xd9822b, 4};
    return {0x3f9b2f, 0};
}

void door_icon(Canvas& c, int icon, Vec2 at) {
    Pen p{c, Xform::at(at), kInk, 2};
    switch (icon) {
        case 1:
            for (float a : {45.f, -45.f}) {
                Pen s{c, Xform::at(at, a), kInk, 1.6f};
                s.rect(-2.5f, -15, 2.5f, 8, rgb(0xdfe6ee));
                s.rect(-7, 8, 7, 11, rgb(0xffc94a));
                s.rect(-2, 11, 2, 17, rgb(0x6a4306));
            }
            break;
        case 2:
            p.poly({{-10, -12}, {-4, -14}, {0, -10}, {4, -14}, {10, -12}, {17, -4}, {11, 1}, {9, -3}, {9, 14},
                    {-9, 14}, {-9, -3}, {-11, 1}, {-17, -4}},
                   rgb(0xffc94a));
            break;
        case 3:
            p.circle({0, 0}, 14, rgb(0x7fd0ff));
            // Drawn on the canvas directly to avoid an outline, so the pen's transform doesn't
            // apply and `at` is added by hand.
            c.fill_ellipse({at.x - 4, at.y - 3}, 6, 4, 20, Paint(rgb(0x62d320)));
            c.fill_ellipse({at.x + 6, at.y + 6}, 4, 3, -10, Paint(rgb(0x62d320)));
            break;
        case 4: {
            Pen q{c, Xform::at(at, 45), kInk, 1.6f};
            q.rect(-4, -14, 4, 8, rgb(0xffc94a));
            q.poly({{-4, 8}, {4, 8}, {0, 15}}, rgb(0xf2d6b0));
            break;
        }
        default: p.poly({{-8, -13}, {-8, 13}, {13, 0}}, rgb(0xffffff)); break;
    }
}

}  // namespace

Canvas draw_door(std::string_view name) {
    DoorLook look = door_look(name);
    Canvas c(96, 144);
    Pen frame{c, Xform{}, kInk, 2.5f};
    // stone frame with an arch, the wooden door inside
    frame.poly({{4, 144}, {4, 40}, {14, 18}, {30, 6}, {48, 2}, {66, 6}, {82, 18}, {92, 40}, {92, 144}},
               rgb(0x8a8f9c));
    // Both arches end at y = 144, the canvas's bottom edge, so the outline below them falls
    // outside and the door has no line at its foot.
    frame.poly({{16, 144}, {16, 44}, {24, 28}, {36, 18}, {48, 15}, {60, 18}, {72, 28}, {80, 44}, {80, 144}},
               rgb(look.wood));
    // The plank seams come before the sign plate, which covers their upper ends.
    for (float x : {32.f, 48.f, 64.f}) c.fill_rect(x - 1, 30, x + 1, 144, Paint(with_alpha(shade(rgb(look.wood), 0.7f), 0.8f)));
    // the sign plate near the top (the door writes its word on it) and the icon below it
    Pen plate{c, Xform{}, kInk, 2};
    plate.round_rect(10, 10, 86, 32, 6, rgb(0xf2d6a0));
    door_icon(c, look.icon, {48, 68});
    frame.circle({70, 100}, 4, rgb(0xffc94a));  // the knob
    c.fill_rect(16, 138, 80, 144, Paint(rgb(0x000000, 0.25f)));
    return with_shadow(c, 2, 2);
}

namespace {

struct ButtonLook {
    uint32_t face;
    int icon;  // 0 fists, 1 stairs, 2 dice, 3 pencil, 4 globe, 5 palette
};

// Like door_look, but with its own icon numbering, which belongs to button_icon: 1 is stairs here
// and swords there. An unlisted name gets green and the fists.
ButtonLook button_look(std::string_view name) {
    if (name == "normal") return {0x2e6fb8, 1};
    if (name == "random") return {0x8e44ad, 2};
    if (name == "editor_nivel") return {0xd9822b, 3};
    if (name == "comunidad") return {0x2a9d8f, 4};
    if (name == "cambiar_color_pers") return {0xc0392b, 5};
    return {0x3f9b2f, 0};
}

void button_icon(Canvas& c, int icon, Vec2 at) {
    Pen p{c, Xform::at(at), kInk, 2};
    switch (icon) {
        case 1:  // stairs climbing to a flag: the level sequence
            // Each step is 12 wide and 10 high; the flagpole stands on the top one at y = -12.
            p.poly({{-22, 18}, {-22, 8}, {-10, 8}, {-10, -2}, {2, -2}, {2, -12}, {14, -12}, {14, 18}}, kWhite);
            p.rect(12, -30, 15, -12, rgb(0xdfe6ee));
            p.poly({{15, -30}, {28, -25}, {15, -20}}, rgb(0xffc94a));
            break;
        case 2: {  // a die
            Pen d{c, Xform::at(at, 12), kInk, 2};
            d.round_rect(-18, -18, 18, 18, 6, kWhite);
            // The pips go through the same transform as the die, so they turn with it although the
            // canvas draws them without outlines.
            for (Vec2 pip : {Vec2{-9, -9}, Vec2{9, 9}, Vec2{0, 0}, Vec2{9, -9}, Vec2{-9, 9}})
                c.fill_circle(Xform::at(at, 12)(pip), 3.2f, Paint(kInk));
            break;
        }
        case 3: {
            Pen q{c, Xform::at(at, 45), kInk, 2};
            q.rect(-6, -22, 6, 10, rgb(0xffc94a));
            q.poly({{-6, 10}, {6, 10}, {0, 21}}, rgb(0xf2d6b0));
            q.rect(-6, -26, 6, -22, rgb(0xe4685a));
            break;
        }
        case 4:
            p.circle({0, 0}, 20, rgb(0x7fd0ff));
            c.fill_ellipse({at.x - 6, at.y - 4}, 9, 6, 20, Paint(rgb(0x62d320)));
            c.fill_ellipse({at.x + 9, at.y + 9}, 6, 4, -10, Paint(rgb(0x62d320)));
            break;
        case 5:
            p.poly(arc_points({0, 0}, 21, 0, 360, 32), rgb(0xf2d6a0));
            for (int i = 0; i < 4; ++i) {
                const uint32_t cols[4] = {0x62d320, 0xffc94a, 0xe4483a, 0x3d7fd6};
                Vec2 d = dir_deg(40 + 70.f * i) * 11;
                c.fill_circle(at + d, 5, Paint(rgb(cols[i])));
            }
            break;
        default:  // two fists: the classic bout
            for (float s : {-1.f, 1.f}) {
                // The sign s both shifts and tilts the fist, so the pair leans in opposite
                // directions.
                Pen f{c, Xform::at(at + Vec2{s * 11, 0}, s * 15), kInk, 2};
                f.round_rect(-11, -12, 11, 14, 6, kWhite);
                f.rect(-11, -2, 11, 1, rgb(0xdfe6ee));
            }
            break;
    }
}

}  // namespace

Canvas draw_menu_button(std::string_view name) {
    ButtonLook look = button_look(name);
    Canvas c(300, 100);
    Pen p{c, Xform{}, kInk, 4};
    p.round_rect(6, 6, 294, 94, 24, rgb(look.face));
    c.fill_round_rect(12, 12, 288, 44, 18, Paint(rgb(0xffffff, 0.16f)));
    // the icon's disc on the left
    Pen disc{c, Xform{}, kInk, 3};
    // The disc takes a darker shade of the face, so it follows any new button colour. Its centre
    // is repeated in the button_icon call below, and the two must move together.
    disc.circle({54, 50}, 34, shade(rgb(look.face), 0.72f));
    button_icon(c, look.icon, {54, 50});
    return c;
}

Canvas draw_rain_drop() {
    Canvas c(4, 24);
    // Opacity rises from 0.1 at the top to full at the bottom, so the streak fades out upward.
    c.fill_capsule({2, 2}, {2, 22}, 1.1f, Paint::linear({0, 0}, rgb(0xffffff, 0.1f), {0, 24}, rgb(0xffffff)));
    return c;
}

Canvas draw_snow_flake() {
    Canvas c(8, 8);
    // The gradient's radius is slightly larger than the circle's, so the flake ends just before
    // the faintest tone.
    c.fill_circle({4, 4}, 3.4f, Paint::radial({4, 4}, 3.6f, rgb(0xffffff), rgb(0xffffff, 0.2f)));
    return c;
}

Canvas draw_trigger_box() {
    // An exit sign, for the contact sheet: in the rooms the trigger is never drawn.
    Canvas c(96, 144);
    Pen p{c, Xform{}, kInk, 3};
    p.round_rect(6, 6, 90, 138, 10, rgb(0x3f9b2f, 0.9f));
    p.poly({{22, 60}, {52, 60}, {52, 42}, {80, 72}, {52, 102}, {52, 84}, {22, 84}}, kWhite);
    return c;
}

}  // namespace art
