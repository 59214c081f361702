// First-user journeys, end to end: each a self-test script through the real editor
// (tests/app/scripts/journeys), checked by its report, its saved show and its shots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

struct Journey : ::testing::Test {
    test::TempDir dir;
    test::ScriptRun run;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // Runs journeys/NAME.json; true when every step passed.
    bool travel(const std::string& name, const std::map<std::string, std::string>& placeholders = {}) {
        // A journey draws many frames of full-size generators: on a loaded software driver that
        // takes minutes.
        run = test::runScript(dir, "journeys/" + name + ".json", placeholders, {}, 280);
        EXPECT_TRUE(run.report.is_object()) << run.err;
        EXPECT_EQ(run.status, 0) << run.report.dump(1);
        return run.status == 0;
    }
    bool shows(const std::string& spot) const { return run.report["spots"].contains(spot); }
    bool stepPassed(const std::string& stepText) const {
        const json step = json::parse(stepText);
        for (const json& s : run.report["steps"])
            if (s["step"] == step) return s.value("ok", false);
        return false;
    }
    bool shot(const std::string& name) const { return std::filesystem::exists(dir.path / "out" / name); }
};

TEST_F(Journey, FreshStartShowsTheWelcomeDemoInEasyMode) {
    ASSERT_TRUE(travel("01_fresh_start"));
    // Easy mode's stage, and the status bar of a machine with nothing connected.
    EXPECT_TRUE(shows("ezaddshape"));
    for (const char* status : {"status:No outputs open", "status:Audio off", "status:No MIDI", "status:Not saved yet"})
        EXPECT_TRUE(shows(status)) << status << " in " << run.report["spots"].dump();
    EXPECT_TRUE(shot("welcome.png") && shot("welcome_christmas.png"));
}

TEST_F(Journey, ProLiveTilesColumnsTempoBlackoutAndAGrowingDeck) {
    ASSERT_TRUE(travel("11_pro_live"));
    // The report keeps the spots of the last frame only, drawn after B went off again: the
    // pointer's move to the word proves it was on the preview while B was on.
    EXPECT_TRUE(stepPassed(R"({"move": "preview:BLACKOUT"})"));
    EXPECT_FALSE(shows("preview:BLACKOUT"));
    EXPECT_TRUE(shot("blackout.png"));
    const json show = test::savedShow(dir, "live.zul.json");
    ASSERT_TRUE(show.is_object());
    const json& layers = show["layers"];
    ASSERT_EQ(layers.size(), 4u) << "one layer added to the three";
    EXPECT_EQ(show.value("columns", 0), 9) << "one column added to the eight";
    EXPECT_EQ(layers[0]["clips"][1].value("generator", ""), "Neon grid");
    EXPECT_EQ(layers[1]["clips"][1].value("generator", ""), "Neon city");
    // Key 2 fired column 2 on both layers; three taps 0.3 s (and a key's two frames) apart.
    EXPECT_EQ(layers[0].value("active", -1), 1);
    EXPECT_EQ(layers[1].value("active", -1), 1);
    EXPECT_NEAR(show.value("bpm", 0.0), 60 / (0.3 + 2.0 / 60), 1.5);
}

}  // namespace
}  // namespace zul
