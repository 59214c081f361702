// A show whose clips and stage photo are hostile media files (empty, mislabelled, decompression
// bombs, absurd sizes, sound only, special files): it renders and opens in the editor without a
// crash or a hang, the broken clips draw nothing, and its generator layer draws as it would alone.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "tests/support/hostile_media.h"
#include "tests/support/run_program.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
};

Shot readShot(const std::string& path) {
    Shot s;
    int n = 0;
    if (uint8_t* px = stbi_load(path.c_str(), &s.w, &s.h, &n, 4)) {
        s.rgba.assign(px, px + static_cast<size_t>(s.w) * s.h * 4);
        stbi_image_free(px);
    }
    return s;
}

struct HostileShow : ::testing::Test {
    test::TempDir dir;
    std::vector<std::string> media;  // every hostile file, each on a layer of its own

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        test::VideoSpec sound;
        sound.picture = false;
        sound.extension = "wav";
        sound.seconds = 1;
        std::string log;
        const std::string soundOnly = test::testVideo(sound, &log);
        ASSERT_FALSE(soundOnly.empty()) << log;
        test::VideoSpec card;
        card.seconds = 2;
        const std::string video = test::testVideo(card, &log);
        ASSERT_FALSE(video.empty()) << log;
        std::string bytes = test::blackPng(64, 64);
        std::string pictureless(4096, '\0');
        if (FILE* f = std::fopen(video.c_str(), "rb")) {  // the container's header, then nothing
            const size_t n = std::fread(pictureless.data(), 1, 1500, f);
            std::fclose(f);
            EXPECT_EQ(n, 1500u);
        }
        media = {
            dir.write("empty.mp4", ""),
            dir.write("notes.mp4", "not a video at all\n"),
            dir.write("notes.png", "not a picture at all\n"),
            dir.write("bomb.png", test::blackPng(30000, 30000)),
            dir.write("unpacks.png", test::blackPng(64, 64, uint64_t{1} << 30)),
            dir.write("bomb.mp4", test::blackPng(30000, 30000)),
            dir.write("claims.y4m", "YUV4MPEG2 W40000 H40000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(5000, 'x')),
            dir.write("pictureless.mp4", pictureless),
            dir.write("cut.png", bytes.substr(0, 40)),
            soundOnly,
        };
        for (const char* ext : {"mp4", "png"})
            for (const test::SpecialFile& f : test::specialFiles(dir.str(), ext)) media.push_back(f.path);
    }

    // A 320 x 180 show: a Plasma layer at the bottom, then one layer per hostile file.
    std::string show(const std::string& name, bool withHostile) {
        json layers = json::array();
        json plasma = {{"kind", "generator"}, {"generator", "Plasma"}, {"name", "Plasma"}, {"speed", {{"v", 0.5}}}};
        layers.push_back({{"name", "Plasma"}, {"active", 0}, {"clips", {plasma}}});
        if (withHostile)
            for (const std::string& path : media) {
                const bool picture = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
                json clip = {{"kind", picture ? "image" : "video"}, {"path", path}, {"name", "Hostile"}};
                layers.push_back({{"name", path}, {"active", 0}, {"clips", {clip}}});
            }
        json screen = {{"name", "Wall"}, {"photo", dir.str() + "bomb.png"}};
        json doc = {{"app", "Mervok Visual Engine"}, {"version", 2}, {"width", 320}, {"height", 180},
                    {"columns", 1}, {"bpm", 120}, {"layers", layers}, {"screens", {screen}}};
        return dir.write(name, doc.dump());
    }
};

TEST_F(HostileShow, RendersWithItsOtherLayersDrawing) {
    std::string err;
    const std::string hostile = show("hostile.zul.json", true), plain = show("plain.zul.json", false);
    ASSERT_EQ(test::runProgram({"--render", hostile, dir.str() + "hostile.png", "--time", "0.5"}, {}, 240, &err), 0)
        << err;
    ASSERT_EQ(test::runProgram({"--render", plain, dir.str() + "plain.png", "--time", "0.5"}, {}, 120, &err), 0) << err;
    // Every child so far, the hostile render included, stayed within the budget of one file.
    EXPECT_LT(test::childrenPeakMemory(), int64_t{1536} << 20);
    const Shot a = readShot(dir.str() + "hostile.png"), b = readShot(dir.str() + "plain.png");
    ASSERT_EQ(a.w, 320);
    ASSERT_EQ(a.h, 180);
    ASSERT_EQ(b.rgba.size(), a.rgba.size());
    EXPECT_EQ(a.rgba, b.rgba);  // the broken clips draw nothing, the Plasma draws as it does alone
    int lit = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) lit += a.rgba[i] + a.rgba[i + 1] + a.rgba[i + 2] > 60;
    EXPECT_GT(lit, 320 * 180 / 2);  // and it is the Plasma, not an empty picture
}

TEST_F(HostileShow, OpensInTheEditorAndKeepsPlaying) {
    const test::ScriptRun run = test::runScript(dir, "hostile_show.json", {}, {}, 240, {show("hostile.zul.json", true)});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report["messages"].dump();
    // The Preview above the crossfader moves: the Plasma keeps drawing between the two shots.
    const Shot a = readShot(dir.str() + "out/first.png"), b = readShot(dir.str() + "out/second.png");
    const json& xfade = run.report["spots"]["xfade"];
    ASSERT_TRUE(xfade.is_array());
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    const int cx = xfade[0].get<int>(), top = xfade[1].get<int>() - 250, bottom = xfade[1].get<int>() - 40;
    int moved = 0;
    for (int y = std::max(top, 0); y < bottom && y < a.h; ++y)
        for (int x = std::max(cx - 200, 0); x < cx + 200 && x < a.w; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.w + x) * 4;
            moved += std::memcmp(&a.rgba[i], &b.rgba[i], 3) != 0;
        }
    EXPECT_GT(moved, 1000);
    // The show keeps every hostile clip as the file named it, broken, not dropped.
    const json saved = test::savedShow(dir, "saved.zul.json");
    ASSERT_TRUE(saved.is_object());
    ASSERT_EQ(saved["layers"].size(), media.size() + 1);
    for (size_t k = 0; k < media.size(); ++k) EXPECT_EQ(saved["layers"][k + 1]["clips"][0]["path"], media[k]);
}

}  // namespace
}  // namespace zul
