// The mapping window driven through the real program by self-test scripts: Pro slices added,
// copied, removed, undone and redone; the Displays popup; a stage photo dropped on the canvas;
// screens added and removed; the Easy stage's controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/png.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

struct MappingScript : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    json show(const std::string& name) const { return test::savedShow(dir, name); }
    // The slice names of every screen of a saved show.
    std::vector<std::vector<std::string>> names(const std::string& file) const {
        std::vector<std::vector<std::string>> all;
        const json doc = show(file);
        for (const json& screen : doc["screens"]) {
            all.emplace_back();
            for (const json& slice : screen["slices"]) all.back().push_back(slice.value("name", ""));
        }
        return all;
    }
};

using Names = std::vector<std::vector<std::string>>;

TEST_F(MappingScript, ProSlicesAreCopiedRemovedUndoneAndRedone) {
    std::vector<uint8_t> pixels(64 * 48 * 4, 200);
    ASSERT_TRUE(writePng(dir.str() + "stage.png", 64, 48, pixels.data(), nullptr));

    const test::ScriptRun run = test::runScript(dir, "pro_mapping.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);

    EXPECT_EQ(names("copied.zul.json"), (Names{{"Slice 1", "Slice 2", "Slice 2 copy"}}));
    const json copied = show("copied.zul.json")["screens"][0]["slices"];
    ASSERT_EQ(copied.size(), 3u);
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(copied[2]["points"][k].get<float>(), copied[1]["points"][k].get<float>() + 0.03f, 1e-5);
    EXPECT_EQ(names("removed.zul.json"), (Names{{"Slice 1", "Slice 2"}}));
    EXPECT_EQ(names("undone.zul.json"), (Names{{"Slice 1", "Slice 2", "Slice 2 copy"}}));
    EXPECT_EQ(names("redone.zul.json"), (Names{{"Slice 1", "Slice 2"}}));

    // The picture dropped on the canvas is the screen's photo and it loaded.
    EXPECT_EQ(show("photo.zul.json")["screens"][0].value("photo", ""), dir.str() + "stage.png");
    for (const json& said : run.report["messages"])
        EXPECT_EQ(said.get<std::string>().rfind("Could not load the photo", 0), std::string::npos) << said;

    EXPECT_EQ(show("two_screens.zul.json")["screens"].size(), 2u);
    EXPECT_EQ(show("one_screen.zul.json")["screens"].size(), 1u);

    for (const char* spot : {"addscreen", "displays", "addslice", "dup", "sup", "sdown", "srm", "draw",
                             "drawm", "trace", "pointsmode", "inputstage", "undo", "redo", "slice:0", "slice:1",
                             "onoff", "names", "test"})
        EXPECT_TRUE(run.report["spots"].contains(spot)) << spot;
}

TEST_F(MappingScript, EasyStageTakesMediaOnAShapeAndTheChristmasScene) {
    std::vector<uint8_t> pixels(64 * 48 * 4, 200);
    ASSERT_TRUE(writePng(dir.str() + "stage.png", 64, 48, pixels.data(), nullptr));
    const test::ScriptRun run = test::runScript(dir, "easy_mapping.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json& spots = run.report["spots"];
    for (const char* spot : {"ezaddshape", "slice:0", "displays", "draw", "drawm", "trace", "pointsmode", "undo"})
        EXPECT_TRUE(spots.contains(spot)) << spot;
    // Pro-only controls are not drawn.
    for (const char* spot : {"addslice", "addscreen", "rmscreen", "inputstage", "loadphoto"})
        EXPECT_FALSE(spots.contains(spot)) << spot;

    // The picture went to the shape under the pointer, not to the stage photo.
    const json copied = show("copied.zul.json");
    const json& first = copied["screens"][0];
    EXPECT_EQ(first.value("photo", "?"), "");
    const int layer = first["slices"][0].value("source", -1);
    ASSERT_GE(layer, 0);
    ASSERT_LT(layer, static_cast<int>(copied["layers"].size()));
    EXPECT_NE(copied["layers"][layer].dump().find("stage.png"), std::string::npos);
    // Ctrl+D copied the shape; removing the selected copy is undone.
    EXPECT_EQ(names("copied.zul.json"), (Names{{"Slice 1", "Slice 1 copy"}}));
    EXPECT_EQ(names("removed.zul.json"), (Names{{"Slice 1"}}));
    EXPECT_EQ(names("undone.zul.json"), (Names{{"Slice 1", "Slice 1 copy"}}));

    // An output added on the free display from the Displays popup is selected: the Easy header then
    // offers the screen chooser, and the Christmas scene lands on that screen.
    const json screens = show("christmas.zul.json")["screens"];
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[1].value("name", ""), "Screen 2");
    EXPECT_EQ(screens[1].value("monitor", -2), 0);
    EXPECT_EQ(screens[0]["slices"].size(), 2u);
    EXPECT_EQ(screens[1]["slices"].size(), 7u);
    EXPECT_TRUE(spots.contains("screen"));
    bool toldWhere = false;
    for (const json& said : run.report["messages"])
        toldWhere = toldWhere || said.get<std::string>().rfind("Screen 2 is on display ", 0) == 0;
    EXPECT_TRUE(toldWhere);
}

}  // namespace
}  // namespace zul
