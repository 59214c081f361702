// The Easy panel under the mouse, without a window: the content buttons and effect tiles, the
// colour reset, cutting a shape to a preset with points editing, the mask switch, the ring's own
// controls and the outline tools, as the show keeps them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

#include "root/app.h"
#include "root/show_actions.h"
#include "engine/generators.h"
#include "files/show_file.h"
#include "mapping/shape_ops.h"
#include "mapping/shape_presets.h"
#include "tests/files/files_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_harness.h"
#include "ui/easy_panel.h"

namespace zul {
namespace {

// A new show; the panel fills a window as wide as the mapping window's side panel.
struct EasyPanelUi : ::testing::Test {
    test::NoDisplays noDisplays;
    test::UiHarness ui{380, 1000};
    App app;
    void SetUp() override {
        gApp = &app;
        newShow(app);
        frame();
        frame();  // the tab bar lays its tabs out in its first frame
    }
    void TearDown() override { gApp = nullptr; }
    Screen& screen() { return app.outputs.screens[0]; }
    Slice& slice() { return screen().slices[app.editSlice]; }
    void frame() {
        app.spots.clear();
        ui.frame([&] { ui::easyPanel(app, screen(), app.editSlice); });
    }
    bool has(const std::string& spot) const { return app.spots.count(spot) > 0; }
    void click(const std::string& spot) {
        ASSERT_TRUE(has(spot)) << spot;
        const auto p = app.spots[spot];
        ui.click(p[0], p[1], [&] { ui::easyPanel(app, screen(), app.editSlice); });
        frame();
        frame();
    }
    Clip* content() { return ownClip(app.show, slice(), nullptr, nullptr); }
};

TEST_F(EasyPanelUi, ContentButtonsAndTilesGiveTheShapeItsOwnContent) {
    ASSERT_EQ(content(), nullptr);  // the new show's slice shows the deck
    click("ktext");
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(content()->kind, KindText);
    EXPECT_EQ(content()->text, "HELLO");
    EXPECT_EQ(app.engine.comp.layers.size(), 4u);

    // Text again keeps the text; Effect starts the rainbow, a tile picks another look.
    content()->text = "OPEN";
    click("ktext");
    EXPECT_EQ(content()->text, "OPEN");
    click("kfx");
    EXPECT_EQ(content()->kind, KindGenerator);
    EXPECT_EQ(content()->generator, 2);
    ASSERT_TRUE(has("ezgen"));
    const int firstTile = kGroups[0].items[0];
    ASSERT_NE(firstTile, 2);
    click("ezgen:" + std::to_string(firstTile));
    EXPECT_EQ(content()->generator, firstTile);
    click("kfx");  // already an effect: unchanged
    EXPECT_EQ(content()->generator, firstTile);
    EXPECT_EQ(app.engine.comp.layers.size(), 4u);
    EXPECT_EQ(app.engine.comp.layers[3].active, 0);
}

TEST_F(EasyPanelUi, AMaskOffersContentAndUntickingTheMaskGivesIt) {
    slice().mask = true;
    frame();
    EXPECT_FALSE(has("kfx"));
    click("unmask");
    EXPECT_FALSE(slice().mask);
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(content()->generator, 6);  // the first look of an empty deck

    // Through the Shape tab's checkbox: a mask showing a deck layer gets content of its own.
    newShow(app);
    slice().mask = true;
    slice().source = 1;
    frame();
    click("ez:shape");
    click("ez:mask");
    EXPECT_FALSE(slice().mask);
    EXPECT_EQ(slice().source, 3);
    EXPECT_EQ(ownLayer(app.show, slice()), 3);
    // Ticking it again keeps the layer: a mask owns nothing but its layer stays.
    click("ez:mask");
    EXPECT_TRUE(slice().mask);
    EXPECT_EQ(app.engine.comp.layers.size(), 4u);
}

TEST_F(EasyPanelUi, ResetColourPutsTheTintContrastAndColourBack) {
    slice().tint = {0.5f, 0.2f, 0.9f};
    slice().contrast = 1.7f;
    slice().saturation = 0.1f;
    frame();
    click("ez:look");
    click("ez:resetcolour");
    EXPECT_EQ(slice().tint, (Rgb{1, 1, 1}));
    EXPECT_EQ(slice().contrast, 1);
    EXPECT_EQ(slice().saturation, 1);
}

TEST_F(EasyPanelUi, CuttingToAPresetSetsPointsEditingAndTheRingHasItsOwnControls) {
    click("ez:shape");
    click("ezcut:Custom");
    EXPECT_EQ(slice().shape, "Custom");
    EXPECT_TRUE(app.pointsMode);
    EXPECT_TRUE(has("ptsmore"));
    click("ezcut:Circle");
    EXPECT_EQ(slice().shapeType, ShapeCircle);
    EXPECT_FALSE(app.pointsMode);
    EXPECT_TRUE(has("pts"));
    EXPECT_FALSE(has("ptsmore"));  // the rest is for polygons only

    click("ezcut:Ring");
    EXPECT_EQ(slice().shapeType, ShapeRing);
    EXPECT_FALSE(has("pts"));  // a ring gets its note instead
}

TEST_F(EasyPanelUi, OutlineToolsMakeTheShapeCustom) {
    applyShape(slice(), *findShape("Hexagon"));
    app.selectedOutlinePoints = {1, 2};
    frame();
    click("ez:shape");
    struct Row {
        const char* tool;
        size_t points;
    };
    const Row rows[] = {{"ptsmore", 12}, {"ptsmore", 24}, {"ptsfewer", 12}, {"ptseven", 12}, {"ptsfewer", 6},
                        {"ptsfewer", 3}, {"ptsfewer", 3}};
    for (const Row& r : rows) {
        click(r.tool);
        EXPECT_EQ(slice().poly.size() / 2, r.points) << r.tool;
        EXPECT_EQ(slice().shape, "Custom");
        EXPECT_TRUE(app.selectedOutlinePoints.empty());
    }
}

TEST_F(EasyPanelUi, PointsOnARectangleMakeItAnEditablePolygon) {
    click("ez:shape");
    click("pts");
    EXPECT_EQ(slice().shapeType, ShapePolygon);
    EXPECT_TRUE(app.pointsMode);
    click("pts");
    EXPECT_FALSE(app.pointsMode);
}

// A panel narrower than two tiles still puts two effect tiles on a row.
TEST(EasyPanelNarrow, EffectTilesComeTwoPerRow) {
    test::NoDisplays noDisplays;
    test::UiHarness ui{150, 1400};
    App app;
    gApp = &app;
    newShow(app);
    giveOwnContent(app.show, app.engine, app.outputs.screens[0].slices[0], 6);
    for (int i = 0; i < 2; ++i) ui.frame([&] { ui::easyPanel(app, app.outputs.screens[0], 0); });
    // The first group's first three tiles: two on the first row, the third below.
    const auto& items = kGroups[0].items;
    std::array<std::array<float, 2>, 3> at{};
    for (int k = 0; k < 3; ++k) {
        const std::string name = "ezgen:" + std::to_string(items[k]);
        ASSERT_TRUE(app.spots.count(name)) << name;
        at[k] = app.spots[name];
    }
    gApp = nullptr;
    EXPECT_EQ(at[0][1], at[1][1]);
    EXPECT_GT(at[1][0], at[0][0]);
    EXPECT_GT(at[2][1], at[0][1]);
    EXPECT_EQ(at[2][0], at[0][0]);
}

// Capture writes the camera's frame as the screen's photo, or keeps the old photo and says why.
TEST(EasyPhoto, CaptureMakesThePhotoOrSaysWhyNot) {
    test::TempDir dir;
    App app;
    std::vector<std::string> said;
    app.sayLog = &said;
    Screen screen;
    screen.photo = "/earlier/photo.png";
    app.cameraWidth = 2;
    app.cameraHeight = 1;
    app.cameraFrame = {10, 20, 30, 255, 40, 50, 60, 255};
    dir.write("photos", "a file where the photos folder belongs");
    EXPECT_FALSE(ui::capturePhoto(app, screen, dir.str()));
    EXPECT_EQ(screen.photo, "/earlier/photo.png");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Could not save the photo: Not a directory");

    std::filesystem::remove(dir.path / "photos");
    ASSERT_TRUE(ui::capturePhoto(app, screen, dir.str()));
    EXPECT_EQ(said.back(), "Photo taken. Use Trace or Draw shape to make shapes on it.");
    EXPECT_EQ(screen.photo.rfind(dir.str() + "photos/photo-", 0), 0u) << screen.photo;
    EXPECT_TRUE(std::filesystem::is_regular_file(screen.photo));

    app.cameraFrame.resize(4);  // shorter than its size says: nothing is read past it
    EXPECT_FALSE(ui::capturePhoto(app, screen, dir.str()));
    EXPECT_EQ(said.back(), "Could not save the photo: the camera gave no picture");
}

}  // namespace
}  // namespace zul
