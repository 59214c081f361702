// Video files made with the ffmpeg command, played for real: opening and its messages, loops checked
// by the frame number each picture carries, hold and stop, far seeks, files without a duration.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/media_file.h"
#include "core/paths.h"
#include "engine/gl.h"
#include "media/video_player.h"
#include "tests/support/gl_context.h"
#include "tests/support/hostile_media.h"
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
        {video(sound), "This file holds only sound: the program plays sound with a video's picture only", 0, false},
        {undecodableVideo(dir), "This video format is not supported", 0, false},
        {dir.str() + "missing.mp4", "Could not open the file", 0, false},
        {dir.write("notes.mp4", "not a video at all\n"), "This is not a video the program can read", 0, false},
        // Only local files: the library's other protocols are refused.
        {"http://127.0.0.1:9/clip.mp4", "Could not open the file", 0, false},
        {"pipe:0", "Could not open the file", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        VideoPlayer p;
        p.openWait = 30;  // the answer comes from open() even on a loaded machine
        std::string err;
        const bool ok = p.open(r.path, &err);
        EXPECT_EQ(ok, r.error == nullptr);
        EXPECT_EQ(err, r.error ? r.error : "");
        EXPECT_EQ(p.failure, err);
        EXPECT_FALSE(p.opening);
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


namespace hostile {

// A file made with the ffmpeg command from a generated picture: `input` is the lavfi source.
std::string made(const test::TempDir& dir, const std::string& name, const std::string& input,
                 const std::vector<std::string>& encode) {
    const std::string path = dir.str() + name;
    std::vector<std::string> args = {"-nostdin", "-y", "-loglevel", "error", "-f", "lavfi", "-i", input};
    args.insert(args.end(), encode.begin(), encode.end());
    args.push_back(path);
    EXPECT_EQ(test::runQuiet("ffmpeg", args), 0) << "ffmpeg could not write " << path;
    return path;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace hostile

// Every kind of hostile file a show or a drop may name: each plays what it can or ends up broken
// with a sentence, within a bound that only catches a hang.
TEST_F(PlayVideo, HostileFilesPlayWhatTheyCanOrSayWhyNot) {
    using hostile::made;
    test::TempDir dir;
    const std::string card = made(dir, "card.mkv", "testsrc=s=320x180:r=25:d=2", {"-c:v", "libx264", "-g", "10"});
    const std::string cardBytes = hostile::bytesOf(card);
    std::string corrupted = cardBytes;
    for (size_t i = corrupted.size() / 3; i < corrupted.size() / 3 + 4000; ++i) corrupted[i] = static_cast<char>(i * 7);
    const std::string moovLast = made(dir, "moov-last.mp4", "testsrc=s=320x180:d=2", {"-c:v", "libx264"});
    const std::string moovFirst =
        made(dir, "moov-first.mp4", "testsrc=s=320x180:d=2", {"-c:v", "libx264", "-movflags", "+faststart"});
    const std::string cutFirst = hostile::bytesOf(moovFirst), cutLast = hostile::bytesOf(moovLast);
    // The index and the codec's setup survive, every picture's bytes are zeros.
    std::string pictureless = cutFirst;
    const size_t mdat = pictureless.find("mdat");
    ASSERT_NE(mdat, std::string::npos);
    std::fill(pictureless.begin() + static_cast<std::ptrdiff_t>(mdat + 4), pictureless.end(), '\0');
    test::VideoSpec soundSpec;
    soundSpec.picture = false;
    soundSpec.extension = "wav";
    soundSpec.seconds = 1;
    std::string log;
    const std::string soundOnly = test::testVideo(soundSpec, &log);
    const std::string subtitles = dir.write("words.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    const std::string wordsOnly = dir.str() + "words-only.mkv";
    EXPECT_EQ(test::runQuiet("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-i", subtitles, wordsOnly}), 0);

    const char* kEither = "?";  // plays, or is broken with a sentence
    struct Row {
        std::string what, path;
        int width = 0, height = 0;  // plays at this size
        std::string error;          // else broken with a sentence starting so
    };
    std::vector<Row> rows = {
        {"1 x 1", made(dir, "dot.mkv", "testsrc=s=1x1:d=0.5", {"-c:v", "ffv1"}), 1, 1, ""},
        {"7 x 3", made(dir, "odd.mkv", "testsrc=s=7x3:d=0.5", {"-c:v", "ffv1"}), 7, 3, ""},
        {"1000 frames a second", made(dir, "fast.mp4", "testsrc=s=64x36:r=1000:d=0.3", {"-c:v", "libx264"}), 64, 36, ""},
        {"a frame every 1000 s", made(dir, "slow.mkv", "testsrc=s=64x36:r=1/1000:d=2000", {"-c:v", "ffv1"}), 64, 36, ""},
        {"wider than the largest texture", made(dir, "wide.mkv", "testsrc=s=1024x64:d=0.2", {"-c:v", "ffv1"}), 256, 16,
         ""},
        {"corrupted bytes", dir.write("corrupted.mkv", corrupted), 256, 144, kEither},
        {"truncated, index first", dir.write("cut-first.mp4", cutFirst.substr(0, cutFirst.size() / 2)), 256, 144,
         kEither},
        {"truncated, index last", dir.write("cut-last.mp4", cutLast.substr(0, cutLast.size() / 2)), 256, 144, kEither},
        {"empty", dir.write("empty.mp4", ""), 0, 0, kEmptyFileMessage},
        {"text named .mp4", dir.write("notes.mp4", "not a video at all\n"), 0, 0,
         "This is not a video the program can read"},
        {"a picture named .mp4, 30000 x 30000",
         dir.write("bomb.mp4", test::blackPng(30000, 30000)), 0, 0, "Nothing in this video could be decoded"},
        {"header claims 12000 x 9000",
         dir.write("claims.y4m", "YUV4MPEG2 W12000 H9000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(5000, '\x10')),
         0, 0, "This video is too large: 12000 x 9000 pixels"},
        {"12000 x 6000", made(dir, "huge.mkv", "color=black:s=12000x6000:d=0.04", {"-pix_fmt", "gray", "-c:v", "png"}),
         0, 0, "This video is too large: 12000 x 6000 pixels"},
        {"sound only", soundOnly, 0, 0, "This file holds only sound"},
        {"subtitles only", wordsOnly, 0, 0, "Nothing in this video could be decoded"},
        {"pictures gone", dir.write("pictureless.mp4", pictureless), 0, 0, "Nothing in this video could be decoded"},
        {"missing", dir.str() + "missing.mp4", 0, 0, kCouldNotOpenMessage},
    };
    for (const test::SpecialFile& f : test::specialFiles(dir.str(), "mp4"))
        rows.push_back({f.what, f.path, 0, 0, f.what == "symlink loop" ? kLinkLoopMessage : kNotAFileMessage});

    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto start = std::chrono::steady_clock::now();
        test::resetPeakMemory();
        {
            VideoPlayer p;
            p.maxSide = 256;
            p.openWait = 30;
            p.frameWait = 5;
            std::string err;
            const bool ok = p.open(r.path, &err);
            EXPECT_EQ(ok, !p.broken);
            for (int i = 0; ok && i < 50 && !p.broken && !p.hasTexture(); ++i) {
                p.update(0.04, 1, 0, p.duration, 0);
                p.texture();
            }
            if (r.error.empty()) {
                EXPECT_TRUE(p.hasTexture()) << p.failure;
                EXPECT_EQ(p.width, r.width);
                EXPECT_EQ(p.height, r.height);
            } else if (r.error == kEither) {
                EXPECT_TRUE(p.hasTexture() ? p.width == r.width && p.height == r.height : !p.failure.empty());
            } else {
                EXPECT_TRUE(p.broken);
                EXPECT_FALSE(p.hasTexture());
                EXPECT_EQ(p.failure.substr(0, r.error.size()), r.error);
            }
            if (!ok) {
                EXPECT_EQ(err, p.failure);
            }
        }
        EXPECT_LT(test::peakMemory(), int64_t{1536} << 20);
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 40);  // hang guard
    }
}

// The main thread never waits on a file longer than it was told to: the answer comes with a
// later poll(), and a file that takes longer than the decode thread may spend is given up.
TEST(VideoPlayer, OpensWithoutWaitingAndGivesUpOnSlowFiles) {
    const std::string path = video(numbered(2));
    {
        VideoPlayer p;
        p.openWait = 0;
        ASSERT_TRUE(p.open(path, nullptr));
        // Nearly always still opening; a loaded machine may have let the decode thread finish.
        if (p.opening) {
            EXPECT_EQ(p.width, 0);
            EXPECT_FALSE(p.hasTexture());
        }
        for (int i = 0; i < 3000 && p.opening; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            p.poll();
        }
        EXPECT_FALSE(p.opening);
        EXPECT_FALSE(p.broken) << p.failure;
        EXPECT_EQ(p.width, 320);
        EXPECT_NEAR(p.duration, 2, 0.01);
    }
    VideoPlayer slow;
    slow.openWait = 30;
    slow.openLimit = 0;  // any file takes longer than that
    std::string err;
    EXPECT_FALSE(slow.open(path, &err));
    EXPECT_EQ(err, "Opening this video took longer than 0 s, so it was given up");
}

}  // namespace
}  // namespace zul
