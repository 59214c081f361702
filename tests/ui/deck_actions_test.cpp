// What the Deck's controls do to the show, without drawing: clip swaps and their stop rules, copy
// and paste, clearing, layer moves, copies and deletion with the slices and selection that follow
// them, new layers and columns, column labels.
#include "ui/deck_actions.h"

#include <gtest/gtest.h>

#include "root/app.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Three layers of four generator clips, each clip named by its slot ("0/2").
struct DeckActions : ::testing::Test {
    App app;
    Engine& e = app.engine;
    void SetUp() override {
        e.comp.layers.clear();
        e.comp.columns = 4;
        for (int i = 0; i < 3; ++i) e.addLayer();
        e.ensureGrid();
        for (int i = 0; i < 3; ++i)
            for (int c = 0; c < 4; ++c) {
                Clip& clip = e.comp.layers[i].clips[c];
                clip.kind = KindGenerator;
                clip.name = std::to_string(i) + "/" + std::to_string(c);
            }
    }
    Layer& layer(int i) { return e.comp.layers[i]; }
    const std::string& name(int i, int c) { return layer(i).clips[c].name; }
};

TEST_F(DeckActions, SwapsStopOnlyTheLayersPlayingAMovedSlot) {
    const struct {
        int fromL, fromC, toL, toC;
        int active0, active1;  // playing before (layer 0, layer 1)
        bool swapped;
        int after0, after1;  // playing after
    } rows[] = {
        {0, 1, 1, 2, 1, 2, true, -1, -1},   // both playing slots: both layers stop
        {0, 1, 1, 2, 1, 3, true, -1, 3},    // only the source plays
        {0, 1, 1, 2, 0, 2, true, 0, -1},    // only the destination plays
        {0, 1, 1, 2, 0, 3, true, 0, 3},     // neither: both go on
        {0, 1, 0, 3, 1, 2, true, -1, 2},    // within one layer
        {0, 1, 0, 1, 1, 2, false, 1, 2},    // onto its own slot: nothing
        {0, 1, 5, 0, 1, 2, false, 1, 2},    // no such layer
        {0, 1, 1, 9, 1, 2, false, 1, 2},    // no such column
    };
    for (const auto& r : rows) {
        SetUp();
        layer(0).active = r.active0;
        layer(1).active = r.active1;
        const std::string from = name(r.fromL, r.fromC);
        EXPECT_EQ(ui::swapClips(e, r.fromL, r.fromC, r.toL, r.toC), r.swapped) << from;
        EXPECT_EQ(layer(0).active, r.after0) << from << " to " << r.toL << "/" << r.toC;
        EXPECT_EQ(layer(1).active, r.after1) << from << " to " << r.toL << "/" << r.toC;
        if (r.swapped) {
            EXPECT_EQ(name(r.toL, r.toC), from);
            EXPECT_EQ(name(r.fromL, r.fromC), std::to_string(r.toL) + "/" + std::to_string(r.toC));
        }
    }
}

TEST_F(DeckActions, SwapCutsAFadeThatStillShowsAMovedSlot) {
    layer(0).transition = 2;
    e.trigger(0, 1);
    e.trigger(0, 2);  // 1 fades out under 2
    ASSERT_EQ(layer(0).previous, 1);
    ui::swapClips(e, 0, 1, 1, 3);
    EXPECT_EQ(layer(0).active, 2);
    EXPECT_EQ(layer(0).previous, -1);
    EXPECT_EQ(layer(0).progress, 1);
    // A stopped layer fading out its moved clip cuts too, rather than fading the clip moved in.
    e.stopLayer(0);
    ASSERT_EQ(layer(0).previous, 2);
    ui::swapClips(e, 0, 2, 2, 0);
    EXPECT_EQ(layer(0).previous, -1);
}

TEST_F(DeckActions, CopyPasteAndClear) {
    Clip& source = layer(0).clips[0];
    e.setText(source, "HELLO");
    source.effects.push_back(e.newFx(0));
    source.effects[0].prev = std::make_shared<Target>();
    const Clip board = ui::clipboardCopy(source);
    EXPECT_EQ(board.text, "HELLO");
    EXPECT_FALSE(board.effects[0].prev) << "the clipboard keeps no picture of a previous frame";

    ui::pasteClip(e, layer(1).clips[2], board);
    EXPECT_EQ(layer(1).clips[2].kind, KindText);
    EXPECT_EQ(layer(1).clips[2].effects.size(), 1u);
    ui::pasteClip(e, layer(1).clips[2], Clip{});  // an empty clipboard pastes nothing
    EXPECT_EQ(layer(1).clips[2].text, "HELLO");

    // Clearing the playing slot stops the layer; clearing another leaves it playing. Effects stay.
    e.trigger(1, 2);
    ui::clearSlot(e, 1, 0);
    EXPECT_EQ(layer(1).active, 2);
    EXPECT_EQ(layer(1).clips[0].kind, KindEmpty);
    ui::clearSlot(e, 1, 2);
    EXPECT_EQ(layer(1).active, -1);
    EXPECT_EQ(layer(1).clips[2].kind, KindEmpty);
    EXPECT_EQ(layer(1).clips[2].effects.size(), 1u);
    ui::clearSlot(e, 7, 0);  // out of range: nothing
}

TEST_F(DeckActions, PastedPictureOpensItsOwnFileAndKeepsItsOptions) {
    test::TempDir dir;
    Clip& source = layer(0).clips[0];
    source.kind = KindImage;
    source.path = dir.str() + "gone.png";  // the file has gone since the copy
    source.name = "Poster";
    source.flipX = true;
    source.crop = {0.1f, 0, 0, 0.2f};
    source.effects.push_back(e.newFx(1));
    ui::pasteClip(e, layer(2).clips[3], ui::clipboardCopy(source));
    const Clip& pasted = layer(2).clips[3];
    EXPECT_EQ(pasted.kind, KindImage);
    EXPECT_EQ(pasted.name, "Poster");
    EXPECT_TRUE(pasted.flipX);
    EXPECT_FLOAT_EQ(pasted.crop[3], 0.2f);
    EXPECT_EQ(pasted.effects.size(), 1u);
    EXPECT_FALSE(pasted.error.empty()) << "a file that has gone is told on the clip";
}

TEST_F(DeckActions, LayerActionsFollowTheirRules) {
    const struct {
        int index;
        ui::LayerAction action;
        bool allowed;
    } rows[] = {{2, ui::LayerUp, false},  {1, ui::LayerUp, true},       {0, ui::LayerDown, false},
                {1, ui::LayerDown, true}, {0, ui::LayerDuplicate, true}, {0, ui::LayerDelete, true},
                {3, ui::LayerDelete, false}, {-1, ui::LayerUp, false},  {1, ui::LayerNone, false}};
    for (const auto& r : rows)
        EXPECT_EQ(ui::layerActionAllowed(app, r.index, r.action), r.allowed) << r.index << " " << r.action;
    e.comp.layers.resize(1);
    EXPECT_FALSE(ui::layerActionAllowed(app, 0, ui::LayerDelete)) << "the last layer stays";
    EXPECT_FALSE(ui::applyLayerAction(app, 0, ui::LayerDelete));
    EXPECT_EQ(e.comp.layers.size(), 1u);
}

TEST_F(DeckActions, SlicesAndSelectionFollowTheirLayer) {
    Screen screen;
    screen.slices.resize(4);
    for (int k = 0; k < 4; ++k) screen.slices[k].source = k - 1;  // composition, layers 0, 1, 2
    app.outputs.screens.push_back(screen);
    auto sources = [&] {
        std::vector<int> s;
        for (const Slice& slice : app.outputs.screens[0].slices) s.push_back(slice.source);
        return s;
    };
    app.selLayer = 0;
    ASSERT_TRUE(ui::applyLayerAction(app, 0, ui::LayerUp));
    EXPECT_EQ(layer(1).name, "Layer 1");
    EXPECT_EQ(sources(), (std::vector<int>{-1, 1, 0, 2}));
    EXPECT_EQ(app.selLayer, 1);

    // A copy goes right above its original; later layers move up one place.
    layer(1).active = 2;
    ASSERT_TRUE(ui::applyLayerAction(app, 1, ui::LayerDuplicate));
    ASSERT_EQ(e.comp.layers.size(), 4u);
    EXPECT_EQ(layer(2).name, "Layer 1 copy");
    EXPECT_EQ(layer(2).active, -1) << "the copy starts stopped";
    EXPECT_EQ(layer(2).clips[1].name, "0/1");
    EXPECT_EQ(layer(3).name, "Layer 3");
    EXPECT_EQ(sources(), (std::vector<int>{-1, 1, 0, 3}));
    EXPECT_EQ(app.selLayer, 1);

    app.selLayer = 3;
    ASSERT_TRUE(ui::applyLayerAction(app, 0, ui::LayerDelete));
    EXPECT_EQ(layer(0).name, "Layer 1");
    EXPECT_EQ(sources(), (std::vector<int>{-1, 0, -1, 2}));
    EXPECT_EQ(app.selLayer, 2) << "the selected layer is still Layer 3";
}

TEST_F(DeckActions, NewLayersAndColumns) {
    ui::addLayerOnTop(e);
    ASSERT_EQ(e.comp.layers.size(), 4u);
    EXPECT_EQ(layer(3).clips.size(), 4u);
    EXPECT_TRUE(ui::addColumn(e));
    EXPECT_EQ(e.comp.columns, 5);
    for (const Layer& l : e.comp.layers) EXPECT_EQ(l.clips.size(), 5u);
    EXPECT_EQ(e.comp.columnNames.size(), 5u);
    e.comp.columns = 63;
    e.ensureGrid();
    EXPECT_TRUE(ui::addColumn(e));
    EXPECT_FALSE(ui::addColumn(e)) << "64 columns at most";
    EXPECT_EQ(e.comp.columns, 64);
    EXPECT_EQ(layer(0).clips.size(), 64u);
}

TEST(DeckLabels, ColumnHeaderShowsNumberAndName) {
    EXPECT_EQ(ui::columnLabel(2, "Intro"), "3  Intro");
    EXPECT_EQ(ui::columnLabel(0, ""), "1");
    EXPECT_EQ(ui::columnLabel(63, "End"), "64  End");
}

}  // namespace
}  // namespace zul
