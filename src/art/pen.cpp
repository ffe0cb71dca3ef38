// Outlined shapes: the outline is a round stroke around the shape, covered inside by the fill.
#include "art/pen.h"

namespace art {

// Draws outlined shapes by painting a larger shape in the line colour and then the fill over it.
// Rectangles and rounded rectangles become point lists that end in poly, while capsules and
// circles paint twice directly. The pen's transform maps points, and its scale is applied to radii
// and outline widths.
std::vector<Vec2> box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

void Pen::poly(const std::vector<Vec2>& pts, Color fill) const {
    std::vector<Vec2> p = transformed(pts, x);
    std::vector<Vec2> loop = p;
    // Repeating the first point closes the outline; `pts` must not be empty, since front() needs
    // an element.
    loop.push_back(p.front());
    canvas.stroke_polyline(loop, width * x.scale(), Paint(line));
    canvas.fill_polygon(p, Paint(fill));
}

void Pen::rect(float x0, float y0, float x1, float y1, Color fill) const { poly(box(x0, y0, x1, y1), fill); }

// The corner arcs follow one another round the shape, and poly joins them with the straight sides.
// Keep r within half the shorter side, or the arcs overlap.
void Pen::round_rect(float x0, float y0, float x1, float y1, float r, Color fill) const {
    std::vector<Vec2> pts;
    for (Vec2 q : arc_points({x1 - r, y0 + r}, r, 0, 90, 6)) pts.push_back(q);
    for (Vec2 q : arc_points({x0 + r, y0 + r}, r, 90, 180, 6)) pts.push_back(q);
    for (Vec2 q : arc_points({x0 + r, y1 - r}, r, 180, 270, 6)) pts.push_back(q);
    for (Vec2 q : arc_points({x1 - r, y1 - r}, r, 270, 360, 6)) pts.push_back(q);
    poly(pts, fill);
}

void Pen::capsule(Vec2 a, Vec2 b, float r, Color fill) const {
    float s = x.scale();
    canvas.fill_capsule(x(a), x(b), (r + width) * s, Paint(line));
    canvas.fill_capsule(x(a), x(b), r * s, Paint(fill));
}

void Pen::circle(Vec2 c, float r, Color fill) const {
    float s = x.scale();
    canvas.fill_circle(x(c), (r + width) * s, Paint(line));
    canvas.fill_circle(x(c), r * s, Paint(fill));
}

void Pen::flat_poly(const std::vector<Vec2>& pts, const Paint& fill) const {
    canvas.fill_polygon(transformed(pts, x), fill);
}

void Pen::flat_capsule(Vec2 a, Vec2 b, float r, const Paint& fill) const {
    canvas.fill_capsule(x(a), x(b), r * x.scale(), fill);
}

void Pen::flat_circle(Vec2 c, float r, const Paint& fill) const { canvas.fill_circle(x(c), r * x.scale(), fill); }

Canvas with_shadow(const Canvas& layer, float offset, float blur) {
    Canvas out(layer.width(), layer.height());
    out.draw_shadow(layer, offset * 0.6f, offset, blur, rgb(0x000000, 0.35f));
    out.draw(layer);
    return out;
}

void round_button(Canvas& c, Vec2 at, float r, Color face) {
    c.fill_circle(at, r, Paint(rgb(0x1d1f24)));
    c.fill_circle(at, r - 4, Paint(face));
    c.fill_circle(at, r - 9, Paint(shade(face, 1.12f)));
}

}  // namespace art
