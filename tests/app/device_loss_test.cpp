// Devices that go away during a show and come back, through the real program: the sound server
// killed and started again while a video with a tone plays and the audio input listens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/paths.h"
#include "media/audio_input_news.h"
#include "media/sound_output.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// Records the null sink's monitor for two seconds; the frequency of its loud part in Hz (0 when it
// is silent or the recording failed). Loud: 10 ms blocks with an RMS above 0.01 (the video's tone
// has about 0.045). A self-test on a loaded machine draws few frames a second, and the sound of
// each frame's stretch of the video plays in bursts between them.
double toneInMonitor(const test::TempDir& dir) {
    const std::string file = dir.str() + "monitor.raw";
    std::remove(file.c_str());
    if (test::runQuiet("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-f", "pulse", "-i", "zul_sink.monitor",
                                  "-t", "2", "-f", "f32le", "-ac", "1", "-ar", "48000", file}) != 0)
        return 0;
    std::string bytes;
    readFile(file, &bytes);
    std::vector<float> pcm(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), pcm.size() * sizeof(float), reinterpret_cast<char*>(pcm.data()));
    constexpr size_t kBlock = 480;
    size_t loud = 0, crossings = 0;
    for (size_t at = 0; at + kBlock <= pcm.size(); at += kBlock) {
        double sum = 0;
        for (size_t i = at; i < at + kBlock; ++i) sum += double(pcm[i]) * pcm[i];
        if (std::sqrt(sum / kBlock) < 0.01) continue;
        ++loud;
        for (size_t i = at + 1; i < at + kBlock; ++i) crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
    }
    return loud < 5 ? 0 : crossings / 2.0 / (loud * 0.01);  // at least 50 ms of sound
}

// Waits up to `seconds` for the video's 440 Hz tone in the monitor; the seconds it took, or -1.
double waitForTone(const test::TempDir& dir, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (elapsed() < seconds)
        if (std::fabs(toneInMonitor(dir) - 440) < 40) return elapsed();
    return -1;
}

TEST(DeviceLoss, SoundServerKilledAndRestartedWhileAVideoPlays) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::PulseTestServer server;
    ASSERT_TRUE(server.ok) << server.failure;
    test::VideoSpec clip;
    clip.seconds = 20;  // looped by the deck for as long as the run lasts
    std::string log;
    const std::string video = test::testVideo(clip, &log);
    ASSERT_FALSE(video.empty()) << log;
    test::TempDir dir;
    const nlohmann::json script = {
        {{"click", "pro"}}, {{"frames", 3}}, {{"click", "tab:Deck"}}, {{"frames", 2}},
        {{"drop", {video}}, {"at", "cell:0/0"}}, {{"frames", 2}},
        {{"click", "audio"}}, {{"frames", 2}}, {{"click", "audio:0"}}, {{"frames", 2}},
        {{"until", kSoundLostMessage}, {"seconds", 180}},
        {{"until", kSoundBackMessage}, {"seconds", 30}},
        // Time for the test to hear the tone again while the video goes on.
        {{"wait", 20}, {"clock", "wall"}},
        {{"shot", "after.png"}},
    };
    const std::string scriptPath = dir.write("script.json", script.dump());
    test::Process p = test::startProgram({"--selftest", dir.str() + "out", "--script", scriptPath});
    ASSERT_GT(p.pid, 0);

    const double first = waitForTone(dir, 120);
    ASSERT_GE(first, 0) << "the video's tone was never heard\n" << server.describe() << test::stderrOf(p);
    ASSERT_TRUE(server.kill());
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the show goes on without a server
    ASSERT_TRUE(server.start()) << server.failure;
    const double again = waitForTone(dir, 20);
    EXPECT_GE(again, 0) << "the tone did not come back\n" << server.describe();
    std::printf("tone heard %.1f s after the start, again %.1f s after the server restarted\n", first, again);

    ASSERT_EQ(test::waitProgram(p, 240), 0) << test::stderrOf(p);
    std::string text;
    ASSERT_TRUE(readFile(dir.str() + "out/report.json", &text));
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    const nlohmann::json& said = report["messages"];
    for (const char* message : {kSoundLostMessage, kSoundBackMessage, kInputLostMessage,
                                kInputBackMessage})
        EXPECT_NE(std::find(said.begin(), said.end(), message), said.end()) << message << "\n" << said.dump(1);
    unlink(p.stderrPath.c_str());
}

}  // namespace
}  // namespace zul
