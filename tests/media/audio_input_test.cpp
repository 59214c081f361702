// The audio input against a real sound server started by the test (a null sink whose monitor is
// the system sound and a stand-in microphone), and with no server at all.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "media/audio_input.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

struct AudioServer : ::testing::Test {
    std::optional<test::PulseTestServer> server;
    void SetUp() override {
        server.emplace();
        ASSERT_TRUE(server->ok) << server->failure;
    }
};

// Analyses in real time, a frame every 20 ms, until the level passes `above` or `seconds` run
// out; the highest level read.
float listen(AudioInput& in, float above, double seconds) {
    const auto start = std::chrono::steady_clock::now();
    float best = 0;
    for (double t = 0; t < seconds && best <= above;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, in.analyse(1, t).level);
    }
    return best;
}

std::vector<std::string> listed() {
    AudioInput in;
    return in.devices();
}

TEST_F(AudioServer, ListsTheSystemSoundFirstThenTheInputsByName) {
    const std::vector<std::string> names = listed();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], AudioInput::kSystemSound);
    EXPECT_NE(std::find(names.begin(), names.end(), "Test-microphone"), names.end());
    for (const std::string& n : names) EXPECT_EQ(n.find("Monitor"), std::string::npos) << n;  // outputs' monitors
}

// Each way of choosing an input hears a tone played into the output, and only the tone: before it
// the input reads silence.
TEST_F(AudioServer, HearsAToneFromTheSystemSoundAndTheMicrophone) {
    struct Case {
        const char* what;
        int index;         // -1: by name
        const char* name;
    };
    const Case cases[] = {{"system sound", 0, nullptr},
                          {"microphone by name", -1, "Test-microphone"},
                          {"beyond the list: the default input", 99, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioInput in;
        std::string err;
        ASSERT_TRUE(c.name ? in.start(std::string(c.name), &err) : in.start(c.index, &err)) << err;
        EXPECT_TRUE(in.running);
        if (!c.name) {
            EXPECT_EQ(in.device, c.index);
        }
        EXPECT_LT(listen(in, 0.05f, 0.3), 0.05f);
        ASSERT_TRUE(server->playTone(1000, 20));
        EXPECT_GT(listen(in, 0.9f, 8), 0.9f);
        server->stopTones();
        in.stop();
        EXPECT_FALSE(in.running);
        EXPECT_EQ(in.analyse(1, 100).level, 0);
    }
}

TEST_F(AudioServer, SwitchingInputsIsOneCall) {
    AudioInput in;
    const std::vector<std::string> names = in.devices();
    const int mic = static_cast<int>(std::find(names.begin(), names.end(), "Test-microphone") - names.begin());
    std::string err;
    ASSERT_TRUE(in.start(mic, &err)) << err;
    ASSERT_TRUE(in.start(0, &err)) << err;
    EXPECT_EQ(in.device, 0);
    ASSERT_TRUE(server->playTone(1000, 20));
    EXPECT_GT(listen(in, 0.9f, 8), 0.9f);
}

TEST_F(AudioServer, AnInputThatWentAwayFailsToOpen) {
    AudioInput in;
    const std::vector<std::string> names = in.devices();
    const int mic = static_cast<int>(std::find(names.begin(), names.end(), "Test-microphone") - names.begin());
    ASSERT_LT(mic, static_cast<int>(names.size()));
    ASSERT_TRUE(server->pactl({"unload-module", "module-remap-source"}));
    std::string err;
    EXPECT_FALSE(in.start(mic, &err));
    EXPECT_EQ(err, "Could not open this input");
    EXPECT_FALSE(in.running);
    EXPECT_FALSE(in.start(std::string("Test-microphone"), &err));
    EXPECT_EQ(err, "Could not open this input");
}

// A server that ends while the input runs must not leave the last sound frozen in the readings.
TEST_F(AudioServer, AnInputWhoseServerEndsStops) {
    AudioInput in;
    std::string err;
    ASSERT_TRUE(in.start(0, &err)) << err;
    ASSERT_TRUE(server->playTone(1000, 20));
    ASSERT_GT(listen(in, 0.9f, 8), 0.9f);
    server.reset();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (in.running && std::chrono::steady_clock::now() < end) {
        in.analyse(1, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(in.running);
    EXPECT_EQ(in.analyse(1, 0).level, 0);
}

// No sound server, or one that never answers: "No audio system" at once or after a bounded wait,
// a list of the system sound alone, and silence.
TEST(AudioInputNoServer, SaysNoAudioSystemAndDoesNotHang) {
    test::TempDir dir;
    const std::string silentPath = dir.str() + "silent";
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", silentPath.c_str());
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(silent, 4), 0);  // accepts connections and never says a word

    const char* old = std::getenv("PULSE_SERVER");
    const std::string saved = old ? old : "";
    for (const std::string& server : {"unix:" + dir.str() + "nothing-here", "unix:" + silentPath}) {
        SCOPED_TRACE(server);
        setenv("PULSE_SERVER", server.c_str(), 1);
        AudioInput in;
        EXPECT_EQ(in.devices(), std::vector<std::string>{AudioInput::kSystemSound});
        std::string err;
        EXPECT_FALSE(in.start(1, &err));
        EXPECT_EQ(err, "No audio system");
        EXPECT_FALSE(in.running);
        EXPECT_EQ(in.analyse(1, 1).level, 0);
    }
    close(silent);
    if (old)
        setenv("PULSE_SERVER", saved.c_str(), 1);
    else
        unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace zul
