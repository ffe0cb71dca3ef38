// Separating-axis overlap tests for convex polygons and circles.
#include "engine/geometry.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace engine {

// Builds collision shapes in room pixels and answers overlap, containment and segment queries on
// them. The overlap and segment queries compare bounding boxes first and then pick an exact test
// by shape type, so bounds must be updated whenever a shape's points change. Polygons have to be
// convex with their corners in order, in either winding direction. Angles are in degrees and turn
// counter-clockwise on screen although y grows downward, hence the negated y difference here.
double point_direction(double x1, double y1, double x2, double y2) {
    double d = radtodeg(std::atan2(-(y2 - y1), x2 - x1));
    return d < 0 ? d + 360.0 : d;
}

double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

namespace {

// The corners of a polygon shape, as a range.
struct Pts {
    const Vec2* p;
    size_t n;
    const Vec2* begin() const { return p; }
    const Vec2* end() const { return p + n; }
    size_t size() const { return n; }
    const Vec2& operator[](size_t i) const { return p[i]; }
};
Pts pts_of(const Shape& s) { return {s.points.data(), static_cast<size_t>(s.count)}; }

// Starts inside out so that the first point sets all four sides. With no points it stays that way
// and overlaps nothing.
Rect bounds_of(Pts pts) {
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

void project(Pts pts, Vec2 axis, double& lo, double& hi) {
    lo = std::numeric_limits<double>::max();
    hi = std::numeric_limits<double>::lowest();
    for (const Vec2& p : pts) {
        double d = p.x * axis.x + p.y * axis.y;
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

// True when some edge normal of `a` separates the two point sets. Touching edges do not overlap.
bool separated_by_edges_of(Pts a, Pts b) {
    for (size_t i = 0; i < a.size(); ++i) {
        const Vec2& p = a[i];
        const Vec2& q = a[(i + 1) % a.size()];
        Vec2 axis{-(q.y - p.y), q.x - p.x};
        // Repeated corners give a zero axis, on which everything projects to 0 and would count as
        // separated.
        if (axis.x == 0 && axis.y == 0) continue;
        double alo, ahi, blo, bhi;
        project(a, axis, alo, ahi);
        project(b, axis, blo, bhi);
        // Squares spanning x 0..10 and 10..20 project onto the axis (-10, 0) as -100..0 and
        // -200..-100; the shared end counts as separated.
        if (ahi <= blo || bhi <= alo) return true;
    }
    return false;
}

double dist2_point_segment(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // t is the nearest position along the segment, held to its ends. For p (15, 5) and the segment
    // (0, 0) to (10, 0) it is 1.5, clamped to 1, so the squared distance is 25 + 25 = 50. A
    // zero-length segment uses its start.
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

bool polygon_contains(Pts pts, double x, double y) {
    // Convex polygon: the point lies on the same side of every edge.
    int sign = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2& p = pts[i];
        const Vec2& q = pts[(i + 1) % pts.size()];
        double cross = (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
        // A point on an edge's line decides nothing, so points on the border count as inside.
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
    // Each segment's ends must lie on opposite sides of the other's line, or on it. When all four
    // values are zero the segments share a line and meet only if their x and y ranges do.
    return ((o1 > 0) != (o2 > 0) || o1 == 0 || o2 == 0) && ((o3 > 0) != (o4 > 0) || o3 == 0 || o4 == 0) &&
           !(o1 == 0 && o2 == 0 && o3 == 0 && o4 == 0 &&
             (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
              std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y)));
}

}  // namespace

Shape Shape::rectangle(double x1, double y1, double x2, double y2) {
    Shape s;
    s.points[0] = {x1, y1};
    s.points[1] = {x2, y1};
    s.points[2] = {x2, y2};
    s.points[3] = {x1, y2};
    s.count = 4;
    // The corners may be given in any order, so only the bounds are sorted.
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

Shape Shape::polygon(const Vec2* local, int n, double x, double y, double xscale, double yscale, double angle) {
    assert(n >= 0 && n <= max_points);
    Shape s;
    double c = std::cos(degtorad(angle)), sn = std::sin(degtorad(angle));
    for (int i = 0; i < n; ++i) {
        // Scaling comes before turning. The local corner (10, 0) at angle 90, placed at (100,
        // 100), lands at (100, 90), above the origin on screen.
        double lx = local[i].x * xscale, ly = local[i].y * yscale;
        // Counter-clockwise on screen with y down: x' = x cos + y sin, y' = -x sin + y cos.
        s.points[static_cast<size_t>(i)] = {x + lx * c + ly * sn, y - lx * sn + ly * c};
    }
    s.count = n;
    s.bounds = bounds_of(pts_of(s));
    return s;
}

bool contains(const Shape& s, double x, double y) {
    if (s.type == Shape::Type::circle) {
        double dx = x - s.centre.x, dy = y - s.centre.y;
        return dx * dx + dy * dy < s.radius * s.radius;
    }
    // The box is half-open like Rect: a rectangle from 0 to 10 holds x = 0 but not x = 10.
    if (x < s.bounds.left || x >= s.bounds.right || y < s.bounds.top || y >= s.bounds.bottom) return false;
    return polygon_contains(pts_of(s), x, y);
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
        Pts pp = pts_of(p);
        // A circle wholly inside the polygon may reach no edge, so its centre is tested first.
        if (polygon_contains(pp, c.centre.x, c.centre.y)) return true;
        for (size_t i = 0; i < pp.size(); ++i)
            if (dist2_point_segment(c.centre, pp[i], pp[(i + 1) % pp.size()]) <
                c.radius * c.radius)
                return true;
        return false;
    }
    // The separating axis may be a normal of either polygon, so both must be tried.
    return !separated_by_edges_of(pts_of(a), pts_of(b)) && !separated_by_edges_of(pts_of(b), pts_of(a));
}

bool segment_hits(const Shape& s, double x1, double y1, double x2, double y2) {
    // The tiny margin lets a segment lying exactly on the shape's left or top edge pass the strict
    // box test.
    Rect seg{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1e-9, std::max(y1, y2) + 1e-9};
    if (!seg.overlaps(s.bounds)) return false;
    if (s.type == Shape::Type::circle)
        return dist2_point_segment(s.centre, {x1, y1}, {x2, y2}) < s.radius * s.radius;
    Pts sp = pts_of(s);
    // A segment wholly inside crosses no edge, so its ends are tested first.
    if (polygon_contains(sp, x1, y1) || polygon_contains(sp, x2, y2)) return true;
    for (size_t i = 0; i < sp.size(); ++i)
        if (segments_cross({x1, y1}, {x2, y2}, sp[i], sp[(i + 1) % sp.size()])) return true;
    return false;
}

}  // namespace engine
