// Points, colours and collision shapes in room pixels, and the overlap tests between them.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace engine {

constexpr double pi = 3.14159265358979323846;

inline double degtorad(double d) { return d * pi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / pi; }

struct Vec2 {
    double x = 0;
    double y = 0;
};

/// A colour as (red, green, blue), 0..255 each.
struct Color {
    uint8_t r = 255, g = 255, b = 255;
    bool operator==(const Color&) const = default;
};

constexpr Color c_white{255, 255, 255};
constexpr Color c_black{0, 0, 0};

/// Direction from (x1, y1) to (x2, y2) in degrees 0..360, 0 = right, 90 = up on screen.
double point_direction(double x1, double y1, double x2, double y2);
double point_distance(double x1, double y1, double x2, double y2);
/// x and y of a push of length len along angle dir (y grows downward).
inline double lengthdir_x(double len, double dir) { return len * std::cos(degtorad(dir)); }
inline double lengthdir_y(double len, double dir) { return -len * std::sin(degtorad(dir)); }

/// Axis-aligned rectangle, right and bottom exclusive.
struct Rect {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

/// A collision shape in world pixels: a convex polygon (rectangles included) or a circle. Its corners
/// live inside it, so building one for a query never allocates.
struct Shape {
    static constexpr int max_points = 8;
    enum class Type { polygon, circle } type = Type::polygon;
    std::array<Vec2, max_points> points{};  ///< polygon corners in order, world pixels; the first `count`
    int count = 0;
    Vec2 centre;               ///< circle centre, world pixels
    double radius = 0;         ///< circle radius, pixels
    Rect bounds;               ///< bounding box, kept up to date by the builders below

    static Shape rectangle(double x1, double y1, double x2, double y2);
    static Shape circle(double cx, double cy, double r);
    /// A local polygon (pixels from the origin, at most `max_points` corners) scaled, turned by angle
    /// degrees and moved to (x, y).
    static Shape polygon(const Vec2* local, int n, double x, double y, double xscale, double yscale, double angle);
    static Shape polygon(std::initializer_list<Vec2> local, double x, double y, double xscale, double yscale,
                         double angle) {
        return polygon(local.begin(), static_cast<int>(local.size()), x, y, xscale, yscale, angle);
    }
};

bool overlaps(const Shape& a, const Shape& b);
bool contains(const Shape& s, double x, double y);
/// True when the segment from (x1, y1) to (x2, y2) touches the shape.
bool segment_hits(const Shape& s, double x1, double y1, double x2, double y2);

}  // namespace engine
