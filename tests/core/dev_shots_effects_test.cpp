// The effect contact sheet of `mervok --shots DIR`, run as the developer runs it.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "core/paths.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

TEST(EffectShots, WritesTheSheetWithEveryEffectOverTheCard) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
    ASSERT_EQ(test::runProgram({"--shots", dir.str() + "out"}, {}, 120, &err), 0) << err;
    std::string text;
    ASSERT_TRUE(readFile(dir.str() + "out/shots.json", &text));
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report.value("effects", 0), 55);
    EXPECT_EQ(report.value("buildFailures", -1), 0) << report.value("buildErrors", "");

    // Eight 320 x 180 tiles a row under 22-pixel labels, 6 pixels apart: the card, then effects 0..54.
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((dir.str() + "out/effects.png").c_str(), &w, &h, &n, 4);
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
