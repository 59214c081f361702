// --render of shows that play videos: the picture of a given time shows the frame of that time
// (read from the frame number the test video carries), from the clip's in point, the same on
// every run, and also where no sound server runs.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/files/files_test_support.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

struct VideoRender : ::testing::Test {
    test::TempDir dir;
    std::string video;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string log;
        video = test::testVideo(test::VideoSpec{}, &log);  // 10 s, 25 fps, numbered, with a tone
        ASSERT_FALSE(video.empty()) << log;
    }
    // A 320 x 180 show whose only layer plays the video from the start of the run.
    std::string show(float in) {
        nlohmann::json clip = {{"kind", "video"}, {"path", video}, {"in", in}, {"name", "Numbers"}};
        nlohmann::json doc = {{"app", "Mervok Visual Engine"}, {"version", 2},   {"width", 320},
                              {"height", 180},                 {"columns", 1},  {"bpm", 120},
                              {"layers", {{{"name", "Layer 1"}, {"active", 0}, {"clips", {clip}}}}}};
        return dir.write("video_in_" + std::to_string(in) + ".zul.json", doc.dump());
    }
    // The frame number in the rendered picture; -1 when it cannot be read.
    int render(const std::string& showPath, const std::string& time, const std::string& out,
               const std::vector<std::string>& env = {}) {
        std::string err;
        const int status = test::runProgram({"--render", showPath, dir.str() + out, "--time", time}, env, 120, &err);
        EXPECT_EQ(status, 0) << err;
        int w = 0, h = 0, n = 0;
        uint8_t* px = stbi_load((dir.str() + out).c_str(), &w, &h, &n, 4);
        if (!px) return -1;
        const int frame = test::frameNumberIn(px, w, h);
        stbi_image_free(px);
        return frame;
    }
};

TEST_F(VideoRender, ShowsTheFrameOfItsTimeFromTheInPoint) {
    EXPECT_NEAR(render(show(0), "3", "start.png"), 75, 1);
    EXPECT_NEAR(render(show(0.5f), "3", "middle.png"), 200, 1);
    EXPECT_EQ(render(show(0), "0", "zero.png"), 0);
}

TEST_F(VideoRender, IsRepeatable) {
    const std::string s = show(0.2f);
    const int a = render(s, "2.5", "a.png");
    EXPECT_EQ(render(s, "2.5", "b.png"), a);
    EXPECT_EQ(test::fileText(dir.str() + "a.png"), test::fileText(dir.str() + "b.png"));
}

// Sound that no output drains must not hold the picture: the sound queue holds 3 s.
TEST_F(VideoRender, PlaysOnWithoutASoundServer) {
    const std::vector<std::string> env = {"PULSE_SERVER=unix:" + dir.str() + "no-server"};
    EXPECT_NEAR(render(show(0), "5", "late.png", env), 125, 1);
}

}  // namespace
}  // namespace zul
