// The Draw and Trace tools through the real program: a stage photo dropped on the Pro canvas, a
// shape drawn by clicks and one traced from a light rectangle in the photo, both saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "core/png.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

using nlohmann::json;

struct CanvasToolScript : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    }
    // A 320 x 180 stage photo: dark ground, and a light rectangle from (x0, y0) to (x1, y1) when given.
    void writePhoto(float x0 = 0, float y0 = 0, float x1 = 0, float y1 = 0) const {
        const int w = 320, h = 180;
        std::vector<uint8_t> px(w * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
                const uint8_t c = u >= x0 && u < x1 && v >= y0 && v < y1 ? 225 : 30;
                uint8_t* p = &px[(y * w + x) * 4];
                p[0] = p[1] = p[2] = c;
                p[3] = 255;
            }
        ASSERT_TRUE(writePng(dir.str() + "stage.png", w, h, px.data(), nullptr));
    }
};

// The bounding box of a saved slice's grid: x0, y0, x1, y1.
std::vector<float> gridBox(const json& slice) {
    const json& pts = slice["points"];
    std::vector<float> box{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        box[0] = std::min(box[0], pts[i].get<float>());
        box[1] = std::min(box[1], pts[i + 1].get<float>());
        box[2] = std::max(box[2], pts[i].get<float>());
        box[3] = std::max(box[3], pts[i + 1].get<float>());
    }
    return box;
}

TEST_F(CanvasToolScript, FourClicksAndTheFirstAgainMakeADrawnShape) {
    writePhoto();
    const test::ScriptRun run = test::runScript(dir, "draw_shape.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_TRUE(test::said(run, "Shape 2 added"));
    const json slices = test::savedShow(dir, "drawn.zul.json")["screens"][0]["slices"];
    ASSERT_EQ(slices.size(), 2u);
    const json& drawn = slices[1];
    EXPECT_EQ(drawn.value("name", ""), "Shape 2");
    EXPECT_EQ(drawn.value("shape", ""), "Drawn");
    EXPECT_EQ(drawn["poly"].size(), 8u) << drawn.dump();
    const std::vector<float> box = gridBox(drawn), want{0.2f, 0.2f, 0.6f, 0.7f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], want[k], 0.01f) << k;
}

TEST_F(CanvasToolScript, TracingALightRectangleMakesATracedShapeOfItsOutline) {
    const float x0 = 0.3f, y0 = 0.25f, x1 = 0.7f, y1 = 0.65f;
    writePhoto(x0, y0, x1, y1);
    const test::ScriptRun run = test::runScript(dir, "trace_shape.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json slices = test::savedShow(dir, "traced.zul.json")["screens"][0]["slices"];
    ASSERT_EQ(slices.size(), 2u);
    EXPECT_EQ(slices[1].value("shape", ""), "Traced");
    EXPECT_GE(slices[1]["poly"].size(), 6u);
    const std::vector<float> box = gridBox(slices[1]), want{x0, y0, x1, y1};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], want[k], 0.02f) << k;
}

}  // namespace
}  // namespace zul
