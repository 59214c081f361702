// The Deck and the Inspector under the mouse, without a window: where rows and headers sit, what
// clicks, drags, dropped files and the menus do, the tabs, and the learn targets of the controls.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "root/app.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_harness.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul {
namespace {

// Layers A (first in the list) and B, four columns, generator clips in A's first three slots and
// B's first; the Deck fills a 1600 x 900 window.
struct DeckUi : ::testing::Test {
    test::UiHarness ui{1600, 900};
    App app;
    Engine& e = app.engine;
    void SetUp() override {
        gApp = &app;
        e.comp.columns = 4;
        e.addLayer().name = "A";
        e.addLayer().name = "B";
        e.ensureGrid();
        for (int c = 0; c < 3; ++c) e.setGenerator(e.comp.layers[0].clips[c], 6 + c);
        e.setGenerator(e.comp.layers[1].clips[0], 20);
        app.selLayer = app.selClip = -1;
        frame();
    }
    void TearDown() override { gApp = nullptr; }
    void deck() {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1600, 900));
        ui::drawDeck(app);
    }
    void frame() { ui.frame([&] { deck(); }); }
    std::array<float, 2> at(const std::string& spot) {
        EXPECT_TRUE(app.spots.count(spot)) << spot;
        return app.spots[spot];
    }
    void click(const std::string& spot, int button = 0) {
        const auto p = at(spot);
        ui.click(p[0], p[1], [&] { deck(); }, button);
        frame();  // a popup opened by the click shows from its second frame
    }
    // Presses on one spot, moves to the other over several frames and lets go there.
    void drag(const std::string& from, const std::string& to) {
        const auto a = at(from), b = at(to);
        ui.mouseTo(a[0], a[1]);
        frame();
        ui.mouseButton(true);
        frame();
        for (int k = 1; k <= 8; ++k) {
            ui.mouseTo(a[0] + (b[0] - a[0]) * k / 8, a[1] + (b[1] - a[1]) * k / 8);
            frame();
        }
        ui.mouseButton(false);
        frame();
        frame();
    }
    Layer& layer(int i) { return e.comp.layers[i]; }
};

TEST_F(DeckUi, LastLayerOnTopAndHeadersOverTheirCells) {
    EXPECT_LT(at("cell:1/0")[1], at("cell:0/0")[1]) << "B, last in the list, is the top row";
    EXPECT_LT(at("col:0")[1], at("cell:1/0")[1]);
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(at("col:" + std::to_string(c))[0], at("cell:0/" + std::to_string(c))[0]);
        EXPECT_NEAR(at("cell:0/" + std::to_string(c))[0] - at("cell:0/0")[0], c * 134.0f, 0.01f);
    }
    EXPECT_NEAR(at("cell:0/0")[1] - at("cell:1/0")[1], 78, 0.01f);
    for (const char* s : {"addlayer", "addcol", "layer:0", "layer:1", "stop:0", "stop:1", "bypass:1", "solo:0", "side:0"})
        EXPECT_TRUE(app.spots.count(s)) << s;
}

TEST_F(DeckUi, ClicksPlaySelectAndAdd) {
    click("cell:0/1");
    EXPECT_EQ(layer(0).active, 1);
    EXPECT_EQ(app.selLayer, 0);
    EXPECT_EQ(app.selClip, 1);
    EXPECT_EQ(app.inspectorTab, 0);
    click("layer:1");
    EXPECT_EQ(app.selLayer, 1);
    EXPECT_EQ(app.inspectorTab, 1);
    click("col:0");
    EXPECT_EQ(layer(0).active, 0);
    EXPECT_EQ(layer(1).active, 0);
    click("col:2");  // B's third slot is empty: B stops
    EXPECT_EQ(layer(0).active, 2);
    EXPECT_EQ(layer(1).active, -1);
    click("stop:0");
    EXPECT_EQ(layer(0).active, -1);
    click("bypass:1");
    click("solo:0");
    click("side:0");
    EXPECT_TRUE(layer(1).bypass);
    EXPECT_TRUE(layer(0).solo);
    EXPECT_EQ(layer(0).side, 1);
    click("addcol");
    EXPECT_EQ(e.comp.columns, 5);
    EXPECT_EQ(layer(1).clips.size(), 5u);
    click("addlayer");
    ASSERT_EQ(e.comp.layers.size(), 3u);
    EXPECT_EQ(layer(2).clips.size(), 5u);
}

TEST_F(DeckUi, DraggedClipSwapsAndStopsBothPlayingLayers) {
    e.trigger(0, 0);
    e.trigger(1, 0);
    drag("cell:0/0", "cell:1/0");
    EXPECT_EQ(layer(1).clips[0].generator, 6);
    EXPECT_EQ(layer(0).clips[0].generator, 20);
    EXPECT_EQ(layer(0).active, -1);
    EXPECT_EQ(layer(1).active, -1);
    EXPECT_EQ(app.selLayer, 1);
    EXPECT_EQ(app.selClip, 0);
    // Onto an empty slot: the slots swap, the layer not playing them goes on.
    e.trigger(0, 1);
    drag("cell:1/0", "cell:1/3");
    EXPECT_EQ(layer(1).clips[3].generator, 6);
    EXPECT_EQ(layer(1).clips[0].kind, KindEmpty);
    EXPECT_EQ(layer(0).active, 1);
}

TEST_F(DeckUi, DroppedFilesGoToTheSlotUnderThePointer) {
    test::TempDir dir;
    app.droppedFiles = {dir.str() + "first.png", dir.str() + "second.png"};
    const auto p = at("cell:1/2");
    ui.mouseTo(p[0], p[1]);
    frame();
    EXPECT_TRUE(app.droppedFiles.empty()) << "the second file is forgotten";
    EXPECT_EQ(app.selLayer, 1);
    EXPECT_EQ(app.selClip, 2);
    const Clip& clip = layer(1).clips[2];
    EXPECT_EQ(clip.kind, KindImage);
    EXPECT_EQ(clip.name, "first");
    EXPECT_FALSE(clip.error.empty());
    EXPECT_EQ(app.message, "first: " + clip.error);
}

// A show or a mapping dropped on a playing slot is the window's to open: the slot leaves the drop
// where it is and keeps its clip, playing.
TEST_F(DeckUi, DocumentsDroppedOnASlotAreLeftToTheWindow) {
    e.trigger(0, 1);
    const auto p = at("cell:0/1");
    for (const char* name : {"/shows/next.zul.json", "/shows/Hall.JSON", "/stage/venue.zulmap"}) {
        app.droppedFiles = {name};
        ui.mouseTo(p[0], p[1]);
        frame();
        EXPECT_EQ(app.droppedFiles, std::vector<std::string>{name});
        const Clip& clip = layer(0).clips[1];
        EXPECT_EQ(clip.kind, KindGenerator) << name;
        EXPECT_EQ(clip.generator, 7) << name;
        EXPECT_TRUE(clip.error.empty()) << name;
        EXPECT_EQ(layer(0).active, 1) << name;
    }
}

TEST_F(DeckUi, LayerMenuMovesWithinTheList) {
    click("layer:1", 1);  // B, the top row: "Move up" is disabled
    click("menu:Move up");
    EXPECT_EQ(layer(1).name, "B");
    ui.click(1500, 850, [&] { deck(); });  // a click beside the menu closes it
    click("layer:1", 1);
    click("menu:Move down");
    EXPECT_EQ(layer(0).name, "B");
    EXPECT_EQ(layer(1).name, "A");
    click("layer:1", 1);
    click("menu:Duplicate layer");
    ASSERT_EQ(e.comp.layers.size(), 3u);
    EXPECT_EQ(layer(2).name, "A copy");
    click("layer:2", 1);
    click("menu:Delete layer");
    EXPECT_EQ(e.comp.layers.size(), 2u);
}

TEST_F(DeckUi, ClipMenuCopiesPastesAndClears) {
    layer(0).clips[1].effects.push_back(e.newFx(2));
    click("cell:0/1", 1);
    click("menu:Copy");
    click("cell:1/3", 1);
    click("menu:Paste");
    EXPECT_EQ(layer(1).clips[3].generator, 7);
    EXPECT_EQ(layer(1).clips[3].effects.size(), 1u);
    e.trigger(1, 3);
    click("cell:1/3", 1);
    click("menu:Clear");
    EXPECT_EQ(layer(1).clips[3].kind, KindEmpty);
    EXPECT_EQ(layer(1).active, -1) << "clearing the playing clip stops its layer";
}

// Every playable control of the Deck and the Inspector shows a learn spot with its target.
TEST_F(DeckUi, ControlsLearnTheirTargets) {
    app.midiLearn = true;
    app.selLayer = 0;
    app.selClip = 1;
    layer(0).clips[1].effects.push_back(e.newFx(0));
    auto both = [&] {
        deck();
        ImGui::SetNextWindowPos(ImVec2(0, 300));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ui::drawInspector(app);
    };
    for (int tab = 0; tab < 3; ++tab) {
        app.inspectorTab = tab;
        ui.frame(both);
        ui.frame(both);
        EXPECT_TRUE(ui::ctx.empty()) << "the learn prefix is cleared after tab " << tab;
    }
    for (const char* target : {"col/3", "clip/0/1", "clip/1/3", "stop/1", "bypass/0", "solo/1", "param/L/1/opacity",
                               "param/L/0/C/1/speed", "param/L/0/C/1/scale", "param/L/0/C/1/react",
                               "param/L/0/C/1/fx/0/mix", "param/L/0/opacity", "param/comp/master", "videoVolume"})
        EXPECT_TRUE(app.spots.count(std::string("learn:") + target)) << target;
}

TEST_F(DeckUi, InspectorTabsFollowTheDeckAndTheirClicks) {
    auto inspector = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ui::drawInspector(app);
    };
    app.inspectorTab = 1;
    ui.frame(inspector);
    ui.frame(inspector);
    const auto comp = at("insp:Composition");
    ui.click(comp[0], comp[1], inspector);
    EXPECT_EQ(app.inspectorTab, 2);
    ui.frame(inspector);
    EXPECT_TRUE(app.spots.count("insp:resolution")) << "the Composition tab shows";
    const auto clip = at("insp:Clip");
    ui.click(clip[0], clip[1], inspector);
    EXPECT_EQ(app.inspectorTab, 0);
}

}  // namespace
}  // namespace zul
