// Overlap tests of turned shapes.
#include <gtest/gtest.h>

#include "engine/geometry.h"

using engine::Shape;

namespace {

TEST(Geometry, TurnedRectanglesCirclesAndSegments) {
    Shape square = Shape::rectangle(0, 0, 10, 10);
    // A thin bar turned 45 degrees about (20, 5) reaches into the square only when long enough.
    Shape short_bar = Shape::polygon({{-5, -1}, {5, -1}, {5, 1}, {-5, 1}}, 20, 5, 1, 1, 45);
    Shape long_bar = Shape::polygon({{-5, -1}, {5, -1}, {5, 1}, {-5, 1}}, 20, 5, 3, 1, 0);
    EXPECT_FALSE(engine::overlaps(square, short_bar));
    EXPECT_TRUE(engine::overlaps(square, long_bar));
    EXPECT_TRUE(engine::overlaps(square, Shape::circle(12, 5, 3)));
    EXPECT_FALSE(engine::overlaps(square, Shape::circle(14, 14, 5))) << "near the corner but outside";
    EXPECT_FALSE(engine::overlaps(square, Shape::rectangle(10, 0, 20, 10))) << "shared edge";
    EXPECT_TRUE(engine::segment_hits(square, -5, 5, 15, 5));
    EXPECT_TRUE(engine::segment_hits(square, 2, 2, 3, 3)) << "inside";
    EXPECT_FALSE(engine::segment_hits(square, -5, -5, 15, -1));
    // Turned 90 degrees counter-clockwise, a bar along x lies along y.
    Shape upright = Shape::polygon({{0, -1}, {30, -1}, {30, 1}, {0, 1}}, 5, 40, 1, 1, 90);
    EXPECT_NEAR(upright.bounds.top, 10, 1e-9);
    EXPECT_NEAR(upright.bounds.bottom, 40, 1e-9);
    EXPECT_DOUBLE_EQ(engine::point_direction(0, 0, 0, -10), 90);
    EXPECT_DOUBLE_EQ(engine::point_direction(0, 0, -10, 0), 180);
    EXPECT_NEAR(engine::lengthdir_y(10, 90), -10, 1e-12);
}

}  // namespace
