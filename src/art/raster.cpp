// The rasteriser: distance-based coverage for round shapes, sub-scanline coverage for polygons.
#include "art/raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Turns shapes into per-pixel coverage and lays each covered pixel over a float buffer of
// premultiplied RGBA through blend. Circles, capsules and polylines take their coverage from the
// distance to a pixel's centre; rectangles, ellipses and free outlines all end up as contours
// filled row by row. Whole canvases are combined in the same premultiplied form, and only to_image
// divides the alpha out again to pack bytes. Paint colours stay unpremultiplied until they are
// blended or cleared in. The y axis points down, while angles count anticlockwise as seen on
// screen.
constexpr float kPi = 3.14159265358979f;
constexpr int kSubRows = 8;  // vertical samples per pixel row for polygons; horizontal coverage is exact

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Projects p onto the line and clamps to the ends, which gives capsules their round caps. When a
// equals b it falls back to the distance to that point.
float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    float t = len2 > 0 ? clamp01((ap.x * ab.x + ap.y * ab.y) / len2) : 0.f;
    return length(ap - ab * t);
}

}  // namespace

// t is not clamped here; Paint::at clamps it before calling.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }

Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

// y is negated because rows grow downward: 90 degrees gives (0, -1), straight up. angle_deg undoes
// this with the same sign flip.
Vec2 dir_deg(float deg) {
    float r = deg * kPi / 180.f;
    return {std::cos(r), -std::sin(r)};
}

float angle_deg(Vec2 v) { return std::atan2(-v.y, v.x) * 180.f / kPi; }

Xform Xform::at(Vec2 p, float deg, float scale) {
    Vec2 u = dir_deg(deg);  // the shape's +x axis on the canvas; its +y axis stays 90 degrees clockwise of it
    // The first pair is where +x goes, the second where +y goes, the last the offset. At 90
    // degrees and scale 1, +x maps to (0, -1) and +y to (1, 0).
    return {u.x * scale, u.y * scale, -u.y * scale, u.x * scale, p.x, p.y};
}

// Square root of the area factor, so an uneven stretch of 2 by 8 counts as 4; fabs keeps mirrored
// transforms from giving a negative root.
float Xform::scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// The result applies this transform first and o second; swapping them generally gives another
// placement.
Xform Xform::then(const Xform& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b, o.a * c + o.c * d, o.b * c + o.d * d,
            o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Paint Paint::linear(Vec2 p0, Color c0, Vec2 p1, Color c1) {
    Paint p(c0);
    p.kind = Linear;
    p.c1 = c1;
    p.p0 = p0;
    p.p1 = p1;
    return p;
}

Paint Paint::radial(Vec2 centre, float radius, Color inner, Color outer) {
    Paint p(inner);
    p.kind = Radial;
    p.c1 = outer;
    p.p0 = centre;
    // The radius is kept as a point to the right of the centre, so at() gets it back as the length
    // of p1 - p0.
    p.p1 = centre + Vec2{radius, 0};
    return p;
}

Color Paint::at(float x, float y) const {
    if (kind == Solid) return c0;
    Vec2 d = p1 - p0, q = Vec2{x, y} - p0;
    float t;
    if (kind == Linear) {
        float len2 = d.x * d.x + d.y * d.y;
        // Only the distance along p0 to p1 counts: from (0, 0) to (10, 0), the point (5, 3) gives
        // 50 / 100 = 0.5. Coinciding end points give c0 everywhere.
        t = len2 > 0 ? (q.x * d.x + q.y * d.y) / len2 : 0.f;
    } else {
        float r = length(d);
        t = r > 0 ? length(q) / r : 0.f;
    }
    return mix(c0, c1, clamp01(t));
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}

Canvas::Canvas(int w, int h, float scale)
    : w_(static_cast<int>(std::lround(w * scale))), h_(static_cast<int>(std::lround(h * scale))), k_(scale),
      px_(static_cast<size_t>(w_) * h_ * 4, 0.f) {}

void Canvas::clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

void Canvas::blend(int x, int y, const Paint& p, float cover) {
    Color c = k_ == 1 ? p.at(x + 0.5f, y + 0.5f) : p.at((x + 0.5f) / k_, (y + 0.5f) / k_);
    float a = c.a * cover;
    if (a <= 0) return;
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

// The box must hold the whole shape and its soft rim, as pixels outside it are never tested;
// callers widen it by one pixel for that.
template <class Coverage>
void Canvas::fill_sdf(float x0, float y0, float x1, float y1, const Paint& p, Coverage cov) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)));
    int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            float c = cov(Vec2{x + 0.5f, y + 0.5f});
            if (c > 0) blend(x, y, p, c);
        }
}

void Canvas::fill_circle(Vec2 c, float r, const Paint& p) {
    c = c * k_;
    r *= k_;
    fill_sdf(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1, p,
             [&](Vec2 q) { return clamp01(r - length(q - c) + 0.5f); });
}

void Canvas::fill_capsule(Vec2 a, Vec2 b, float r, const Paint& p) {
    a = a * k_;
    b = b * k_;
    r *= k_;
    fill_sdf(std::min(a.x, b.x) - r - 1, std::min(a.y, b.y) - r - 1, std::max(a.x, b.x) + r + 1,
             std::max(a.y, b.y) + r + 1, p, [&](Vec2 q) { return clamp01(r - segment_distance(q, a, b) + 0.5f); });
}

void Canvas::stroke_polyline(const std::vector<Vec2>& units, float r, const Paint& p) {
    if (units.empty()) return;
    std::vector<Vec2> scaled;
    if (k_ != 1)
        for (Vec2 q : units) scaled.push_back(q * k_);
    const std::vector<Vec2>& pts = k_ != 1 ? scaled : units;
    r *= k_;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Vec2 q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // one coverage per pixel (the nearest segment), so a translucent stroke does not darken at its joints
    fill_sdf(x0 - r - 1, y0 - r - 1, x1 + r + 1, y1 + r + 1, p, [&](Vec2 q) {
        float d = length(q - pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, segment_distance(q, pts[i - 1], pts[i]));
        return clamp01(r - d + 0.5f);
    });
}

void Canvas::fill_polygon(const std::vector<Vec2>& pts, const Paint& p) { fill_contours({pts}, p); }

void Canvas::fill_contours(const std::vector<std::vector<Vec2>>& contours, const Paint& p) {
    struct Edge {
        float x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    float ymin = 1e30f, ymax = -1e30f, xmin = 1e30f, xmax = -1e30f;
    for (const auto& c : contours)
        for (size_t i = 0; i < c.size(); ++i) {
            Vec2 a = c[i] * k_, b = c[(i + 1) % c.size()] * k_;
            xmin = std::min(xmin, a.x), xmax = std::max(xmax, a.x);
            if (a.y == b.y) continue;
            int dir = a.y < b.y ? 1 : -1;
            if (dir < 0) std::swap(a, b);
            edges.push_back({a.x, a.y, b.x, b.y, dir});
            ymin = std::min(ymin, a.y), ymax = std::max(ymax, b.y);
        }
    if (edges.empty()) return;
    int iy0 = std::max(0, static_cast<int>(std::floor(ymin)));
    int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(ymax)));
    int ix0 = std::max(0, static_cast<int>(std::floor(xmin)));
    int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(xmax)));
    if (ix0 > ix1) return;
    // acc holds partial pixels; diff holds whole-pixel runs as a difference array (added up per row)
    std::vector<float> acc(w_ + 2), diff(w_ + 2);
    std::vector<std::pair<float, int>> xs;
    const float wt = 1.f / kSubRows;
    auto add_span = [&](float xa, float xb) {
        xa = std::clamp(xa, 0.f, static_cast<float>(w_));
        xb = std::clamp(xb, 0.f, static_cast<float>(w_));
        if (xb <= xa) return;
        int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
        if (ia == ib) {
            acc[ia] += (xb - xa) * wt;
            return;
        }
        acc[ia] += (ia + 1 - xa) * wt;
        diff[ia + 1] += wt;
        diff[ib] -= wt;
        acc[ib] += (xb - ib) * wt;
    };
    for (int y = iy0; y <= iy1; ++y) {
        std::fill(acc.begin() + ix0, acc.begin() + ix1 + 2, 0.f);
        std::fill(diff.begin() + ix0, diff.begin() + ix1 + 2, 0.f);
        for (int s = 0; s < kSubRows; ++s) {
            float sy = y + (s + 0.5f) * wt;
            xs.clear();
            for (const Edge& e : edges)
                if (sy >= e.y0 && sy < e.y1) xs.push_back({e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
            std::sort(xs.begin(), xs.end());
            int wind = 0;
            float start = 0;
            for (auto [x, d] : xs) {
                int before = wind;
                wind += d;
                if (before == 0 && wind != 0) start = x;
                if (before != 0 && wind == 0) add_span(start, x);
            }
        }
        float run = 0;
        for (int x = ix0; x <= ix1; ++x) {
            run += diff[x];
            float c = acc[x] + run;
            if (c > 1e-4f) blend(x, y, p, std::min(c, 1.f));
        }
    }
}

void Canvas::fill_rect(float x0, float y0, float x1, float y1, const Paint& p) {
    fill_polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, p);
}

void Canvas::fill_round_rect(float x0, float y0, float x1, float y1, float r, const Paint& p) {
    // Limited to half the shorter side, so opposite corners can meet but not overlap.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    std::vector<Vec2> pts;
    auto corner = [&](Vec2 c, float a0) {
        for (Vec2 q : arc_points(c, r, a0, a0 + 90, 8)) pts.push_back(q);
    };
    // Top right, top left, bottom left, bottom right: each arc begins where the straight side from
    // the previous one ends, so the order must match the angles.
    corner({x1 - r, y0 + r}, 0);
    corner({x0 + r, y0 + r}, 90);
    corner({x0 + r, y1 - r}, 180);
    corner({x1 - r, y1 - r}, 270);
    fill_polygon(pts, p);
}

void Canvas::fill_ellipse(Vec2 c, float rx, float ry, float deg, const Paint& p) {
    std::vector<Vec2> pts;
    Xform x = Xform::at(c, deg);
    // The unit circle is stretched before it is turned, so deg rotates the finished ellipse.
    for (Vec2 q : arc_points({0, 0}, 1, 0, 360, 48)) pts.push_back(x({q.x * rx, q.y * ry}));
    fill_polygon(pts, p);
}

void Canvas::draw(const Canvas& layer, int dx, int dy, float opacity) {
    dx = static_cast<int>(std::lround(dx * k_));
    dy = static_cast<int>(std::lround(dy * k_));
    for (int y = 0; y < layer.h_; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < layer.w_; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = layer.pixel(x, y);
            float* d = &px_[(static_cast<size_t>(ty) * w_ + tx) * 4];
            float k = 1 - s[3] * opacity;
            for (int i = 0; i < 4; ++i) d[i] = s[i] * opacity + d[i] * k;
        }
    }
}

namespace {

// One box-blur pass over a w x h plane along x (step 1) or y (step w); outside the plane counts as empty.
void box_pass(std::vector<float>& v, int w, int h, int radius, bool along_x) {
    int n = along_x ? w : h, lines = along_x ? h : w;
    size_t step = along_x ? 1 : static_cast<size_t>(w);
    std::vector<float> line(n);
    float norm = 1.f / (2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        size_t base = along_x ? static_cast<size_t>(l) * w : static_cast<size_t>(l);
        // The plane is overwritten in place, but the sliding sum still needs the old values when
        // they leave the window.
        for (int i = 0; i < n; ++i) line[i] = v[base + i * step];
        float sum = 0;
        for (int i = 0; i <= std::min(radius, n - 1); ++i) sum += line[i];
        for (int i = 0; i < n; ++i) {
            v[base + i * step] = sum * norm;
            // Moves the window one step on. With radius 1, the sum after pixel 1 gains value 3 and
            // loses value 0.
            if (i + radius + 1 < n) sum += line[i + radius + 1];
            if (i - radius >= 0) sum -= line[i - radius];
        }
    }
}

}  // namespace

void Canvas::draw_shadow(const Canvas& layer, float dx, float dy, float blur, Color shadow) {
    dx *= k_;
    dy *= k_;
    blur *= k_;
    int ox = static_cast<int>(std::lround(dx)), oy = static_cast<int>(std::lround(dy));
    int r = std::max(0, static_cast<int>(std::lround(blur / 1.7f)));
    // work only on the layer's drawn part, grown by the blur's reach, moved by the offset
    int x0 = layer.w_, y0 = layer.h_, x1 = -1, y1 = -1;
    for (int y = 0; y < layer.h_; ++y)
        for (int x = 0; x < layer.w_; ++x)
            if (layer.pixel(x, y)[3] > 0) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return;
    int grow = 3 * r + 1;
    x0 = std::max(0, x0 + ox - grow), y0 = std::max(0, y0 + oy - grow);
    x1 = std::min(w_ - 1, x1 + ox + grow), y1 = std::min(h_ - 1, y1 + oy + grow);
    if (x0 > x1 || y0 > y1) return;
    int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    std::vector<float> alpha(static_cast<size_t>(bw) * bh, 0.f);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            int sx = x + x0 - ox, sy = y + y0 - oy;
            if (sx >= 0 && sx < layer.w_ && sy >= 0 && sy < layer.h_) alpha[static_cast<size_t>(y) * bw + x] = layer.pixel(sx, sy)[3];
        }
    // three box passes each way approximate a gaussian of about this radius
    if (r > 0)
        for (int pass = 0; pass < 3; ++pass) {
            box_pass(alpha, bw, bh, r, true);
            box_pass(alpha, bw, bh, r, false);
        }
    Paint p(shadow);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            float a = alpha[static_cast<size_t>(y) * bw + x];
            if (a > 1e-4f) blend(x + x0, y + y0, p, a);
        }
}

void Canvas::clip_to(const Canvas& mask) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // The mask is aligned at the top left corner, and whatever lies beyond its size is
            // erased.
            float m = (x < mask.w_ && y < mask.h_) ? mask.pixel(x, y)[3] : 0.f;
            float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
            for (int i = 0; i < 4; ++i) d[i] *= m;
        }
}

Image Canvas::to_image() const {
    Image img;
    img.w = w_;
    img.h = h_;
    img.rgba.resize(static_cast<size_t>(w_) * h_);
    auto byte = [](float v) { return static_cast<uint32_t>(clamp01(v) * 255.f + 0.5f); };
    for (size_t i = 0; i < img.rgba.size(); ++i) {
        const float* s = &px_[i * 4];
        uint32_t a = byte(s[3]);
        // Alpha that rounds to zero is written as fully empty, which also keeps the division below
        // away from zero.
        if (a == 0) {
            img.rgba[i] = 0;
            continue;
        }
        float inv = 1.f / s[3];
        // Packed as alpha, red, green, blue from the highest byte down, with the colour no longer
        // multiplied by alpha.
        img.rgba[i] = (a << 24) | (byte(s[0] * inv) << 16) | (byte(s[1] * inv) << 8) | byte(s[2] * inv);
    }
    return img;
}

// Gives segments + 1 points for a partial arc, both ends included; segments must be at least 1, as
// it is a divisor.
std::vector<Vec2> arc_points(Vec2 c, float r, float a0, float a1, int segments) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= segments; ++i) pts.push_back(c + dir_deg(a0 + (a1 - a0) * i / segments) * r);
    if (std::fabs(a1 - a0) >= 360.f) pts.pop_back();  // a full circle does not repeat its first point
    return pts;
}

std::vector<Vec2> transformed(const std::vector<Vec2>& pts, const Xform& x) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts) out.push_back(x(p));
    return out;
}

}  // namespace art
