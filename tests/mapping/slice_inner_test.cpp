// tests/mapping/slice_inner_test.cpp: the part of a slice its edge leaves whole or empty, checked
// against distances measured here at many points of every rectangle found.
#include "mapping/slice_inner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mapping/shape_presets.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul {
namespace {

// The distance from the shape's edge, positive inside, measured directly: nearest edge point of
// the outline and its crossing count, or the circle's and ring's radii.
double measured(int kind, float ring, float aspect, const std::vector<float>& outline, double u, double v) {
    const double r = std::hypot(u - 0.5, v - 0.5);
    if (kind == 0) return std::min({u * aspect, (1 - u) * aspect, v, 1 - v});
    if (kind == 1) return 0.5 - r;
    if (kind == 2) return ring * 0.5 - std::abs(r - (0.5 - ring * 0.5));
    const size_t n = outline.size() / 2;
    double nearest = 1e9;
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const double ax = outline[2 * i] * aspect, ay = outline[2 * i + 1];
        const double bx = outline[2 * ((i + 1) % n)] * aspect, by = outline[2 * ((i + 1) % n) + 1];
        const double px = u * aspect, py = v;
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        const double t = std::clamp(((px - ax) * (bx - ax) + (py - ay) * (by - ay)) / len2, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(px - ax - t * (bx - ax), py - ay - t * (by - ay)));
        if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) ++crossings;
    }
    return crossings % 2 ? nearest : -nearest;
}

struct Case {
    std::string name;
    int kind;
    float ring, aspect;
    std::vector<float> outline;
    EdgeLimits limits;
    int expect;  // 0: none, 1: whole, 2: empty
    float least;  // the least share of the square it covers when found
};

EdgeLimits whole(float from, float margin) {
    EdgeLimits l;
    l.wholeFrom = from;
    l.margin = margin;
    return l;
}

EdgeLimits band(float width, float margin) {
    EdgeLimits l;
    l.emptyFrom = width;
    l.margin = margin;
    return l;
}

TEST(SliceInner, RectanglesAreWholeOrEmptyEverywhereAndLarge) {
    Slice rounded;
    rounded.round = 0.3f;
    gridRect(rounded.grid, 0, 0, 0.5f, 0.5f);
    const std::vector<float> roundedOutline = slicePolygon(rounded, 16.0f / 9);
    Slice star;
    applyShape(star, *findShape("Star"));
    const std::vector<float> starOutline = slicePolygon(star, 1);
    Slice triangle;
    applyShape(triangle, *findShape("Triangle"));
    const std::vector<float> triangleOutline = slicePolygon(triangle, 1);
    ASSERT_GE(roundedOutline.size(), 6u);
    ASSERT_GE(starOutline.size(), 6u);

    const Case cases[] = {
        {"rounded rectangle", 3, 0, 16.0f / 9, roundedOutline, whole(0.006f, 0.02f), 1, 0.6f},
        {"rounded rectangle band", 3, 0, 16.0f / 9, roundedOutline, band(0.01f, 0.02f), 2, 0.6f},
        {"feathered rectangle", 0, 0, 0.5f, {}, whole(0.15f, 0.001f), 1, 0.2f},
        {"circle", 1, 0, 1, {}, whole(0.005f, 0.001f), 1, 0.4f},
        {"circle feathered past its centre", 1, 0, 1, {}, whole(0.5f, 0.001f), 0, 0},
        {"ring", 2, 0.2f, 1, {}, whole(0.005f, 0.001f), 2, 0.12f},
        {"star", 3, 0, 1, starOutline, whole(0.01f, 0.02f), -1, 0},
        {"triangle", 3, 0, 1.4f, triangleOutline, whole(0.004f, 0.01f), -1, 0},
    };
    for (const Case& c : cases) {
        const std::vector<float> dist = cellDistances(c.kind, c.ring, c.aspect, c.outline);
        ASSERT_EQ(dist.size(), static_cast<size_t>(kInnerCells * kInnerCells));
        const InnerRect r = innerRect(dist, cellReach(c.kind, c.aspect), c.limits);
        if (c.expect >= 0) {
            EXPECT_EQ(r.found() ? (r.empty ? 2 : 1) : 0, c.expect) << c.name;
        }
        if (!r.found()) continue;
        EXPECT_TRUE(r.i0 >= 1 && r.j0 >= 1 && r.i1 <= kInnerCells - 1 && r.j1 <= kInnerCells - 1) << c.name;
        const float share = static_cast<float>((r.i1 - r.i0) * (r.j1 - r.j0)) / (kInnerCells * kInnerCells);
        EXPECT_GE(share, std::max(c.least, 0.1f)) << c.name;
        // Every point of the rectangle, its border included, is as far inside as it must be.
        constexpr int kSteps = 150;
        double worst = 1e9;
        for (int y = 0; y <= kSteps; ++y)
            for (int x = 0; x <= kSteps; ++x) {
                const double u = (r.i0 + (r.i1 - r.i0) * static_cast<double>(x) / kSteps) / kInnerCells;
                const double v = (r.j0 + (r.j1 - r.j0) * static_cast<double>(y) / kSteps) / kInnerCells;
                const double d = measured(c.kind, c.ring, c.aspect, c.outline, u, v);
                const EdgeLimits& l = c.limits;
                // How far the point is from the limit it must keep (negative: it breaks it).
                const double spare = r.empty ? std::max(l.emptyBelow - d, d - l.emptyFrom) : d - l.wholeFrom;
                worst = std::min(worst, spare - l.margin);
            }
        EXPECT_GE(worst, 0.0) << c.name << (r.empty ? " (empty)" : " (whole)");
    }
}

}  // namespace
}  // namespace zul
