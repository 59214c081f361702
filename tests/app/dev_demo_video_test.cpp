// --demo-video: the editor at 1920 x 1080 going through its tour, written as a video that plays.
// The tour is cut to its first seconds (--duration) to keep the test short.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"
#include "tests/support/video_readback.h"

namespace zul {
namespace {

TEST(DemoVideo, WritesAPlayableVideoOfTheEditor) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string out = dir.str() + "demo.mp4";
    std::string err;
    ASSERT_EQ(test::runProgram({"--demo-video", out, "--duration", "0.5"},
                               {"PULSE_SERVER=unix:" + dir.str() + "no-server"}, 240, &err),
              0)
        << err;
    test::ReadVideo v;
    ASSERT_TRUE(test::readVideo(out, &v, &err, false)) << err;
    EXPECT_EQ(v.videoCodec, "h264");
    EXPECT_EQ(v.width, 1920);
    EXPECT_EQ(v.height, 1080);
    EXPECT_EQ(v.frameCount, 15);
    EXPECT_NEAR(v.duration, 0.5, 0.04);

    // The last picture is the editor: far from one flat colour.
    const std::string last = dir.str() + "last.png";
    ASSERT_EQ(test::runQuiet("ffmpeg", {"-v", "error", "-i", out, "-vf", "select=eq(n\\,14)", "-frames:v", "1", last}), 0);
    int w = 0, h = 0, n = 0;
    uint8_t* px = stbi_load(last.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    double sum = 0, sq = 0;
    const size_t count = static_cast<size_t>(w) * h * 3;
    for (size_t i = 0; i < count; ++i) {
        sum += px[i];
        sq += double(px[i]) * px[i];
    }
    stbi_image_free(px);
    const double mean = sum / count;
    EXPECT_GT(std::sqrt(sq / count - mean * mean), 15) << "a picture with controls and text";
}

}  // namespace
}  // namespace zul
