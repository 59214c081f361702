// tests/mapping/warp_grid_test.cpp: the warp grid's mathematics. Expected values come from an
// independent solve (the projective map through the four corners by Gaussian elimination, and a
// direct Catmull-Rom evaluation) done outside this code.
#include "mapping/warp_grid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace zul {
namespace {

constexpr float kTol = 1e-6f;

Grid quad(float tlx, float tly, float trx, float try_, float blx, float bly, float brx, float bry) {
    Grid g;
    g.points = {tlx, tly, trx, try_, blx, bly, brx, bry};
    return g;
}

Grid lattice(int cols, int rows, float x0 = 0, float y0 = 0, float x1 = 1, float y1 = 1) {
    Grid g;
    g.cols = cols;
    g.rows = rows;
    gridRect(g, x0, y0, x1, y1);
    return g;
}

void expectSample(const Grid& g, float u, float v, double x, double y, double tol = kTol) {
    float p[2];
    gridSample(g, u, v, p);
    EXPECT_NEAR(p[0], x, tol) << "at u=" << u << " v=" << v;
    EXPECT_NEAR(p[1], y, tol) << "at u=" << u << " v=" << v;
}

TEST(WarpGrid, PointKeysNameColumnAndRow) {
    Grid g = lattice(4, 3);
    EXPECT_EQ(pointKey(g, 2, 1), 12);
    EXPECT_EQ(keyColumn(g, 12), 2);
    EXPECT_EQ(keyRow(g, 12), 1);
    EXPECT_FLOAT_EQ(g.points[pointKey(g, 2, 1)], 2.0f / 3);
    EXPECT_FLOAT_EQ(g.points[pointKey(g, 2, 1) + 1], 0.5f);
    for (int key : {0, 6, 16, 22}) EXPECT_TRUE(isCornerKey(g, key)) << key;
    for (int key : {2, 8, 14, 18, 20}) EXPECT_FALSE(isCornerKey(g, key)) << key;
}

TEST(WarpGrid, TrapezoidIsPerspectiveNotBilinear) {
    const Grid g = quad(0.2f, 0, 0.8f, 0, 0, 1, 1, 1);
    struct Case { float u, v; double x, y; };
    const Case cases[] = {
        {0.5f, 0.5f, 0.5, 0.375},  // the crossing of the diagonals; bilinear would give (0.5, 0.5)
        {0.25f, 0.75f, 0.2857142857142857, 0.6428571428571429},
        {0.9f, 0.1f, 0.75, 0.0625},
        {1.25f, 0.5f, 1.0625, 0.375},  // not clamped: extrapolates along the perspective
    };
    for (const Case& c : cases) expectSample(g, c.u, c.v, c.x, c.y);
    // The unit square's diagonal maps onto the quad's diagonal (a straight line) in perspective.
    for (float t = 0; t <= 1; t += 0.125f) {
        float p[2];
        gridSample(g, t, t, p);
        EXPECT_NEAR(p[1], (p[0] - 0.2f) / 0.8f, kTol);
    }
    EXPECT_TRUE(gridValid(g));
}

TEST(WarpGrid, GeneralQuadMatchesProjectiveSolveAndKeepsCornersExactly) {
    const Grid g = quad(0.1f, 0.05f, 0.95f, 0.2f, 0.0f, 0.9f, 0.8f, 1.1f);
    expectSample(g, 0.5f, 0.5f, 0.44705882352941173, 0.5705882352941176);
    expectSample(g, 0.3f, 0.6f, 0.27326732673267323, 0.6217821782178219);
    const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int k = 0; k < 4; ++k) {
        float p[2];
        gridSample(g, uv[k][0], uv[k][1], p);
        EXPECT_EQ(p[0], g.points[2 * k]);
        EXPECT_EQ(p[1], g.points[2 * k + 1]);
    }
}

TEST(WarpGrid, ParallelogramMapsAffinely) {
    const Grid g = quad(0, 0, 1, 0.2f, 0.3f, 1, 1.3f, 1.2f);
    struct Case { float u, v; double x, y; };
    const Case cases[] = {{0.3f, 0.6f, 0.48, 0.66}, {0.5f, 0.5f, 0.65, 0.6}, {1.5f, -0.5f, 1.35, -0.2}};
    for (const Case& c : cases) expectSample(g, c.u, c.v, c.x, c.y);
    EXPECT_TRUE(gridValid(g));
}

TEST(WarpGrid, NonConvexQuadsFallBackToBilinearAndAreInvalid) {
    struct Case { const char* what; Grid g; float u, v; double x, y; };
    const Case cases[] = {
        {"bow-tie", quad(0, 0, 1, 0, 1, 1, 0, 1), 0.25f, 0.75f, 0.625, 0.75},
        {"three collinear corners", quad(0, 0, 0.5f, 0.5f, 0, 1, 1, 1), 0.5f, 0.5f, 0.375, 0.625},
        {"all corners on one point", quad(0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f), 0.7f, 0.2f,
         0.3, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(gridValid(c.g));
        expectSample(c.g, c.u, c.v, c.x, c.y);
    }
    EXPECT_TRUE(gridValid(lattice(3, 3, 1, 1, 0, 0)));  // larger grids are always valid
    EXPECT_TRUE(gridValid(quad(0, 0, 0, 1, 1, 0, 1, 1)));  // the other winding is accepted
}

// The rasteriser interpolates clip-space corners (x w, y w, w) linearly over each triangle of the
// quad and divides: that must land where gridSample puts the same (u, v).
TEST(WarpGrid, QuadWeightsReproduceThePerspectiveWarpAcrossBothTriangles) {
    const Grid quads[] = {quad(0.2f, 0.1f, 0.8f, 0.1f, 0.0f, 0.9f, 1.0f, 0.9f),
                          quad(0.1f, 0.3f, 0.9f, 0.05f, 0.2f, 0.7f, 1.3f, 1.1f),
                          quad(0, 0, 0, 1, 1, 0, 1, 1),  // the other winding
                          quad(0.1f, 0.1f, 0.6f, 0.1f, 0.1f, 0.6f, 0.6f, 0.6f)};
    for (const Grid& g : quads) {
        float w[4];
        ASSERT_TRUE(gridQuadWeights(g, w));
        const float* p = g.points.data();
        // TL, TR, BR, BL as homogeneous points.
        const double X[4] = {p[0] * w[0], p[2] * w[1], p[6] * w[2], p[4] * w[3]};
        const double Y[4] = {p[1] * w[0], p[3] * w[1], p[7] * w[2], p[5] * w[3]};
        for (float u : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
            for (float v : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
                // The triangle TL-TR-BR holds u >= v, the triangle TL-BR-BL the rest.
                using Weights = std::array<double, 4>;
                const Weights l = u >= v ? Weights{1.0 - u, 1.0 * u - v, 1.0 * v, 0.0}
                                         : Weights{1.0 - v, 0.0, 1.0 * u, 1.0 * v - u};
                double x = 0, y = 0, W = 0;
                for (int k = 0; k < 4; ++k) {
                    x += l[k] * X[k];
                    y += l[k] * Y[k];
                    W += l[k] * w[k];
                }
                expectSample(g, u, v, x / W, y / W, 1e-5);
            }
    }
    float w[4] = {7, 7, 7, 7};
    EXPECT_FALSE(gridQuadWeights(quad(0, 0, 1, 0, 1, 1, 0, 1), w));  // bow-tie: drawn bilinear
    EXPECT_FALSE(gridQuadWeights(lattice(3, 3), w));                  // curved grids keep their mesh
    EXPECT_EQ(w[0], 7);
}

TEST(WarpGrid, RegularLatticeSamplesLinearly) {
    const Grid g = lattice(3, 3, 0.1f, 0.2f, 0.9f, 0.6f);
    struct Case { float u, v; };
    for (Case c : {Case{0.3f, 0.7f}, Case{0.0f, 0.0f}, Case{0.55f, 0.05f}, Case{1, 1}})
        expectSample(g, c.u, c.v, 0.1 + 0.8 * c.u, 0.2 + 0.4 * c.v);
    float p[2];
    gridSample(g, 1, 1, p);
    EXPECT_EQ(p[0], g.points[16]);
    EXPECT_EQ(p[1], g.points[17]);
}

TEST(WarpGrid, MovedCentrePointBendsItsNeighbourhoodSmoothly) {
    Grid g = lattice(3, 3);
    g.points[pointKey(g, 1, 1)] = 0.6f;
    struct Case { float u, v; double x, y; };
    const Case cases[] = {
        {0.5f, 0.5f, 0.6, 0.5},  // passes through the moved point
        {0.25f, 0.5f, 0.3125, 0.5},  // piecewise-linear would give 0.3
        {0.5f, 0.25f, 0.5625, 0.25},
        {0.3f, 0.8f, 0.3369024, 0.8},
        {0.75f, 0.75f, 0.7890625, 0.75},
        {0.1f, 0.1f, 0.1053824, 0.1},
        {-0.4f, 1.7f, 0.0, 1.0},  // larger grids clamp u and v
    };
    for (const Case& c : cases) expectSample(g, c.u, c.v, c.x, c.y);
    // No kink where the cells meet: the slopes on both sides of u = 0.5 agree.
    float a[2], m[2], b[2];
    gridSample(g, 0.499f, 0.3f, a);
    gridSample(g, 0.5f, 0.3f, m);
    gridSample(g, 0.501f, 0.3f, b);
    EXPECT_NEAR((m[0] - a[0]) / 0.001f, (b[0] - m[0]) / 0.001f, 1e-2);
}

TEST(WarpGrid, LargerGridClampsOutsideTheSquare) {
    Grid g = lattice(4, 4);
    g.points[pointKey(g, 1, 2)] += 0.05f;
    for (float v : {0.0f, 0.4f, 1.0f}) {
        float in[2], out[2];
        gridSample(g, 0, v, in);
        gridSample(g, -0.3f, v, out);
        EXPECT_EQ(in[0], out[0]);
        EXPECT_EQ(in[1], out[1]);
    }
}

TEST(WarpGrid, ResizeClampsResamplesAndKeepsAnUnchangedSize) {
    Grid g = lattice(3, 3);
    g.points[pointKey(g, 1, 1)] = 0.61f;
    const std::vector<float> before = g.points;
    gridResize(g, 3, 3);
    EXPECT_EQ(g.points, before);

    gridResize(g, 1, 40);
    EXPECT_EQ(g.cols, 2);
    EXPECT_EQ(g.rows, 16);
    EXPECT_EQ(g.points.size(), 2u * 16 * 2);

    Grid regular = lattice(3, 3, 0.1f, 0.1f, 0.7f, 0.9f);
    gridResize(regular, 5, 4);
    const Grid expected = lattice(5, 4, 0.1f, 0.1f, 0.7f, 0.9f);
    ASSERT_EQ(regular.points.size(), expected.points.size());
    for (size_t i = 0; i < expected.points.size(); ++i) EXPECT_NEAR(regular.points[i], expected.points[i], kTol);

    // Growing a perspective quad puts the new points on the perspective-correct positions.
    Grid trap = quad(0.2f, 0, 0.8f, 0, 0, 1, 1, 1);
    gridResize(trap, 3, 3);
    EXPECT_NEAR(trap.points[pointKey(trap, 1, 1)], 0.5f, kTol);
    EXPECT_NEAR(trap.points[pointKey(trap, 1, 1) + 1], 0.375f, kTol);
}

TEST(WarpGrid, FlattenPutsInnerAndEdgePointsBackOnThePerspectiveQuad) {
    Grid two = quad(0.2f, 0, 0.8f, 0.1f, 0, 1, 1, 0.9f);
    const std::vector<float> corners = two.points;
    gridFlatten(two);
    EXPECT_EQ(two.points, corners);

    Grid g = two;
    gridResize(g, 5, 5);
    const std::vector<float> flat = g.points;
    g.points[pointKey(g, 2, 3)] += 0.07f;
    g.points[pointKey(g, 4, 2) + 1] -= 0.05f;  // an edge point
    gridFlatten(g);
    for (size_t i = 0; i < flat.size(); ++i) EXPECT_NEAR(g.points[i], flat[i], kTol) << i;
    const int cornerKeys[4] = {0, 8, 40, 48};  // TL, TR, BL, BR of a 5 x 5 grid
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(g.points[cornerKeys[k]], corners[2 * k]);
        EXPECT_EQ(g.points[cornerKeys[k] + 1], corners[2 * k + 1]);
    }
}

TEST(WarpGrid, SmoothIsOneJacobiPassThatKeepsEdgesOnTheirEdge) {
    Grid regular = lattice(5, 4, 0.1f, 0.2f, 0.9f, 0.8f);
    Grid smoothed = regular;
    gridSmooth(smoothed, nullptr);
    for (size_t i = 0; i < regular.points.size(); ++i) EXPECT_NEAR(smoothed.points[i], regular.points[i], kTol);

    // 4 x 3 grid with one inner point pushed right by 0.1.
    Grid g = lattice(4, 3);
    g.points[pointKey(g, 1, 1)] += 0.1f;
    const Grid bent = g;
    for (PointSelection sel : {PointSelection{}, PointSelection{0, 6, 16, 22}}) {
        Grid same = bent;
        gridSmooth(same, &sel);
        EXPECT_EQ(same.points, bent.points);
    }
    gridSmooth(g, nullptr);
    EXPECT_NEAR(g.points[pointKey(g, 1, 1)], (1.0 / 3 + 0.1 + 1.0 / 3) / 2, kTol);
    // Its neighbour uses the old position (one pass over a copy, not in place).
    EXPECT_NEAR(g.points[pointKey(g, 2, 1)], (2.0 / 3 + (1.0 / 3 + 0.1 + 1 + 2.0 / 3 + 2.0 / 3) / 4) / 2, kTol);
    // The edge point above it only looks along the top edge, so it stays put.
    EXPECT_NEAR(g.points[pointKey(g, 1, 0)], 1.0 / 3, kTol);

    // An edge point pulled off its edge moves back halfway toward its two edge neighbours.
    Grid e = lattice(3, 3);
    e.points[pointKey(e, 1, 0)] = 0.6f;
    e.points[pointKey(e, 1, 0) + 1] = 0.1f;
    const PointSelection only{pointKey(e, 1, 0)};
    gridSmooth(e, &only);
    EXPECT_NEAR(e.points[pointKey(e, 1, 0)], 0.55, kTol);
    EXPECT_NEAR(e.points[pointKey(e, 1, 0) + 1], 0.05, kTol);
    EXPECT_EQ(e.points[pointKey(e, 1, 1)], 0.5f);
}

TEST(WarpGrid, LinesAreColumnsThenRows) {
    Grid g = lattice(3, 2, 0.1f, 0.2f, 0.9f, 0.6f);
    auto lines = gridLines(g, 48);
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& l : lines) EXPECT_EQ(l.size(), 98u);
    EXPECT_NEAR(lines[1][0], 0.5f, kTol);   // column 1 starts at its top point
    EXPECT_NEAR(lines[1][97], 0.6f, kTol);  // and ends at its bottom point
    EXPECT_NEAR(lines[4][1], 0.6f, kTol);   // row 1 runs along the bottom
    EXPECT_NEAR(lines[4][96], 0.9f, kTol);
    for (const auto& l : gridLines(g, -1)) EXPECT_TRUE(l.empty());
    auto single = gridLines(g, 0);
    EXPECT_EQ(single[0].size(), 2u);
    EXPECT_FALSE(std::isnan(single[0][1]));
}

TEST(WarpGrid, InverseWarpFindsTheSourceOfEveryControlPoint) {
    Grid g = lattice(4, 4, 0.1f, 0.1f, 0.9f, 0.9f);
    g.points[pointKey(g, 1, 1)] += 0.03f;
    g.points[pointKey(g, 2, 1) + 1] -= 0.02f;
    g.points[pointKey(g, 2, 2)] -= 0.025f;
    g.points[pointKey(g, 0, 1)] -= 0.02f;  // a bent border: Newton steps overshoot it
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float x = g.points[pointKey(g, c, r)], y = g.points[pointKey(g, c, r) + 1];
            float uv[2] = {0.5f, 0.5f};
            ASSERT_TRUE(invWarp(g, x, y, uv)) << c << "," << r;
            float p[2];
            gridSample(g, uv[0], uv[1], p);
            EXPECT_LT(std::fabs(p[0] - x) + std::fabs(p[1] - y), 1e-5f) << c << "," << r;
            EXPECT_NEAR(uv[0], c / 3.0f, 1e-3) << c << "," << r;
            EXPECT_NEAR(uv[1], r / 3.0f, 1e-3) << c << "," << r;
        }
    }
    // Through the perspective of a 2 x 2 quad.
    const Grid trap = quad(0.2f, 0, 0.8f, 0, 0, 1, 1, 1);
    float uv[2] = {0.2f, 0.9f};
    ASSERT_TRUE(invWarp(trap, 0.5f, 0.375f, uv));
    EXPECT_NEAR(uv[0], 0.5f, 1e-4);
    EXPECT_NEAR(uv[1], 0.5f, 1e-4);
    // Past a quad's edge the search follows the perspective outwards, from inside and from outside.
    for (const float start : {0.5f, 1.0f, 1.4f}) {
        const Grid box = quad(0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.5f, 0.6f, 0.5f);
        float out[2] = {start, 0.5f};
        ASSERT_TRUE(invWarp(box, 0.75f, 0.35f, out)) << start;
        EXPECT_NEAR(out[0], 1.375f, 1e-4) << start;
        EXPECT_NEAR(out[1], 0.5f, 1e-4) << start;
    }
}

TEST(WarpGrid, InverseWarpFailsOnAFlatGridAndKeepsTheGuess) {
    Grid flat = lattice(3, 3, 0.4f, 0.4f, 0.4f, 0.4f);
    float uv[2] = {0.3f, 0.7f};
    EXPECT_FALSE(invWarp(flat, 0.1f, 0.1f, uv));
    EXPECT_EQ(uv[0], 0.3f);
    EXPECT_EQ(uv[1], 0.7f);
}

TEST(WarpGrid, InverseWarpOfAPointOutsideALargerGridEndsOutside) {
    Grid g = lattice(3, 3, 0.2f, 0.2f, 0.8f, 0.8f);
    g.points[pointKey(g, 1, 1)] += 0.05f;
    struct Case { float x, y; };
    for (Case c : {Case{0.9f, 0.5f}, Case{0.1f, 0.5f}, Case{0.5f, 0.05f}, Case{0.95f, 0.95f}}) {
        float uv[2] = {0.5f, 0.5f};
        ASSERT_TRUE(invWarp(g, c.x, c.y, uv));
        const bool inside = uv[0] >= 0 && uv[0] <= 1 && uv[1] >= 0 && uv[1] <= 1;
        EXPECT_FALSE(inside) << c.x << "," << c.y << " -> " << uv[0] << "," << uv[1];
    }
}

}  // namespace
}  // namespace zul
