// The log a run leaves in its data folder, the crash report in it, and what the next start says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/crash_report.h"
#include "core/log.h"
#include "core/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

std::string contents(const std::string& path) {
    std::string text;
    readFile(path, &text);
    return text;
}

TEST(CrashReport, UnexpectedCloseSentences) {
    struct Row {
        const char* clock;
        const char* log;
        const char* expected;
    };
    const Row rows[] = {
        {"21:42", "/data/mervok.log",
         "Mervok Visual Engine closed unexpectedly last time. The autosave of 21:42 is open. The log is in "
         "/data/mervok.log"},
        {"", "/data/mervok.log",
         "Mervok Visual Engine closed unexpectedly last time. The log is in /data/mervok.log"},
        {"09:05", "", "Mervok Visual Engine closed unexpectedly last time. The autosave of 09:05 is open."},
    };
    for (const Row& r : rows) EXPECT_EQ(unexpectedCloseMessage(r.clock, r.log), r.expected);
}

TEST(CrashReport, MarkerOfARunThatDidNotEnd) {
    test::TempDir dir;
    EXPECT_FALSE(beginRun(dir.str()));
    endRun(dir.str());
    EXPECT_FALSE(beginRun(dir.str()));  // a clean end leaves nothing to tell
    // This run never ends: its marker names this process, which is no other running copy.
    EXPECT_TRUE(beginRun(dir.str()));
    // A marker of a program that still runs on the folder (here: our parent) is no crash.
    dir.write(kRunningMarker, std::to_string(getppid()) + "\n");
    EXPECT_FALSE(beginRun(dir.str()));
    endRun(dir.str());
    EXPECT_FALSE(std::filesystem::exists(dir.path / kRunningMarker));
    EXPECT_FALSE(beginRun(""));
    EXPECT_EQ(fileClock(dir.str() + "missing"), "");
    EXPECT_EQ(fileClock(dir.write("f", "x")).size(), 5u);
}

// A run on a data folder crashes (the signal is sent to its main thread, as a fault there would
// raise it): the log holds the signal and a stack trace naming our functions; the next run on the
// folder says it closed unexpectedly and where the log is, and its log holds what the status line
// said.
TEST(CrashReport, CrashLeavesItsTraceAndTheNextStartSaysSo) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string data = dir.str() + "data/", log = data + kLogName;
    const std::string waiting = dir.write("wait.json", R"([{"wait": 600}])");
    test::Process p = test::startProgram({"--selftest", dir.str() + "out1", "--script", waiting, "--userdata", data});
    ASSERT_GT(p.pid, 0);
    bool running = false;  // the log has its renderer line once the window and context exist
    for (int i = 0; i < 600 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        running = contents(log).find("OpenGL renderer") != std::string::npos;
    }
    ASSERT_TRUE(running) << test::stderrOf(p);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // into the script's frames
    ASSERT_EQ(syscall(SYS_tgkill, p.pid, p.pid, SIGSEGV), 0);
    EXPECT_EQ(test::waitProgram(p, 30), 128 + SIGSEGV);
    unlink(p.stderrPath.c_str());

    const std::string crashed = contents(log);
    const size_t at = crashed.find("Crashed: signal 11 (SIGSEGV");
    ASSERT_NE(at, std::string::npos) << crashed;
    const std::string trace = crashed.substr(at);
    EXPECT_NE(trace.find("_ZN3zul"), std::string::npos) << "no function of ours in the trace:\n" << trace;
    EXPECT_TRUE(std::filesystem::exists(data + kRunningMarker));

    const std::string script = dir.write(
        "save.json", R"([{"answer": ")" + dir.str() + R"(after.zul.json"}, {"key": "ctrl+s"}, {"expect": "Saved after.zul"}])");
    std::string err;
    ASSERT_EQ(test::runProgram({"--selftest", dir.str() + "out2", "--script", script, "--userdata", data}, {}, 120,
                               &err),
              0)
        << err;
    const std::string next = contents(log).substr(crashed.size());
    EXPECT_NE(next.find("  Mervok Visual Engine closed unexpectedly last time. The log is in " + log + "\n"),
              std::string::npos)
        << next;
    EXPECT_NE(next.find("  Saved after.zul\n"), std::string::npos) << next;  // what the status line said
    EXPECT_FALSE(std::filesystem::exists(data + kRunningMarker));  // this run ended as it should
}

}  // namespace
}  // namespace zul
