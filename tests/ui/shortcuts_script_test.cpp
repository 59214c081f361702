// The editor's keys as a user presses them: Ctrl+S cancelled on a new show says nothing, Ctrl+O
// opens a show, T taps the tempo, the digit keys fire columns (and nothing past the last one; in
// Easy mode, on the deck's layers only).
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/files/files_test_support.h"
#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(ShortcutsScript, SaveOpenTapAndFireColumns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    // A copy: the opened show becomes the one Ctrl+S would write to.
    const std::string show = dir.write("render_show.zul.json", test::fileText(test::fixturePath("render_show.zul.json")));
    const test::ScriptRun run = test::runScript(dir, "shortcuts.json", {{"SHOW", show}});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    // The cancelled save said nothing.
    EXPECT_EQ(run.report["messages"],
              json::array({"Pro mode: the deck of layers and clips, effects and the full mapping tools",
                           "Opened render_show.zul", "Saved second.zul", "Saved first.zul"}));

    const json second = test::savedShow(dir, "second.zul.json"), first = test::savedShow(dir, "first.zul.json");
    ASSERT_TRUE(second.is_object() && first.is_object());
    EXPECT_EQ(second.value("name", ""), "Render check");
    // A key takes two frames of 1/60 s besides the 0.4 s waited: taps 0.433 s apart.
    EXPECT_NEAR(second.value("bpm", 0.0), 60 / (0.4 + 2.0 / 60), 1);
    EXPECT_EQ(second["layers"][0].value("active", 0), -1) << "2 fired the empty second column";
    EXPECT_EQ(first["layers"][0].value("active", -1), 0) << "1 fired the first column again";
}

// Easy mode shows no deck: a digit key changes the scene of the deck, while a shape's own content,
// which has no columns, plays on instead of going black.
TEST(ShortcutsScript, EasyColumnKeysFireTheDeckAndLeaveShapesPlaying) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const test::ScriptRun run = test::runScript(dir, "easy_column_keys.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json show = test::savedShow(dir, "fired.zul.json");
    ASSERT_TRUE(show.is_object());
    int deck = 0, shapes = 0;
    for (const json& layer : show["layers"]) {
        const bool inDeck = layer.value("inComp", true);
        EXPECT_EQ(layer.value("active", -1), inDeck ? 1 : 0) << layer.value("name", "");
        (inDeck ? deck : shapes) += 1;
    }
    EXPECT_EQ(deck, 3);
    EXPECT_EQ(shapes, 1) << "the Circle's own layer";
}

}  // namespace
}  // namespace zul
