// The read-back ring of recordings: pictures come out oldest first, with their numbers and their
// pixels as drawn (rows bottom up), a fourth picture while three are untaken is refused (dropped,
// never waited for), and the end of a recording takes every picture still in flight.
#include <gtest/gtest.h>

#include <vector>

#include "engine/frame_capture.h"
#include "engine/gl.h"
#include "engine/gl_objects.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

// A 4 x 2 target: the bottom row red with `shade` in green, the top row blue. Texture rows go
// bottom up, as the read-back gives them.
void paint(Target& t, uint8_t shade) {
    t.ensure(4, 2);
    std::vector<uint8_t> rows;
    for (int i = 0; i < 4; ++i) rows.insert(rows.end(), {255, shade, 0, 255});
    for (int i = 0; i < 4; ++i) rows.insert(rows.end(), {0, 0, 255, 255});
    uploadTexture(t.tex, 4, 2, rows.data());
}

TEST(FrameCapture, PicturesComeOutInOrderAndAFullRingDropsInsteadOfWaiting) {
    ZUL_REQUIRE_GL();
    Target t;
    FrameCapture c;
    captureResize(c, 4, 2);
    for (int k = 0; k < 3; ++k) {
        paint(t, static_cast<uint8_t>(40 * k));
        ASSERT_TRUE(captureStart(c, t, 10 + k));
    }
    EXPECT_EQ(captureInFlight(c), 3);
    paint(t, 200);
    EXPECT_FALSE(captureStart(c, t, 13)) << "three pictures untaken: the fourth is dropped";

    std::vector<int64_t> tags;
    std::vector<uint8_t> greens;
    glFinish();
    int64_t tag = 0;
    const uint8_t* px = captureTake(c, &tag);
    ASSERT_NE(px, nullptr) << "finished copies can be taken";
    tags.push_back(tag);
    greens.push_back(px[1]);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[4 * 4 + 2], 255) << "the second row up is the top row";
    EXPECT_EQ(captureTake(c, &tag), nullptr) << "one mapped at a time";
    captureDone(c);
    ASSERT_TRUE(captureStart(c, t, 13)) << "a taken buffer is free again";
    captureDrain(c, [&](const uint8_t* p, int64_t n) {
        tags.push_back(n);
        greens.push_back(p[1]);
    });
    EXPECT_EQ(tags, (std::vector<int64_t>{10, 11, 12, 13}));
    EXPECT_EQ(greens, (std::vector<uint8_t>{0, 40, 80, 200}));
    EXPECT_EQ(captureInFlight(c), 0);

    Target other;
    other.ensure(8, 8);
    EXPECT_FALSE(captureStart(c, other, 14)) << "a picture of another size is refused";
    other.release();
    releaseCapture(c);
    t.release();
    EXPECT_EQ(c.pbo[0], 0u);
}

}  // namespace
}  // namespace zul
