// The log file: stamped lines, continuation lines, the size limit with one older copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "core/log.h"
#include "core/paths.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

std::string contents(const std::string& path) {
    std::string text;
    readFile(path, &text);
    return text;
}

TEST(Log, LinesAreStampedAndAppendedAcrossRuns) {
    test::TempDir dir;
    logLine("before any log");  // goes nowhere
    ASSERT_TRUE(openLog(dir.str()));
    EXPECT_EQ(logPath(), dir.str() + kLogName);
    logLine("Saved show.zul");
    logLine("two\nlines");
    closeLog();
    EXPECT_EQ(logPath(), "");
    EXPECT_EQ(logFd(), -1);
    logLine("after closing");
    ASSERT_TRUE(openLog(dir.str()));  // the next run appends
    logLine("second run");
    closeLog();

    const std::string text = contents(dir.str() + kLogName);
    const std::regex expected(
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  Saved show\\.zul\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  two\n {21}lines\n"
        "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  second run\n");
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST(Log, KeepsBelowItsSizeWithOneOlderCopy) {
    test::TempDir dir;
    constexpr size_t kMax = 1000;
    ASSERT_TRUE(openLog(dir.str(), kMax));
    for (int i = 0; i < 100; ++i) logLine("line " + std::to_string(i) + " of the run, long enough to fill");
    closeLog();
    const std::string current = contents(dir.str() + kLogName), old = contents(dir.str() + kOldLogName);
    EXPECT_LE(current.size(), kMax);
    EXPECT_LE(old.size(), kMax);
    EXPECT_GT(old.size(), kMax / 2);  // the copy was full when it was put aside
    EXPECT_NE(current.find("line 99 "), std::string::npos);
    // The old copy holds the lines just before the current file's first one; older ones are gone.
    const size_t first = std::stoul(current.substr(current.find("line ") + 5));
    EXPECT_NE(old.find("line " + std::to_string(first - 1) + " "), std::string::npos) << old;
    EXPECT_EQ((dir.entries()), (std::vector<std::string>{kLogName, kOldLogName}));
    const std::string all = current + old;
    EXPECT_EQ(all.find("line 0 "), std::string::npos);
}

TEST(Log, WithoutAWritableFolderThereIsNoLog) {
    EXPECT_FALSE(openLog("/nonexistent-folder/"));
    EXPECT_FALSE(openLog(""));
    EXPECT_EQ(logPath(), "");
    logLine("nowhere");  // must not crash
}

}  // namespace
}  // namespace zul
