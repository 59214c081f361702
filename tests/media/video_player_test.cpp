// Video files made with the ffmpeg command, played for real: opening and its messages, loops checked
// by the frame number each picture carries, hold and stop, far seeks, files without a duration.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/gl.h"
#include "media/video_player.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

std::string video(const test::VideoSpec& spec) {
    std::string log;
    std::string path = test::testVideo(spec, &log);
    EXPECT_FALSE(path.empty()) << log;
    return path;
}

test::VideoSpec numbered(double seconds = 10) {
    test::VideoSpec s;
    s.seconds = seconds;
    return s;
}

// The frame number of the player's texture, -2 before the first frame.
int shownFrame(VideoPlayer& p) {
    const GLuint tex = p.texture();
    if (!tex) return -2;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    std::vector<uint8_t> px(static_cast<size_t>(p.width) * p.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return test::frameNumberIn(px.data(), p.width, p.height);
}

// A picture stream in a codec this machine can write but not read (a home computer's character
// graphics): what a user meets with a video of an exotic format.
static std::string undecodableVideo(const test::TempDir& dir) {
    const std::string path = dir.str() + "exotic.mkv";
    const int status = test::runQuiet("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                                 "testsrc=s=320x200:d=1", "-c:v", "a64multi", path});
    EXPECT_EQ(status, 0) << "ffmpeg could not write " << path;
    return path;
}

TEST(VideoPlayer, OpensFilesAndSaysWhyNot) {
    test::TempDir dir;
    test::VideoSpec mkv = numbered(2), raw = numbered(2), silent = numbered(2), sound = numbered(1);
    mkv.extension = "mkv";
    raw.extension = "h264";
    raw.tone = false;
    silent.tone = false;
    sound.picture = false;
    sound.extension = "wav";
    struct Row {
        std::string path;
        const char* error;  // null: opens
        double duration;
        bool hasSound;
    };
    const Row rows[] = {
        {video(numbered()), nullptr, 10, true},
        {video(mkv), nullptr, 2.023, true},  // only the container states a duration
        {video(raw), nullptr, 0, false},      // no duration and no start time at all
        {video(silent), nullptr, 2, false},
        {video(sound), "No video in this file", 0, false},
        {undecodableVideo(dir), "This video format is not supported", 0, false},
        {dir.str() + "missing.mp4", "Could not open the file", 0, false},
        {dir.write("notes.mp4", "not a video at all\n"), "Could not open the file", 0, false},
        // Only local files: the library's other protocols are refused.
        {"http://127.0.0.1:9/clip.mp4", "Could not open the file", 0, false},
        {"pipe:0", "Could not open the file", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        VideoPlayer p;
        std::string err;
        const bool ok = p.open(r.path, &err);
        EXPECT_EQ(ok, r.error == nullptr);
        EXPECT_EQ(err, r.error ? r.error : "");
        if (!ok) continue;
        EXPECT_EQ(p.width, 320);
        EXPECT_EQ(p.height, 180);
        EXPECT_NEAR(p.duration, r.duration, 0.01);
        EXPECT_EQ(p.hasSound, r.hasSound);
        EXPECT_EQ(p.codecName, "h264");
        EXPECT_FALSE(p.hardwareDecoding);  // no video device here: software decoding
    }
}

struct PlayVideo : ::testing::Test {
    void SetUp() override { ZUL_REQUIRE_GL(); }
};

TEST_F(PlayVideo, LoopsFromInToOutByFrameNumber) {
    VideoPlayer p;
    ASSERT_TRUE(p.open(video(numbered()), nullptr));
    p.frameWait = 5;
    p.restart(5.0);
    std::vector<int> shown;
    for (int i = 0; i < 80; ++i) {  // 2.4 s of media: more than two passes of 5.0 .. 6.0 s
        p.update(0.03, 1, 5.0, 6.0, 0);
        shown.push_back(shownFrame(p));
    }
    ASSERT_EQ(shown.front(), 125);
    int wraps = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(shown[i], 125);
        EXPECT_LE(shown[i], 151);  // the frame at the out point may show for one step
        if (shown[i] < shown[i - 1]) {
            ++wraps;
            EXPECT_EQ(shown[i], 125);  // each pass starts with the first frame at or after 5.0 s
        } else {
            EXPECT_LE(shown[i] - shown[i - 1], 1);
        }
    }
    EXPECT_EQ(wraps, 2);
}

TEST_F(PlayVideo, PlaysOnceThenHoldsOrAsksToStop) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        VideoPlayer p;
        ASSERT_TRUE(p.open(video(numbered()), nullptr));
        p.frameWait = 5;
        p.restart(9.0);
        for (int i = 0; i < 60; ++i) p.update(0.04, 1, 9.0, 10.0, mode);  // 2.4 s past a 1 s part
        EXPECT_TRUE(p.ended);
        EXPECT_EQ(p.stopRequest, mode == 2);
        EXPECT_DOUBLE_EQ(p.playhead, 10.0);
        EXPECT_EQ(shownFrame(p), 249);  // the last frame stays

        p.restart(9.0);
        EXPECT_FALSE(p.ended);
        EXPECT_FALSE(p.stopRequest);
        p.update(0.04, 1, 9.0, 10.0, mode);
        EXPECT_EQ(shownFrame(p), 226);
    }
}

TEST_F(PlayVideo, FarSeekShowsNoFrameOfTheOldPlace) {
    VideoPlayer p;
    ASSERT_TRUE(p.open(video(numbered()), nullptr));
    auto live = [&](double seconds, auto&& each) {  // live play: wall-clock steps, no waiting
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            p.update(0.015, 1, 0, 10, 0);
            if (!each(shownFrame(p))) return;
        }
    };
    int before = -2;
    live(5, [&](int n) {
        before = n;
        return n < 10;
    });
    ASSERT_GE(before, 10) << "the video did not play";
    p.restart(8.0);
    int after = before;
    live(5, [&](int n) {
        EXPECT_TRUE(n == before || n >= 200) << "frame " << n << " after seeking from " << before << " to 200";
        after = n;
        return n < 200;
    });
    EXPECT_GE(after, 200);
    EXPECT_LE(after, 215);
}

TEST_F(PlayVideo, FileWithoutDurationEndsAfterItsLastFrame) {
    test::VideoSpec raw = numbered(2);
    raw.extension = "h264";
    raw.tone = false;
    VideoPlayer p;
    ASSERT_TRUE(p.open(video(raw), nullptr));
    ASSERT_EQ(p.duration, 0);
    p.frameWait = 5;
    for (int i = 0; i < 70 && !p.ended; ++i) p.update(0.04, 1, 0, 1e9, 1);
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(shownFrame(p), 49);
    EXPECT_NEAR(p.lastFrameTime(), 1.96, 1e-6);  // a stream without a start time starts at 0
    EXPECT_NEAR(p.playhead, 2.0, 1e-6);

    p.restart(0);  // and plays again from the start
    p.update(0.04, 1, 0, 1e9, 1);
    EXPECT_EQ(shownFrame(p), 1);
}

}  // namespace
}  // namespace zul
