// The generator contact sheet of `mervok --shots DIR`, run as the developer runs it.
#include <gtest/gtest.h>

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

TEST(GeneratorShots, WritesTheSheetOnePicturePerGeneratorAndTheCount) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    std::string err;
    ASSERT_EQ(test::runProgram({"--shots", dir.str() + "out"}, {}, 120, &err), 0) << err;
    std::string text;
    ASSERT_TRUE(readFile(dir.str() + "out/shots.json", &text));
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report.value("generators", 0), 71);
    EXPECT_EQ(report.value("buildFailures", -1), 0) << report.value("buildErrors", "");

    // Four generators a row, each at two times of 256 x 144, under a label line.
    const auto [w, h] = pngSize(dir.str() + "out/generators.png");
    EXPECT_GE(w, 4 * 2 * 256);
    EXPECT_GE(h, 18 * 144);
    for (const char* one : {"00", "37", "70"})
        EXPECT_EQ(pngSize(dir.str() + "out/generators/" + one + ".png"), std::make_pair(256, 144)) << one;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "out" / "generators" / "71.png"));
}

}  // namespace
}  // namespace zul
