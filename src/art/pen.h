// Outlined shapes in a shape's own coordinates: the bold look of items, arena pieces and icons.
#pragma once

#include <vector>

#include "art/raster.h"

namespace art {

/// Draws filled shapes with a dark outline, mapping points through a transform first.
struct Pen {
    Canvas& canvas;
    Xform x;
    Color line = rgb(0x1d1f24);
    float width = 1.6f;  ///< outline thickness in the shape's own units (scaled by the transform)

    void poly(const std::vector<Vec2>& pts, Color fill) const;
    void rect(float x0, float y0, float x1, float y1, Color fill) const;
    void round_rect(float x0, float y0, float x1, float y1, float r, Color fill) const;
    void capsule(Vec2 a, Vec2 b, float r, Color fill) const;
    void circle(Vec2 c, float r, Color fill) const;
    /// Shapes without outline, for highlights and glows.
    void flat_poly(const std::vector<Vec2>& pts, const Paint& fill) const;
    void flat_capsule(Vec2 a, Vec2 b, float r, const Paint& fill) const;
    void flat_circle(Vec2 c, float r, const Paint& fill) const;
};

/// The corners of a rectangle, for shapes built from boxes.
std::vector<Vec2> box(float x0, float y0, float x1, float y1);

/// `layer` over its soft shadow, `offset` down (and a little right) and `blur` wide: the one
/// shadow each menu and control picture has.
Canvas with_shadow(const Canvas& layer, float offset, float blur);

/// A round button: dark rim, coloured face, a lighter inner disc.
void round_button(Canvas& c, Vec2 at, float r, Color face);

}  // namespace art
