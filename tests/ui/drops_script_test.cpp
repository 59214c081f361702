// Files dropped on the editor as a user drops them: a show opens, a Mervok Mapper show is
// imported, and a picture dropped beside the controls loads into the selected slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/png.h"
#include "tests/files/files_test_support.h"
#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(DropsScript, ShowsOpenMapperShowsImportAndPicturesLoad) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string show = dir.write("dropped.zul.json", test::fileText(test::fixturePath("render_show.zul.json")));
    const std::string mapper = dir.write("hall.json", R"({"app": "Mervok Mapper", "name": "Hall"})");
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::string err;
    ASSERT_TRUE(writePng(dir.str() + "dot.png", 2, 2, red.data(), &err)) << err;

    const test::ScriptRun run = test::runScript(
        dir, "drops.json", {{"SHOW", show}, {"MAPPER", mapper}, {"PICTURE", dir.str() + "dot.png"}});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);

    const json saved = test::savedShow(dir, "after.zul.json");
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("name", ""), "Hall");
    const json& clip = saved["layers"][0]["clips"][0];
    EXPECT_EQ(clip.value("kind", ""), "image") << clip.dump();
    EXPECT_EQ(clip.value("path", ""), dir.str() + "dot.png");
}

}  // namespace
}  // namespace zul
