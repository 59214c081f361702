// The autosave as a user meets it: a first run (on the welcome demo) ended by SIGTERM leaves
// "autosave.zul.json" in the data folder (build/userdata beside the program), and the next start
// opens it.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/paths.h"
#include "tests/support/run_program.h"

namespace zul {
namespace {

namespace fs = std::filesystem;

// Starts the program, waits for its window, ends it with SIGTERM; its exit status.
int runUntilShownThenTerminate(std::string* err) {
    test::Process p = test::startProgram({});
    if (p.pid <= 0) return -1;
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        shown = test::windowWithTitleExists("Mervok Visual Engine", p.pid);
    }
    kill(p.pid, SIGTERM);
    const int status = test::waitProgram(p, 60);
    *err = test::stderrOf(p);
    unlink(p.stderrPath.c_str());
    unlink(p.stdoutPath.c_str());
    return shown ? status : -2;
}

// The user's autosave in the shared data folder is put back whatever the test does.
struct KeepAutosave {
    fs::path path, kept;
    explicit KeepAutosave(const fs::path& p) : path(p), kept(p.string() + ".kept-by-test") {
        std::error_code ec;
        fs::rename(path, kept, ec);
    }
    ~KeepAutosave() {
        std::error_code ec;
        fs::remove(path, ec);
        fs::rename(kept, path, ec);
    }
};

TEST(Autosave, WrittenWhenTheProgramEndsAndOpenedAtTheNextStart) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const fs::path dataDir = fs::path(MERVOK_PROGRAM).parent_path() / "userdata";
    fs::create_directories(dataDir);
    KeepAutosave keep(dataDir / "autosave.zul.json");
    const std::string autosave = keep.path.string();

    std::string err;
    ASSERT_EQ(runUntilShownThenTerminate(&err), 0) << err;
    std::string text;
    ASSERT_TRUE(readFile(autosave, &text));
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << text.substr(0, 200);
    EXPECT_EQ(doc["app"], "Mervok Visual Engine");
    for (const auto& e : fs::directory_iterator(dataDir))  // no temporary file of the save is left
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    // Without an autosave the program started on the welcome demo.
    EXPECT_EQ(doc["name"], "Welcome");
    EXPECT_EQ(doc["columnNames"], nlohmann::json({"Plasma", "City", "Space", "Fire", "", "", "", ""}));
    ASSERT_EQ(doc["layers"].size(), 3u);
    EXPECT_EQ(doc["layers"][0]["name"], "Backgrounds");
    EXPECT_EQ(doc["layers"][1]["name"], "Scenes");
    EXPECT_EQ(doc["layers"][2]["name"], "Characters");

    // A show that only a restored autosave can carry through the next run.
    doc["name"] = "Restored by the autosave test";
    doc["bpm"] = 97.5;
    ASSERT_TRUE(replaceFile(autosave, doc.dump(1), &err)) << err;
    ASSERT_EQ(runUntilShownThenTerminate(&err), 0) << err;
    ASSERT_TRUE(readFile(autosave, &text));
    const nlohmann::json again = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["name"], "Restored by the autosave test");
    EXPECT_EQ(again["bpm"], 97.5);
}

}  // namespace
}  // namespace zul
