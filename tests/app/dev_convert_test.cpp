// The show-file developer tools as the program runs them: --convert and --render.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "core/paths.h"
#include "tests/files/files_test_support.h"
#include "tests/support/pulse_test_server.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    // Mean of the red, green and blue values over the columns x0..x1 (exclusive).
    double mean(int x0, int x1) const {
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum += rgba[4 * (static_cast<size_t>(y) * w + x) + c];
        return sum / (3.0 * h * (x1 - x0));
    }
};

Picture readPng(const std::string& path) {
    Picture p;
    int n = 0;
    if (uint8_t* px = stbi_load(path.c_str(), &p.w, &p.h, &n, 4)) {
        p.rgba.assign(px, px + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(px);
    }
    return p;
}

TEST(DevConvert, CommandLineOptions) {
    const CommandLine c = parseCommandLine({"mervok", "--convert", "in.zul.json", "out.zul.json"});
    EXPECT_EQ(c.convertIn, "in.zul.json");
    EXPECT_EQ(c.convertOut, "out.zul.json");
    EXPECT_TRUE(c.toolMode());
    const CommandLine r = parseCommandLine(
        {"mervok", "--time", "3", "--render", "show.zul.json", "out.png", "--screen", "1", "--size", "640x360"});
    EXPECT_EQ(r.renderShow, "show.zul.json");
    EXPECT_EQ(r.renderOut, "out.png");
    EXPECT_EQ(r.renderSeconds, 3);
    EXPECT_EQ(r.renderScreen, 1);
    EXPECT_EQ(r.renderWidth, 640);
    EXPECT_EQ(r.renderHeight, 360);
    EXPECT_TRUE(r.toolMode());
}

TEST(DevConvert, ConvertReproducesAShowFileByteForByte) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string fixture = test::fixturePath("full_show.zul.json");
    std::string err;
    ASSERT_EQ(test::runProgram({"--convert", fixture, dir.str() + "out.zul.json"}, {}, 60, &err), 0) << err;
    EXPECT_EQ(test::fileText(dir.str() + "out.zul.json"), test::fileText(fixture));

    // A file that is not a show: exit 1, the reason on standard error, nothing written.
    const std::string bad = dir.write("bad.zul.json", "{\"app\":\"Something else\"}");
    EXPECT_EQ(test::runProgram({"--convert", bad, dir.str() + "bad-out.zul.json"}, {}, 60, &err), 1);
    EXPECT_NE(err.find("This is not a Mervok Visual Engine show"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "bad-out.zul.json"));
}

// A slice opacity of 0.9 (and the written form of other values a user types) is written as the
// user set it, not as the digits of the float widened to a double; a file written before, with
// those longer digits, converts to the short form, since both read as the same float.
TEST(DevConvert, ConvertWritesFloatsAsTheUserSetThem) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    nlohmann::json show = nlohmann::json::parse(test::fileText(test::fixturePath("render_show.zul.json")));
    nlohmann::json& slice = show["screens"][0]["slices"][0];
    ASSERT_TRUE(slice.is_object());
    slice["opacity"] = 0.9;
    slice["feather"] = 0.10000000149011612;  // 0.1f as a double, as files written before hold it
    show["bpm"] = 128.3;
    const std::string in = dir.write("opacity.zul.json", show.dump(1));
    std::string err;
    ASSERT_EQ(test::runProgram({"--convert", in, dir.str() + "out.zul.json"}, {}, 60, &err), 0) << err;
    const std::string out = test::fileText(dir.str() + "out.zul.json");
    EXPECT_NE(out.find("\"opacity\": 0.9,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"feather\": 0.1,"), std::string::npos) << out;
    EXPECT_NE(out.find("\"bpm\": 128.3,"), std::string::npos) << out;
    EXPECT_EQ(out.find("0.899999"), std::string::npos) << out;
}

TEST(DevConvert, RenderIsRepeatableAndFollowsTheClock) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = test::fixturePath("render_show.zul.json");
    std::string err;
    for (const char* name : {"a.png", "b.png"})
        ASSERT_EQ(test::runProgram({"--render", show, dir.str() + name, "--time", "0.5"}, {}, 120, &err), 0) << err;
    ASSERT_EQ(test::runProgram({"--render", show, dir.str() + "later.png", "--time", "1.5"}, {}, 120, &err), 0)
        << err;
    const std::string a = test::fileText(dir.str() + "a.png");
    EXPECT_EQ(a, test::fileText(dir.str() + "b.png"));
    EXPECT_NE(a, test::fileText(dir.str() + "later.png"));
    const Picture p = readPng(dir.str() + "a.png");
    EXPECT_EQ(p.w, 256);  // the composition's size
    EXPECT_EQ(p.h, 144);
    EXPECT_GT(p.mean(0, p.w), 40);  // the generator is playing

    // At time 0 the show is drawn once, not left black.
    ASSERT_EQ(test::runProgram({"--render", show, dir.str() + "start.png", "--time", "0"}, {}, 120, &err), 0) << err;
    EXPECT_GT(readPng(dir.str() + "start.png").mean(0, 256), 40);
}

TEST(DevConvert, RenderOfAnOutputScreenShowsItsSlices) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = test::fixturePath("render_show.zul.json");
    std::string err;
    for (const char* name : {"a.png", "b.png"})
        ASSERT_EQ(test::runProgram({"--render", show, dir.str() + name, "--screen", "0", "--size", "200x100",
                                    "--time", "0.25"},
                                   {}, 120, &err),
                  0)
            << err;
    EXPECT_EQ(test::fileText(dir.str() + "a.png"), test::fileText(dir.str() + "b.png"));
    const Picture p = readPng(dir.str() + "a.png");
    ASSERT_EQ(p.w, 200);
    ASSERT_EQ(p.h, 100);
    EXPECT_GT(p.mean(0, 90), 40);    // the slice covers the left half
    EXPECT_EQ(p.mean(110, 200), 0);  // and nothing else
}

TEST(DevConvert, RenderRefusesBadOptions) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = test::fixturePath("render_show.zul.json");
    // A screen the show does not have: 1; values that are not clean numbers: the usage, 2.
    const std::vector<std::pair<std::vector<std::string>, int>> bad = {
        {{"--screen", "3"}, 1}, {{"--screen", "-1"}, 2}, {{"--time", "soon"}, 2}, {{"--size", "200"}, 2},
        {{"--size", "0x10"}, 2}};
    for (const auto& [extra, status] : bad) {
        std::vector<std::string> args = {"--render", show, dir.str() + "x.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string err;
        EXPECT_EQ(test::runProgram(args, {}, 60, &err), status) << extra[0] << " " << extra[1];
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.path / "x.png"));
    }
}

}  // namespace
}  // namespace zul

namespace zul {
namespace {

// What one output projects: a warped slice, a mask cut into it and an edge-blend ramp on the left.
TEST(DevConvert, RenderOfAProjectionWithWarpMaskAndEdgeBlend) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = test::fixturePath("projection_show.zul.json");
    std::string err;
    for (const char* name : {"a.png", "b.png"})
        ASSERT_EQ(test::runProgram({"--render", show, dir.str() + name, "--screen", "0", "--size", "200x100"}, {}, 60,
                                   &err),
                  0)
            << err;
    EXPECT_EQ(test::fileText(dir.str() + "a.png"), test::fileText(dir.str() + "b.png"));
    const Picture p = readPng(dir.str() + "a.png");
    ASSERT_EQ(p.w, 200);
    ASSERT_EQ(p.h, 100);
    auto red = [&](float x, float y) {
        return static_cast<int>(p.rgba[4 * (static_cast<size_t>(y * p.h) * p.w + static_cast<size_t>(x * p.w))]);
    };
    EXPECT_EQ(red(0.3f, 0.3f), 255);              // inside the warped slice, right of the ramp
    EXPECT_EQ(red(0.8f, 0.2f), 0);                // above its slanted top edge
    EXPECT_EQ(red(0.8f, 0.35f), 255);             // just below it
    EXPECT_EQ(red(0.05f, 0.5f), 0);               // left of the slice
    EXPECT_EQ(red(0.5f, 0.5f), 0);                // the mask
    EXPECT_NEAR(red(0.125f, 0.5f), 128, 6);       // half-way up the ramp (gamma 1)
}

// --audio listens to what the computer plays: a layer whose opacity follows the level shows
// brighter while a tone plays than in silence; with no sound server it says so and fails.
// With --audio the render runs on the wall clock, so the layer shows a solid colour: a moving
// pattern would differ between the two runs by more than the opacity does.
TEST(DevConvert, RenderWithAudioHearsTheSystemSound) {
    if (!haveDisplay()) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string text = test::fileText(test::fixturePath("render_show.zul.json"));
    const std::string opaque = "\"opacity\": {\n    \"v\": 1.0\n   }";
    const size_t at = text.find(opaque);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, opaque.size(), R"("opacity": {"v": 0.2, "mod": {"mode": 5, "depth": 0.8, "beats": 4}})");
    const std::string plasma = "\"generator\": \"Plasma\"";
    ASSERT_NE(text.find(plasma), std::string::npos);
    text.replace(text.find(plasma), plasma.size(), "\"generator\": \"Solid\"");
    const std::string show = dir.write("level.zul.json", text);
    std::string err;
    {
        test::PulseTestServer server;
        ASSERT_TRUE(server.ok) << server.failure;
        // Three seconds of listening: a loaded machine can take a second before the first sound arrives.
        const std::vector<std::string> args = {"--render", show, "", "--time", "3", "--audio"};
        auto render = [&](const char* name) {
            std::vector<std::string> a = args;
            a[2] = dir.str() + name;
            return test::runProgram(a, {}, 120, &err);
        };
        ASSERT_EQ(render("silence.png"), 0) << err;
        ASSERT_TRUE(server.playTone(1000, 30));
        ASSERT_TRUE(server.waitForSound(10)) << server.describe();
        ASSERT_EQ(render("tone.png"), 0) << err;
        const double quiet = readPng(dir.str() + "silence.png").mean(0, 256);
        const double loud = readPng(dir.str() + "tone.png").mean(0, 256);
        EXPECT_GT(quiet, 5);                                     // opacity 0.2 of the pattern
        EXPECT_GT(loud, 2.5 * quiet) << "silence " << quiet << ", tone " << loud << "\n"
                                     << server.describe();  // opacity near 1
    }

    EXPECT_EQ(test::runProgram({"--render", show, dir.str() + "none.png", "--audio"},
                               {"PULSE_SERVER=unix:" + dir.str() + "no-server"}, 60, &err),
              1);
    EXPECT_NE(err.find("No audio system"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "none.png"));
}

}  // namespace
}  // namespace zul
