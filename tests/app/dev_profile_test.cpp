// --profile: the report's figures from known frames, and a real run of a small show writing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/dev_profile.h"
#include "core/paths.h"
#include "engine/frame_profile.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

// Seven frame times go in, but only the three addProfileFrame calls carry passes and steps, so the
// report has two different denominators.
TEST(Profile, ReportGivesTheDistributionAndMeanTimesMostExpensiveFirst) {
    ProfileTotals t;
    // Times are written in milliseconds and stored in seconds.
    for (double ms : {5.0, 12.0, 12.0, 40.0, 40.0, 40.0, 700.0}) t.frameSeconds.push_back(ms / 1000);
    // Two frames read back; the second has no "Hue" pass (the effect was switched off).
    addProfileFrame(t, {{"clip", "L1: Plasma", 4}, {"effect", "Hue on L1", 12}}, true, {{"update", 1}});
    addProfileFrame(t, {{"clip", "L1: Plasma", 6}}, true, {{"update", 3}});
    // Counting this frame would lift Plasma's mean far above Hue's and flip their order.
    addProfileFrame(t, {{"clip", "L1: Plasma", 1000}}, false, {{"update", 2}});  // not read back: no passes
    const json r = json::parse(profileReport(t, R"({"show": "a.zul.json"})"));
    EXPECT_EQ(r["show"], "a.zul.json");
    EXPECT_EQ(r["frames"], 7);
    // The median of seven sorted times is the fourth, which is 40.
    EXPECT_DOUBLE_EQ(r["frameMs"]["median"].get<double>(), 40);
    EXPECT_DOUBLE_EQ(r["frameMs"]["max"].get<double>(), 700);
    const json& d = r["frameMs"]["distribution"];
    ASSERT_EQ(d.size(), 8u);
    // 0-8.3, 8.3-16.7, 16.7-33.3, 33.3-50, 50-100, 100-200, 200-500, 500 and up
    const int want[] = {1, 2, 0, 3, 0, 0, 0, 1};
    // 5 falls in the first bucket, both 12s in the second, all three 40s in the fourth, and 700 in
    // the last.
    for (size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i]["frames"], want[i]) << i;
    // The last bucket has no upper bound.
    EXPECT_FALSE(d.back().contains("toMs"));
    EXPECT_EQ(r["passFrames"], 2);
    ASSERT_EQ(r["passes"].size(), 2u);
    // Hue's 12 ms is averaged over both pass frames, giving 6, so a pass missing from a frame
    // counts as zero there. That 6 is above Plasma's (4+6)/2 = 5, which puts Hue first.
    EXPECT_EQ(r["passes"][0]["name"], "Hue on L1");
    EXPECT_DOUBLE_EQ(r["passes"][0]["gpuMs"].get<double>(), 6);
    EXPECT_DOUBLE_EQ(r["passes"][1]["gpuMs"].get<double>(), 5);
    // The update step averages all three frames, the unread one included: (1+3+2)/3 = 2.
    EXPECT_DOUBLE_EQ(r["steps"][0]["cpuMs"].get<double>(), 2);
}

TEST(Profile, ARunWritesPassTimesAndFrameTimes) {
    test::TempDir dir;
    const std::string show = dir.str() + "two.zul.json", out = dir.str() + "profile.json";
    const char* text = R"({"app": "Mervok Visual Engine", "version": 2, "width": 320, "height": 180, "columns": 1,
        "layers": [{"name": "Back", "active": 0, "clips": [{"kind": "generator", "generator": "Plasma",
                     "effects": [{"effect": "Hue", "on": true, "mix": {"v": 1.0}},
                                 {"effect": "Blur", "on": true, "mix": {"v": 1.0}}]}]},
                   {"name": "Front", "active": 0, "blend": "Screen", "clips": [{"kind": "generator", "generator": "Rings"}]}]})";
    ASSERT_TRUE(replaceFile(show, text, nullptr));
    std::string err;
    ASSERT_EQ(test::runProgram({"--profile", show, "1", out, "--full-quality"}, {}, 240, &err), 0) << err;
    std::string written;
    ASSERT_TRUE(readFile(out, &written));
    // The parse throws nothing, so a malformed file fails the check below and prints its text.
    const json r = json::parse(written, nullptr, false);
    ASSERT_TRUE(r.is_object()) << written;
    EXPECT_GE(r["frames"].get<int>(), 6);
    EXPECT_GT(r["frameMs"]["median"].get<double>(), 0);
    // --full-quality must leave the render scale at 1.
    EXPECT_EQ(r["renderScale"]["factor"], 1.0);
    EXPECT_GT(r["passFrames"].get<int>(), 0);
    std::vector<std::string> names;
    for (const json& p : r["passes"]) names.push_back(p["name"]);
    // Hue draws in Plasma's own pass.
    for (const char* name : {"Back: Plasma + Hue", "Front: Rings", "Blur on Back", "blend of 2 layers", "interface"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name << " in " << r["passes"].dump();
}

}  // namespace
}  // namespace zul
