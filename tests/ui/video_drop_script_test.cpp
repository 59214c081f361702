// A video dropped on a deck cell plays in the editor, on a machine with no sound server at all:
// the picture moves between two shots a second apart.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/script_run.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(VideoDropScript, DroppedVideoPlaysWithoutASoundServer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    test::VideoSpec card;
    card.numbered = false;  // a moving test card, with its tone
    std::string log;
    const std::string video = test::testVideo(card, &log);
    ASSERT_FALSE(video.empty()) << log;
    const test::ScriptRun run = test::runScript(dir, "video_drop.json", {{"VIDEO", video}},
                                                {"PULSE_SERVER=unix:" + dir.str() + "no-server"});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);

    const json show = test::savedShow(dir, "video.zul.json");
    ASSERT_TRUE(show.is_object());
    const json& clip = show["layers"][0]["clips"][0];
    EXPECT_EQ(clip.value("kind", ""), "video") << clip.dump();
    EXPECT_EQ(clip.value("path", ""), video);
    EXPECT_EQ(show["layers"][0].value("active", -1), 0);

    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* a = stbi_load((dir.str() + "out/first.png").c_str(), &w, &h, &n, 4);
    unsigned char* b = stbi_load((dir.str() + "out/second.png").c_str(), &w2, &h2, &n, 4);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(w * h, w2 * h2);
    // The preview picture stands above the crossfader: compare a block of it.
    const json& xfade = run.report["spots"]["xfade"];
    ASSERT_TRUE(xfade.is_array()) << run.report["spots"].dump();
    const int cx = xfade[0].get<int>(), top = xfade[1].get<int>() - 250, bottom = xfade[1].get<int>() - 40;
    ASSERT_TRUE(cx - 200 >= 0 && cx + 200 <= w && top >= 0);
    int moved = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = cx - 200; x < cx + 200; ++x) {
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            moved += std::memcmp(a + i, b + i, 3) != 0;
        }
    EXPECT_GT(moved, 2000) << "the preview did not change";
    stbi_image_free(a);
    stbi_image_free(b);
}

}  // namespace
}  // namespace zul
