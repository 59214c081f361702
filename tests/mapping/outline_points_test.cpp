// The outline tools: more, fewer and evenly spaced points.
#include <gtest/gtest.h>

#include <cmath>

#include "mapping/outline_points.h"

namespace zul {
namespace {

// n points 0.3 radians apart on a circle of radius 0.4 around (0.5, 0.5), as flat x, y pairs. n =
// 0 gives an empty vector.
std::vector<float> points(int n) {
    std::vector<float> p;
    for (int i = 0; i < n; ++i) p.insert(p.end(), {0.5f + 0.4f * std::cos(i * 0.3f), 0.5f + 0.4f * std::sin(i * 0.3f)});
    return p;
}

TEST(OutlinePoints, MoreAndFewerCountsAsATable) {
    struct Row {
        bool more;
        int before, after;
    };
    // From the rows: 32 doubles to 64 but 33 is left alone. Fewer halves 6 to 3 and 7 to 4
    // (rounding up) but leaves 5 unchanged.
    const Row rows[] = {{true, 32, 64}, {true, 33, 33}, {true, 3, 6},   {true, 0, 0},
                        {false, 6, 3},  {false, 5, 5},  {false, 7, 4},  {false, 64, 32}};
    for (const Row& r : rows) {
        std::vector<float> p = points(r.before);
        const bool changed = r.more ? outlineMore(p) : outlineFewer(p);
        EXPECT_EQ(static_cast<int>(p.size()) / 2, r.after) << (r.more ? "more " : "fewer ") << r.before;
        // The return value is true exactly when the point count changed.
        EXPECT_EQ(changed, r.after != r.before);
    }
}

// More inserts a midpoint after every point, including the closing edge: (0.5, 0.5) lies between
// (1, 1) and the first point (0, 0). Fewer keeps the points at even positions, which undoes
// exactly that.
TEST(OutlinePoints, MoreInsertsMidpointsAndFewerKeepsTheEvenPoints) {
    std::vector<float> p{0, 0, 1, 0, 1, 1};
    ASSERT_TRUE(outlineMore(p));
    EXPECT_EQ(p, (std::vector<float>{0, 0, 0.5f, 0, 1, 0, 1, 0.5f, 1, 1, 0.5f, 0.5f}));
    ASSERT_TRUE(outlineFewer(p));
    EXPECT_EQ(p, (std::vector<float>{0, 0, 1, 0, 1, 1}));
}

// The first point stays where it is, and the rest are placed at equal distances along the closed
// perimeter. On the unit square 4 points, one per unit, fall back onto the corners.
TEST(OutlinePoints, EvenOutSpacesPointsAlongThePerimeter) {
    struct Row {
        const char* what;
        std::vector<float> before, after;
    };
    const Row rows[] = {
        {"square corners stay", {0, 0, 1, 0, 1, 1, 0, 1}, {0, 0, 1, 0, 1, 1, 0, 1}},
        // Eight points bunched on the top edge of the unit square: perimeter 4, one every 0.5.
        {"bunched points spread",
         {0, 0, 0.1f, 0, 0.2f, 0, 0.3f, 0, 0.4f, 0, 1, 0, 1, 1, 0, 1},
         {0, 0, 0.5f, 0, 1, 0, 1, 0.5f, 1, 1, 0.5f, 1, 0, 1, 0, 0.5f}},
        // A rectangle twice as wide as high, 6 points: perimeter 6, one every unit.
        {"six on a 2 x 1 box", {0, 0, 2, 0, 2, 1, 0, 1, 0, 0.5f, 0, 0.25f},
         {0, 0, 1, 0, 2, 0, 2, 1, 1, 1, 0, 1}},
        {"two points are left alone", {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const Row& r : rows) {
        std::vector<float> p = r.before;
        // The return value is true only for more than two points (more than 4 floats). A two-point
        // outline is left unchanged.
        EXPECT_EQ(outlineEven(p), r.before.size() > 4) << r.what;
        ASSERT_EQ(p.size(), r.after.size()) << r.what;
        for (size_t i = 0; i < p.size(); ++i) EXPECT_NEAR(p[i], r.after[i], 1e-5) << r.what << " [" << i << "]";
    }
}

}  // namespace
}  // namespace zul
