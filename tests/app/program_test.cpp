// The program as a user and the developer tools start it: window, signals, exit statuses.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/paths.h"
#include "app/startup.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

TEST(Program, ShowsItsWindowAndEndsCleanlyOnSigterm) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::Process p = test::startProgram({});
    ASSERT_GT(p.pid, 0);
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {  // 20 seconds at most
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = test::windowWithTitleExists("Mervok Visual Engine");
    }
    EXPECT_TRUE(shown);
    kill(p.pid, SIGTERM);
    EXPECT_EQ(test::waitProgram(p, 5), 0) << test::stderrOf(p);
    unlink(p.stderrPath.c_str());
}

TEST(Program, ToolModeWithoutOpenGl33PrintsTheMessageAndExits1) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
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
    EXPECT_TRUE(std::filesystem::file_size(dir.path / "out" / "editor.png") > 0);
}

TEST(Program, FailedMapperImportExits1WithItsMessage) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
    int status = test::runProgram({"--import-mapper", dir.str() + "missing.json", dir.str() + "out.zul.json"}, {},
                                  60, &err);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out.zul.json"));
}

}  // namespace
}  // namespace zul
