// The welcome demo in Pro mode as a user first sees it: the deck with its thumbnails and the
// inspector of the clip they click.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

// How far a pixel is from grey: thumbnails are colourful, an empty cell is not.
int colourfulness(const unsigned char* px) {
    const int hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
    return hi - lo;
}

TEST(DemoProScript, DeckShowsThumbnailsAndTheInspectorTheClickedClip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const test::ScriptRun run = test::runScript(dir, "demo_pro.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json show = test::savedShow(dir, "demo.zul.json");
    ASSERT_TRUE(show.is_object());
    EXPECT_EQ(show.value("name", ""), "Welcome");

    // The clicked clip's inspector shows its name field; the deck's first cells their pictures.
    const json& spots = run.report["spots"];
    EXPECT_TRUE(spots.contains("insp:name")) << spots.dump();
    int w = 0, h = 0, n = 0;
    unsigned char* shot = stbi_load((dir.str() + "out/demo_pro.png").c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(shot);
    for (const char* cell : {"cell:0/0", "cell:1/0", "cell:2/0"}) {
        ASSERT_TRUE(spots.contains(cell)) << cell;
        const int cx = spots[cell][0].get<int>(), cy = spots[cell][1].get<int>();
        int colourful = 0;
        for (int y = cy - 20; y < cy + 20; ++y)
            for (int x = cx - 40; x < cx + 40; ++x) colourful += colourfulness(shot + (static_cast<size_t>(y) * w + x) * 4) > 60;
        EXPECT_GT(colourful, 200) << cell << " shows no picture";
    }
    stbi_image_free(shot);
}

}  // namespace
}  // namespace zul
