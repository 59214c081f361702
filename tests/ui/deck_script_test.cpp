// The deck and inspector through the real editor: a generator tile dragged onto a cell, played,
// and its layer's blend changed, all checked in the saved show.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(DeckScript, DroppedTilePlaysAndItsLayerBlendsByScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    const test::ScriptRun run = test::runScript(dir, "deck_tile.json");
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    const json show = test::savedShow(dir, "tile.zul.json");
    ASSERT_TRUE(show.is_object());
    const json& layer = show["layers"][0];
    EXPECT_EQ(layer["clips"][1].value("kind", ""), "generator") << layer.dump();
    EXPECT_EQ(layer["clips"][1].value("generator", ""), "Neon grid");
    EXPECT_EQ(layer.value("active", -1), 1);
    EXPECT_EQ(layer.value("blend", ""), "Screen");
}

}  // namespace
}  // namespace zul
