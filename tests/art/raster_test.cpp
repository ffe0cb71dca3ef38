// The rasteriser: covered areas, exact edges, holes, blending and the soft shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/raster.h"

namespace {

using art::Canvas;
using art::Paint;
using art::Vec2;

// Draws shapes into small canvases and judges them mainly by the alpha channel, entry 3 of a
// pixel: summed up as an area, read at single pixels, or weighted by position. The area cases
// share one test body, and each brings a drawing lambda, the area known from geometry and a
// relative tolerance. The remaining tests look at packed colours, gradients, the shadow and
// transforms. Each test builds its own canvases, so the tests do not depend on their order.
constexpr float kPi = 3.14159265f;

// A pixel half covered by opaque paint adds 0.5, so the sum is the shape's area in square pixels.
// This holds for opaque paint on an empty canvas; a translucent paint would scale the result down.
double covered_area(const Canvas& c) {
    double a = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) a += c.pixel(x, y)[3];
    return a;
}

struct AreaCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    double area;
    double tolerance;  // relative
};

class RasterArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(RasterArea, CoversTheShapesArea) {
    Canvas c(64, 64);
    GetParam().draw(c);
    EXPECT_NEAR(covered_area(c), GetParam().area, GetParam().area * GetParam().tolerance);
}

const Paint kWhite(art::rgb(0xffffff));

/// A case reads as its name in test listings and failures.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << std::string(c.name); }

// The expected areas come from geometry, not from earlier output. The capsule is a 44.72 by 8 bar
// plus one full circle of radius 4, about 408. The round rectangle is 40 by 20 less what four
// corners of radius 5 lose, about 778.5.
INSTANTIATE_TEST_SUITE_P(
    Art, RasterArea,
    ::testing::Values(
        AreaCase{"Circle", [](Canvas& c) { c.fill_circle({32, 32}, 12, kWhite); }, kPi * 144, 0.01},
        AreaCase{"SmallCircleOffGrid", [](Canvas& c) { c.fill_circle({20.3f, 17.8f}, 3.5f, kWhite); }, kPi * 12.25, 0.03},
        AreaCase{"Capsule", [](Canvas& c) { c.fill_capsule({10, 20}, {50, 40}, 4, kWhite); },
                 2 * 4 * std::sqrt(40.f * 40 + 20 * 20) + kPi * 16, 0.01},
        AreaCase{"SquareOnTheGrid", [](Canvas& c) { c.fill_rect(8, 8, 24, 24, kWhite); }, 256, 1e-4},
        AreaCase{"SquareOffTheGrid", [](Canvas& c) { c.fill_rect(8.5f, 8.25f, 24.5f, 24.25f, kWhite); }, 256, 0.005},
        AreaCase{"Triangle", [](Canvas& c) { c.fill_polygon({{4, 4}, {60, 10}, {20, 50}}, kWhite); },
                 0.5 * std::fabs((60 - 4) * (50 - 4) - (20 - 4) * (10 - 4)), 0.01},
        AreaCase{"ConcaveL", [](Canvas& c) { c.fill_polygon({{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}, kWhite); },
                 40 * 10 + 10 * 30, 1e-4},
        AreaCase{"HoleWoundTheOtherWay",
                 [](Canvas& c) {
                     // The inner square runs in the opposite direction, so the windings cancel
                     // inside it and leave a hole.
                     c.fill_contours({{{4, 4}, {44, 4}, {44, 44}, {4, 44}}, {{14, 14}, {14, 34}, {34, 34}, {34, 14}}}, kWhite);
                 },
                 1600 - 400, 1e-4},
        AreaCase{"OverlapWoundTheSameWayIsAUnion",
                 [](Canvas& c) {
                     // Both squares run the same way, so their overlap has winding 2 and must
                     // still count once. An even-odd fill would empty it and give 600 instead of
                     // 700.
                     c.fill_contours({{{0, 0}, {20, 0}, {20, 20}, {0, 20}}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}, kWhite);
                 },
                 400 + 400 - 100, 1e-4},
        AreaCase{"ClippedAtTheEdge", [](Canvas& c) { c.fill_rect(-10, -10, 10, 10, kWhite); }, 100, 1e-4},
        AreaCase{"RoundRect", [](Canvas& c) { c.fill_round_rect(4, 4, 44, 24, 5, kWhite); }, 800 - (4 - kPi) * 25, 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raster, PolygonEdgesOnTheGridAreExact) {
    Canvas c(16, 16);
    c.fill_rect(4, 4, 12, 12, kWhite);
    EXPECT_FLOAT_EQ(c.pixel(4, 4)[3], 1.f);
    EXPECT_FLOAT_EQ(c.pixel(11, 11)[3], 1.f);
    EXPECT_FLOAT_EQ(c.pixel(3, 4)[3], 0.f);
    EXPECT_FLOAT_EQ(c.pixel(12, 11)[3], 0.f);
    EXPECT_FLOAT_EQ(c.pixel(4, 12)[3], 0.f);
}

TEST(Raster, EdgesAreAntialiased) {
    Canvas c(16, 16);
    c.fill_rect(4.5f, 4, 12, 12, kWhite);
    // Pixel 4 spans x from 4 to 5 and the rectangle starts at 4.5, so half of it is covered.
    EXPECT_NEAR(c.pixel(4, 8)[3], 0.5f, 1e-4);
    Canvas d(32, 32);
    d.fill_circle({16, 16}, 10, kWhite);
    int partial = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) partial += d.pixel(x, y)[3] > 0.05f && d.pixel(x, y)[3] < 0.95f;
    // The rim is about 63 pixels long (2 * pi * 10), so 40 leaves room for pixels that happen to
    // be nearly full or nearly empty.
    EXPECT_GT(partial, 40) << "a circle's rim should be soft";
}

TEST(Raster, BlendsSourceOverAndConvertsToStraightColour) {
    Canvas c(2, 1);
    c.clear(art::rgb(0x0000ff));
    c.fill_rect(0, 0, 1, 1, Paint(art::rgb(0xff0000, 0.5f)));
    art::Image img = c.to_image();
    // Packed as alpha, red, green, blue from the top byte down. Half of 255 is 127.5, which rounds
    // to 0x80 for both red and blue.
    EXPECT_EQ(img.rgba[0], 0xff800080u);  // half red over blue
    EXPECT_EQ(img.rgba[1], 0xff0000ffu);
    Canvas t(1, 1);
    t.fill_rect(0, 0, 1, 1, Paint(art::rgb(0x336699, 0.4f)));
    // 0.4 * 255 is 102, or 0x66. Colour left multiplied by alpha would show red as 0x14 instead of
    // 0x33.
    EXPECT_EQ(t.to_image().rgba[0], 0x66336699u) << "a translucent pixel keeps its straight colour";
}

TEST(Raster, GradientsRunBetweenTheirEnds) {
    Paint p = Paint::linear({0, 0}, art::rgb(0x000000), {0, 100}, art::rgb(0xffffff));
    EXPECT_NEAR(p.at(50, 0).r, 0.f, 1e-5);
    EXPECT_NEAR(p.at(50, 50).g, 0.5f, 1e-5);
    // Past the end point the gradient holds its end colour; x plays no part, as the axis is
    // vertical.
    EXPECT_NEAR(p.at(0, 150).b, 1.f, 1e-5);
    Paint r = Paint::radial({10, 10}, 10, art::rgb(0xffffff), art::rgb(0x000000));
    EXPECT_NEAR(r.at(10, 10).r, 1.f, 1e-5);
    EXPECT_NEAR(r.at(15, 10).r, 0.5f, 1e-5);
}

TEST(Raster, ShadowIsSoftOffsetAndKeepsItsWeight) {
    Canvas shape(64, 64);
    shape.fill_rect(20, 20, 36, 36, kWhite);
    Canvas c(64, 64);
    c.draw_shadow(shape, 4, 6, 4, art::rgb(0x000000, 1.f));
    double mass = 0, mx = 0, my = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float a = c.pixel(x, y)[3];
            // Weighs each pixel at its centre. The square spans 20 to 36, centre 28; without the
            // 0.5 the mean would come out near 27.5 plus the offset and miss the 0.3 tolerance.
            mass += a, mx += a * (x + 0.5), my += a * (y + 0.5);
        }
    EXPECT_NEAR(mass, 256, 256 * 0.02);
    EXPECT_NEAR(mx / mass, 28 + 4, 0.3);
    EXPECT_NEAR(my / mass, 28 + 6, 0.3);
    // The shifted square begins at x = 24, so a hard shadow would leave column 22 at zero.
    EXPECT_GT(c.pixel(22, 26)[3], 0.02f);
    EXPECT_LT(c.pixel(22, 26)[3], 0.6f) << "the shadow's edge should be blurred";
}

// A canvas drawn at scale 2 is the same picture as the drawing with every number doubled, pixel for
// pixel: shapes, gradients, layers placed at an offset and their shadows.
TEST(Raster, AScaledCanvasDrawsEveryNumberThatManyTimesLarger) {
    auto dibujar = [&](float k, Canvas& c) {
        // at scale k the calls take the units, at scale 1 the units times k
        const float u = c.scale() == 1 ? k : 1;
        const Paint sol = Paint::linear({0, 0}, art::rgb(0xff8000), {0, 40 * u}, art::rgb(0x0040ff));
        c.fill_circle({10 * u, 12 * u}, 6.5f * u, kWhite);
        c.fill_capsule({4 * u, 30 * u}, {30 * u, 22 * u}, 3 * u, Paint(art::rgb(0x20a040, 0.7f)));
        c.fill_polygon({{20 * u, 2 * u}, {38 * u, 8 * u}, {26 * u, 18 * u}}, sol);
        c.fill_round_rect(2 * u, 34 * u, 18 * u, 39 * u, 2 * u, Paint(art::rgb(0x804020)));
        c.stroke_polyline({{22 * u, 30 * u}, {30 * u, 36 * u}, {38 * u, 28 * u}}, 1.5f * u, Paint(art::rgb(0x000000)));
        Canvas capa(static_cast<int>(20 * u), static_cast<int>(20 * u), c.scale());
        capa.fill_circle({10 * u, 10 * u}, 5 * u, Paint(art::rgb(0xff0000)));
        c.draw_shadow(capa, 2 * u, 3 * u, 2 * u, art::rgb(0x000000, 0.4f));
        c.draw(capa, static_cast<int>(20 * u), static_cast<int>(20 * u), 0.8f);
    };
    Canvas grande(40, 40, 2), doble(80, 80);
    dibujar(2, grande);
    dibujar(2, doble);
    ASSERT_EQ(grande.width(), 80);
    ASSERT_EQ(grande.height(), 80);
    double peor = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            for (int i = 0; i < 4; ++i) peor = std::max(peor, std::fabs(double(grande.pixel(x, y)[i] - doble.pixel(x, y)[i])));
    EXPECT_LT(peor, 1e-5) << "the scaled canvas departs from the doubled drawing";
    EXPECT_GT(covered_area(grande), 1000) << "something was drawn";
}

TEST(Raster, TransformsTurnCounterClockwiseOnScreen) {
    art::Xform x = art::Xform::at({10, 10}, 90, 2);
    Vec2 p = x({1, 0});
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 8, 1e-4) << "+x turned by 90 degrees points up the screen";
    EXPECT_NEAR(x.scale(), 2, 1e-5);
    EXPECT_NEAR(art::angle_deg(art::dir_deg(135)), 135, 1e-3);
}

}  // namespace
