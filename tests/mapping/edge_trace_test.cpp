// tests/mapping/edge_trace_test.cpp: tracing objects in photos written by the test.
#include <gtest/gtest.h>

#include <algorithm>

#include "mapping/edge_detect.h"
#include "tests/mapping/edge_photos.h"

namespace zul {
namespace {

using test::doorPhoto;
using test::kDoor;
using test::kWall;
using test::Picture;
using test::preparePhoto;

struct Box { float x0 = 9, y0 = 9, x1 = -9, y1 = -9; };
Box bounds(const std::vector<float>& poly) {
    Box b;
    for (size_t i = 0; i + 1 < poly.size(); i += 2) {
        b.x0 = std::min(b.x0, poly[i]);
        b.x1 = std::max(b.x1, poly[i]);
        b.y0 = std::min(b.y0, poly[i + 1]);
        b.y1 = std::max(b.y1, poly[i + 1]);
    }
    return b;
}

// The outline's extreme points are analysis pixel centres of the object's outermost pixels: they
// must lie within one analysis pixel of the object's pixel range [x0, x1) x [y0, y1).
void expectOutlineAround(const std::vector<float>& poly, const EdgeImage& img, int x0, int y0, int x1,
                         int y1) {
    ASSERT_GE(poly.size(), 6u);
    const Box b = bounds(poly);
    const float px = 1.0f / img.w, py = 1.0f / img.h;
    EXPECT_NEAR(b.x0, (x0 + 0.5f) * px, px);
    EXPECT_NEAR(b.x1, (x1 - 0.5f) * px, px);
    EXPECT_NEAR(b.y0, (y0 + 0.5f) * py, py);
    EXPECT_NEAR(b.y1, (y1 - 0.5f) * py, py);
}

TEST(EdgeTrace, OutlineFollowsTheClickedDoor) {
    const EdgeImage img = preparePhoto(doorPhoto());
    const std::vector<float> click{0.5f, 0.6f, 1};
    for (int maxPoints : {4, 8, 24}) {
        SCOPED_TRACE(maxPoints);
        const std::vector<float> poly = edgeOutline(img, 0.6f, click, maxPoints);
        EXPECT_LE(poly.size(), 2u * maxPoints);
        expectOutlineAround(poly, img, 96, 48, 160, 176);
    }
    // Without grow marks the door still holds the centre of the photo.
    expectOutlineAround(edgeOutline(img, 0.6f, {}, 24), img, 96, 48, 160, 176);
    expectOutlineAround(edgeOutline(img, 0.6f, {0.05f, 0.05f, 0, 0.3f}, 24), img, 96, 48, 160, 176);
    // One point behaves as three.
    EXPECT_EQ(edgeOutline(img, 0.6f, click, 1), edgeOutline(img, 0.6f, click, 3));
    EXPECT_EQ(edgeOutline(img, 0.6f, click, 1).size(), 6u);
}

TEST(EdgeTrace, OutlineIsClockwiseOnScreen) {
    const EdgeImage img = preparePhoto(doorPhoto());
    const std::vector<float> poly = edgeOutline(img, 0.6f, {0.5f, 0.6f, 1}, 12);
    ASSERT_GE(poly.size(), 6u);
    double area2 = 0;  // the shoelace sum is positive for clockwise order when y points down
    for (size_t i = 0; i < poly.size(); i += 2) {
        const size_t j = (i + 2) % poly.size();
        area2 += poly[i] * poly[j + 1] - poly[j] * poly[i + 1];
    }
    EXPECT_NEAR(area2 / 2, (64.0 / 256) * (128.0 / 192), 0.02);
}

TEST(EdgeTrace, HoldBackMarksExcludeTheirSide) {
    // Grow at the top of the door, hold back at its bottom: the uniform door is split between them.
    const EdgeImage img = preparePhoto(doorPhoto());
    const float holdY = 160.0f / 192;
    const std::vector<float> poly = edgeOutline(img, 0.6f, {0.5f, 60.0f / 192, 1, 0.5f, holdY, 0}, 24);
    ASSERT_GE(poly.size(), 6u);
    const Box b = bounds(poly);
    EXPECT_LT(b.y1, holdY - 3.0f / 192);
    EXPECT_NEAR(b.y0, 48.5f / 192, 1.0f / 192);
}

TEST(EdgeTrace, ObjectTouchingTheBorderRunsAlongIt) {
    // A dark block in the bottom-left corner: most of the border is wall, so the border pixels
    // that look like the block are not seeded as outside.
    Picture p(320, 240, kWall);
    p.fill(0, 100, 140, 240, kDoor);  // analysis [0, 112) x [80, 192)
    const EdgeImage img = preparePhoto(p);
    const std::vector<float> poly = edgeOutline(img, 0.6f, {0.2f, 0.8f, 1}, 24);
    expectOutlineAround(poly, img, 0, 80, 112, 192);
}

TEST(EdgeTrace, NoOutlineWithoutAnObject) {
    struct Case { const char* what; Picture photo; std::vector<float> marks; };
    Picture speck(320, 240, kWall);
    speck.fill(158, 118, 161, 121, kDoor);  // 3 x 3 pixels, far under 0.4 % of the photo
    const Case cases[] = {
        {"uniform picture, centre", Picture(320, 240, kWall), {}},
        {"uniform picture, click", Picture(320, 240, kWall), {0.3f, 0.3f, 1}},
        {"tiny speck", speck, {0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(edgeOutline(preparePhoto(c.photo), 0.6f, c.marks, 24).empty()) << c.what;
    EXPECT_TRUE(edgeOutline(EdgeImage{}, 0.6f, {}, 24).empty());
}

}  // namespace
}  // namespace zul
