// Files dropped on the editor as a user drops them: a show opens, a Mervok Mapper show is
// imported, and a picture dropped beside the controls loads into the selected slot; a show or a
// mapping dropped on a playing deck slot opens or loads and the slot keeps its clip; media dropped
// on controls that take no files loads into the selected slot.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/png.h"
#include "tests/support/video_fixtures.h"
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

TEST(DropsScript, AShowOrAMappingDroppedOnAPlayingSlotOpensAndTheSlotKeepsItsClip) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::string firstText = test::fileText(test::fixturePath("render_show.zul.json"));
    const std::string first = dir.write("first.zul.json", firstText);
    const std::string second =
        dir.write("second.zul.json", test::fileText(test::fixturePath("projection_show.zul.json")));
    const std::string mapping = dir.write("venue.zulmap", test::fileText(test::fixturePath("venue.zulmap")));

    const test::ScriptRun run = test::runScript(dir, "show_drop_on_cell.json",
                                                {{"MAPPING", mapping}, {"SECOND", second}}, {}, 120, {first});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);

    // The mapping dropped on the playing slot: the first show takes the venue's screens and its
    // slot plays the clip it had, as it was.
    const json before = json::parse(firstText);
    const json kept = test::savedShow(dir, "first_saved.zul.json");
    ASSERT_TRUE(kept.is_object());
    EXPECT_EQ(kept["layers"][0]["clips"][0], before["layers"][0]["clips"][0]);
    EXPECT_EQ(kept["layers"][0].value("active", -1), 0);
    EXPECT_EQ(kept["screens"][0].value("name", ""), "Main wall");
    // The show dropped on the slot opened in place of the first, whose file is as it was.
    const json opened = test::savedShow(dir, "second_saved.zul.json");
    ASSERT_TRUE(opened.is_object());
    EXPECT_EQ(opened.value("name", ""), "Projection check");
    EXPECT_EQ(test::fileText(first), firstText);
    for (const json& m : run.report["messages"]) {
        const std::string text = m.get<std::string>();
        EXPECT_EQ(text.find("Loaded second"), std::string::npos) << text;
        EXPECT_EQ(text.find("first.zul:"), std::string::npos) << text;
    }
}

// The selected slot takes media dropped on the crossfader, on a Browser tile and on the Pro
// mapping canvas, each said in the status line.
TEST(DropsScript, MediaDroppedOnControlsThatTakeNoFilesLoadsIntoTheSelectedSlot) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::string err;
    ASSERT_TRUE(writePng(dir.str() + "dot.png", 2, 2, red.data(), &err)) << err;
    test::VideoSpec source;
    source.seconds = 2;
    source.tone = false;
    std::string log;
    const std::string video = test::testVideo(source, &log);
    ASSERT_FALSE(video.empty()) << log;
    for (const char* name : {"card.mp4", "moving.mp4"})
        std::filesystem::copy_file(video, dir.path / name);

    const test::ScriptRun run = test::runScript(
        dir, "media_drops.json",
        {{"PICTURE", dir.str() + "dot.png"}, {"VIDEO", dir.str() + "card.mp4"}, {"MOVING", dir.str() + "moving.mp4"}},
        {"PULSE_SERVER=unix:" + dir.str() + "no-server"});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json saved = test::savedShow(dir, "media.zul.json");
    ASSERT_TRUE(saved.is_object());
    const json& clip = saved["layers"][1]["clips"][2];
    EXPECT_EQ(clip.value("kind", ""), "video") << clip.dump();
    EXPECT_EQ(clip.value("path", ""), dir.str() + "moving.mp4");
    EXPECT_EQ(saved["layers"][1].value("active", -1), 2);
    EXPECT_TRUE(saved["screens"][0].value("photo", "").empty()) << "a video is no photo of the stage";
}

}  // namespace
}  // namespace zul
