// First-user journeys of Pro mode, end to end: each a self-test script through the real editor
// (tests/app/scripts/journeys), checked by its report, its saved show and its shots.
#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"
#include "tests/app/journey_fixture.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;

struct JourneyPro : test::Journey {
    // The centre of a control in the last frame of the run.
    float spotAt(const std::string& spot, size_t axis) const {
        const json& at = run.report["spots"].value(spot, json());
        return at.is_array() && at.size() == 2 ? at[axis].get<float>() : -1;
    }
    float spotX(const std::string& spot) const { return spotAt(spot, 0); }
    float spotY(const std::string& spot) const { return spotAt(spot, 1); }
};

TEST_F(JourneyPro, ToProDocksSixWindowsAndAMovedSplitterSurvivesARestart) {
    // The user's data folder of these runs: Easy mode in the normal look, no layout yet.
    const std::string data = dir.str() + "data";
    std::string err;
    ASSERT_TRUE(makeFolders(data));
    ASSERT_TRUE(replaceFile(data + "/settings.json", R"({"christmas": false, "easy": true})", &err)) << err;
    ASSERT_TRUE(travel("10_to_pro", {}, {"--userdata", data}));
    EXPECT_TRUE(said("Pro mode: the deck of layers and clips, effects and the full mapping tools"));
    std::string settings;
    ASSERT_TRUE(readFile(data + "/settings.json", &settings));
    const json remembered = json::parse(settings, nullptr, false);
    EXPECT_EQ(remembered.value("easy", true), false) << settings;

    // Mapping and Deck share the top left; Inspector and Browser sit side by side below; Preview
    // over Art-Net on the right.
    for (const char* tab : {"tab:Mapping", "tab:Deck", "tab:Inspector", "tab:Browser", "tab:Preview", "tab:Art-Net"})
        ASSERT_TRUE(shows(tab)) << tab << " in " << run.report["spots"].dump();
    EXPECT_EQ(spotY("tab:Mapping"), spotY("tab:Deck"));
    EXPECT_EQ(spotY("tab:Inspector"), spotY("tab:Browser"));
    EXPECT_GT(spotY("tab:Inspector"), spotY("tab:Mapping"));
    EXPECT_LT(spotX("tab:Inspector"), spotX("tab:Browser"));
    EXPECT_GT(spotX("tab:Preview"), spotX("tab:Browser"));
    EXPECT_NEAR(spotX("tab:Preview"), spotX("tab:Art-Net"), 10) << "tabs of one column, centred on their names";
    EXPECT_GT(spotY("tab:Art-Net"), spotY("tab:Preview"));
    // The columns' splitter, first at two thirds of the 1600-pixel window, was dragged 200 to the left.
    const float moved = spotX("splitter");
    EXPECT_NEAR(moved, 1600 * 0.67f - 200, 20);
    const std::vector<std::string> docked = {"tab:Mapping", "tab:Deck", "tab:Inspector", "tab:Browser", "tab:Preview"};
    EXPECT_TRUE(shot("pro.png", docked) && shot("moved.png", docked));

    // The restart opens in Pro mode with the splitter where the user left it.
    ASSERT_TRUE(travel("10_to_pro_again", {}, {"--userdata", data}));
    EXPECT_TRUE(shows("tab:Deck"));
    EXPECT_FALSE(shows("ezaddshape"));
    EXPECT_NEAR(spotX("splitter"), moved, 1);
    EXPECT_TRUE(shot("restarted.png", {"tab:Deck"}) && shot("restarted_christmas.png", {"tab:Deck"}));
}

TEST_F(JourneyPro, EffectsJoinTheCompositionAndAnimateWithTheTempo) {
    ASSERT_TRUE(travel("12_effects"));
    EXPECT_TRUE(said("Pro mode: the deck of layers and clips, effects and the full mapping tools"));
    // Both double-clicks went to the composition's chain, in order, and nowhere else.
    const json added = saved("added.zul.json");
    ASSERT_TRUE(added.is_object());
    const json& chain = added["effects"];
    ASSERT_EQ(chain.size(), 2u) << added["effects"].dump();
    EXPECT_EQ(chain[0]["effect"], "Kaleidoscope");
    EXPECT_EQ(chain[1]["effect"], "Hue");
    for (const json& layer : added["layers"])
        for (const json& clip : layer["clips"]) EXPECT_TRUE(clip.value("effects", json::array()).empty());

    // "~" on Hue's Shift: Sine at one bar; Move up puts Hue first.
    const json sine = {{"beats", 4}, {"depth", 0.5}, {"mode", 1}};
    const json moved = saved("moved.zul.json")["effects"];
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0]["effect"], "Hue");
    EXPECT_EQ(moved[0]["params"][0]["mod"], sine) << moved.dump();
    EXPECT_EQ(moved[1]["effect"], "Kaleidoscope");

    // Duplicate copies the animated Hue right after it; Remove takes the last slot away.
    const json dup = saved("duplicated.zul.json")["effects"];
    ASSERT_EQ(dup.size(), 3u);
    EXPECT_EQ(dup[1], dup[0]);
    const json last = saved("effects.zul.json")["effects"];
    ASSERT_EQ(last.size(), 2u);
    EXPECT_EQ(last[0]["effect"], "Hue");
    EXPECT_EQ(last[1]["effect"], "Hue");
    EXPECT_EQ(last[1]["params"][0]["mod"], sine);
    EXPECT_TRUE(shot("effects.png") && shot("animate.png") && shot("animate_christmas.png"));
}

TEST_F(JourneyPro, VideoFromTheBrowserWithItsPartItsBeatAndAnIndependentCopy) {
    std::string log;
    const std::string video = test::testVideo({}, &log);
    ASSERT_FALSE(video.empty()) << log;
    const std::string name = fileStem(video);
    ASSERT_TRUE(travel("13_pro_video", {{"VIDEO", video}, {"NAME", name}}));
    EXPECT_TRUE(stepPassed(R"({"move": "badge:0/0:VIDEO"})"));

    // The part that plays, one bar to the beat, held at the end.
    const json options = saved("options.zul.json")["layers"][0]["clips"][0];
    EXPECT_EQ(options.value("kind", ""), "video");
    EXPECT_EQ(options.value("path", ""), video);
    const float in = options.value("in", 0.0f), out = options.value("out", 1.0f);
    EXPECT_GT(in, 0.03f);
    EXPECT_LT(out, 0.97f);
    EXPECT_LT(in, out);
    EXPECT_EQ(options.value("beatsLen", 0.0f), 4);
    EXPECT_EQ(options.value("loop", 0), 1);

    // The pasted copy on layer 2 took the same video and options, then went its own way: an
    // earlier start and a loop, while the original keeps its own.
    const json show = saved("video.zul.json");
    const json& original = show["layers"][0]["clips"][0];
    const json& copy = show["layers"][1]["clips"][0];
    EXPECT_EQ(original, options);
    EXPECT_EQ(copy.value("path", ""), video);
    EXPECT_EQ(copy.value("name", ""), name);
    EXPECT_EQ(copy.value("beatsLen", 0.0f), 4);
    EXPECT_EQ(copy.value("out", 0.0f), out);
    EXPECT_LT(copy.value("in", 1.0f), in);
    EXPECT_EQ(copy.value("loop", -1), 0);
    EXPECT_EQ(show["layers"][1].value("active", -1), 0) << "the copy plays";
    EXPECT_TRUE(shot("video.png") && shot("pasted_christmas.png"));
}

TEST_F(JourneyPro, MappingSnapsSlicesAndInputCornersMatchesOutputAndCopies) {
    ASSERT_TRUE(travel("14_pro_mapping"));
    auto slices = [&](const std::string& file) { return saved(file)["screens"][0]["slices"]; };
    // Slice 2's top-left corner, let go a few pixels off Slice 1's pulled-in corner, sits on it.
    const json snapped = slices("snapped.zul.json");
    ASSERT_EQ(snapped.size(), 2u);
    EXPECT_EQ(snapped[1].value("name", ""), "Slice 2");
    const json corner = snapped[0]["points"];
    ASSERT_EQ(corner.size(), 8u);
    EXPECT_NEAR(corner[6].get<float>(), 0.7f, 0.01f) << "Slice 1's corner was pulled in";
    EXPECT_NEAR(corner[7].get<float>(), 0.75f, 0.01f);
    EXPECT_EQ(snapped[1]["points"][6], corner[6]);
    EXPECT_EQ(snapped[1]["points"][7], corner[7]);
    EXPECT_EQ(snapped[1]["points"][0], 0.25) << "the other corners stay";

    // On the input stage the top-right corner, let go near the picture's right edge, is on it.
    const json input = slices("input.zul.json")[1]["inputQuad"];
    EXPECT_EQ(input[2], 1.0) << input.dump();
    EXPECT_NEAR(input[3].get<float>(), 0.2f, 0.02f);
    EXPECT_EQ(slices("input.zul.json")[0]["inputQuad"], json({0, 0, 1, 0, 1, 1, 0, 1})) << "Slice 1 untouched";

    // "Match output": the input quad takes the slice's corners, top left, top right, bottom right,
    // bottom left.
    const json matched = slices("matched.zul.json")[1];
    const json& p = matched["points"];
    EXPECT_EQ(matched["inputQuad"], json({p[0], p[1], p[2], p[3], p[6], p[7], p[4], p[5]}));

    // Ctrl+D: "Slice 2 copy" right after it, every point 0.03 further right and down, the same input.
    const json last = slices("mapping.zul.json");
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[2].value("name", ""), "Slice 2 copy");
    for (size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(last[2]["points"][i].get<float>(), last[1]["points"][i].get<float>() + 0.03f, 1e-5) << i;
    EXPECT_EQ(last[2]["inputQuad"], last[1]["inputQuad"]);
    EXPECT_TRUE(shot("slices.png") && shot("input_christmas.png") && shot("copied_christmas.png"));
}

TEST_F(JourneyPro, GoLiveOpensTheOutputAndEscapeEndsOutputAndLearning) {
    ASSERT_TRUE(travel("15_live_and_learn"));
    EXPECT_TRUE(stepPassed(R"({"move": "status:1 output live"})"));
    // Esc on the output window switched its screen off.
    EXPECT_TRUE(stepPassed(R"({"move": "status:No outputs open"})"));
    EXPECT_TRUE(stepPassed(R"({"move": "banner:learn"})"));
    EXPECT_TRUE(stepPassed(R"({"move": "banner:waiting"})"));
    // Esc ended learning: no banner, and the crossfader clicked and the knob turned afterwards made
    // no link.
    EXPECT_FALSE(shows("banner:learn") || shows("banner:waiting"));
    const json show = saved("live.zul.json");
    ASSERT_TRUE(show.is_object());
    EXPECT_TRUE(show["midi"].empty()) << show["midi"].dump();
    EXPECT_FALSE(show["screens"][0].value("enabled", true));
    EXPECT_TRUE(shot("live.png") && shot("learn_popup_christmas.png") && shot("learn_christmas.png") && shot("waiting_christmas.png"));
}

}  // namespace
}  // namespace zul
