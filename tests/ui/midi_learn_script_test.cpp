// Learning a MIDI link through the editor as a user does it: the MIDI pop-up's Learn, which closes
// the pop-up, so the very next click (on the crossfader) picks the control; a controller moved,
// then played after learn ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(MidiLearnScript, CrossfaderFollowsTheLearnedController) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const test::ScriptRun run = test::runScript(dir, "midi_learn.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_TRUE(test::said(run, "Crossfader now follows CC 7"));

    const json show = test::savedShow(dir, "learned.zul.json");
    ASSERT_TRUE(show.is_object());
    EXPECT_DOUBLE_EQ(show.value("crossfade", -1.0), 1.0);
    const json& links = show["midi"];
    ASSERT_TRUE(links.is_array()) << show.dump();
    ASSERT_EQ(links.size(), 1u) << links.dump();
    EXPECT_EQ(links[0]["target"], "xfade");
    EXPECT_EQ(links[0]["cc"], true);
    EXPECT_EQ(links[0]["channel"], 0);
    EXPECT_EQ(links[0]["number"], 7);
}

}  // namespace
}  // namespace zul
