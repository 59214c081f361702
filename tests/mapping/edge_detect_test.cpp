// tests/mapping/edge_detect_test.cpp: preparing photos, snapping points to edges and the overlay.
#include "mapping/edge_detect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/mapping/edge_photos.h"

namespace zul {
namespace {

using test::doorPhoto;
using test::kDoor;
using test::kWall;
using test::Picture;
using test::preparePixels;

TEST(EdgeDetect, AnalysisSize) {
    struct Case { int w, h, aw, ah; };
    for (Case c : {Case{2000, 1000, 256, 128}, Case{10, 5, 10, 8}, Case{1000, 3000, 85, 256},
                   Case{256, 100, 256, 100}, Case{3, 3, 8, 8}}) {
        const EdgeImage img = preparePixels(Picture(c.w, c.h, kWall));
        EXPECT_EQ(img.w, c.aw) << c.w << "x" << c.h;
        EXPECT_EQ(img.h, c.ah) << c.w << "x" << c.h;
        EXPECT_EQ(img.lum.size(), size_t(c.aw) * c.ah);
        EXPECT_EQ(img.edge.size(), size_t(c.aw) * c.ah);
        EXPECT_TRUE(img.path.empty());
    }
}

TEST(EdgeDetect, ColourSpaceAndEdgesOfAPreparedPhoto) {
    const EdgeImage img = preparePixels(doorPhoto());
    const size_t wall = 10 * size_t(img.w) + 10, door = 100 * size_t(img.w) + 128, at = 100 * size_t(img.w);
    const float Y = 0.299f * 205 + 0.587f * 192 + 0.114f * 170;
    EXPECT_NEAR(img.lum[wall], Y, 1e-3);
    EXPECT_NEAR(img.cb[wall], (170 - Y) * 0.564f, 1e-3);
    EXPECT_NEAR(img.cr[wall], (205 - Y) * 0.713f, 1e-3);
    EXPECT_NEAR(img.edge[wall], 0, 1e-3);
    EXPECT_NEAR(img.edge[door], 0, 1e-3);
    // The blur spreads the door's left side over analysis columns 94..97: strong edges there only.
    for (int x = 90; x < 102; ++x) {
        if (x >= 94 && x <= 97)
            EXPECT_GT(img.edge[at + x], 10.0f) << x;
        else
            EXPECT_NEAR(img.edge[at + x], 0, 1e-3) << x;
    }
    // Border rows and columns copy their inner neighbours.
    EXPECT_EQ(img.edge[95], img.edge[size_t(img.w) + 95]);
    EXPECT_EQ(img.edge[at], img.edge[at + 1]);
}

TEST(EdgeDetect, PrepareReadsAPhotoFileAndKeepsItsPath) {
    test::TempDir dir;
    const Picture photo = doorPhoto();
    const std::string path = dir.str() + "door.png";
    ASSERT_TRUE(writePng(path, photo.w, photo.h, photo.rgba.data(), nullptr));
    EdgeImage img;
    std::string err;
    ASSERT_TRUE(edgePrepare(path, img, &err)) << err;
    EXPECT_EQ(img.path, path);
    const EdgeImage direct = preparePixels(photo);
    EXPECT_EQ(img.w, direct.w);
    EXPECT_EQ(img.h, direct.h);
    EXPECT_EQ(img.edge, direct.edge);
}

TEST(EdgeDetect, UnreadablePhotoFailsAndChangesNothing) {
    test::TempDir dir;
    const std::string garbage = dir.write("broken.png", "this is not a picture");
    EdgeImage img = preparePixels(doorPhoto());
    img.path = "earlier.png";
    const EdgeImage before = img;
    for (const std::string& path : {garbage, dir.str() + "missing.jpg"}) {
        std::string err;
        EXPECT_FALSE(edgePrepare(path, img, &err)) << path;
        EXPECT_FALSE(err.empty()) << path;
        EXPECT_FALSE(edgePrepare(path, img, nullptr)) << path;
        EXPECT_EQ(img.path, before.path);
        EXPECT_EQ(img.w, before.w);
        EXPECT_EQ(img.h, before.h);
        EXPECT_EQ(img.edge, before.edge);
        EXPECT_EQ(img.lum, before.lum);
    }
}

TEST(EdgeDetect, SnapPullsOntoANearbyEdgeAndLeavesFlatAreas) {
    const EdgeImage img = preparePixels(doorPhoto());
    // Two analysis pixels inside the door's left side: snaps to its strongest edge column.
    float x = 99.5f / 256, y = 100.5f / 192;
    edgeSnap(img, x, y, 5);
    EXPECT_NEAR(x * 256, 96, 1.01);
    EXPECT_NEAR(y * 192, 100.5f, 2.01);
    EXPECT_GT(img.edge[size_t(y * 192) * 256 + size_t(x * 256)], 20.0f);
    // In the middle of the wall nothing is within reach.
    float fx = 30.3f / 256, fy = 100.2f / 192;
    edgeSnap(img, fx, fy, 5);
    EXPECT_EQ(fx, 30.3f / 256);
    EXPECT_EQ(fy, 100.2f / 192);
}

TEST(EdgeDetect, SnapNeverLandsOnTheOutermostPixels) {
    Picture p(320, 240, kWall);
    p.fill(0, 100, 140, 240, kDoor);  // an edge meets the left border at analysis row 80
    const EdgeImage img = preparePixels(p);
    float x = 0, y = 80.0f / 192;
    edgeSnap(img, x, y, 5);
    EXPECT_GE(x, 1.5f / 256 - 1e-6f);
    EXPECT_NE(y, 80.0f / 192);  // it did move onto the edge
}

TEST(EdgeDetect, OverlayShowsTheEdgesInTeal) {
    const EdgeImage img = preparePixels(doorPhoto());
    const std::vector<uint32_t> px = edgeOverlay(img, 1);
    ASSERT_EQ(px.size(), size_t(img.w) * img.h);
    const uint32_t teal = 40u | 230u << 8 | 230u << 16;
    EXPECT_EQ(px[10 * img.w + 10], teal);  // flat wall: transparent
    const size_t strongest = std::max_element(img.edge.begin(), img.edge.end()) - img.edge.begin();
    ASSERT_GE(img.edge[strongest], 31.5f);
    EXPECT_EQ(px[strongest], teal | 255u << 24);
    // A faint panel (a small change of brightness) shows at sensitivity 1, not at 0.
    Picture faint(320, 240, kWall);
    faint.fill(100, 80, 220, 160, {215, 202, 180});
    const EdgeImage f = preparePixels(faint);
    const size_t side = 100 * size_t(f.w) + 79;  // on the panel's left side (analysis column 80)
    ASSERT_GT(f.edge[side], 1.5f);
    ASSERT_LT(f.edge[side], 11.5f);
    EXPECT_GT(edgeOverlay(f, 1)[side] >> 24, 0u);
    EXPECT_EQ(edgeOverlay(f, 0)[side] >> 24, 0u);
}

}  // namespace
}  // namespace zul
