// Separating-axis overlap tests for convex polygons and circles.
#include "engine/geometry.h"

#include <algorithm>
#include <limits>

namespace engine {

double point_direction(double x1, double y1, double x2, double y2) {
    double d = radtodeg(std::atan2(-(y2 - y1), x2 - x1));
    return d < 0 ? d + 360.0 : d;
}

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

namespace {

Rect bounds_of(const std::vector<Vec2>& pts) {
    Rect r{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
           std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const Vec2& p : pts) {
        r.left = std::min(r.left, p.x);
        r.top = std::min(r.top, p.y);
        r.right = std::max(r.right, p.x);
        r.bottom = std::max(r.bottom, p.y);
    }
    return r;
}

void project(const std::vector<Vec2>& pts, Vec2 axis, double& lo, double& hi) {
    lo = std::numeric_limits<double>::max();
    hi = std::numeric_limits<double>::lowest();
    for (const Vec2& p : pts) {
        double d = p.x * axis.x + p.y * axis.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// True when some edge normal of `a` separates the two point sets. Touching edges do not overlap.
bool separated_by_edges_of(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const Vec2& p = a[i];
        const Vec2& q = a[(i + 1) % a.size()];
        Vec2 axis{-(q.y - p.y), q.x - p.x};
        if (axis.x == 0 && axis.y == 0) continue;
        double alo, ahi, blo, bhi;
        project(a, axis, alo, ahi);
        project(b, axis, blo, bhi);
        if (ahi <= blo || bhi <= alo) return true;
    }
    return false;
}

double dist2_point_segment(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

bool polygon_contains(const std::vector<Vec2>& pts, double x, double y) {
    // Convex polygon: the point lies on the same side of every edge.
    int sign = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        double cross = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        if (cross == 0) continue;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

bool segments_cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto orient = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a), o4 = orient(c, d, b);
    return ((o1 > 0) != (o2 > 0) || o1 == 0 || o2 == 0) && ((o3 > 0) != (o4 > 0) || o3 == 0 || o4 == 0) &&
           !(o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0 &&
             (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
              std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)));
}

}  // namespace

Shape Shape::rectangle(double x1, double y1, double x2, double y2) {
    Shape s;
    s.points = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    s.bounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return s;
}

Shape Shape::circle(double cx, double cy, double r) {
    Shape s;
    s.type = Type::circle;
    s.centre = {cx, cy};
    s.radius = r;
    s.bounds = {cx - r, cy - r, cx + r, cy + r};
    return s;
}

Shape Shape::polygon(const std::vector<Vec2>& local, double x, double y, double xscale, double yscale,
                     double angle) {
    Shape s;
    double c = std::cos(degtorad(angle)), sn = std::sin(degtorad(angle));
    s.points.reserve(local.size());
    for (const Vec2& p : local) {
        double lx = p.x * xscale, ly = p.y * yscale;
        // Counter-clockwise on screen with y down: x' = x cos + y sin, y' = -x sin + y cos.
        s.points.push_back({x + lx * c + ly * sn, y - lx * sn + ly * c});
    }
    s.bounds = bounds_of(s.points);
    return s;
}

bool contains(const Shape& s, double x, double y) {
    if (s.type == Shape::Type::circle) {
        double dx = x - s.centre.x, dy = y - s.centre.y;
        return dx * dx + dy * dy < s.radius * s.radius;
    }
    if (x < s.bounds.left || x >= s.bounds.right || y < s.bounds.top || y >= s.bounds.bottom) return false;
    return polygon_contains(s.points, x, y);
}

bool overlaps(const Shape& a, const Shape& b) {
    if (!a.bounds.overlaps(b.bounds)) return false;
    using T = Shape::Type;
    if (a.type == T::circle && b.type == T::circle) {
        double dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, r = a.radius + b.radius;
        return dx * dx + dy * dy < r * r;
    }
    if (a.type == T::circle || b.type == T::circle) {
        const Shape& c = a.type == T::circle ? a : b;
        const Shape& p = a.type == T::circle ? b : a;
        if (polygon_contains(p.points, c.centre.x, c.centre.y)) return true;
        for (size_t i = 0; i < p.points.size(); ++i)
            if (dist2_point_segment(c.centre, p.points[i], p.points[(i + 1) % p.points.size()]) <
                c.radius * c.radius)
                return true;
        return false;
    }
    return !separated_by_edges_of(a.points, b.points) && !separated_by_edges_of(b.points, a.points);
}

bool segment_hits(const Shape& s, double x1, double y1, double x2, double y2) {
    Rect seg{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1e-9, std::max(y1, y2) + 1e-9};
    if (!seg.overlaps(s.bounds)) return false;
    if (s.type == Shape::Type::circle)
        return dist2_point_segment(s.centre, {x1, y1}, {x2, y2}) < s.radius * s.radius;
    if (polygon_contains(s.points, x1, y1) || polygon_contains(s.points, x2, y2)) return true;
    for (size_t i = 0; i < s.points.size(); ++i)
        if (segments_cross({x1, y1}, {x2, y2}, s.points[i], s.points[(i + 1) % s.points.size()])) return true;
    return false;
}

}  // namespace engine
