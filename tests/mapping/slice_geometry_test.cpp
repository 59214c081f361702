// tests/mapping/slice_geometry_test.cpp: input quad and outline polygons.
#include "mapping/slice_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mapping/shape_presets.h"
#include "mapping/warp_grid.h"

namespace zul {
namespace {

Slice polygonSlice(std::vector<float> poly, float round) {
    Slice s;
    s.shapeType = ShapePolygon;
    s.poly = std::move(poly);
    s.round = round;
    return s;
}

TEST(SliceGeometry, InputRectAndSample) {
    Slice s;
    setInputRect(s, 0.1f, 0.2f, 0.5f, 0.4f);
    const std::array<float, 8> corners{0.1f, 0.2f, 0.6f, 0.2f, 0.6f, 0.6f, 0.1f, 0.6f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(s.inputQuad[i], corners[i], 1e-6);
    float p[2];
    inputSample(s, 0.5f, 0.5f, p);
    EXPECT_NEAR(p[0], 0.35f, 1e-6);
    EXPECT_NEAR(p[1], 0.4f, 1e-6);

    // A skewed quad blends its corners bilinearly: TL (0, 0), TR (1, 0), BR (0.8, 1), BL (0.2, 0.6).
    s.inputQuad = {0, 0, 1, 0, 0.8f, 1, 0.2f, 0.6f};
    struct Case { float u, v; double x, y; };
    for (Case c : {Case{0, 0, 0, 0}, Case{1, 0, 1, 0}, Case{1, 1, 0.8, 1}, Case{0, 1, 0.2, 0.6},
                   Case{0.5f, 0.5f, 0.5, 0.4}, Case{0.25f, 0.75f, 0.325, 0.525}}) {
        inputSample(s, c.u, c.v, p);
        EXPECT_NEAR(p[0], c.x, 1e-6) << c.u << "," << c.v;
        EXPECT_NEAR(p[1], c.y, 1e-6) << c.u << "," << c.v;
    }
}

TEST(SliceGeometry, OutlinePointCounts) {
    auto ngon = [](int n) { return regular(n, 0); };
    Slice circle, ring, rect0, rect1, rect2;
    circle.shapeType = ShapeCircle;
    circle.round = 1;
    ring.shapeType = ShapeRing;
    ring.round = 0.5f;
    rect1.round = 0.001f;
    rect2.round = 0.002f;
    struct Case { const char* what; Slice slice; size_t points; };
    const Case cases[] = {
        {"rectangle, round 0", rect0, 0},
        {"rectangle, round 0.001", rect1, 0},
        {"rectangle, round 0.002", rect2, 64},
        {"circle", circle, 0},
        {"ring", ring, 0},
        {"triangle", polygonSlice({0.5f, 0, 1, 1, 0, 1}, 0), 3},
        {"rounded triangle", polygonSlice({0.5f, 0, 1, 1, 0, 1}, 0.3f), 63},
        {"rounded hexagon", polygonSlice(ngon(6), 0.3f), 60},
        {"32-gon, round 1", polygonSlice(ngon(32), 1), 64},
        {"33-gon, round 1", polygonSlice(ngon(33), 1), 33},
        {"64-gon", polygonSlice(ngon(64), 0), 64},
        {"two points", polygonSlice({0, 0, 1, 1}, 0.5f), 0},
        // A lone trailing number is dropped, never read as half a point.
        {"odd list, 7 numbers", polygonSlice({0.5f, 0, 1, 1, 0, 1, 0.7f}, 0), 3},
        {"odd list, 7 numbers, rounded", polygonSlice({0.5f, 0, 1, 1, 0, 1, 0.7f}, 0.2f), 63},
        {"odd list, 5 numbers", polygonSlice({0.5f, 0, 1, 1, 0}, 0.2f), 0},
    };
    for (const Case& c : cases) {
        const std::vector<float> out = slicePolygon(c.slice, 16.0f / 9);
        EXPECT_EQ(out.size(), 2 * c.points) << c.what;
        for (float v : out) EXPECT_FALSE(std::isnan(v)) << c.what;
    }
    const Slice tri = polygonSlice({0.5f, 0, 1, 1, 0, 1, 0.7f}, 0);
    EXPECT_EQ(slicePolygon(tri, 1), (std::vector<float>{0.5f, 0, 1, 1, 0, 1}));
}

TEST(SliceGeometry, FullRoundingMeetsAtTheEdgeMiddles) {
    Slice s;
    s.round = 1;
    const std::vector<float> out = slicePolygon(s, 1);  // square slice on a square output: d = 1
    ASSERT_EQ(out.size(), 128u);
    // 16 points per corner; corner 0 is (0, 0) between (0, 1) and (1, 0).
    const float expected[4][2][2] = {
        {{0, 0.5f}, {0.5f, 0}}, {{0.5f, 0}, {1, 0.5f}}, {{1, 0.5f}, {0.5f, 1}}, {{0.5f, 1}, {0, 0.5f}}};
    for (int c = 0; c < 4; ++c) {
        const float* first = &out[2 * (16 * c)];
        const float* last = &out[2 * (16 * c + 15)];
        EXPECT_NEAR(first[0], expected[c][0][0], 1e-6) << c;
        EXPECT_NEAR(first[1], expected[c][0][1], 1e-6) << c;
        EXPECT_NEAR(last[0], expected[c][1][0], 1e-6) << c;
        EXPECT_NEAR(last[1], expected[c][1][1], 1e-6) << c;
    }
    // The corner curve is symmetric about the diagonal: sample 7's x is sample 8's y.
    EXPECT_NEAR(out[2 * 7], out[2 * 8 + 1], 1e-6);
}

TEST(SliceGeometry, RoundedCornersHaveTheSameSizeOnScreen) {
    // Twice as wide as high on the output: d = 2, either from the grid or from the output's aspect.
    Slice wide;
    wide.round = 0.5f;
    gridRect(wide.grid, 0, 0, 1, 0.5f);
    Slice tall = wide;
    gridRect(tall.grid, 0, 0, 0.5f, 1);
    for (auto [slice, aspect] : {std::pair{&wide, 1.0f}, std::pair{&tall, 4.0f}}) {
        const std::vector<float> out = slicePolygon(*slice, aspect);
        ASSERT_EQ(out.size(), 128u);
        // Corner (0, 0): cut 0.25 down its left edge, 0.125 along its top edge.
        EXPECT_NEAR(out[0], 0, 1e-6);
        EXPECT_NEAR(out[1], 0.25f, 1e-6);
        EXPECT_NEAR(out[30], 0.125f, 1e-6);
        EXPECT_NEAR(out[31], 0, 1e-6);
    }
    // A grid that cannot tell its size counts as square.
    Slice flat;
    flat.round = 1;
    gridRect(flat.grid, 0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_NEAR(slicePolygon(flat, 1)[1], 0.5f, 1e-6);
}

}  // namespace
}  // namespace zul
