// Effects added by double-clicking them in the Browser, as a person does (half a second apart),
// stop at the chain's limit with its sentence, once for each refused double-click, and the saved
// show opens again. The run starts from a chain of 62 effects, so eight double-clicks add two and
// are refused six times; effect_limit.json, the same from a new show with seventy double-clicks,
// is for a run by hand (minutes on a software driver).
#include <gtest/gtest.h>

#include <cstdlib>

#include "files/show_limits.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "tests/files/files_test_support.h"
#include "tests/support/script_run.h"

namespace zul {
namespace {

using nlohmann::json;

TEST(EffectLimitScript, DoubleClicksStopAtTheChainLimitAndTheShowOpensAgain) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    // The small render fixture (256 x 144, Plasma with Hue in the first slot), its chain filled to
    // 62 with Invert.
    json show = json::parse(test::fileText(test::fixturePath("render_show.zul.json")));
    json& chain = show["layers"][0]["clips"][0]["effects"];
    ASSERT_EQ(chain.size(), 1u);
    while (chain.size() < 62) chain.push_back({{"effect", "Invert"}, {"mix", {{"v", 1.0}}}, {"on", true}, {"params", json::array()}});
    const std::string start = dir.write("start.zul.json", show.dump(1));

    const test::ScriptRun run = test::runScript(dir, "effect_limit_near.json", {}, {}, 120, {start});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);

    int refusals = 0;
    for (const json& m : run.report["messages"]) refusals += m == "An effect chain can have up to 64 effects";
    EXPECT_EQ(refusals, 6) << "once for each of the six double-clicks past the limit";

    const std::string saved = dir.str() + "effects.zul.json";
    const json written = test::savedShow(dir, "effects.zul.json");
    ASSERT_TRUE(written.is_object());
    const json& effects = written["layers"][0]["clips"][0]["effects"];
    ASSERT_EQ(effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
    EXPECT_EQ(effects.back().value("effect", ""), "Invert");
    test::NoDisplays noDisplays;
    App reopened;
    std::string err;
    ASSERT_TRUE(loadShow(reopened, saved, &err)) << err;
    EXPECT_EQ(reopened.engine.comp.layers.at(0).clips.at(0).effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
}

}  // namespace
}  // namespace zul
