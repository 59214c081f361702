// Devices that go away during a show and come back, through the real program: the sound server
// killed and started again while a video with a tone plays and the audio input listens.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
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

// Records the null sink's monitor for two seconds: true when it holds the video's 440 Hz tone.
// Sounding: 10 ms blocks with an RMS above 0.01 (the tone has about 0.045); at least five of them,
// most of whose power is at 440 Hz. A self-test on a loaded machine draws few frames a second, and
// the sound of each frame's stretch of the video plays in bursts between them.
bool toneInMonitor(const test::TempDir& dir) {
    const std::string file = dir.str() + "monitor.raw";
    std::remove(file.c_str());
    if (test::runQuiet("ffmpeg", {"-nostdin", "-y", "-loglevel", "error", "-f", "pulse", "-i", "zul_sink.monitor",
                                  "-t", "2", "-f", "f32le", "-ac", "1", "-ar", "48000", file}) != 0)
        return false;
    std::string bytes;
    readFile(file, &bytes);
    std::vector<float> pcm(bytes.size() / sizeof(float));
    std::copy_n(bytes.data(), pcm.size() * sizeof(float), reinterpret_cast<char*>(pcm.data()));
    constexpr size_t kBlock = 480;
    std::vector<double> toneShare;  // per sounding block: its power at 440 Hz / its whole power
    for (size_t at = 0; at + kBlock <= pcm.size(); at += kBlock) {
        double power = 0, re = 0, im = 0;
        for (size_t i = 0; i < kBlock; ++i) {
            const double x = pcm[at + i], phase = 2 * M_PI * 440 * double(i) / 48000;
            power += x * x;
            re += x * std::cos(phase);
            im += x * std::sin(phase);
        }
        if (std::sqrt(power / kBlock) >= 0.01) toneShare.push_back(2 * (re * re + im * im) / kBlock / power);
    }
    if (toneShare.size() < 5) return false;
    std::sort(toneShare.begin(), toneShare.end());
    return toneShare[toneShare.size() / 2] > 0.6;
}

// Waits up to `seconds` for the video's tone in the monitor; the seconds it took, or -1.
double waitForTone(const test::TempDir& dir, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (elapsed() < seconds)
        if (toneInMonitor(dir)) return elapsed();
    return -1;
}

// What the run said, from its report; null when there is no readable report.
nlohmann::json messagesOf(const test::TempDir& dir) {
    std::string text;
    if (!readFile(dir.str() + "out/report.json", &text)) return nullptr;
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    return report.is_object() ? report["messages"] : nlohmann::json();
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
    // And the audio input listens (its record stream is there) before the server goes.
    bool listening = false;
    for (int i = 0; i < 600 && !listening; ++i) {
        std::string streams;
        server.pactl({"list", "short", "source-outputs"}, &streams);
        listening = streams.find("float32le 1ch 48000Hz") != std::string::npos;
        if (!listening) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(listening) << server.describe();
    ASSERT_TRUE(server.kill());
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the show goes on without a server
    ASSERT_TRUE(server.start()) << server.failure;
    const double again = waitForTone(dir, 20);
    EXPECT_GE(again, 0) << "the tone did not come back\n" << server.describe();
    std::printf("tone heard %.1f s after the start, again %.1f s after the server restarted\n", first, again);

    ASSERT_EQ(test::waitProgram(p, 240), 0) << test::stderrOf(p);
    const nlohmann::json said = messagesOf(dir);
    ASSERT_TRUE(said.is_array()) << "no readable report";
    for (const char* message : {kSoundLostMessage, kSoundBackMessage, kInputLostMessage,
                                kInputBackMessage})
        EXPECT_NE(std::find(said.begin(), said.end(), message), said.end()) << message << "\n" << said.dump(1);
    unlink(p.stderrPath.c_str());
}

// A sound server that was not running when the first video started, started later: the video's
// sound is heard from then on, and the user was told both times.
TEST(DeviceLoss, ASoundServerStartedAfterTheFirstVideoIsFound) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::PulseTestServer server;
    ASSERT_TRUE(server.ok) << server.failure;
    ASSERT_TRUE(server.kill());
    test::VideoSpec clip;
    clip.seconds = 20;
    std::string log;
    const std::string video = test::testVideo(clip, &log);
    ASSERT_FALSE(video.empty()) << log;
    test::TempDir dir;
    const nlohmann::json script = {
        {{"click", "pro"}}, {{"frames", 3}}, {{"click", "tab:Deck"}}, {{"frames", 2}},
        {{"drop", {video}}, {"at", "cell:0/0"}}, {{"frames", 2}},
        {{"until", kSoundAbsentMessage}, {"seconds", 120}},
        {{"save", dir.str() + "told.zul.json"}},  // the test starts the server once this is there
        {{"until", kSoundFoundMessage}, {"seconds", 60}},
        {{"wait", 15}, {"clock", "wall"}},
    };
    const std::string scriptPath = dir.write("script.json", script.dump());
    test::Process p = test::startProgram({"--selftest", dir.str() + "out", "--script", scriptPath});
    ASSERT_GT(p.pid, 0);
    bool told = false;
    for (int i = 0; i < 1800 && !told; ++i) {
        told = std::filesystem::exists(dir.path / "told.zul.json");
        if (!told) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(told) << "the program never said there was no sound server\n" << test::stderrOf(p);
    ASSERT_TRUE(server.start()) << server.failure;
    EXPECT_GE(waitForTone(dir, 30), 0) << "the tone was never heard\n" << server.describe();
    ASSERT_EQ(test::waitProgram(p, 180), 0) << test::stderrOf(p);
    const nlohmann::json said = messagesOf(dir);
    ASSERT_TRUE(said.is_array()) << "no readable report";
    for (const char* message : {kSoundAbsentMessage, kSoundFoundMessage})
        EXPECT_NE(std::find(said.begin(), said.end(), message), said.end()) << message << "\n" << said.dump(1);
    unlink(p.stderrPath.c_str());
}

}  // namespace
}  // namespace zul
