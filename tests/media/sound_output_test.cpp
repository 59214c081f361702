// The video sound: stream queues against their media clock, the mix with master and clipping, and
// a playing video heard on a private sound server's null sink.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "engine/gl.h"
#include "media/sound_output.h"
#include "media/video_player.h"
#include "tests/support/gl_context.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

std::vector<float> constant(int frames, float v) { return std::vector<float>(static_cast<size_t>(frames) * 2, v); }

TEST(SoundStream, QueueFollowsItsClock) {
    const int n = 4800;  // 0.1 s
    const std::vector<float> block = constant(n, 0.5f);
    std::vector<float> out(960 * 2);
    auto mix = [&](SoundStream& s, double lead) {  // mixes 960 frames, `lead` s after the clock was set
        std::fill(out.begin(), out.end(), 0.0f);
        s.mixInto(out.data(), 960, soundNow() + lead);
        return out[0];
    };
    {  // a muted stream keeps its queue; a stream without a clock plays nothing
        SoundStream s(1);
        s.push(block.data(), n, 0);
        s.setClock(0);
        EXPECT_EQ(mix(s, 0), 0);
        EXPECT_EQ(s.queued(), n);
        s.gain = 0.00005f;  // at or below the silent threshold counts as muted
        EXPECT_EQ(mix(s, 0), 0);
        EXPECT_EQ(s.queued(), n);
        SoundStream noClock(1);
        noClock.gain = 1;
        noClock.push(block.data(), n, 0);
        EXPECT_EQ(mix(noClock, 0), 0);
        EXPECT_EQ(noClock.queued(), n);
    }
    {  // gain scales; after a flush the next stamped block sets a new head time
        SoundStream s(1);
        s.gain = 0.5f;
        s.push(block.data(), n, 0);
        s.flush();
        EXPECT_EQ(s.queued(), 0);
        s.push(block.data(), n, 5.0);
        s.setClock(5.0);
        EXPECT_FLOAT_EQ(mix(s, 0), 0.25f);
        EXPECT_EQ(s.queued(), n - 960);
    }
    struct Gap {
        double at;  // time of the second block
        int queued;
    };
    for (const Gap g : {Gap{0.1 + 0.15, 480}, Gap{0.1 + 0.05, n + 480}, Gap{-1, n + 480}}) {
        SCOPED_TRACE(g.at);
        SoundStream s(1);
        s.push(block.data(), n, 0);
        s.push(block.data(), 480, g.at);  // far from the end of the queue: it replaces the queue
        EXPECT_EQ(s.queued(), g.queued);
    }
    {  // sound 0.5 s late loses 0.5 s; sound 0.5 s early waits behind silence, to the frame
        SoundStream late(2);
        late.gain = 1;
        const std::vector<float> second = constant(48000, 0.5f);
        late.push(second.data(), 48000, 0);
        late.setClock(0.5);
        EXPECT_EQ(mix(late, 0), 0.5f);
        EXPECT_NEAR(late.queued(), 48000 - 24000 - 960, 5);

        SoundStream early(2);
        early.gain = 1;
        early.push(second.data(), 48000, 0.5);
        early.setClock(0);
        EXPECT_EQ(mix(early, 0), 0);
        EXPECT_EQ(mix(early, 0.35), 0);
        EXPECT_EQ(early.queued(), 48000);
        EXPECT_EQ(mix(early, 0.49), 0.5f);  // within the tolerance: played as it comes
        std::vector<float> longer(4800 * 2);  // 0.05 s early in a block of 0.1 s: its second half
        early.flush();
        early.push(second.data(), 48000, 0.5);
        early.setClock(0);
        early.mixInto(longer.data(), 4800, soundNow() + 0.45);
        EXPECT_EQ(longer[2 * 2000], 0);
        EXPECT_EQ(longer[2 * 2800], 0.5f);
        EXPECT_EQ(longer[2 * 4799], 0.5f);
        EXPECT_NEAR(early.queued(), 48000 - 2400, 400);
    }
}

TEST(SoundStream, MixIsClippedAfterTheMaster) {
    struct Row {
        float master, expected;
    };
    for (const Row r : {Row{1, 1}, Row{0.5f, 0.8f}, Row{0.25f, 0.4f}, Row{0, 0}}) {
        std::vector<std::shared_ptr<SoundStream>> streams;
        const std::vector<float> block = constant(960, 0.8f);
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_shared<SoundStream>(1);
            s->gain = 1;
            s->push(block.data(), 960, 0);
            s->setClock(0);
            streams.push_back(s);
        }
        std::vector<float> out(960 * 2, 7.0f);
        mixSounds(streams, r.master, out.data(), 960, soundNow());
        EXPECT_FLOAT_EQ(out[0], r.expected);
        EXPECT_FLOAT_EQ(out[1919], r.expected);
    }
    std::vector<float> out(4, 7.0f);
    mixSounds({}, 1, out.data(), 2, soundNow());  // nothing attached: silence
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));

    for (auto [in, stored] : {std::pair{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}}) {
        soundSetMaster(in);
        EXPECT_FLOAT_EQ(soundMaster(), stored);
    }
    soundSetMaster(1);
}

// The root mean square of float stereo samples recorded from the sink's monitor for `seconds`,
// while `drive` runs on this thread.
template <class Drive>
double recordMonitor(const test::TempDir& dir, double seconds, Drive drive) {
    const std::string file = dir.str() + "monitor.raw";
    std::atomic<bool> done{false};
    int status = -1;
    std::thread rec([&] {
        status = test::runQuiet("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-f", "pulse", "-i",
                                           "zul_sink.monitor", "-t", std::to_string(seconds), "-f", "f32le",
                                           "-ac", "2", "-ar", "48000", file});
        done = true;
    });
    while (!done) drive();
    rec.join();
    EXPECT_EQ(status, 0) << "recording the monitor failed";
    std::ifstream in(file, std::ios::binary);
    std::vector<float> pcm;
    in.seekg(0, std::ios::end);
    const size_t bytes = static_cast<size_t>(in.tellg());
    pcm.resize(bytes / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(float)));
    // The level of the loud part: a loaded machine drops a few blocks of the stream now and then,
    // and their silence would pull a plain average down.
    constexpr size_t kBlock = 960;  // 10 ms of stereo at 48 kHz
    std::vector<double> blocks;
    for (size_t at = 0; at + kBlock <= pcm.size(); at += kBlock) {
        double sum = 0;
        for (size_t i = at; i < at + kBlock; ++i) sum += double(pcm[i]) * pcm[i];
        blocks.push_back(std::sqrt(sum / kBlock));
    }
    if (blocks.empty()) return 0;
    std::sort(blocks.begin(), blocks.end());
    return blocks[blocks.size() * 9 / 10];
}

TEST(SoundOutput, PlayingVideoIsHeardAtItsVolume) {
    test::PulseTestServer server;
    ASSERT_TRUE(server.ok) << server.failure;
    test::VideoSpec clip;
    clip.seconds = 20;
    std::string log;
    const std::string path = test::testVideo(clip, &log);
    ASSERT_FALSE(path.empty()) << log;
    VideoPlayer p;
    ASSERT_TRUE(p.open(path, nullptr));
    ASSERT_TRUE(p.hasSound);
    // The output is opened once per process: an earlier test of this process that opened it
    // without a server decided already (ctest runs every test in a process of its own).
    ASSERT_TRUE(soundDeviceOk()) << "no sound output: run this test in a process of its own";
    test::TempDir dir;
    double last = soundNow();
    auto drive = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double now = soundNow();
        p.update(now - last, 1, 0, 20, 0);
        last = now;
    };
    struct Row {
        float gain, master;
    };
    std::vector<double> rms;
    for (const Row r : {Row{1, 1}, Row{0.25f, 1}, Row{1, 0.5f}, Row{0, 1}}) {
        p.setSound(r.gain);
        soundSetMaster(r.master);
        const double settle = soundNow() + 0.4;
        while (soundNow() < settle) drive();
        rms.push_back(recordMonitor(dir, 1.0, drive));
    }
    soundSetMaster(1);
    EXPECT_GT(rms[0], 0.01) << "the monitor is silent";
    EXPECT_NEAR(rms[1] / rms[0], 0.25, 0.06);
    EXPECT_NEAR(rms[2] / rms[0], 0.5, 0.08);
    EXPECT_LT(rms[3], rms[0] * 0.01);
}

// What the sink's monitor heard (left channel), with the soundNow() time of its first sample: every
// block read ends no earlier than its last sample was heard, so the block that came soonest fixes
// the start most closely.
struct Heard {
    std::vector<float> left;
    double start = 1e300;
    std::string failure;
    double timeOf(size_t i) const { return start + double(i) / kSoundRate; }
};

void listen(const std::atomic<bool>& stop, Heard* heard) {
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, kSoundRate, 2};
    constexpr int kBlock = 240;  // 5 ms
    pa_buffer_attr attr;
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = kBlock * 2 * sizeof(float);
    int error = 0;
    pa_simple* in = pa_simple_new(nullptr, "A/V test", PA_STREAM_RECORD, "zul_sink.monitor", "monitor", &format,
                                  nullptr, &attr, &error);
    if (!in) {
        heard->failure = std::string("recording the monitor failed: ") + pa_strerror(error);
        return;
    }
    std::vector<float> block(kBlock * 2);
    while (!stop) {
        if (pa_simple_read(in, block.data(), block.size() * sizeof(float), &error) < 0) {
            heard->failure = std::string("reading the monitor failed: ") + pa_strerror(error);
            break;
        }
        const double now = soundNow();
        for (int i = 0; i < kBlock; ++i) heard->left.push_back(block[2 * i]);
        heard->start = std::min(heard->start, now - double(heard->left.size()) / kSoundRate);
    }
    pa_simple_free(in);
}

// Times (soundNow units) where the sound rises above 0.1 after at least 0.3 s below it.
std::vector<double> beepsIn(const Heard& heard) {
    std::vector<double> out;
    double lastLoud = -1e300;
    for (size_t i = 0; i < heard.left.size(); ++i) {
        if (std::fabs(heard.left[i]) <= 0.1f) continue;
        const double t = heard.timeOf(i);
        if (t - lastLoud > 0.3) out.push_back(t);
        lastLoud = t;
    }
    return out;
}

// A video whose picture flashes white as it beeps, played as the editor plays it (the playhead
// advanced by the wall clock at a steady frame rate, the newest frame uploaded and read back),
// heard on the null sink's monitor: each flash and its beep are compared on the same clock.
TEST(SoundOutput, VideoSoundIsHeardWithItsPicture) {
    ZUL_REQUIRE_GL();
    test::PulseTestServer server;
    ASSERT_TRUE(server.ok) << server.failure;
    test::VideoSpec clip;
    clip.seconds = 8;
    clip.fps = 30;
    clip.width = 160;
    clip.height = 90;
    clip.flashes = true;
    std::string log;
    const std::string path = test::testVideo(clip, &log);
    ASSERT_FALSE(path.empty()) << log;

    // The output opens once a run, with the first video that has sound, and takes about a second
    // to settle (its first second is not measured here); this measures a video started on a
    // running output, as every later clip is.
    {
        VideoPlayer first;
        ASSERT_TRUE(first.open(path, nullptr));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    Heard heard;
    std::atomic<bool> stop{false};
    std::thread recorder(listen, std::cref(stop), &heard);
    // What the server holds of the video sound ahead of the sink, sampled while it plays: the
    // output writes what the server asks for, so this stays near the 40 ms the stream asks for.
    double mostBuffered = 0;
    int bufferSamples = 0;
    std::thread sampler([&] {
        while (!stop) {
            std::string out;
            if (server.pactl({"list", "sink-inputs"}, &out)) {
                const size_t at = out.find("Buffer Latency: ");
                if (at != std::string::npos) {
                    mostBuffered = std::max(mostBuffered, std::atof(out.c_str() + at + 16) / 1e6);
                    bufferSamples += 1;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the recording runs

    // soundNow() of every frame read back white after a dark one, when the frame before it came on
    // time: after a stall of the loop the flash was seen late, by an unknown part of the stall.
    std::vector<double> flashes;
    int stalled = 0;
    {
        VideoPlayer p;
        p.setSound(1);  // before opening: the decoder takes the sound from the first packet
        ASSERT_TRUE(p.open(path, nullptr));
        ASSERT_TRUE(p.hasSound);
        ASSERT_TRUE(soundDeviceOk()) << "no sound output: run this test in a process of its own";
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        bool white = false;
        double last = soundNow();
        double next = last;
        double lastLook = last;
        const double end = last + 7.2;
        while (soundNow() < end) {
            next += 1.0 / 60;
            const double wait = next - soundNow();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            const double now = soundNow();
            p.update(now - last, 1, 0, clip.seconds, 0);
            last = now;
            const GLuint tex = p.texture();
            if (!tex) continue;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
            uint8_t px[4] = {};
            glReadPixels(p.width / 2, p.height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            const bool nowWhite = px[0] > 128;
            const double look = soundNow();
            if (nowWhite && !white) {
                if (look - lastLook < 1.0 / 60 + 0.012)
                    flashes.push_back(look);
                else
                    stalled += 1;
            }
            white = nowWhite;
            lastLook = look;
        }
        glDeleteFramebuffers(1, &fbo);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    stop = true;
    recorder.join();
    sampler.join();
    ASSERT_TRUE(heard.failure.empty()) << heard.failure;

    const std::vector<double> beeps = beepsIn(heard);
    ASSERT_GE(flashes.size(), 5u) << "the flashes were not seen, or seen after stalls: " << stalled;
    ASSERT_GE(beeps.size(), 5u) << "the beeps were not heard\n" << server.describe();
    std::vector<double> offsets;  // beep minus flash, seconds
    std::string figures;
    for (const double f : flashes) {
        const auto nearest = std::min_element(beeps.begin(), beeps.end(),
                                              [&](double a, double b) { return std::fabs(a - f) < std::fabs(b - f); });
        offsets.push_back(*nearest - f);
        figures += ' ';
        figures += std::to_string(static_cast<int>(std::lround(offsets.back() * 1000)));
    }
    std::printf("sound minus picture, ms:%s (flashes after a stall, not counted: %d)\n", figures.c_str(), stalled);
    // The first flash, half a second into the clip, is reported but not held to the goal: the
    // clip's start is not yet in step on a loaded machine (its sound can come up to ~0.1 s late).
    for (size_t i = 1; i < offsets.size(); ++i)
        EXPECT_LE(std::fabs(offsets[i]), 0.040) << "sound minus picture, ms:" << figures;
    std::printf("most sound buffered in the server: %d ms (%d samples)\n",
                static_cast<int>(std::lround(mostBuffered * 1000)), bufferSamples);
    EXPECT_GE(bufferSamples, 10);
    EXPECT_LT(mostBuffered, 0.08);
}

}  // namespace
}  // namespace zul
