// A show opened after its three videos and its picture moved: the Missing media window appears with
// the count, "Find in folder..." (answered through the dialog queue) relinks all four and the video
// plays again; "Save with media..." then collects it, and the collected folder moved elsewhere opens
// with nothing missing.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/png.h"
#include "tests/support/script_run.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Pixels that differ between two shots, in a block above the crossfader (the Preview).
int previewChange(const std::string& dir, const json& spots) {
    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* a = stbi_load((dir + "out/first.png").c_str(), &w, &h, &n, 4);
    unsigned char* b = stbi_load((dir + "out/second.png").c_str(), &w2, &h2, &n, 4);
    int moved = -1;
    const json& xfade = spots["xfade"];
    if (a && b && w == w2 && h == h2 && xfade.is_array()) {
        const int cx = xfade[0].get<int>(), top = xfade[1].get<int>() - 250, bottom = xfade[1].get<int>() - 40;
        moved = 0;
        for (int y = std::max(top, 0); y < bottom && y < h; ++y)
            for (int x = std::max(cx - 200, 0); x < cx + 200 && x < w; ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                moved += std::memcmp(a + i, b + i, 3) != 0;
            }
    }
    stbi_image_free(a);
    stbi_image_free(b);
    return moved;
}

TEST(MissingMediaScript, FoundInAFolderThenCollectedAndMoved) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    test::VideoSpec card;
    card.numbered = false;  // a moving test card
    card.seconds = 4;
    std::string log, err;
    const std::string video = test::testVideo(card, &log);
    ASSERT_FALSE(video.empty()) << log;

    // The show names files in a folder that no longer exists; they now sit below "new".
    fs::create_directories(dir.path / "new/videos/more");
    fs::create_directories(dir.path / "new/pictures");
    fs::copy_file(video, dir.path / "new/videos/intro.mp4");
    fs::copy_file(video, dir.path / "new/videos/more/loop.mp4");
    fs::copy_file(video, dir.path / "new/videos/outro.mp4");
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255};
    ASSERT_TRUE(writePng(dir.str() + "new/pictures/logo.png", 2, 2, rgba, &err)) << err;
    const std::string old = dir.str() + "gone/";
    json show = {{"app", "Mervok Visual Engine"},
                 {"layers",
                  {{{"name", "Layer 1"},
                    {"active", 0},
                    {"clips",
                     {{{"kind", "video"}, {"name", "intro"}, {"path", old + "intro.mp4"}},
                      {{"kind", "video"}, {"name", "loop"}, {"path", old + "loop.mp4"}},
                      {{"kind", "video"}, {"name", "outro"}, {"path", old + "outro.mp4"}}}}},
                   {{"name", "Layer 2"}, {"clips", {{{"kind", "image"}, {"name", "logo"}, {"path", old + "logo.png"}}}}}}}};
    dir.write("show.zul.json", show.dump(1));

    const test::ScriptRun run = test::runScript(dir, "missing_media.json", {}, {}, 240);
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_GT(previewChange(dir.str(), run.report["spots"]), 2000) << "the relinked video does not play";

    const json relinked = test::savedShow(dir, "relinked.zul.json");
    ASSERT_TRUE(relinked.is_object());
    EXPECT_EQ(relinked["layers"][0]["clips"][0]["path"], dir.str() + "new/videos/intro.mp4");
    EXPECT_EQ(relinked["layers"][0]["clips"][1]["path"], dir.str() + "new/videos/more/loop.mp4");
    EXPECT_EQ(relinked["layers"][0]["clips"][2]["path"], dir.str() + "new/videos/outro.mp4");
    EXPECT_EQ(relinked["layers"][1]["clips"][0]["path"], dir.str() + "new/pictures/logo.png");

    // The collected folder holds the show and a copy of each file; moved, it needs nothing else.
    const json collected = test::savedShow(dir, "collected/Gig/Gig.zul.json");
    ASSERT_TRUE(collected.is_object());
    EXPECT_EQ(collected["layers"][0]["clips"][1]["relativePath"], "media/loop.mp4");
    EXPECT_EQ(collected["layers"][1]["clips"][0]["relativePath"], "media/logo.png");
    fs::rename(dir.path / "collected/Gig", dir.path / "venue");
    fs::rename(dir.path / "new", dir.path / "elsewhere");
    const test::ScriptRun moved =
        test::runScript(dir, "missing_media_moved.json", {{"SHOW", dir.str() + "venue/Gig.zul.json"}}, {}, 240);
    ASSERT_TRUE(moved.report.is_object()) << moved.err;
    EXPECT_EQ(moved.status, 0) << moved.report.dump(1);
    for (const json& said : moved.report["messages"])
        EXPECT_EQ(said.get<std::string>().find("missing"), std::string::npos) << said;
    EXPECT_TRUE(moved.report["spots"].contains("missing:close"));  // the window, opened from the menu
    EXPECT_FALSE(moved.report["spots"].contains("missing:find"));  // with nothing to find
}

}  // namespace
}  // namespace zul
