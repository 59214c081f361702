// Text conversion, data folders, file names, atomic replacement, dialog helpers.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/dialogs.h"
#include "core/disk_full.h"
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

// Where the user's data goes: beside the program only in its build tree ("assets/" beside it);
// any other copy uses the per-user folder, even where it could write beside itself (this test
// runs as root, as a root user runs an installed copy).
TEST(Paths, DataFolderChoice) {
    struct Row {
        const char* what;
        bool assetsBeside, userdataBlocked, roaming, roamingBlocked;
        const char* expected;  // "portable", "personal" or ""
    };
    const Row rows[] = {
        {"build tree", true, false, true, false, "portable"},
        {"installed copy run by a user or root", false, false, true, false, "personal"},
        {"build tree whose userdata cannot be made", true, true, true, false, "personal"},
        {"installed copy without a home", false, false, false, false, ""},
        {"no writable folder at all", true, true, true, true, ""},
    };
    for (const Row& r : rows) {
        test::TempDir program, home;
        if (r.assetsBeside) std::filesystem::create_directory(program.path / "assets");
        if (r.userdataBlocked) program.write("userdata", "not a folder");
        if (r.roamingBlocked) home.write("mervok-visual-engine", "not a folder");
        const std::string got = chooseDataDir(program.str(), r.roaming ? home.str() : "");
        const std::string expected = std::string(r.expected) == "portable"   ? program.str() + "userdata/"
                                     : std::string(r.expected) == "personal" ? home.str() + "mervok-visual-engine/"
                                                                             : "";
        EXPECT_EQ(got, expected) << r.what;
        EXPECT_EQ(std::filesystem::exists(program.path / "userdata"), r.assetsBeside || r.userdataBlocked) << r.what;
        if (!got.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(got)) << r.what;
        }
    }
    // A program folder on a read-only file system.
    test::TempDir roaming;
    EXPECT_EQ(chooseDataDir("/proc/", roaming.str()), roaming.str() + "mervok-visual-engine/");
}

// The assets beside the program (build tree) or in ../share/mervok-visual-engine/ (installed).
TEST(Paths, ResourceFolderChoice) {
    test::TempDir tree;
    const std::string bin = tree.str() + "bin/";
    std::filesystem::create_directories(bin);
    EXPECT_EQ(chooseResourceDir(bin), bin) << "nothing found: beside the program";
    std::filesystem::create_directories(tree.path / "share/mervok-visual-engine/assets");
    EXPECT_EQ(chooseResourceDir(bin), bin + "../share/mervok-visual-engine/");
    std::filesystem::create_directories(tree.path / "bin/assets");
    EXPECT_EQ(chooseResourceDir(bin), bin) << "a build tree's own assets come first";
}

// Files an earlier version kept beside the program are read while the data folder has none.
TEST(Paths, OldDataFilesAreStillRead) {
    test::TempDir data, old;
    old.write("settings.json", "{}");
    old.write("autosave.zul.json", "{}");
    data.write("autosave.zul.json", "{}");
    EXPECT_EQ(dataFileToRead(data.str(), old.str(), "settings.json"), old.str() + "settings.json");
    EXPECT_EQ(dataFileToRead(data.str(), old.str(), "autosave.zul.json"), data.str() + "autosave.zul.json");
    EXPECT_EQ(dataFileToRead(data.str(), old.str(), "layout.ini"), data.str() + "layout.ini");
    EXPECT_EQ(dataFileToRead(data.str(), "", "settings.json"), data.str() + "settings.json");
    EXPECT_EQ(dataFileToRead("", old.str(), "settings.json"), old.str() + "settings.json");
    EXPECT_EQ(dataFileToRead("", old.str(), "layout.ini"), "");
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
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.zul.json"});

    // A destination whose folder vanished: failure with a sentence, nothing written.
    EXPECT_FALSE(replaceFile(dir.str() + "gone/show.zul.json", "x", &err));
    EXPECT_EQ(err, "Could not write the file");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"show.zul.json"});
}

// Only regular files are read, and never more than kMaxFileBytes: a device, a FIFO without a
// writer or a folder is refused at once instead of hanging or filling the memory.
TEST(Paths, ReadFileTakesOnlyRegularFilesOfBoundedSize) {
    test::TempDir dir;
    const std::string fifo = dir.str() + "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.str() + "big.zul.json";  // sparse: no disk space taken
    std::filesystem::resize_file(dir.write("big.zul.json", ""), kMaxFileBytes + 1);
    std::filesystem::create_symlink("/dev/zero", dir.path / "zero-link");
    struct Row {
        std::string path;
        const char* message;
    };
    const std::vector<Row> rows = {
        {"/dev/zero", kNotAFileMessage},
        {dir.str() + "zero-link", kNotAFileMessage},
        {fifo, kNotAFileMessage},
        {dir.str(), kNotAFileMessage},
        {big, "This file is too large: 65 MB (at most 64 MB)"},
        {dir.str() + "missing", kCouldNotOpenMessage},
    };
    for (const Row& r : rows) {
        std::string text = "kept", err;
        EXPECT_FALSE(readFile(r.path, &text, &err)) << r.path;
        EXPECT_EQ(err, r.message) << r.path;
        EXPECT_EQ(text, "kept") << r.path;
    }
    std::filesystem::resize_file(big, kMaxFileBytes);
    std::string text, err;
    EXPECT_TRUE(readFile(big, &text, &err)) << err;
    EXPECT_EQ(text.size(), kMaxFileBytes);
}

// What a save may replace: a regular file, or the target of a symbolic link (the link stays).
// Anything else in its place is left exactly as it was.
TEST(Paths, ReplaceFileWritesThroughLinksAndNeverOverSpecialFiles) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    std::string err, text;

    fs::create_directory(dir.path / "real");
    const std::string target = dir.write("real/show.zul.json", "old");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real/show.zul.json", dir.path / "link.zul.json");  // relative
    fs::create_symlink(dir.path / "link.zul.json", dir.path / "link2.zul.json");  // a link to a link
    for (const char* link : {"link.zul.json", "link2.zul.json"}) {
        ASSERT_TRUE(replaceFile(dir.str() + link, std::string("through ") + link, &err)) << err;
        EXPECT_TRUE(fs::is_symlink(dir.path / link));
        ASSERT_TRUE(readFile(target, &text));
        EXPECT_EQ(text, std::string("through ") + link);
    }
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // A dangling link gets its target made.
    fs::create_symlink("real/new.zul.json", dir.path / "dangling.zul.json");
    ASSERT_TRUE(replaceFile(dir.str() + "dangling.zul.json", "new", &err)) << err;
    EXPECT_TRUE(fs::is_symlink(dir.path / "dangling.zul.json"));
    ASSERT_TRUE(readFile(dir.str() + "real/new.zul.json", &text));
    EXPECT_EQ(text, "new");
    fs::create_symlink("loop-b", dir.path / "loop-a");
    fs::create_symlink("loop-a", dir.path / "loop-b");
    EXPECT_FALSE(replaceFile(dir.str() + "loop-a", "x", &err));
    EXPECT_EQ(err, "Could not replace the file");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"dangling.zul.json", "link.zul.json", "link2.zul.json",
                                                       "loop-a", "loop-b", "real"}));

    // A FIFO, a folder, and a device node made here (when this system lets the test make one).
    test::TempDir special;
    const std::string fifo = special.str() + "fifo.zul.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(special.path / "folder.zul.json" / "inside");
    const std::string device = special.str() + "device.zul.json";
    const bool haveDevice = mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;  // like /dev/null
    fs::create_symlink("fifo.zul.json", special.path / "to-fifo.zul.json");
    std::vector<std::string> refused = {fifo, special.str() + "folder.zul.json", special.str() + "to-fifo.zul.json"};
    if (haveDevice) refused.push_back(device);
    const std::vector<std::string> before = special.entries();
    for (const std::string& path : refused) {
        EXPECT_FALSE(replaceFile(path, "x", &err)) << path;
        EXPECT_EQ(err, kNotReplacedMessage) << path;
    }
    EXPECT_EQ(special.entries(), before);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_directory(special.path / "folder.zul.json" / "inside"));
    struct stat st {};
    if (haveDevice) {
        ASSERT_EQ(lstat(device.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
    } else {
        std::printf("No device node made (this system does not allow it): that case was not run.\n");
    }
}

// The temporary file has a short name of its own, so a name near the 255-byte limit still saves,
// and nothing an interrupted save left (a file or a folder of a temporary name) is in the way; such
// leftovers are removed.
TEST(Paths, ReplaceFileIsNotBlockedByLongNamesOrLeftovers) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    std::string err, text;
    const std::string longName = std::string(250 - 9, 'n') + ".zul.json";
    ASSERT_EQ(longName.size(), 250u);
    ASSERT_TRUE(replaceFile(dir.str() + longName, "first", &err)) << err;
    ASSERT_TRUE(replaceFile(dir.str() + longName, "second", &err)) << err;
    ASSERT_TRUE(readFile(dir.str() + longName, &text));
    EXPECT_EQ(text, "second");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{longName});

    // A save killed while writing (the moment its text reaches 2 bytes) leaves its temporary file.
    const std::string path = dir.str() + "show.zul.json";
    ASSERT_TRUE(replaceFile(path, "old", &err)) << err;
    auto killedSave = [&] {
        const pid_t child = fork();
        if (child == 0) {
            const rlimit noCore{0, 0}, limit{2, 2};
            setrlimit(RLIMIT_CORE, &noCore);
            setrlimit(RLIMIT_FSIZE, &limit);
            replaceFile(path, "cut short", nullptr);
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
        for (const std::string& name : dir.entries())
            if (name != longName && name != "show.zul.json" && !fs::is_directory(dir.path / name)) return name;
        return std::string();
    };
    const std::string first = killedSave();
    ASSERT_FALSE(first.empty());
    EXPECT_LT(first.size(), 24u);
    ASSERT_TRUE(readFile(path, &text));
    EXPECT_EQ(text, "old");
    // Leftovers of those names as folders, one empty and one not, and the older builds'
    // "<name>.saving" as a folder.
    fs::remove(dir.path / first);
    fs::create_directory(dir.path / first);
    const std::string second = killedSave();
    ASSERT_FALSE(second.empty());
    fs::remove(dir.path / second);
    fs::create_directories(dir.path / second / "inside");
    const std::string third = killedSave();
    ASSERT_FALSE(third.empty());
    fs::create_directory(path + ".saving");
    ASSERT_TRUE(replaceFile(path, "new", &err)) << err;
    ASSERT_TRUE(readFile(path, &text));
    EXPECT_EQ(text, "new");
    // The leftover file and the empty folders are gone; a folder with something in it stays.
    std::vector<std::string> expected = {longName, second, "show.zul.json"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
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

// What a save onto a full disk does, in a child process (single-threaded, as a private mount
// namespace needs) on a small tmpfs of its own: the sentence, the previous file intact, no
// temporary file left, and the next save working once there is room. "" when all held, "skip: why"
// where no tmpfs can be mounted, else what went wrong.
std::string saveOnAFullDisk(const std::string& dir) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0)
        return std::string("skip: no private tmpfs here (it needs root): ") + std::strerror(errno);
    const std::string path = dir + "show.zul.json", old(10000, 'o');
    std::string err, text;
    if (!replaceFile(path, old, &err)) return "the first save failed: " + err;
    const int filler = open((dir + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(1024, 'f');
    while (write(filler, block.data(), block.size()) > 0) {}
    const bool full = errno == ENOSPC;
    close(filler);
    if (!full) return "the disk did not fill";
    if (replaceFile(path, std::string(20000, 'n'), &err)) return "a save onto the full disk succeeded";
    if (err != kDiskFullMessage) return "said: " + err;
    if (!readFile(path, &text) || text != old) return "the previous file changed";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    if (names != std::vector<std::string>{"filler", "show.zul.json"}) return "a temporary file was left behind";
    unlink((dir + "filler").c_str());
    if (!replaceFile(path, std::string(20000, 'n'), &err)) return "the save after making room failed: " + err;
    if (!readFile(path, &text) || text != std::string(20000, 'n')) return "the save after making room is wrong";
    umount2(dir.c_str(), MNT_DETACH);
    return "";
}

TEST(Paths, ReplaceFileOnAFullDiskKeepsThePreviousFile) {
    test::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string result = saveOnAFullDisk(dir.str());
        if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string result;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (result.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.substr(6);
    EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace zul
