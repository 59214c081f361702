// --render to a video: every picture of the fixed clock, each the same as the PNG render of its
// time (exactly in FFV1, within H.264's loss), and the sound of the show's videos in time with
// their pictures; the cases it refuses with a sentence.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"
#include "tests/support/video_readback.h"

namespace zul {
namespace {

struct RecordRender : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    std::string showOf(const nlohmann::json& clip, const std::string& name) {
        nlohmann::json doc = {{"app", "Mervok Visual Engine"}, {"version", 2},   {"width", 320},
                              {"height", 180},                 {"columns", 1},  {"bpm", 120},
                              {"layers", {{{"name", "Layer 1"}, {"active", 0}, {"clips", {clip}}}}}};
        return dir.write(name, doc.dump());
    }
    // A moving pattern drawn by the graphics card.
    std::string patternShow() {
        return showOf({{"kind", "generator"}, {"generator", "Plasma"}, {"name", "Plasma"}}, "plasma.zul.json");
    }
    int run(const std::vector<std::string>& args, std::string* err) {
        return test::runProgram(args, {"PULSE_SERVER=unix:" + dir.str() + "no-server"}, 240, err);
    }
    // The PNG render of `show` at `time`, RGBA top down.
    std::vector<uint8_t> png(const std::string& show, const std::string& time) {
        const std::string out = dir.str() + "at_" + time + ".png";
        std::string err;
        EXPECT_EQ(run({"--render", show, out, "--time", time}, &err), 0) << err;
        int w = 0, h = 0, n = 0;
        uint8_t* px = stbi_load(out.c_str(), &w, &h, &n, 4);
        std::vector<uint8_t> pixels;
        if (px) pixels.assign(px, px + static_cast<size_t>(w) * h * 4);
        stbi_image_free(px);
        return pixels;
    }
};

TEST_F(RecordRender, EveryPictureIsThePngRenderOfItsTime) {
    const std::string show = patternShow();
    std::string err;
    // Lossless: pictures 0, 1, 16 and the last are exactly the PNG renders of their times.
    const std::string mkv = dir.str() + "plasma.mkv";
    ASSERT_EQ(run({"--render", show, mkv, "--duration", "1", "--fps", "30"}, &err), 0) << err;
    test::ReadVideo v;
    ASSERT_TRUE(test::readVideo(mkv, &v, &err)) << err;
    EXPECT_EQ(v.videoCodec, "ffv1");
    ASSERT_EQ(v.width, 320);
    ASSERT_EQ(v.height, 180);
    ASSERT_EQ(v.frames.size(), 30u);
    EXPECT_NEAR(v.duration, 1.0, 0.04);
    for (int k : {0, 1, 16, 29}) {
        char time[16];
        std::snprintf(time, sizeof time, "%g", k / 30.0);
        const std::vector<uint8_t> want = png(show, time);
        ASSERT_EQ(want.size(), v.frames[k].size());
        EXPECT_EQ(test::maxRgbDifference(v.frames[k].data(), want.data(), 320 * 180), 0) << "picture " << k;
    }
    EXPECT_GT(test::meanRgbDifference(v.frames[0].data(), v.frames[29].data(), 320 * 180), 2) << "the pattern moves";

    // H.264: 3 s at 30 pictures a second are 90 pictures; picture 45 is the render of 1.5 s.
    const std::string mp4 = dir.str() + "plasma.mp4";
    ASSERT_EQ(run({"--render", show, mp4, "--duration", "3", "--fps", "30"}, &err), 0) << err;
    ASSERT_TRUE(test::readVideo(mp4, &v, &err)) << err;
    EXPECT_EQ(v.videoCodec, "h264");
    EXPECT_EQ(v.audioCodec, "aac");
    ASSERT_EQ(v.frames.size(), 90u);
    EXPECT_NEAR(v.duration, 3.0, 0.04);
    const std::vector<uint8_t> half = png(show, "1.5");
    ASSERT_EQ(half.size(), v.frames[45].size());
    EXPECT_LT(test::meanRgbDifference(v.frames[45].data(), half.data(), 320 * 180), 3.0);
    EXPECT_GT(test::meanRgbDifference(v.frames[44].data(), half.data(), 320 * 180),
              test::meanRgbDifference(v.frames[45].data(), half.data(), 320 * 180))
        << "the neighbour is further from it";
}

// A video that flashes white as it beeps, played by the show: in the recording every flash and
// its beep are within one picture of each other, in both formats and at both frame rates.
TEST_F(RecordRender, TheSoundOfVideosStaysWithTheirPictures) {
    test::VideoSpec source;
    source.seconds = 4;
    source.fps = 30;
    source.width = 160;
    source.height = 90;
    source.flashes = true;
    std::string log;
    const std::string video = test::testVideo(source, &log);
    ASSERT_FALSE(video.empty()) << log;
    const std::string show = showOf({{"kind", "video"}, {"path", video}, {"name", "Flashes"}}, "flashes.zul.json");
    struct Case {
        const char* name;
        const char* fps;
    };
    for (const Case& c : {Case{"flashes.mp4", "30"}, Case{"flashes.mkv", "60"}}) {
        SCOPED_TRACE(c.name);
        const std::string out = dir.str() + c.name;
        std::string err;
        ASSERT_EQ(run({"--render", show, out, "--duration", "3", "--fps", c.fps, "--size", "160x90"}, &err), 0) << err;
        test::ReadVideo v;
        ASSERT_TRUE(test::readVideo(out, &v, &err)) << err;
        const double fps = std::atof(c.fps);
        ASSERT_EQ(v.frames.size(), size_t(3 * fps));
        EXPECT_NEAR(v.sound.size() / 2.0, 3 * 48000, 48000 / fps + 1024);
        // Flashes start at 0.5, 1.5 and 2.5 s.
        int flashes = 0;
        bool white = false;
        long beepFrom = 0;
        for (size_t k = 0; k < v.frames.size(); ++k) {
            const uint8_t* px = v.frames[k].data();
            const bool now = px[(45 * 160 + 80) * 4] > 200;
            if (now && !white) {
                const double seen = k / fps;
                const long beep = test::firstLoudFrame(v.sound, 0.1f, beepFrom);
                ASSERT_GE(beep, 0) << "no beep for the flash at " << seen;
                EXPECT_NEAR(beep / 48000.0, seen, 1 / fps + 0.001) << "the flash at " << seen;
                EXPECT_NEAR(seen, 0.5 + flashes, 1 / fps + 0.001);
                beepFrom = beep + 4800 + 2400;  // past this beep (0.1 s) and its tail
                ++flashes;
            }
            white = now;
        }
        EXPECT_EQ(flashes, 3);
    }
}

// A file that cannot be made stops the render before any picture is drawn (the command line's
// refusals are command_line_test's).
TEST_F(RecordRender, AFolderThatIsNotThereIsSaid) {
    const std::string show = patternShow();
    const std::string missing = dir.str() + "missing/out.mp4";
    std::string err;
    EXPECT_EQ(run({"--render", show, missing, "--duration", "1"}, &err), 1);
    EXPECT_NE(err.find("Could not write " + missing + ": the folder does not exist"), std::string::npos) << err;
    EXPECT_NE(run({"--render", show, dir.str() + "a.mp4"}, &err), 0);
    EXPECT_NE(err.find("--render to a video needs --duration SECONDS"), std::string::npos) << err;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"plasma.zul.json"});
}

}  // namespace
}  // namespace zul
