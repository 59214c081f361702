// First-user journeys, end to end: each a self-test script through the real editor
// (tests/app/scripts/journeys), checked by its report, its saved show and its shots.
#include "tests/app/journey_fixture.h"

namespace zul {
namespace {

using nlohmann::json;
using test::Journey;

TEST_F(Journey, FreshStartShowsTheWelcomeDemoInEasyMode) {
    ASSERT_TRUE(travel("01_fresh_start"));
    // Easy mode's stage, and the status bar of a machine with nothing connected.
    EXPECT_TRUE(shows("ezaddshape"));
    for (const char* status : {"status:No outputs open", "status:Audio off", "status:No MIDI", "status:Not saved yet"})
        EXPECT_TRUE(shows(status)) << status << " in " << run.report["spots"].dump();
    EXPECT_TRUE(shot("welcome.png", {"ezaddshape"}) && shot("welcome_christmas.png", {"ezaddshape"}));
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
