// The mapping window's edits and layout arithmetic, without a window: chip rows, the canvas size,
// the input-quad buttons, outputs on free displays, Pro slice add/duplicate/order, tool switches.
#include "ui/mapping_actions.h"

#include <gtest/gtest.h>

#include <array>

#include "root/app.h"
#include "mapping/shape_presets.h"
#include "ui/mapping_window.h"

namespace zul {
namespace {

using Quad = std::array<float, 8>;

TEST(MappingActions, ChipsWrapLikeWordsBeforeTheRightMargin) {
    const struct {
        std::vector<float> widths;
        std::vector<int> rows;
    } cases[] = {
        {{}, {}},
        {{30}, {0}},
        {{30, 30, 30}, {0, 0, 1}},        // 30 + 8 + 30 = 68 fits; 68 + 8 + 30 = 106 does not
        {{46, 46}, {0, 1}},               // ends exactly at the limit: a new row
        {{45, 46}, {0, 0}},               // one pixel short of it: the same row
        {{150, 10, 10}, {0, 1, 1}},       // a chip wider than the row still gets a row of its own
        {{90, 90, 80, 5}, {0, 1, 2, 2}},  // each row starts again at the left
    };
    for (const auto& c : cases) EXPECT_EQ(ui::chipRows(c.widths, 0, 8, 100), c.rows) << c.widths.size();
    // Rows are measured from the region's left edge, not from 0.
    EXPECT_EQ(ui::chipRows({30, 30}, 500, 8, 560), (std::vector<int>{0, 1}));
}

TEST(MappingActions, CanvasFillsTheWidthBesideThePanelUnlessTheHeightLimitsIt) {
    const struct {
        float availW, availH, panel, aspect, s, w, h;
    } cases[] = {
        {1000, 800, 300, 2, 1, 690, 345},   // width-limited
        {1000, 300, 300, 2, 1, 592, 296},   // height-limited: h = H - 4, w = h * a
        {100, 800, 300, 2, 1, 200, 100},    // never narrower than 200 plain pixels
        {1000, 50, 300, 2, 1, 240, 120},    // never lower than 120 plain pixels
        {2000, 1600, 600, 2, 2, 1380, 690},  // the gaps scale with the interface
        {1000, 800, 300, 0, 1, 690, 690 / (16.0f / 9)},  // no aspect: 16:9
    };
    for (const auto& c : cases) {
        const ui::CanvasSize got = ui::canvasSize(c.availW, c.availH, c.panel, c.aspect, c.s);
        EXPECT_NEAR(got.w, c.w, 1e-3) << c.availW << "x" << c.availH;
        EXPECT_NEAR(got.h, c.h, 1e-3) << c.availW << "x" << c.availH;
    }
}

TEST(MappingActions, InputButtonsMoveTheQuadCorners) {
    Slice slice;
    slice.grid = Grid{2, 2, {0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.4f, 0.5f, 0.4f}};
    const struct {
        ui::InputOp op;
        Quad from, to;  // TL, TR, BR, BL
    } cases[] = {
        {ui::InputMatchOutput, {0, 0, 1, 0, 1, 1, 0, 1}, {0.1f, 0.1f, 0.5f, 0.1f, 0.5f, 0.4f, 0.1f, 0.4f}},
        {ui::InputAll, {0.1f, 0.1f, 0.5f, 0.1f, 0.5f, 0.4f, 0.1f, 0.4f}, {0, 0, 1, 0, 1, 1, 0, 1}},
        {ui::InputFlipX, {0, 0, 1, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 1, 1, 1}},
        {ui::InputFlipY, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 1, 1, 1, 0, 0, 0}},
        // A quarter clockwise: the old bottom-left becomes the top-left.
        {ui::InputTurn, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 0, 0, 1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        slice.inputQuad = c.from;
        ui::applyInputOp(slice, c.op);
        for (int k = 0; k < 8; ++k) EXPECT_NEAR(slice.inputQuad[k], c.to[k], 1e-6) << c.op << " value " << k;
    }
    // Four turns and two flips of each kind come back to the start.
    const Quad start{0.1f, 0.2f, 0.9f, 0.1f, 0.8f, 0.7f, 0.2f, 0.9f};
    for (const auto& [op, times] : {std::pair{ui::InputTurn, 4}, std::pair{ui::InputFlipX, 2}, std::pair{ui::InputFlipY, 2}}) {
        slice.inputQuad = start;
        for (int i = 0; i < times; ++i) ui::applyInputOp(slice, op);
        EXPECT_EQ(slice.inputQuad, start) << op;
    }
    // A 3 x 3 grid matches through its four corners.
    slice.grid = Grid{3, 3, {0, 0, 0.5f, 0, 1, 0, 0, 0.5f, 0.5f, 0.5f, 1, 0.5f, 0.1f, 1, 0.5f, 1, 0.9f, 1}};
    ui::applyInputOp(slice, ui::InputMatchOutput);
    EXPECT_EQ(slice.inputQuad, (Quad{0, 0, 1, 0, 0.9f, 1, 0.1f, 1}));
}

std::vector<Monitor> displays(int n) {
    std::vector<Monitor> list(n);
    for (int i = 0; i < n; ++i) {
        list[i].name = "D";
        list[i].name += std::to_string(i);
        list[i].x = 1920 * i;
        list[i].primary = i == 0;
    }
    return list;
}

TEST(MappingActions, OutputsGoOnEveryFreeDisplayButTheEditors) {
    const struct {
        int displayCount, editor;
        std::vector<int> monitors;  // of the screens before
        int added;
        std::vector<int> after;
    } cases[] = {
        {1, 0, {-1}, 0, {-1}},             // only the editor's display
        {3, 0, {-1}, 2, {-1, 1, 2}},
        {3, 0, {1}, 1, {1, 2}},            // display 1 is taken
        {3, 1, {-1}, 2, {-1, 0, 2}},       // the editor may sit on any display
        {2, -1, {}, 2, {0, 1}},            // the editor on no known display
        {3, 0, {1, 2}, 0, {1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<Screen> screens;
        for (int m : c.monitors) ui::addScreenOn(screens, m);
        EXPECT_EQ(ui::addOutputsOnFreeDisplays(screens, displays(c.displayCount), c.editor), c.added);
        std::vector<int> after;
        for (const Screen& s : screens) after.push_back(s.monitor);
        EXPECT_EQ(after, c.after) << c.displayCount << " displays, editor " << c.editor;
        for (size_t i = 0; i < screens.size(); ++i) EXPECT_EQ(screens[i].name, "Screen " + std::to_string(i + 1));
    }
}

TEST(MappingActions, ProSlicesAreAddedCopiedAndOrdered) {
    Screen screen;
    ui::addRectSlice(screen);
    ASSERT_EQ(screen.slices.size(), 2u);
    EXPECT_EQ(screen.slices[1].name, "Slice 2");
    EXPECT_EQ(screen.slices[1].grid.points, (std::vector<float>{0.25f, 0.25f, 0.75f, 0.25f, 0.25f, 0.75f, 0.75f, 0.75f}));

    // The copy shows the same layer, 0.03 lower and further right, right after its original.
    screen.slices[0].source = 2;
    screen.slices[0].name = "Wall";
    ASSERT_TRUE(ui::duplicateSlice(screen, 0));
    ASSERT_EQ(screen.slices.size(), 3u);
    const Slice& copy = screen.slices[1];
    EXPECT_EQ(copy.name, "Wall copy");
    EXPECT_EQ(copy.source, 2);
    for (size_t k = 0; k < copy.grid.points.size(); ++k)
        EXPECT_NEAR(copy.grid.points[k], screen.slices[0].grid.points[k] + 0.03f, 1e-6) << k;
    EXPECT_EQ(screen.slices[2].name, "Slice 2");
    EXPECT_FALSE(ui::duplicateSlice(screen, 3));
    EXPECT_FALSE(ui::duplicateSlice(screen, -1));
    EXPECT_EQ(screen.slices.size(), 3u);

    // Forward at the end and backward at the start stay put.
    EXPECT_EQ(ui::moveSlice(screen, 2, +1), 2);
    EXPECT_EQ(ui::moveSlice(screen, 0, -1), 0);
    EXPECT_EQ(ui::moveSlice(screen, 0, +1), 1);
    EXPECT_EQ(screen.slices[1].name, "Wall");
    EXPECT_EQ(screen.slices[0].name, "Wall copy");
    EXPECT_EQ(ui::moveSlice(screen, 1, -1), 0);
    EXPECT_EQ(screen.slices[0].name, "Wall");
}

TEST(MappingActions, CustomIsOfferedWhereAShapeChangesNotWhereOneIsAdded) {
    int newShapes = 0, changes = 0;
    for (const ShapePreset& p : shapePresets()) {
        const bool asNew = ui::offeredForNewShape(p, true) || ui::offeredForNewShape(p, false);
        // Each preset a new shape may take sits in exactly one group of the popup.
        EXPECT_FALSE(ui::offeredForNewShape(p, true) && ui::offeredForNewShape(p, false)) << p.name;
        EXPECT_EQ(ui::offeredForNewShape(p, true), asNew && p.christmas) << p.name;
        if (p.hidden) {
            EXPECT_FALSE(asNew || ui::offeredForChange(p)) << p.name;
        }
        newShapes += asNew;
        changes += ui::offeredForChange(p);
    }
    const ShapePreset* custom = findShape("Custom");
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(ui::offeredForChange(*custom));
    EXPECT_FALSE(ui::offeredForNewShape(*custom, false) || ui::offeredForNewShape(*custom, true));
    EXPECT_TRUE(ui::offeredForNewShape(*findShape("Rectangle"), false));
    EXPECT_EQ(newShapes, changes - 1);  // everything the shape pickers show but "Custom"
}

TEST(MappingActions, ChipAndDisplayLabels) {
    Slice s;
    s.name = "Door";
    EXPECT_EQ(ui::chipLabel(s), "Door");
    s.mask = true;
    s.locked = true;
    s.on = false;
    EXPECT_EQ(ui::chipLabel(s), "[mask] Door  (locked)  (hidden)");
    const std::vector<Monitor> list = displays(2);
    EXPECT_EQ(ui::displayLabel(list, 0, true), "1: D0  (main)");
    EXPECT_EQ(ui::displayLabel(list, 0, false), "1: D0");
    EXPECT_EQ(ui::displayLabel(list, 1, true), "2: D1");
    EXPECT_EQ(ui::displayLabel(list, 2, true), "");
}

TEST(MappingActions, DrawAndInputButtonsSwitchTheTools) {
    const struct {
        bool drawing, drawMask, mask;  // before, and which button
        bool drawingAfter;
    } cases[] = {
        {false, false, false, true},  // start a shape
        {true, false, false, false},  // stop it
        {true, true, false, true},    // drawing a mask: switch to a shape
        {false, false, true, true},
        {true, true, true, false},
        {true, false, true, true},
    };
    for (const auto& c : cases) {
        App app;
        app.drawing = c.drawing;
        app.drawMask = c.drawMask;
        app.pointsMode = app.tracing = true;
        app.drawnPoints = {0.1f, 0.2f};
        ui::toggleDraw(app, c.mask);
        EXPECT_EQ(app.drawing, c.drawingAfter) << c.drawing << c.drawMask << c.mask;
        EXPECT_EQ(app.drawMask, c.mask);
        EXPECT_FALSE(app.pointsMode || app.tracing);
        EXPECT_TRUE(app.drawnPoints.empty());
    }

    App app;
    app.easy = false;
    app.pointsMode = true;
    EXPECT_FALSE(ui::inputStageShown(app));
    ui::toggleInputStage(app, false);  // not lit: on, and the other tools off
    EXPECT_TRUE(app.inputStage && ui::inputStageShown(app));
    EXPECT_FALSE(app.pointsMode);
    app.drawing = true;  // another tool hides the stage; the button then turns it on again
    EXPECT_FALSE(ui::inputStageShown(app));
    ui::toggleInputStage(app, ui::inputStageShown(app));
    EXPECT_TRUE(ui::inputStageShown(app));
    ui::toggleInputStage(app, true);
    EXPECT_FALSE(app.inputStage);
    app.easy = true;
    app.inputStage = true;
    EXPECT_FALSE(ui::inputStageShown(app));  // Pro only
}

}  // namespace
}  // namespace zul
