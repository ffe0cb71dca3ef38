// A small antialiased software rasteriser: circles, capsules, polygons and rectangles on a float canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art.h"

namespace art {

/// A straight-alpha colour, every channel in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

/// 0xRRGGBB with an opacity.
constexpr Color rgb(uint32_t hex, float a = 1.f) {
    return {((hex >> 16) & 255) / 255.f, ((hex >> 8) & 255) / 255.f, (hex & 255) / 255.f, a};
}
Color mix(Color a, Color b, float t);
/// Multiplies the colour channels (not alpha) by k, a quick darken or lighten.
Color shade(Color c, float k);
Color with_alpha(Color c, float a);

struct Vec2 {
    float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
float length(Vec2 v);
Vec2 lerp(Vec2 a, Vec2 b, float t);
/// Unit vector of a direction in degrees, 0 = right, 90 = up (screen y grows downward).
Vec2 dir_deg(float deg);
/// Direction of v in degrees, same convention as dir_deg.
float angle_deg(Vec2 v);

/// An affine map (rotation, uniform scale, translation) from a shape's own coordinates to the canvas.
struct Xform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
    static Xform at(Vec2 p, float deg = 0, float scale = 1);
    Vec2 operator()(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float scale() const;
    Xform then(const Xform& outer) const;  ///< this map followed by outer
};

/// How a shape is coloured: one colour, or a gradient between two points (linear) or around one (radial).
struct Paint {
    enum Kind { Solid, Linear, Radial } kind = Solid;
    Color c0, c1;
    Vec2 p0, p1;  ///< linear: c0 at p0, c1 at p1; radial: c0 at p0, c1 at distance |p1 - p0|
    Paint(Color c) : c0(c), c1(c) {}
    static Paint linear(Vec2 p0, Color c0, Vec2 p1, Color c1);
    static Paint radial(Vec2 centre, float radius, Color inner, Color outer);
    Color at(float x, float y) const;
};

/// A picture being drawn: premultiplied RGBA floats, drawn into with source-over blending.
class Canvas {
public:
    Canvas(int w, int h);
    /// A canvas of w x h units drawn `scale` pixels a unit: the same drawing code makes a larger,
    /// equally sharp picture (the shop's big fighters). Every coordinate, radius, offset and blur
    /// given to it is in units; width(), height() and pixel() are in pixels.
    Canvas(int w, int h, float scale);
    int width() const { return w_; }
    int height() const { return h_; }
    float scale() const { return k_; }

    void clear(Color c = {0, 0, 0, 0});
    void fill_circle(Vec2 c, float r, const Paint& p);
    /// A thick line with round caps: every point within r of the segment ab.
    void fill_capsule(Vec2 a, Vec2 b, float r, const Paint& p);
    /// Round-capped segments through the points, each joint rounded.
    void stroke_polyline(const std::vector<Vec2>& pts, float r, const Paint& p);
    /// Any simple or self-touching polygon, convex or not (non-zero winding).
    void fill_polygon(const std::vector<Vec2>& pts, const Paint& p);
    /// Several contours filled together, so holes (wound the other way) stay open.
    void fill_contours(const std::vector<std::vector<Vec2>>& contours, const Paint& p);
    void fill_rect(float x0, float y0, float x1, float y1, const Paint& p);
    void fill_round_rect(float x0, float y0, float x1, float y1, float radius, const Paint& p);
    /// An ellipse with radii rx, ry turned by deg.
    void fill_ellipse(Vec2 c, float rx, float ry, float deg, const Paint& p);

    /// Draws `layer` over this canvas at offset (dx, dy), at the given opacity.
    void draw(const Canvas& layer, int dx = 0, int dy = 0, float opacity = 1.f);
    /// Draws the blurred silhouette of `layer` in `shadow` colour, offset by (dx, dy): a soft drop shadow.
    void draw_shadow(const Canvas& layer, float dx, float dy, float blur, Color shadow);
    /// Keeps only what lies inside `mask`'s coverage (multiplies every pixel by mask's alpha).
    void clip_to(const Canvas& mask);

    /// Straight RGBA with rounding, as the game's Image.
    Image to_image() const;
    /// Premultiplied pixel, for tests and compositing.
    const float* pixel(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

private:
    void blend(int x, int y, const Paint& p, float cover);
    template <class Coverage>
    void fill_sdf(float x0, float y0, float x1, float y1, const Paint& p, Coverage cov);

    int w_, h_;
    float k_ = 1;  ///< pixels a unit
    std::vector<float> px_;
};

/// Points of a circle or an arc (degrees, counter-clockwise on screen from a0 to a1), for polygons.
std::vector<Vec2> arc_points(Vec2 c, float r, float a0, float a1, int segments);
/// Maps every point through x.
std::vector<Vec2> transformed(const std::vector<Vec2>& pts, const Xform& x);

}  // namespace art
