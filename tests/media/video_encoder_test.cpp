// tests/media/video_encoder_test.cpp: the recording encoder, read back with the ffmpeg command:
// every picture in place (exactly for FFV1), the sound in time with the pictures, pictures that
// cannot be taken dropped and counted, the fallback to the other format, and the bad cases: a
// folder that cannot be written and a disk that fills up while recording.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sched.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "media/video_encoder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_readback.h"

namespace zul {
namespace {

constexpr int kW = 160, kH = 120, kFps = 30;
constexpr int kFlashFrame = 15;  // white for three pictures, with a beep from the same instant

// A soft gradient with a square that moves a few pixels a picture; white around the flash.
std::vector<uint8_t> pattern(int k, int w = kW, int h = kH) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    const bool flash = k >= kFlashFrame && k < kFlashFrame + 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            const bool square = x >= 10 + 3 * k % (w - 40) && x < 40 + 3 * k % (w - 40) && y >= 30 && y < 60;
            p[0] = flash || square ? 255 : static_cast<uint8_t>(40 + x * 150 / w);
            p[1] = flash ? 255 : static_cast<uint8_t>(30 + y * 150 / h);
            p[2] = flash ? 255 : square ? 60 : 110;
            p[3] = 255;
        }
    return px;
}

// Pixels that change unpredictably from picture to picture, so that a lossless file grows fast.
std::vector<uint8_t> noise(int k) {
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    uint32_t s = 2463534242u + static_cast<uint32_t>(k) * 7919u;
    for (size_t i = 0; i < px.size(); ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        px[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(s);
    }
    return px;
}

// The sound of picture k: silence, and a 1 kHz beep for 0.1 s from the flash on.
std::vector<float> soundOf(int k) {
    const int from = k * 48000 / kFps, to = (k + 1) * 48000 / kFps;
    std::vector<float> s(static_cast<size_t>(to - from) * 2, 0.0f);
    const int beepFrom = kFlashFrame * 48000 / kFps, beepTo = beepFrom + 4800;
    for (int i = from; i < to; ++i)
        if (i >= beepFrom && i < beepTo) s[2 * (i - from)] = s[2 * (i - from) + 1] = 0.5f * std::sin(i * 2 * M_PI * 1000 / 48000);
    return s;
}

struct FormatCase {
    VideoFormat format;
    const char* name;
    const char* video;
    const char* audio;
    bool exact;
};

TEST(VideoEncoder, EveryPictureAndTheSoundInTimeInBothFormats) {
    for (const FormatCase& c : {FormatCase{VideoFormat::Mp4H264, "clip.mp4", "h264", "aac", false},
                                FormatCase{VideoFormat::MkvFfv1, "clip.mkv", "ffv1", "flac", true}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        EncoderSettings s;
        s.path = dir.str() + c.name;
        s.format = c.format;
        s.width = kW;
        s.height = kH;
        s.fps = kFps;
        VideoEncoder enc;
        std::string err;
        ASSERT_TRUE(enc.open(s, &err)) << err;
        EXPECT_TRUE(enc.note().empty());
        EXPECT_EQ(dir.entries().size(), 2u) << "the file and the room set aside beside it";
        constexpr int kFrames = 45;
        for (int k = 0; k < kFrames; ++k) {
            const std::vector<float> sound = soundOf(k);
            enc.pushSound(sound.data(), static_cast<int>(sound.size() / 2), k * 1600 / 48000.0);
            // Every other picture in OpenGL's row order: both orders end the same way up.
            std::vector<uint8_t> px = pattern(k);
            if (k % 2) {
                std::vector<uint8_t> flipped(px.size());
                for (int y = 0; y < kH; ++y)
                    std::memcpy(&flipped[static_cast<size_t>(kH - 1 - y) * kW * 4], &px[static_cast<size_t>(y) * kW * 4], kW * 4);
                px.swap(flipped);
            }
            ASSERT_TRUE(enc.pushFrame(px.data(), k % 2 == 1, k, true));
        }
        ASSERT_TRUE(enc.finish(&err)) << err;
        EXPECT_EQ(enc.framesWritten(), kFrames);
        EXPECT_EQ(enc.framesDropped(), 0);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{c.name}) << "the room set aside is given back";

        test::ReadVideo v;
        ASSERT_TRUE(test::readVideo(s.path, &v, &err)) << err;
        EXPECT_EQ(v.videoCodec, c.video);
        EXPECT_EQ(v.audioCodec, c.audio);
        ASSERT_EQ(v.width, kW);
        ASSERT_EQ(v.height, kH);
        ASSERT_EQ(v.frames.size(), size_t(kFrames));
        for (int k = 0; k < kFrames; ++k) {
            const std::vector<uint8_t> want = pattern(k);
            if (c.exact)
                EXPECT_EQ(test::maxRgbDifference(v.frames[k].data(), want.data(), kW * kH), 0) << "picture " << k;
            else
                EXPECT_LT(test::meanRgbDifference(v.frames[k].data(), want.data(), kW * kH), 3.0) << "picture " << k;
        }
        EXPECT_NEAR(v.duration, 1.5, 1.0 / kFps + 0.03);
        // The sound lasts as long as the pictures, and the beep starts with the flash.
        EXPECT_NEAR(v.sound.size() / 2.0, 1.5 * 48000, 1600);
        const long beep = test::firstLoudFrame(v.sound, 0.2f);
        EXPECT_NEAR(beep, kFlashFrame * 1600, 1600) << "within one picture of the flash";
    }
}

TEST(VideoEncoder, PicturesThatCannotBeTakenInTimeAreDroppedAndCounted) {
    test::TempDir dir;
    EncoderSettings s;
    s.path = dir.str() + "fast.mp4";
    s.width = 1920;
    s.height = 1080;
    s.sound = false;
    VideoEncoder enc;
    std::string err;
    ASSERT_TRUE(enc.open(s, &err)) << err;
    const std::vector<uint8_t> px(static_cast<size_t>(s.width) * s.height * 4, 90);
    constexpr int kPushed = 30;
    int taken = 0;
    for (int k = 0; k < kPushed; ++k) taken += enc.pushFrame(px.data(), true, k) ? 1 : 0;
    enc.countDropped(2);  // two the caller could not even read back
    ASSERT_TRUE(enc.finish(&err)) << err;
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, kPushed) << "handing over never waits for the encoder";
    EXPECT_EQ(enc.framesWritten(), taken);
    EXPECT_EQ(enc.framesDropped(), kPushed - taken + 2);
    test::ReadVideo v;
    ASSERT_TRUE(test::readVideo(s.path, &v, &err)) << err;
    EXPECT_EQ(v.frames.size(), size_t(taken));
}

TEST(VideoEncoder, AMissingEncoderFallsBackToTheOtherFormatAndSaysSo) {
    test::TempDir dir;
    pretendEncoderMissing("libx264");
    EXPECT_FALSE(formatAvailable(VideoFormat::Mp4H264));
    EncoderSettings s;
    s.path = dir.str() + "set.mp4";
    s.width = kW;
    s.height = kH;
    VideoEncoder enc;
    std::string err;
    const bool opened = enc.open(s, &err);
    pretendEncoderMissing("");
    ASSERT_TRUE(opened) << err;
    EXPECT_EQ(enc.settings().format, VideoFormat::MkvFfv1);
    EXPECT_EQ(enc.settings().path, dir.str() + "set.mkv");
    EXPECT_NE(enc.note().find("MKV (FFV1, lossless) instead"), std::string::npos) << enc.note();
    const std::vector<uint8_t> px = pattern(0);
    ASSERT_TRUE(enc.pushFrame(px.data(), false, 0, true));
    ASSERT_TRUE(enc.finish(&err)) << err;
    test::ReadVideo v;
    ASSERT_TRUE(test::readVideo(dir.str() + "set.mkv", &v, &err)) << err;
    EXPECT_EQ(v.videoCodec, "ffv1");
    EXPECT_EQ(v.frames.size(), 1u);
}

TEST(VideoEncoder, APlaceThatCannotBeWrittenIsSaidAndLeavesNothing) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path / "taken.mp4");
    dir.write("plain.txt", "text");
    struct Case {
        std::string path;
        std::string says;
    };
    for (const Case& c : {Case{dir.str() + "missing/clip.mp4", "the folder does not exist"},
                          Case{dir.str() + "taken.mp4", "a folder has that name"},
                          Case{dir.str() + "plain.txt/clip.mkv", "a part of the path is not a folder"}}) {
        EncoderSettings s;
        s.path = c.path;
        s.format = formatForPath(c.path);
        s.width = kW;
        s.height = kH;
        VideoEncoder enc;
        std::string err;
        EXPECT_FALSE(enc.open(s, &err)) << c.path;
        EXPECT_EQ(err, "Could not write " + c.path + ": " + c.says);
        EXPECT_FALSE(enc.running());
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"plain.txt", "taken.mp4"}));
    }
}

// Records noise onto a small disk of its own until it is full, in a child process (a private mount
// namespace needs a single thread when it is made); the file so far is copied out. Then tries to
// record onto a read-only disk. Writes to the pipe: "skip: why", or "pictures written|the
// sentence|the read-only disk's sentence".
void recordOntoASmallDisk(const std::string& dir, int pipeOut) {
    auto say = [&](const std::string& text) {
        if (write(pipeOut, text.data(), text.size()) < 0) _exit(2);
    };
    const std::string disk = dir + "disk";
    std::filesystem::create_directories(disk);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=3m") != 0) {
        say(std::string("skip: no private tmpfs here (it needs root): ") + std::strerror(errno));
        return;
    }
    EncoderSettings s;
    s.path = disk + "/noise.mkv";
    s.format = VideoFormat::MkvFfv1;
    s.width = kW;
    s.height = kH;
    s.reserveBytes = 1 << 20;
    VideoEncoder enc;
    std::string err;
    if (!enc.open(s, &err)) return say("open failed: " + err);
    std::vector<float> silence(3200, 0.0f);
    for (int k = 0; k < 400 && enc.running(); ++k) {
        enc.pushSound(silence.data(), 1600, k / 30.0);
        enc.pushFrame(noise(k).data(), false, k, true);
    }
    enc.finish(&err);
    std::error_code ec;
    std::filesystem::copy_file(s.path, dir + "noise.mkv", ec);
    const bool roomLeft = std::filesystem::exists(disk + "/.noise.mkv.room");
    // A folder nobody may write in, also root: a read-only disk.
    const std::string readOnly = dir + "readonly";
    std::filesystem::create_directories(readOnly);
    std::string refused = "the read-only disk could not be made";
    if (mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, "size=1m") == 0) {
        EncoderSettings r = s;
        r.path = readOnly + "/clip.mp4";
        r.format = VideoFormat::Mp4H264;
        VideoEncoder none;
        if (none.open(r, &refused)) refused = "a file was made on a read-only disk";
    }
    say(std::to_string(enc.framesWritten()) + "|" + err + "|" + refused + (roomLeft ? "|room left behind" : ""));
}

TEST(VideoEncoder, ADiskThatFillsUpStopsTheRecordingAndKeepsAPlayableFileAndAReadOnlyOneIsSaid) {
    test::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        recordOntoASmallDisk(dir.str(), fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
    const size_t bar = result.find('|');
    ASSERT_NE(bar, std::string::npos) << result;
    const int written = std::stoi(result.substr(0, bar));
    const size_t bar2 = result.find('|', bar + 1);
    ASSERT_NE(bar2, std::string::npos) << result;
    const std::string sentence = result.substr(bar + 1, bar2 - bar - 1);
    EXPECT_EQ(result.substr(bar2 + 1), "Could not write " + dir.str() + "readonly/clip.mp4: permission denied");
    EXPECT_EQ(sentence.rfind("The disk is full: the recording stopped at 0:0", 0), 0u) << sentence;
    EXPECT_NE(sentence.find("and the file so far is kept"), std::string::npos) << sentence;
    EXPECT_GT(written, 10);
    EXPECT_LT(written, 400);

    test::ReadVideo v;
    std::string err;
    ASSERT_TRUE(test::readVideo(dir.str() + "noise.mkv", &v, &err)) << err;
    ASSERT_EQ(v.frames.size(), size_t(written));
    const std::vector<uint8_t> last = noise(written - 1);
    EXPECT_EQ(test::maxRgbDifference(v.frames.back().data(), last.data(), kW * kH), 0) << "the last picture whole";
    // The sound ends with the pictures, give or take its last packet (FLAC's are 0.096 s).
    EXPECT_NEAR(v.duration, written / 30.0, 0.15);
}

}  // namespace
}  // namespace zul
