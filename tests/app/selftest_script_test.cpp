// The scripted self-test, `mervok --selftest DIR --script FILE`, run as a developer runs it. The
// scripts live in tests/app/scripts; "@DIR@" in them stands for the test's own folder.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "tests/support/json_subset.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

using test::runScript;
using test::ScriptRun;

std::vector<std::string> keysOf(const json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

struct Selftest : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    std::string out(const std::string& name) const { return dir.str() + "out/" + name; }
};

TEST_F(Selftest, EveryKindOfStepRunsAndTheReportHasItsExactForm) {
    const ScriptRun run = runScript(dir, "every_step.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_EQ(keysOf(run.report), (std::vector<std::string>{"messages", "ok", "shots", "spotRects", "spotWindows",
                                                            "spots", "steps", "window", "windowRects"}));
    EXPECT_EQ(run.report["ok"], true);
    EXPECT_TRUE(run.report["messages"].is_array());
    EXPECT_TRUE(run.report["spots"].is_object());
    // The window as the last "size" step left it.
    EXPECT_EQ(run.report["window"], json::array({1280, 720}));
    const json& steps = run.report["steps"];
    ASSERT_EQ(steps.size(), run.script.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(keysOf(steps[i]), (std::vector<std::string>{"error", "ok", "step"})) << i;
        EXPECT_EQ(steps[i]["step"], run.script[i]) << i;
        EXPECT_EQ(steps[i]["ok"], true) << steps[i].dump();
        EXPECT_EQ(steps[i]["error"], "") << i;
    }

    // Shots are the frames the editor drew, at the window's size of the moment.
    int w = 0, h = 0, n = 0;
    for (const auto& [name, wantW, wantH] : {std::tuple{"editor.png", 1600, 900}, std::tuple{"small.png", 1280, 720}}) {
        unsigned char* pixels = stbi_load(out(name).c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << name;
        stbi_image_free(pixels);
        EXPECT_EQ(w, wantW) << name;
        EXPECT_EQ(h, wantH) << name;
    }

    std::string saved;
    ASSERT_TRUE(readFile(dir.str() + "saved.zul.json", &saved));
    const json show = json::parse(saved, nullptr, false);
    EXPECT_EQ(show.value("app", ""), "Mervok Visual Engine");
}

TEST_F(Selftest, FailedStepsSayWhyAndTheRunExits1) {
    const ScriptRun run = runScript(dir, "failures.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.report["ok"], false);
    const json& steps = run.report["steps"];
    const std::string kPro = "Pro mode: the deck of layers and clips, effects and the full mapping tools";
    const std::string kErrors[] = {
        "no spot nowhere", "no spot nowhere",
        "not said: \"a text nobody says\" (said: nothing)",
        "unknown key nokey", "unknown modifier hyper", "unknown step",
        // Ctrl+O asks for a show: without an answer the dialog fails its step; with a queued
        // cancel it does not.
        "unexpected dialog", "", "",
        "", "",
        // An expect sees only what was said since the previous one.
        "", "not said: \"" + kPro + "\" (said: nothing)",
        // A clock byte is no channel message.
        "\"midi\" must be [status, data1, data2] of a channel message",
    };
    ASSERT_EQ(steps.size(), std::size(kErrors));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i]["error"], kErrors[i]) << i;
        EXPECT_EQ(steps[i]["ok"], kErrors[i].empty()) << i;
    }
    // Every said text, in order.
    EXPECT_EQ(run.report["messages"], json::array({kPro, "Easy mode: pick a shape, then pick what it shows"}));
    // Failed steps are named on standard error too.
    EXPECT_NE(run.err.find("no spot nowhere"), std::string::npos) << run.err;
}

TEST_F(Selftest, KeysAndTypingReachTheEditor) {
    const ScriptRun run = runScript(dir, "typing.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    // "tunnelx", then backspace: the Browser shows only the Tunnel generator.
    std::vector<std::string> generators;
    for (auto it = run.report["spots"].begin(); it != run.report["spots"].end(); ++it)
        if (it.key().rfind("gen:", 0) == 0) generators.push_back(it.key());
    EXPECT_EQ(generators, std::vector<std::string>{"gen:Tunnel"});
    // Enter left the field, so Ctrl+Shift+S reached the editor and saved under the answer.
    std::string saved;
    EXPECT_TRUE(readFile(dir.str() + "typed.zul.json", &saved));
}

// The Must-show of the self-test: Pro mode, Ctrl+S with the answer queued, a picture.
TEST_F(Selftest, MustShowSwitchesToProSavesAndTakesItsPicture) {
    const std::string settingsPath =
        std::filesystem::path(MERVOK_PROGRAM).parent_path().string() + "/userdata/settings.json";
    std::string settingsBefore, settingsAfter;
    const bool hadSettings = readFile(settingsPath, &settingsBefore);

    const ScriptRun run = runScript(dir, "must_show.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json& messages = run.report["messages"];
    for (const char* said : {"Pro mode: the deck of layers and clips, effects and the full mapping tools",
                             "Saved must_show.zul"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), said), messages.end()) << said;
    std::string saved;
    ASSERT_TRUE(readFile(dir.str() + "must_show.zul.json", &saved));
    EXPECT_EQ(json::parse(saved, nullptr, false).value("app", ""), "Mervok Visual Engine");

    // The pictures are the frames drawn: 1600 x 900, and the Pro editor is not the Easy one.
    int w = 0, h = 0, n = 0;
    unsigned char* easy = stbi_load(out("easy.png").c_str(), &w, &h, &n, 4);
    unsigned char* pro = stbi_load(out("pro.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(easy && pro);
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);
    int differing = 0;
    for (int i = 0; i < w * h; ++i) differing += std::memcmp(easy + 4 * i, pro + 4 * i, 3) != 0;
    EXPECT_GT(differing, w * h / 20);
    stbi_image_free(easy);
    stbi_image_free(pro);

    // The run's switch of mode is not the user's preference.
    EXPECT_EQ(readFile(settingsPath, &settingsAfter), hadSettings);
    EXPECT_EQ(settingsAfter, settingsBefore);
}

TEST_F(Selftest, AnUnreadableScriptFailsWithAnEmptyReport) {
    const std::string script = dir.write("script.json", "{\"click\": [1, 2]}");
    std::string err;
    EXPECT_EQ(test::runProgram({"--selftest", dir.str() + "out", "--script", script}, {}, 120, &err), 1);
    std::string text;
    ASSERT_TRUE(readFile(out("report.json"), &text)) << err;
    const json report = json::parse(text, nullptr, false);
    EXPECT_EQ(report["ok"], false);
    EXPECT_EQ(report["steps"], json::array());
    EXPECT_NE(err.find("script.json"), std::string::npos) << err;
}

}  // namespace
}  // namespace zul
