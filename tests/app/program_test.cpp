// The program as a user and the developer tools start it: window, signals, exit statuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/startup.h"
#include "core/paths.h"
#include "core/png.h"
#include "tests/support/json_subset.h"
#include "tests/support/run_program.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Every test here starts the real editor, so each one is skipped without an X display.
bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// Started from a terminal on a machine without MIDI (no ALSA sequencer, no JACK server), the
// program prints nothing of the libraries' own complaints: the status bar says "No MIDI".
TEST(Program, ShowsItsWindowQuietlyAndEndsCleanlyOnSigterm) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::Process p = test::startProgram({});
    ASSERT_GT(p.pid, 0);
    bool shown = false;
    // Polls every 100 ms for a window of this process with the editor's title.
    for (int i = 0; i < 200 && !shown; ++i) {  // 20 seconds at most
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = test::windowWithTitleExists("Mervok Visual Engine", p.pid);
    }
    EXPECT_TRUE(shown);
    // Ending right after the window appears could come before the MIDI and audio scans, and then
    // their messages would never be tested.
    std::this_thread::sleep_for(std::chrono::seconds(1));  // the first device scans have run
    kill(p.pid, SIGTERM);
    // After SIGTERM the program must exit with status 0 within the wait. Its stderr is shown if it
    // does not.
    EXPECT_EQ(test::waitProgram(p, 5), 0) << test::stderrOf(p);
    const std::string err = test::stderrOf(p);
    // "\n\n" catches the blank lines left when library messages are cut but their line breaks
    // still print.
    for (const char* noise : {"ALSA lib", "/dev/snd/seq", "JACK server", "MidiIn", "\n\n"})
        EXPECT_EQ(err.find(noise), std::string::npos) << noise << " in:\n" << err;
    unlink(p.stderrPath.c_str());
    unlink(p.stdoutPath.c_str());
}

TEST(Program, ToolModeWithoutOpenGl33PrintsTheMessageAndExits1) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
    // Mesa's MESA_GL_VERSION_OVERRIDE makes the driver report OpenGL 3.0. Tool mode must then stop
    // with status 1 before it creates the output folder.
    int status = test::runProgram({"--selftest", dir.str() + "out"}, {"MESA_GL_VERSION_OVERRIDE=3.0"}, 30, &err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(kOpenGl33Message), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out"));
}

TEST(Program, SelfTestPassesAndWritesItsReport) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
    ASSERT_EQ(test::runProgram({"--selftest", dir.str() + "out"}, {}, 60, &err), 0) << err;
    std::string text;
    ASSERT_TRUE(readFile(dir.str() + "out/selftest.json", &text));
    nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["passed"], true);
    // The screenshot must exist and hold bytes, as well as the report saying it passed.
    EXPECT_TRUE(std::filesystem::file_size(dir.path / "out" / "editor.png") > 0);
}

// Five content surfaces and a mask: five private layers playing column 0 and six slices, with the
// surfaces' names, colours, crops and clamped values.
TEST(Program, MapperImportWritesTheConvertedShow) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    // A 2 x 2 RGBA image of four opaque grey pixels, written under a name with a space. The
    // fixture points to it through the DIR placeholder.
    const uint8_t grey[2 * 2 * 4] = {90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255};
    std::string err;
    ASSERT_TRUE(writePng(dir.str() + "brick wall.png", 2, 2, grey, &err)) << err;
    std::string text;
    const std::string fixtures = std::string(MERVOK_SOURCE_DIR) + "/tests/files/fixtures/";
    ASSERT_TRUE(readFile(fixtures + "mapper_five.json", &text));
    // The fixture's DIR placeholders become this temporary folder, so the imported show's paths
    // point at the PNG above.
    const std::string in = dir.write("five.json", test::withPlaceholders(text, {{"DIR", dir.str()}}));
    const std::string out = dir.str() + "five.zul.json";

    ASSERT_EQ(test::runProgram({"--import-mapper", in, out}, {}, 60, &err), 0) << err;
    ASSERT_TRUE(readFile(out, &text));
    const nlohmann::json show = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(show.is_object()) << text.substr(0, 200);
    EXPECT_EQ(show["layers"].size(), 5u);
    EXPECT_EQ(show["screens"].size(), 1u);
    EXPECT_EQ(show["screens"][0]["slices"].size(), 6u);
    std::string expected;
    ASSERT_TRUE(readFile(fixtures + "mapper_five.expected.json", &expected));
    // Only the keys in the expected file are compared. The converted show may hold more.
    test::expectJsonSubset(nlohmann::json::parse(test::withPlaceholders(expected, {{"DIR", dir.str()}})), show);
}

TEST(Program, SelfTestWithAudioListensToTheSystemSound) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    test::PulseTestServer server;
    // The sound has to be playing before the editor starts, or the self-test's listening check
    // could hear silence.
    ASSERT_TRUE(server.ok) << server.failure;
    ASSERT_TRUE(server.playTone(1000, 30));
    ASSERT_TRUE(server.waitForSound(10)) << server.describe();
    std::string err;
    ASSERT_EQ(test::runProgram({"--selftest", dir.str() + "out", "--audio"}, {}, 60, &err), 0) << err;
    std::string text;
    ASSERT_TRUE(readFile(dir.str() + "out/selftest.json", &text));
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    bool listened = false;
    // listened stays false if no check named "audio input" is in the report. A missing check fails
    // the test just like a failed one.
    for (const nlohmann::json& c : report["checks"])
        if (c["name"] == "audio input") {
            listened = c["ok"] == true;
            // The tone plays into the output at half scale: the level reads full.
            EXPECT_GT(std::stof(c["detail"].get<std::string>().substr(std::string("loudest level ").size())), 0.9f)
                << server.describe();
        }
    EXPECT_TRUE(listened);
}

TEST(Program, FailedMapperImportExits1WithItsMessage) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    // A file that does not exist and a JSON object with nothing in it must both give the same
    // single line on stderr and status 1.
    for (const std::string& in : {dir.str() + "missing.json", dir.write("empty.json", "{}")}) {
        std::string err;
        EXPECT_EQ(test::runProgram({"--import-mapper", in, dir.str() + "out.zul.json"}, {}, 60, &err), 1) << in;
        EXPECT_EQ(err, "This is not a Mervok Mapper show\n") << in;
        // A failed import must leave no output file behind, not even an empty one.
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out.zul.json"));
    }
}

}  // namespace
}  // namespace zul
