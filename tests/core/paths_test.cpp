// Text conversion, data folders, file names, atomic replacement, dialog helpers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/dialogs.h"
#include "core/paths.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

TEST(Paths, IsImagePath) {
    struct Row {
        const char* path;
        bool image;
    };
    const Row rows[] = {{"/stage/photo.JPEG", true}, {"a.png", true},  {"b.Jpg", true},
                        {"c.bmp", true},             {"d.gif", true},  {"e.tga", true},
                        {"f.psd", true},             {"clip.mp4", false}, {"png", true},
                        {"folder/png", false},       {"noext", false}, {"archive.png.zip", false},
                        {"", false}};
    for (const Row& r : rows) EXPECT_EQ(isImagePath(r.path), r.image) << r.path;
}

TEST(Paths, FileStem) {
    struct Row {
        const char* path;
        const char* stem;
    };
    const Row rows[] = {{"/shows/stage.final.mp4", "stage.final"}, {"/shows/.hidden", ""},
                        {"C:\\media\\intro.mov", "intro"},          {"plain", "plain"},
                        {"dir.v2/noext", "noext"},                  {"", ""}};
    for (const Row& r : rows) EXPECT_EQ(fileStem(r.path), r.stem) << r.path;
}

TEST(Paths, WidenNarrowRoundTrip) {
    const char* texts[] = {"", "plain ascii", "caf\xC3\xA9 \xE2\x82\xAC", "\xF0\x9F\x8E\x86 fireworks",
                           "\xE6\x97\xA5\xE6\x9C\xAC"};
    for (const char* t : texts) EXPECT_EQ(narrow(widen(t)), t);
    EXPECT_EQ(widen("\xF0\x9F\x8E\x86"), std::u16string({char16_t(0xD83C), char16_t(0xDF86)}));
    EXPECT_EQ(widen("\xC3\xA9"), std::u16string(1, char16_t(0xE9)));
}

TEST(Paths, InvalidTextBecomesReplacementCharacters) {
    const std::u16string fffd(1, char16_t(0xFFFD));
    EXPECT_EQ(widen("a\xFF" "b"), u"a" + fffd + u"b");
    EXPECT_EQ(widen("\xC3"), fffd);             // cut short
    EXPECT_EQ(widen("\xC0\xAF"), fffd + fffd);  // overlong
    EXPECT_EQ(widen("\xED\xA0\x80"), fffd + fffd + fffd);  // an encoded surrogate
    EXPECT_EQ(narrow(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // a lone surrogate
}

TEST(Paths, PortableFolderWhenWritableElsePerUserFolder) {
    test::TempDir program, roaming;
    EXPECT_EQ(chooseDataDir(program.str(), roaming.str()), program.str() + "userdata/");
    EXPECT_TRUE(std::filesystem::is_directory(program.path / "userdata"));

    // A program folder where "userdata" cannot be made (a file is in the way) uses the per-user folder.
    test::TempDir blocked;
    blocked.write("userdata", "not a folder");
    EXPECT_EQ(chooseDataDir(blocked.str(), roaming.str()), roaming.str() + "mervok-visual-engine/");
    EXPECT_TRUE(std::filesystem::is_directory(roaming.path / "mervok-visual-engine"));

    // Neither: no data folder at all.
    EXPECT_EQ(chooseDataDir(blocked.str(), ""), "");
    // A program folder on a read-only file system.
    EXPECT_EQ(chooseDataDir("/proc/", roaming.str()), roaming.str() + "mervok-visual-engine/");
}

// HOME naming a file (and no XDG_DATA_HOME) with "userdata" blocked leaves no data folder, and a
// data file then has no path instead of one in the current folder.
TEST(Paths, NoDataFolderGivesNoDataFilePath) {
    test::TempDir blocked;
    blocked.write("userdata", "not a folder");
    const std::string homeFile = blocked.write("home", "not a folder either");
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedHome = oldHome ? oldHome : "", savedXdg = oldXdg ? oldXdg : "";
    setenv("HOME", homeFile.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const std::string roaming = roamingDataDir();
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    EXPECT_EQ(roaming, homeFile + "/.local/share/");
    const std::string dir = chooseDataDir(blocked.str(), roaming);
    EXPECT_EQ(dir, "");

    std::string path = "untouched", err;
    EXPECT_FALSE(dataFile(dir, "settings.json", &path, &err));
    EXPECT_EQ(path, "untouched");
    EXPECT_EQ(err, kNoDataFolderMessage);
    EXPECT_TRUE(dataFile(blocked.str(), "settings.json", &path, &err));
    EXPECT_EQ(path, blocked.str() + "settings.json");
}

TEST(Paths, ExeDirIsTheTestProgramsFolder) {
    std::string dir = exeDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(dir + "mervok_tests"));
}

TEST(Paths, IsLocalFilePath) {
    struct Row {
        const char* path;
        bool local;
    };
    const Row rows[] = {{"/media/clip.mp4", true},           {"clip.mp4", true},
                        {"C:\\media\\clip.mp4", true},       {"/media/a:b.mp4", true},
                        {"http://host/clip.mp4", false},     {"file:///media/clip.mp4", false},
                        {"pipe:0", false},                   {"concat:a.mp4|b.mp4", false},
                        {"subfile,,start,0,end,9,,:x", false}, {"", true}};
    for (const Row& r : rows) EXPECT_EQ(isLocalFilePath(r.path), r.local) << r.path;
}

TEST(Paths, CreateFileNeverTouchesAnExistingFile) {
    test::TempDir dir;
    const std::string mine = dir.write("mine.png", "mine");
    std::filesystem::create_symlink(mine, dir.path / "link.png");
    for (const std::string& taken : {mine, dir.str() + "link.png"}) {
        bool isTaken = false;
        EXPECT_FALSE(createFile(taken, "theirs", &isTaken)) << taken;
        EXPECT_TRUE(isTaken) << taken;
    }
    std::string text;
    ASSERT_TRUE(readFile(mine, &text));
    EXPECT_EQ(text, "mine");

    bool isTaken = true;
    ASSERT_TRUE(createFile(dir.str() + "new.png", "new", &isTaken));
    EXPECT_FALSE(isTaken);
    ASSERT_TRUE(readFile(dir.str() + "new.png", &text));
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(createFile(dir.str() + "gone/new.png", "x", &isTaken));
    EXPECT_FALSE(isTaken);
}

TEST(Paths, ReplaceFileIsAllOrNothing) {
    test::TempDir dir;
    const std::string path = dir.write("show.zul.json", "old contents");
    std::string err, text;
    ASSERT_TRUE(replaceFile(path, "new contents", &err)) << err;
    ASSERT_TRUE(readFile(path, &text));
    EXPECT_EQ(text, "new contents");
    EXPECT_FALSE(std::filesystem::exists(path + ".saving"));

    // A destination whose folder vanished: failure with a sentence, nothing written.
    EXPECT_FALSE(replaceFile(dir.str() + "gone/show.zul.json", "x", &err));
    EXPECT_FALSE(err.empty());

    // A destination that is a folder: the rename fails, the temporary file is removed.
    std::filesystem::create_directory(dir.path / "folder");
    std::filesystem::create_directory(dir.path / "folder" / "inside");
    err.clear();
    EXPECT_FALSE(replaceFile(dir.str() + "folder", "x", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.str() + "folder.saving"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "folder" / "inside"));
}

TEST(Dialogs, WithExtension) {
    struct Row {
        const char* name;
        const char* ext;
        const char* result;
    };
    const Row rows[] = {{"/s/Show", "zul.json", "/s/Show.zul.json"},
                        {"/s/Show.zul", "zul.json", "/s/Show.zul.json"},
                        {"/s/Show.ZUL.JSON", "zul.json", "/s/Show.ZUL.JSON"},
                        {"/s/Show.z", "zul.json", "/s/Show.z.zul.json"},
                        {"/s/Venue mapping", "zulmap", "/s/Venue mapping.zulmap"},
                        {"/s/Venue.zulmap", "zulmap", "/s/Venue.zulmap"},
                        {"/s/.zulmap", "zulmap", "/s/.zulmap.zulmap"}};
    for (const Row& r : rows) EXPECT_EQ(withExtension(r.name, r.ext), r.result) << r.name;
}

TEST(Dialogs, FilterStringSeparatesWithZeros) {
    std::u16string s = filterString({{"Photos", "*.jpg;*.png"}, {"All", "*"}});
    EXPECT_EQ(s, std::u16string(u"Photos\0*.jpg;*.png\0All\0*\0\0", 26));
    EXPECT_EQ(filterString({}), std::u16string(1, u'\0'));
}

TEST(Dialogs, HooksAnswerInsteadOfTheNativeDialogs) {
    OpenDialogFn oldOpen = gOpenDialog;
    gOpenDialog = [](GLFWwindow*, const std::vector<FileFilter>& f) { return f.empty() ? std::string() : f[0].pattern; };
    EXPECT_EQ(openFileDialog(nullptr, {{"Photos", "*.jpg"}}), "*.jpg");
    gOpenDialog = oldOpen;
}

}  // namespace
}  // namespace zul
