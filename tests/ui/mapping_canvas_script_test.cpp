// The mapping canvas driven through the real program by self-test scripts: a corner dragged in Pro
// mode, undone and redone, nudged by the arrows and turned by the wheel; a locked slice that stays.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "tests/files/files_test_support.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

struct CanvasScript : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // The grid points of the first slice of a saved show.
    std::vector<float> points(const std::string& file) const {
        const json doc = test::savedShow(dir, file);
        std::vector<float> out;
        if (doc.is_object())
            for (const json& v : doc["screens"][0]["slices"][0]["points"]) out.push_back(v.get<float>());
        return out;
    }
};

void expectCorner(const std::vector<float>& pts, float x, float y, float tol, const char* what) {
    ASSERT_EQ(pts.size(), 8u) << what;
    EXPECT_NEAR(pts[0], x, tol) << what;
    EXPECT_NEAR(pts[1], y, tol) << what;
}

// The Must-show: Pro mode, the top-left corner of "Slice 1" dragged from (0, 0) to (0.1, 0.05),
// saved, undone, saved again.
TEST_F(CanvasScript, ACornerDraggedInProIsSavedUndoneAndRedone) {
    const test::ScriptRun run = test::runScript(dir, "canvas_must_show.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_TRUE(test::said(run, "Undone"));
    EXPECT_TRUE(test::said(run, "Redone"));

    EXPECT_EQ(test::savedShow(dir, "dragged.zul.json")["screens"][0]["slices"][0].value("name", ""), "Slice 1");
    expectCorner(points("dragged.zul.json"), 0.1f, 0.05f, 0.002f, "dragged");
    expectCorner(points("undone.zul.json"), 0, 0, 1e-6f, "undone");
    expectCorner(points("redone.zul.json"), 0.1f, 0.05f, 0.002f, "redone");
    // Only the dragged corner moved.
    const std::vector<float> dragged = points("dragged.zul.json");
    EXPECT_EQ(std::vector<float>(dragged.begin() + 2, dragged.end()), (std::vector<float>{1, 0, 0, 1, 1, 1}));

    // Right, then Shift+Down: one and ten pixels of the 1920 x 1080 a screen without a display gets.
    const std::vector<float> redone = points("redone.zul.json"), nudged = points("nudged.zul.json");
    expectCorner(nudged, redone[0] + 1 / 1920.0f, redone[1] + 10 / 1080.0f, 1e-6f, "nudged");
    // Shift+wheel turned the slice 3 degrees clockwise on the canvas: measured on the output's
    // 16:9 pixels, the top edge's angle grew by 3 degrees.
    const std::vector<float> turned = points("turned.zul.json");
    ASSERT_EQ(turned.size(), 8u);
    auto topAngle = [](const std::vector<float>& p) {
        return std::atan2((p[3] - p[1]) * 9, (p[2] - p[0]) * 16) * 180 / 3.14159265;
    };
    EXPECT_NEAR(topAngle(turned) - topAngle(nudged), 3, 0.05);
}

TEST_F(CanvasScript, ALockedSliceSaysWhyAndStaysWhereItIs) {
    std::string text;
    ASSERT_TRUE(readFile(test::fixturePath("projection_show.zul.json"), &text));
    json show = json::parse(text);
    const std::vector<float> where = {0.2f, 0.2f, 0.6f, 0.2f, 0.2f, 0.7f, 0.6f, 0.7f};
    show["screens"] = json::array({{{"name", "Wall"},
                                    {"slices", json::array({{{"name", "Stage left"}, {"locked", true}, {"cols", 2},
                                                             {"rows", 2}, {"points", where}}})}}});
    dir.write("locked.zul.json", show.dump());

    const test::ScriptRun run = test::runScript(dir, "canvas_locked.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const std::vector<float> after = points("after.zul.json");
    ASSERT_EQ(after.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(after[i], where[i], 1e-6f) << i;
}

}  // namespace
}  // namespace zul
