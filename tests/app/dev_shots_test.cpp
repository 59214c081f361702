// The contact sheets of `mervok --shots DIR`, run as the developer runs it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Width and height from a PNG file's header chunk; 0, 0 when it is not a PNG.
std::pair<int, int> pngSize(const std::string& path) {
    std::string bytes;
    if (!readFile(path, &bytes) || bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto word = [&](size_t at) {
        int v = 0;
        for (size_t i = at; i < at + 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[i]);
        return v;
    };
    return {word(16), word(20)};
}

// Runs `--shots DIR/out` and reads its report; the folder stays for the caller to inspect.
struct Shots : ::testing::Test {
    test::TempDir dir;
    nlohmann::json report;
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        std::string err;
        ASSERT_EQ(test::runProgram({"--shots", dir.str() + "out"}, {}, 120, &err), 0) << err;
        std::string text;
        ASSERT_TRUE(readFile(dir.str() + "out/shots.json", &text));
        report = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report.value("buildFailures", -1), 0) << report.value("buildErrors", "");
    }
    std::string out(const std::string& name) const { return dir.str() + "out/" + name; }
};

TEST_F(Shots, GeneratorSheetOnePicturePerGeneratorAndTheCount) {
    EXPECT_EQ(report.value("generators", 0), 71);
    // Four generators a row, each at two times of 256 x 144, under a label line.
    const auto [w, h] = pngSize(out("generators.png"));
    EXPECT_GE(w, 4 * 2 * 256);
    EXPECT_GE(h, 18 * 144);
    for (const char* one : {"00", "37", "70"})
        EXPECT_EQ(pngSize(out("generators/") + one + ".png"), std::make_pair(256, 144)) << one;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out" / "generators" / "71.png"));
}

TEST_F(Shots, EffectSheetWithEveryEffectOverTheCard) {
    EXPECT_EQ(report.value("effects", 0), 55);
    // Eight 320 x 180 tiles a row under 22-pixel labels, 6 pixels apart: the card, then effects 0..54.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(out("effects.png").c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 6 + 8 * 326);
    EXPECT_EQ(h, 6 + 7 * 208);
    // Tile 3 is "Invert": every pixel is the card's pixel inverted.
    auto at = [&](int tile, int x, int y, int c) {
        const int x0 = 6 + (tile % 8) * 326, y0 = 6 + (tile / 8) * 208;
        return static_cast<int>(px[(static_cast<size_t>(y0 + y) * w + x0 + x) * 4 + c]);
    };
    int wrong = 0;
    for (int y = 0; y < 180; y += 7)
        for (int x = 0; x < 320; x += 11)
            for (int c = 0; c < 3; ++c) wrong += std::abs(at(0, x, y, c) + at(3, x, y, c) - 255) > 2;
    EXPECT_EQ(wrong, 0);
    stbi_image_free(px);
}

}  // namespace
}  // namespace zul
