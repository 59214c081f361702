// The editor's adds stop at the show limits with their sentence, so a show the editor made always
// opens again.
#include <gtest/gtest.h>

#include <functional>

#include "root/app.h"
#include "root/show_actions.h"
#include "engine/effects.h"
#include "files/builtin_shows.h"
#include "files/show_file.h"
#include "files/show_limits.h"
#include "mapping/shape_ops.h"
#include "mapping/shape_presets.h"
#include "tests/files/files_test_support.h"
#include "tests/support/temp_dir.h"
#include "ui/show_room.h"

namespace zul {
namespace {

// Each test gets a fresh App. noDisplays is declared first, so it is constructed before app and
// destroyed after it.
struct ShowRoom : ::testing::Test {
    test::NoDisplays noDisplays;
    App app;
    std::vector<std::string> said;
    // newShow runs before sayLog is pointed at said, so anything it says is not captured. From
    // then on, each sentence the room checks say lands in said.
    void SetUp() override {
        newShow(app);
        app.sayLog = &said;
    }
    // at(0) throws if the show has no screen, so every case relies on newShow leaving at least
    // one.
    Screen& screen() { return app.outputs.screens.at(0); }
};

TEST_F(ShowRoom, EachAddStopsAtItsLimitWithItsSentence) {
    // fillToLimit grows a container straight to its cap, bypassing the room checks. roomForOneMore
    // then asks for one more, and sentence is the single message expected from that refusal.
    struct Case {
        const char* what;
        std::function<void()> fillToLimit;
        std::function<bool()> roomForOneMore;
        const char* sentence;
    };
    // The Christmas case leaves kMaxSlicesPerScreen - kChristmasShapes + 1 slices, so adding the
    // scene's kChristmasShapes slices would overshoot the cap by exactly one. The two layer-limit
    // cases expect the layer sentence because each shape needs a layer of its own.
    const std::vector<Case> cases = {
        {"layers", [&] { app.engine.comp.layers.resize(kMaxLayers); },
         [&] { return ui::roomForLayers(app, 1); }, "A show can have up to 256 layers"},
        {"screens", [&] { app.outputs.screens.resize(kMaxScreens); },
         [&] { return ui::roomForScreens(app, 1); }, "A show can have up to 64 screens"},
        {"slices", [&] { screen().slices.resize(kMaxSlicesPerScreen); },
         [&] { return ui::roomForSlices(app, screen(), 1); }, "A screen can have up to 256 slices"},
        {"shapes need a layer each", [&] { app.engine.comp.layers.resize(kMaxLayers); },
         [&] { return ui::roomForShapes(app, screen(), 1); }, "A show can have up to 256 layers"},
        {"Christmas scene", [&] { screen().slices.resize(kMaxSlicesPerScreen - kChristmasShapes + 1); },
         [&] { return ui::roomForChristmasScene(app); }, "A screen can have up to 256 slices"},
        {"drawn shape in Easy", [&] { app.easy = true; app.engine.comp.layers.resize(kMaxLayers); },
         [&] { return ui::roomForShapedSlice(app, screen(), false); }, "A show can have up to 256 layers"},
        {"chain", [&] { app.engine.comp.effects.resize(kMaxEffectsPerChain); },
         [&] { return ui::roomForEffect(app, app.engine.comp.effects); }, "An effect chain can have up to 64 effects"},
        {"whole show's effects",
         [&] {
             // 256 layers with 64 effects each, as the expected sentences imply, make the
             // show-wide total 16384. The composition's own chain is still empty, so the refusal
             // can only come from the whole-show count.
             app.engine.comp.layers.resize(kMaxLayers);
             for (Layer& layer : app.engine.comp.layers) layer.effects.resize(kMaxEffects / kMaxLayers);
         },
         [&] { return ui::roomForEffect(app, app.engine.comp.effects); }, "A show can have up to 16384 effects"},
    };
    // Each case resets the show and said. The first call must pass silently, and the call after
    // filling must leave exactly one sentence.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        newShow(app);
        said.clear();
        EXPECT_TRUE(c.roomForOneMore()) << "a new show has room";
        c.fillToLimit();
        EXPECT_FALSE(c.roomForOneMore());
        EXPECT_EQ(said, std::vector<std::string>{c.sentence});
    }
    // A mask needs no layer, so it still fits where a shape does not.
    newShow(app);
    // The last argument true asks for a mask, which needs no layer. So it is accepted even with
    // the layer list full and Easy mode on.
    app.easy = true;
    app.engine.comp.layers.resize(kMaxLayers);
    EXPECT_TRUE(ui::roomForShapedSlice(app, screen(), true));
}

// Everything the editor adds, added the way the editor adds it until it says no: shapes (each a
// slice with a layer), screens, and effects on every kind of chain through addEffect, which the
// Browser's double-click, drops and the Add effect menu all use. The saved show opens again.
TEST_F(ShowRoom, AShowFilledByTheEditorOpensAgain) {
    test::TempDir dir;
    const ShapePreset& circle = *findShape("Circle");
    int added = 0;
    while (ui::roomForShapes(app, screen(), 1) && addShape(app.show, app.engine, screen(), circle, app.outputs.aspect(screen()))) ++added;
    EXPECT_EQ(app.engine.comp.layers.size(), static_cast<size_t>(kMaxLayers));
    EXPECT_GT(added, 200);
    EXPECT_EQ(said.back(), "A show can have up to 256 layers");

    while (ui::roomForScreens(app, 1)) app.outputs.addScreen();
    EXPECT_EQ(app.outputs.screens.size(), static_cast<size_t>(kMaxScreens));
    EXPECT_EQ(said.back(), "A show can have up to 64 screens");

    Composition& comp = app.engine.comp;
    Clip& clip = comp.layers.at(0).clips.at(0);
    // The clip is given a generator before effects are stacked on its chain.
    app.engine.setGenerator(clip, 0);
    const int first = 0;  // the library's first effect
    // Three kinds of chain are filled: the composition's, a layer's and a clip's.
    std::vector<std::vector<FxSlot>*> chains = {&comp.effects, &comp.layers.at(1).effects, &clip.effects};
    for (std::vector<FxSlot>* chain : chains) {
        said.clear();
        int tries = 0;
        while (tries < 100 && ui::addEffect(app, *chain, first)) ++tries;
        EXPECT_EQ(chain->size(), static_cast<size_t>(kMaxEffectsPerChain));
        EXPECT_FALSE(ui::addEffect(app, *chain, first));
        // Two sentences are expected: one from the refusal that ends the while loop, and one from
        // the extra call just above.
        EXPECT_EQ(said, std::vector<std::string>(2, "An effect chain can have up to 64 effects"))
            << "one sentence for each refusal";
    }
    // An index equal to the library's size is one past its last effect, so the add must fail and
    // leave the chain empty.
    EXPECT_FALSE(ui::addEffect(app, comp.layers.at(2).effects, static_cast<int>(fxLibrary().size())))
        << "an effect the library does not have";
    EXPECT_TRUE(comp.layers.at(2).effects.empty());

    std::string err;
    const std::string path = dir.str() + "full.zul.json";
    ASSERT_TRUE(saveShow(app.show, path, &err)) << err;
    // The show is loaded into a separate App, so the counts come from the file alone.
    App reopened;
    ASSERT_TRUE(loadShow(reopened, path, &err)) << err;
    const Composition& again = reopened.engine.comp;
    EXPECT_EQ(again.layers.size(), static_cast<size_t>(kMaxLayers));
    EXPECT_EQ(reopened.outputs.screens.size(), static_cast<size_t>(kMaxScreens));
    // The slice count is compared with the editor's screen rather than a constant, because the
    // shape loop stops at the layer limit.
    EXPECT_EQ(reopened.outputs.screens.at(0).slices.size(), screen().slices.size());
    EXPECT_EQ(again.effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
    EXPECT_EQ(again.layers.at(1).effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
    EXPECT_EQ(again.layers.at(0).clips.at(0).effects.size(), static_cast<size_t>(kMaxEffectsPerChain));
}

}  // namespace
}  // namespace zul
