// The rules the turrets and the moving hazards share.
#include "arena/peligros.h"

#include <algorithm>
#include <cmath>

// Two small geometry helpers: a gap measured between bounding boxes, not exact outlines, and an
// angle sum wrapped into one turn.
double hueco(const engine::Instance& a, const engine::Instance& b) {
    auto sa = a.shape(), sb = b.shape();
    if (!sa || !sb) return engine::point_distance(a.x, a.y, b.x, b.y);
    const engine::Rect &ra = sa->bounds, &rb = sb->bounds;
    double dx = std::max({0.0, ra.left - rb.right, rb.left - ra.right});
    double dy = std::max({0.0, ra.top - rb.bottom, rb.top - ra.bottom});
    return std::hypot(dx, dy);
}

double girado(double angulo, double grados) {
    double a = std::fmod(angulo + grados, 360.0);
    // fmod keeps the sign, so 0 turned by -1 gives -1 and becomes 359.
    return a < 0 ? a + 360 : a;
}
