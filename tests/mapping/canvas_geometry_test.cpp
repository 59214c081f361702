// The mapping canvas's geometry: hit tests, outlines, snapping, point moves with soft bend, the
// wheel's scale and turn, outline weights and the outline repairs.
#include <gtest/gtest.h>

#include <cmath>

#include "mapping/canvas_geometry.h"
#include "mapping/outputs.h"
#include "mapping/warp_grid.h"

namespace zul {
namespace {

Slice rectSlice(float x0, float y0, float x1, float y1, int cols = 2, int rows = 2) {
    Slice s;
    s.grid.cols = cols;
    s.grid.rows = rows;
    gridRect(s.grid, x0, y0, x1, y1);
    return s;
}

TEST(CanvasGeometry, InsidePolyIsEvenOdd) {
    const std::vector<float> square = {0, 0, 10, 0, 10, 10, 0, 10};
    const std::vector<float> cup = {0, 0, 3, 0, 3, 7, 7, 7, 7, 0, 10, 0, 10, 10, 0, 10};  // notch from the top
    const std::vector<float> bowTie = {0, 0, 10, 10, 10, 0, 0, 10};
    const struct {
        const std::vector<float>* poly;
        float x, y;
        bool inside;
    } rows[] = {
        {&square, 5, 5, true},   {&square, 15, 5, false}, {&square, -1, 5, false}, {&square, 5, 11, false},
        {&cup, 5, 3, false},     {&cup, 5, 8, true},      {&cup, 1.5f, 3, true},   {&bowTie, 5, 2, false},
        {&bowTie, 2, 5, true},   {&bowTie, 8, 5, true},
    };
    for (const auto& r : rows) EXPECT_EQ(insidePoly(*r.poly, r.x, r.y), r.inside) << r.x << ", " << r.y;
    EXPECT_FALSE(insidePoly({}, 0, 0));
}

TEST(CanvasGeometry, OutlinesFollowTheShapeAndTheGrid) {
    Slice rect = rectSlice(0.2f, 0.1f, 0.6f, 0.5f);
    Slice circle = rect;
    circle.shapeType = ShapeCircle;
    Slice ring = rect;
    ring.shapeType = ShapeRing;
    Slice many = rect;  // a polygon of 30 points is cut into two steps per edge
    many.shapeType = ShapePolygon;
    for (int i = 0; i < 30; ++i) {
        const float t = 6.2831853f * i / 30;
        many.poly.insert(many.poly.end(), {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    const struct {
        const Slice* slice;
        size_t points;
    } rows[] = {{&rect, 4 * 12}, {&circle, 64}, {&ring, 64}, {&many, 60}};
    for (const auto& r : rows) {
        const std::vector<float> o = sliceOutline(*r.slice, 16.0f / 9);
        ASSERT_EQ(o.size(), 2 * r.points);
        for (size_t i = 0; i < o.size(); i += 2) {  // within the grid's square, on the output
            EXPECT_GE(o[i], 0.2f - 1e-5f);
            EXPECT_LE(o[i], 0.6f + 1e-5f);
            EXPECT_GE(o[i + 1], 0.1f - 1e-5f);
            EXPECT_LE(o[i + 1], 0.5f + 1e-5f);
        }
    }
    // The rectangle starts at the top-left corner and walks its top edge in twelfths.
    const std::vector<float> o = sliceOutline(rect, 1);
    EXPECT_NEAR(o[0], 0.2f, 1e-6f);
    EXPECT_NEAR(o[1], 0.1f, 1e-6f);
    EXPECT_NEAR(o[2], 0.2f + 0.4f / 12, 1e-6f);
    EXPECT_NEAR(o[24], 0.6f, 1e-6f);
}

TEST(CanvasGeometry, PickingPrefersTheSelectedSliceThenTheTopmost) {
    const std::vector<std::vector<float>> outlines = {
        {0, 0, 10, 0, 10, 10, 0, 10}, {5, 5, 15, 5, 15, 15, 5, 15}, {20, 20, 30, 20, 30, 30, 20, 30}};
    EXPECT_EQ(pickSlice(outlines, 0, 7, 7), 0);   // the selected one, though another lies above it
    EXPECT_EQ(pickSlice(outlines, 2, 7, 7), 1);   // else the last in the list
    EXPECT_EQ(pickSlice(outlines, -1, 2, 2), 0);
    EXPECT_EQ(pickSlice(outlines, 0, 40, 40), -1);
}

TEST(CanvasGeometry, SnapPointPullsOntoOtherSlicesThenTheScreenEdge) {
    Screen screen;
    screen.slices = {rectSlice(0.25f, 0.25f, 0.75f, 0.75f), rectSlice(0.05f, 0.05f, 0.2f, 0.2f)};
    Slice star = rectSlice(0.5f, 0, 0.9f, 0.1f);
    star.shapeType = ShapePolygon;
    star.poly = {0.5f, 0.5f, 1, 1, 0, 1};  // its first point is at (0.7, 0.05) on the output
    screen.slices.push_back(star);
    const float r = 0.01f;  // both radii
    const struct {
        Point2 p;
        int skip;
        bool snapped;
        Point2 out;
    } rows[] = {
        {{0.205f, 0.195f}, 0, true, {0.2f, 0.2f}},    // another slice's corner
        {{0.205f, 0.195f}, 1, false, {0.205f, 0.195f}},  // that slice is the one being dragged
        {{0.255f, 0.245f}, 1, true, {0.25f, 0.25f}},
        {{0.695f, 0.052f}, 0, true, {0.7f, 0.05f}},   // a polygon's outline point through its grid
        {{0.005f, 0.5f}, 0, true, {0, 0.5f}},         // the left edge
        {{0.4f, 0.996f}, 0, true, {0.4f, 1}},         // the bottom edge
        {{0.995f, 0.004f}, 0, true, {1, 0}},          // both edges at a screen corner
        {{0.4f, 0.4f}, 0, false, {0.4f, 0.4f}},
        {{0.012f, 0.5f}, 0, false, {0.012f, 0.5f}},   // just outside the radius
    };
    for (const auto& row : rows) {
        bool snapped = !row.snapped;
        const Point2 q = snapPoint(screen, row.skip, row.p, r, r, &snapped);
        EXPECT_EQ(snapped, row.snapped) << row.p.x << ", " << row.p.y;
        EXPECT_FLOAT_EQ(q.x, row.out.x) << row.p.x << ", " << row.p.y;
        EXPECT_FLOAT_EQ(q.y, row.out.y) << row.p.x << ", " << row.p.y;
    }
    // Of two candidates in reach the nearer in radii wins: with x counting double, (0.5, 0.5) is
    // nearer than (0.502, 0.503), though not on the output.
    Screen two;
    two.slices = {Slice{}, rectSlice(0.3f, 0.3f, 0.5f, 0.5f), rectSlice(0.502f, 0.503f, 0.7f, 0.7f)};
    bool snapped = false;
    const Point2 q = snapPoint(two, 0, {0.5f, 0.503f}, 0.005f, 0.01f, &snapped);
    EXPECT_TRUE(snapped);
    EXPECT_FLOAT_EQ(q.x, 0.5f);
    EXPECT_FLOAT_EQ(q.y, 0.5f);
}

TEST(CanvasGeometry, ASliceDraggedNearAnotherCornerMeetsItExactly) {
    Screen screen;
    screen.slices = {rectSlice(0.4f, 0.4f, 0.6f, 0.6f), rectSlice(0.05f, 0.05f, 0.2f, 0.2f)};
    const std::vector<float> start = screen.slices[0].grid.points;
    Point2 pull, at;
    // Moved so its top-left corner lies at (0.204, 0.197), near the other's bottom-right corner.
    ASSERT_TRUE(snapSliceMove(screen, 0, screen.slices[0].grid, start, {-0.196f, -0.203f}, 0.01f, 0.01f, &pull, &at));
    EXPECT_NEAR(pull.x, -0.004f, 1e-6f);
    EXPECT_NEAR(pull.y, 0.003f, 1e-6f);
    EXPECT_FLOAT_EQ(at.x, 0.2f);
    EXPECT_FLOAT_EQ(at.y, 0.2f);
    // Far from everything nothing pulls.
    EXPECT_FALSE(snapSliceMove(screen, 0, screen.slices[0].grid, start, {0.01f, 0.0f}, 0.01f, 0.01f, &pull, &at));
}

TEST(CanvasGeometry, MovePointsWithSelectionSoftBendAndFoldRefusal) {
    // Soft bend 0.5 on a 5 x 5 grid: reach 2, the four neighbours of the centre move by half,
    // the diagonal ones (1.41) by 0.5 + 0.5 cos(0.707 pi), the corners (2.83) not at all.
    Grid g = rectSlice(0, 0, 1, 1, 5, 5).grid;
    const Grid before = g;
    const int centre = pointKey(g, 2, 2);
    movePoints(g, {}, 0.5f, centre, 0.04f, -0.02f);
    const float diag = 0.5f + 0.5f * std::cos(3.14159265f * std::sqrt(2.0f) / 2);
    const struct {
        int c, r;
        float w;
    } weights[] = {{2, 2, 1}, {1, 2, 0.5f}, {3, 2, 0.5f}, {2, 1, 0.5f}, {2, 3, 0.5f}, {1, 1, diag},
                   {0, 0, 0},  {4, 4, 0},    {0, 2, 0},    {4, 2, 0}};
    for (const auto& w : weights) {
        const int k = pointKey(g, w.c, w.r);
        EXPECT_NEAR(g.points[k] - before.points[k], 0.04f * w.w, 1e-6f) << w.c << "," << w.r;
        EXPECT_NEAR(g.points[k + 1] - before.points[k + 1], -0.02f * w.w, 1e-6f) << w.c << "," << w.r;
    }

    // A selection of several that holds the key moves together; one that does not leaves it alone.
    g = before;
    const std::set<int> three = {0, pointKey(g, 1, 0), pointKey(g, 4, 4)};
    movePoints(g, three, 0.5f, pointKey(g, 1, 0), 0.1f, 0);
    for (int k : three) EXPECT_NEAR(g.points[k] - before.points[k], 0.1f, 1e-6f);
    EXPECT_EQ(g.points[pointKey(g, 2, 0)], before.points[pointKey(g, 2, 0)]);
    g = before;
    movePoints(g, three, 0, pointKey(g, 2, 2), 0.1f, 0);
    EXPECT_EQ(g.points[0], before.points[0]);

    // Points stop at -0.25 and 1.25.
    g = before;
    movePoints(g, {}, 0, pointKey(g, 4, 4), 1, 1);
    EXPECT_FLOAT_EQ(g.points[pointKey(g, 4, 4)], 1.25f);

    // Dragging the top-left corner of a quad past the opposite diagonal: x would fold it and is
    // refused, y does not and goes through.
    Grid quad = rectSlice(0, 0, 1, 1).grid;
    movePoints(quad, {}, 0, 0, 1.1f, 0.3f);
    EXPECT_FLOAT_EQ(quad.points[0], 0);
    EXPECT_FLOAT_EQ(quad.points[1], 0.3f);
    EXPECT_TRUE(gridValid(quad));
}

TEST(CanvasGeometry, WheelScalesAndTurnsInScreenPixels) {
    const Point2 origin{100, 50}, size{800, 450};
    const Grid start = rectSlice(0.25f, 0.25f, 0.75f, 0.75f).grid;
    // Screen pixels of the points: the centre is (500, 275); half sides 200 x 112.5.
    auto screenOf = [&](const Grid& g, int key) {
        return Point2{origin.x + g.points[key] * size.x, origin.y + g.points[key + 1] * size.y};
    };
    const struct {
        float wheel;
        bool turn, fine;
        float scale, degrees;
    } rows[] = {{1, false, false, 1.06f, 0}, {-2, false, false, 1 / (1.06f * 1.06f), 0}, {1, false, true, 1.01f, 0},
                {1, true, false, 1, 3},      {-1, true, false, 1, -3},                   {2, true, true, 1, 1}};
    for (const auto& r : rows) {
        Grid g = start;
        // All points, about the mouse when scaling; the turn is about their centroid.
        const Point2 mouse{450, 300};
        ASSERT_TRUE(wheelEdit(g, {}, true, mouse, origin, size, r.wheel, r.turn, r.fine)) << r.wheel;
        for (int key = 0; key < 8; key += 2) {
            const Point2 was = screenOf(start, key), now = screenOf(g, key);
            if (!r.turn) {
                EXPECT_NEAR(now.x, mouse.x + (was.x - mouse.x) * r.scale, 1e-3f);
                EXPECT_NEAR(now.y, mouse.y + (was.y - mouse.y) * r.scale, 1e-3f);
            } else {
                const float a = r.degrees * 3.14159265f / 180;
                const float x = was.x - 500, y = was.y - 275;
                EXPECT_NEAR(now.x, 500 + std::cos(a) * x - std::sin(a) * y, 1e-3f) << r.degrees;
                EXPECT_NEAR(now.y, 275 + std::sin(a) * x + std::cos(a) * y, 1e-3f) << r.degrees;
            }
        }
    }
    // A positive turn is clockwise on the canvas: the top-left corner goes up and right.
    Grid g = start;
    wheelEdit(g, {}, true, {0, 0}, origin, size, 1, true, false);
    EXPECT_GT(g.points[0], start.points[0]);
    EXPECT_LT(g.points[1], start.points[1]);

    // Outside the outline only a selection of two or more moves, scaled about its own centroid.
    g = start;
    EXPECT_FALSE(wheelEdit(g, {0}, false, {0, 0}, origin, size, 1, false, false));
    EXPECT_EQ(g.points, start.points);
    ASSERT_TRUE(wheelEdit(g, {0, 2}, false, {0, 0}, origin, size, 1, false, false));
    EXPECT_NEAR(screenOf(g, 0).x, 500 - 200 * 1.06f, 1e-3f);
    EXPECT_NEAR(screenOf(g, 2).x, 500 + 200 * 1.06f, 1e-3f);
    EXPECT_EQ(g.points[4], start.points[4]);
}

TEST(CanvasGeometry, DisplaySizeForNudges) {
    Screen screen;
    const std::vector<Monitor> monitors = {Monitor{"a", 0, 0, 1920, 1080, true}, Monitor{"b", 1920, 0, 2560, 1440, false}};
    const struct {
        int monitor;
        float w, h;
    } rows[] = {{-1, 1920, 1080}, {1, 2560, 1440}, {5, 1920, 1080}};
    for (const auto& r : rows) {
        screen.monitor = r.monitor;
        const Point2 d = displaySize(screen, monitors);
        EXPECT_EQ(d.x, r.w) << r.monitor;
        EXPECT_EQ(d.y, r.h) << r.monitor;
    }
}

TEST(CanvasGeometry, OutlineWeights) {
    using W = std::vector<std::pair<int, float>>;
    const float half = 0.5f + 0.5f * std::cos(3.14159265f / 2);
    const float third = 0.5f + 0.5f * std::cos(3.14159265f / 3), twoThirds = 0.5f + 0.5f * std::cos(2 * 3.14159265f / 3);
    const struct {
        int n, drag;
        std::set<int> sel;
        float bend;
        W weights;
    } rows[] = {
        {12, 3, {}, 0, {{3, 1}}},
        {12, 3, {}, 0.5f, {{3, 1}, {4, half}, {2, half}}},                  // k = 2
        {12, 0, {}, 0.75f, {{0, 1}, {1, third}, {11, third}, {2, twoThirds}, {10, twoThirds}}},  // k = 3
        {6, 0, {}, 1, {{0, 1}, {1, half}, {5, half}}},                      // k = 2
        {4, 0, {}, 1, {{0, 1}}},                                            // k = 1: no bend
        {12, 3, {3, 7}, 1, {{3, 1}, {7, 1}}},                               // the group moves as one
        {12, 5, {3, 7}, 0, {{5, 1}}},
        {12, 12, {}, 1, {}},
    };
    for (const auto& r : rows) {
        const W got = outlineWeights(r.n, r.drag, r.sel, r.bend);
        ASSERT_EQ(got.size(), r.weights.size()) << r.n << " " << r.bend;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, r.weights[i].first);
            EXPECT_NEAR(got[i].second, r.weights[i].second, 1e-6f);
        }
    }
    // Even the largest bend lists no point twice.
    std::set<int> seen;
    for (const auto& [i, w] : outlineWeights(9, 0, {}, 1)) EXPECT_TRUE(seen.insert(i).second) << i;
}

TEST(CanvasGeometry, FitPolyInBoxGrowsAQuadWithoutMovingTheOutline) {
    Slice s = rectSlice(0.2f, 0.2f, 0.6f, 0.5f);
    s.grid.points = {0.2f, 0.2f, 0.6f, 0.25f, 0.15f, 0.5f, 0.65f, 0.55f};  // a perspective quad
    s.shapeType = ShapePolygon;
    s.poly = {0.5f, -0.2f, 1.4f, 0.5f, 0.5f, 1, 0, 0.5f};
    std::vector<Point2> before;
    for (int i = 0; i < 4; ++i) before.push_back(outlinePoint(s, i));
    fitPolyInBox(s);
    for (int i = 0; i < 4; ++i) {
        const Point2 now = outlinePoint(s, i);
        EXPECT_NEAR(now.x, before[i].x, 1e-4f) << i;
        EXPECT_NEAR(now.y, before[i].y, 1e-4f) << i;
    }
    float lo = 1, hi = 0;
    for (float v : s.poly) lo = std::min(lo, v), hi = std::max(hi, v);
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 1);
    EXPECT_TRUE(gridValid(s.grid));

    // A larger grid keeps its points and clamps the outline; an outline inside changes nothing.
    Slice big = rectSlice(0.2f, 0.2f, 0.6f, 0.5f, 3, 3);
    big.poly = {0.5f, -0.2f, 1.4f, 0.5f, 0.5f, 1};
    const Grid grid = big.grid;
    fitPolyInBox(big);
    EXPECT_EQ(big.grid.points, grid.points);
    EXPECT_EQ(big.poly, (std::vector<float>{0.5f, 0, 1, 0.5f, 0.5f, 1}));
    Slice inside = rectSlice(0.2f, 0.2f, 0.6f, 0.5f);
    inside.poly = {0.5f, 0, 1, 0.5f, 0.5f, 1};
    const Slice copy = inside;
    fitPolyInBox(inside);
    EXPECT_EQ(inside.poly, copy.poly);
    EXPECT_EQ(inside.grid.points, copy.grid.points);
}

TEST(CanvasGeometry, AnOutlinePointDraggedOutOfAQuadStaysUnderTheMouse) {
    Slice s = rectSlice(0.2f, 0.2f, 0.6f, 0.5f);
    ASSERT_TRUE(makeEditable(s));
    std::vector<Point2> before;
    for (int i = 0; i < 8; ++i) before.push_back(outlinePoint(s, i));
    placeOutlinePoints(s, {3}, {{0.75f, 0.35f}});  // the right middle point, 0.15 past the edge
    EXPECT_EQ(s.shape, "Custom");
    for (int i = 0; i < 8; ++i) {
        const Point2 want = i == 3 ? Point2{0.75f, 0.35f} : before[i];
        const Point2 now = outlinePoint(s, i);
        EXPECT_NEAR(now.x, want.x, 1e-4f) << i;
        EXPECT_NEAR(now.y, want.y, 1e-4f) << i;
    }
    EXPECT_NEAR(s.grid.points[2], 0.75f, 1e-4f);  // the quad grew to the right
}

TEST(CanvasGeometry, MakeEditable) {
    Slice rect, circle, ring, poly, empty;
    circle.shapeType = ShapeCircle;
    ring.shapeType = ShapeRing;
    poly.shapeType = ShapePolygon;
    poly.shape = "Star";
    poly.poly = {0.5f, 0, 1, 1, 0, 1};
    empty.shapeType = ShapePolygon;
    const struct {
        Slice* slice;
        bool ok;
        size_t points;
        const char* shape;
    } rows[] = {{&rect, true, 8, "Custom"}, {&circle, true, 24, "Custom"}, {&ring, false, 0, "Rectangle"},
                {&poly, true, 3, "Star"},   {&empty, true, 8, "Custom"}};
    for (const auto& r : rows) {
        EXPECT_EQ(makeEditable(*r.slice), r.ok) << r.points;
        EXPECT_EQ(r.slice->poly.size(), 2 * r.points);
        EXPECT_EQ(r.slice->shape, r.shape);
        EXPECT_EQ(r.slice->shapeType, r.ok ? ShapePolygon : ShapeRing);
    }
    EXPECT_EQ(rect.poly, (std::vector<float>{0, 0, 0.5f, 0, 1, 0, 1, 0.5f, 1, 1, 0.5f, 1, 0, 1, 0, 0.5f}));
    // The circle starts at the top and runs clockwise on the canvas.
    EXPECT_NEAR(circle.poly[0], 0.5f, 1e-6f);
    EXPECT_NEAR(circle.poly[1], 0, 1e-6f);
    EXPECT_NEAR(circle.poly[12], 1, 1e-6f);
    EXPECT_NEAR(circle.poly[13], 0.5f, 1e-6f);
}

}  // namespace
}  // namespace zul
