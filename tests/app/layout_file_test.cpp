// The window layout as a user meets it: Pro mode's docked windows, rearranged by the user, come
// back the same after a restart (build/userdata/layout.ini beside the program).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "core/paths.h"
#include "tests/support/run_program.h"

namespace zul {
namespace {

namespace fs = std::filesystem;

// A file of the user's shared data folder, put back whatever the test does.
struct KeepFile {
    fs::path path, kept;
    explicit KeepFile(const fs::path& p) : path(p), kept(p.string() + ".kept-by-test") {
        std::error_code ec;
        fs::rename(path, kept, ec);
    }
    ~KeepFile() {
        std::error_code ec;
        fs::remove(path, ec);
        fs::rename(kept, path, ec);
    }
};

// Runs the editor until the layout file does (`holds`) or does not hold `text` (the library writes
// it a few seconds after the windows change, and at the end), then ends it with SIGTERM; its exit
// status.
int runUntilLayout(const std::string& layoutPath, const std::string& text, bool holds, std::string* err) {
    test::Process p = test::startProgram({});
    if (p.pid <= 0) return -1;
    bool shown = false;
    std::string layout;
    for (int i = 0; i < 1500 && !shown; ++i) {  // a loaded software driver starts slowly
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = readFile(layoutPath, &layout) && (layout.find(text) != std::string::npos) == holds;
    }
    kill(p.pid, SIGTERM);
    const int status = test::waitProgram(p, 60);
    *err = test::stderrOf(p);
    unlink(p.stderrPath.c_str());
    unlink(p.stdoutPath.c_str());
    return shown ? status : -2;
}

// The dock node a window sits in, from its "[Window][title]" section of the layout file.
std::string dockOf(const std::string& layout, const std::string& title) {
    std::smatch m;
    const std::regex section("\\[Window\\]\\[" + title + "\\][^\\[]*DockId=(0x[0-9A-Fa-f]+)");
    return std::regex_search(layout, m, section) ? m[1].str() : "";
}

TEST(LayoutFile, RearrangedWindowsComeBackAfterARestart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dataDir = fs::path(MERVOK_PROGRAM).parent_path() / "userdata";
    fs::create_directories(dataDir);
    KeepFile layoutKept(dataDir / "layout.ini"), settingsKept(dataDir / "settings.json"),
        autosaveKept(dataDir / "autosave.zul.json");
    const std::string layoutPath = layoutKept.path.string();
    std::string err, layout;
    ASSERT_TRUE(replaceFile(settingsKept.path.string(), R"({"christmas": false, "easy": false})", &err)) << err;

    // The first run lays the windows out: Art-Net below the Preview, Mapping and Deck together.
    ASSERT_EQ(runUntilLayout(layoutPath, "[Window][Mapping]", true, &err), 0) << err;
    ASSERT_TRUE(readFile(layoutPath, &layout));
    const std::string top = dockOf(layout, "Mapping"), artNet = dockOf(layout, "Art-Net");
    ASSERT_FALSE(top.empty()) << layout;
    ASSERT_FALSE(artNet.empty()) << layout;
    EXPECT_EQ(dockOf(layout, "Deck"), top);
    ASSERT_NE(artNet, top);

    // The user drags Art-Net beside the Deck; the next run keeps it there.
    const std::string from = "[Window][Art-Net]";
    const size_t at = layout.find("DockId=" + artNet, layout.find(from));
    ASSERT_NE(at, std::string::npos);
    layout.replace(at, 7 + artNet.size(), "DockId=" + top);
    // A line the library drops when it writes the file again, with the windows it drew.
    ASSERT_TRUE(replaceFile(layoutPath, layout + "\n[Test][Marker]\n", &err)) << err;
    ASSERT_EQ(runUntilLayout(layoutPath, "[Test][Marker]", false, &err), 0) << err;
    ASSERT_TRUE(readFile(layoutPath, &layout));
    EXPECT_EQ(dockOf(layout, "Art-Net"), top) << layout;
    EXPECT_EQ(dockOf(layout, "Mapping"), top);
}

}  // namespace
}  // namespace zul
