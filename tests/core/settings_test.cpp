// The Christmas season and the settings file, read into Settings; no App.
#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/settings.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// The rows put the first day of the season at month 11 day 10 and the last at month 1 day 6. The
// season runs across the turn of the year, and the days on either side are outside it.
TEST(Settings, ChristmasSeasonBoundaries) {
    struct Row {
        int month, day;
        bool season;
    };
    const Row rows[] = {{11, 9, false}, {11, 10, true}, {11, 30, true}, {12, 1, true}, {12, 31, true},
                        {1, 1, true},   {1, 6, true},   {1, 7, false},  {6, 15, false}, {10, 31, false}};
    for (const Row& r : rows) EXPECT_EQ(christmasSeason(r.month, r.day), r.season) << r.month << "/" << r.day;
}

TEST(Settings, FileCases) {
    test::TempDir dir;
    struct Row {
        const char* name;
        const char* contents;  // null: no file at all
        int month, day;
        bool easy, christmas;
    };
    // A well-formed object over 70000 bytes long that says easy is false. The row still expects
    // easy to be true, so a file this large is ignored as a whole rather than parsed.
    const std::string huge = R"({"easy": false, "pad": ")" + std::string(70000, 'x') + "\"}";
    // With no usable value, easy defaults to true and christmas follows the season. A file can
    // turn christmas off in season but cannot turn it on outside it, and keys of the wrong type
    // count as absent.
    const Row rows[] = {
        {"missing file in season", nullptr, 12, 24, true, true},
        {"far too large to be a settings file", huge.c_str(), 12, 24, true, true},
        {"missing file out of season", nullptr, 7, 1, true, false},
        {"both keys", R"({"easy": false, "christmas": false})", 12, 24, false, false},
        {"file says true out of season", R"({"easy": true, "christmas": true})", 11, 9, true, false},
        {"missing keys in season", "{}", 11, 10, true, true},
        {"missing keys out of season", "{}", 1, 7, true, false},
        {"an array", R"([{"easy": false}])", 12, 24, true, true},
        {"unreadable", "{\"easy\": fal", 12, 24, true, true},
        {"empty", "", 12, 24, true, true},
        {"wrong types count as missing", R"({"easy": 0, "christmas": "no"})", 12, 24, true, true},
    };
    for (const Row& r : rows) {
        std::string path = dir.str() + "settings.json";
        // Removes the file each row so a missing-file row never sees the previous row's file.
        // Removing a file that is not there is harmless.
        std::remove(path.c_str());
        if (r.contents) dir.write("settings.json", r.contents);
        // Month and day are passed in, so the season comes from the row and not from the clock.
        const Settings read = readSettingsFrom(path, r.month, r.day);
        EXPECT_EQ(read.easy, r.easy) << r.name;
        EXPECT_EQ(read.christmas, r.christmas) << r.name;
    }
}

TEST(Settings, SaveWritesEveryKeyWithOneSpaceIndentAndReadsBack) {
    test::TempDir dir;
    const std::string path = dir.str() + "settings.json";
    Settings mine;
    mine.easy = false;
    mine.christmas = true;
    ASSERT_TRUE(saveSettingsTo(mine, path));
    std::string text;
    ASSERT_TRUE(readFile(path, &text));
    // Keys are written in alphabetical order with a one-space indent and no trailing newline.
    // Fields left at their defaults, such as firstStepsSeen, are still written, and linkOn is
    // stored under "link".
    EXPECT_EQ(text, "{\n \"christmas\": true,\n \"easy\": false,\n \"firstStepsSeen\": false,\n \"fullQuality\": false,\n "
                    "\"link\": false,\n \"oscAllInterfaces\": false\n}");
    Settings back = readSettingsFrom(path, 12, 1);
    EXPECT_FALSE(back.easy);
    EXPECT_TRUE(back.christmas);
    EXPECT_FALSE(back.oscAllInterfaces);
    EXPECT_FALSE(back.linkOn);
    // Listening on every interface is only ever the user's own choice, and it is kept.
    mine.oscAllInterfaces = true;
    mine.linkOn = true;
    mine.fullQuality = true;
    mine.firstStepsSeen = true;
    // The second save turns on every flag left false, so each key is shown to round-trip as both
    // true and false.
    ASSERT_TRUE(saveSettingsTo(mine, path));
    back = readSettingsFrom(path, 12, 1);
    EXPECT_TRUE(back.firstStepsSeen);
    EXPECT_TRUE(back.oscAllInterfaces);
    EXPECT_TRUE(back.linkOn);
    EXPECT_TRUE(back.fullQuality);
}

}  // namespace
}  // namespace zul
