// The canvas tools under the mouse and keys, without a window: Draw (closing on the first point,
// the point limit, masks, Enter with too few points), the slice made from an outline, Trace
// without a photo and with an unreadable one, and the input stage's corner and whole-quad drags
// snapping to the picture's edges and to the corners of quads on the same picture, and its
// wheel. The canvas is an 800 x 400 button at (100, 100), submitted as the mapping window does.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "engine/gl_objects.h"
#include "mapping/shaped_slice.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_harness.h"
#include "ui/canvas_tools.h"
#include "ui/mapping_canvas.h"

namespace zul {
namespace {

constexpr float X = 100, Y = 100, W = 800, H = 400;

struct ToolsUi : ::testing::Test {
    test::UiHarness ui{1280, 800};
    App app;
    std::vector<std::string> said;
    bool inputStage = false;  // submit the input stage instead of the output canvas

    void SetUp() override {
        app.sayLog = &said;
        app.easy = false;
        app.outputs.screens.assign(1, Screen{});
        ui::resetCanvasDrag();
        move(0.95f, 0.95f);
    }
    void TearDown() override { ui::resetCanvasDrag(); }
    Screen& screen() { return app.outputs.screens[0]; }
    Slice& slice(int i) { return screen().slices[i]; }

    void frame() {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(X, Y));
            ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
            ImGui::InvisibleButton("canvas", ImVec2(W, H),
                                   ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                       ImGuiButtonFlags_NoNavFocus);
            ImGui::PopItemFlag();
            app.canvasRect = {X, Y, W, H};
            if (inputStage)
                ui::inputCanvas(app, screen(), X, Y, W, H);
            else
                ui::mappingCanvas(app, screen());
        });
    }
    void move(float u, float v) {
        ui.mouseTo(X + u * W, Y + v * H);
        frame();
    }
    void button(bool down, int which = 0) {
        ui.mouseButton(down, which);
        frame();
    }
    void click(float u, float v, int which = 0) {
        move(u, v);
        button(true, which);
        button(false, which);
    }
    void key(ImGuiKey k) {
        ImGui::GetIO().AddKeyEvent(k, true);
        frame();
        ImGui::GetIO().AddKeyEvent(k, false);
        frame();
    }
    void mods(bool shift, bool ctrl, bool alt, bool down) {
        ui.modifiers(shift, ctrl, alt, down);
        frame();
    }
    void wheel(float notches) {
        ImGui::GetIO().AddMouseWheelEvent(0, notches);
        frame();
    }
    bool heard(const std::string& text) const { return std::find(said.begin(), said.end(), text) != said.end(); }
};

TEST_F(ToolsUi, ClickingTheFirstPointAgainMakesADrawnShapeOnItsBox) {
    app.drawing = true;
    for (auto [u, v] : {std::pair{0.2f, 0.3f}, {0.6f, 0.25f}, {0.7f, 0.8f}, {0.25f, 0.75f}}) click(u, v);
    ASSERT_EQ(app.drawnPoints.size(), 8u);
    click(0.2f + 5 / W, 0.3f);  // 5 px from the first point
    EXPECT_TRUE(heard("Shape 2 added"));
    EXPECT_FALSE(app.drawing);
    EXPECT_TRUE(app.drawnPoints.empty());
    ASSERT_EQ(screen().slices.size(), 2u);
    const Slice& s = slice(1);
    EXPECT_EQ(app.editSlice, 1);
    EXPECT_EQ(s.shape, "Drawn");
    EXPECT_EQ(s.shapeType, ShapePolygon);
    EXPECT_FALSE(s.mask);
    // Grid on the box (0.2, 0.25)-(0.7, 0.8); outline normalised to it; input quad = the box.
    const std::vector<float> grid{0.2f, 0.25f, 0.7f, 0.25f, 0.2f, 0.8f, 0.7f, 0.8f};
    for (size_t i = 0; i < grid.size(); ++i) EXPECT_NEAR(s.grid.points[i], grid[i], 1e-4) << i;
    const std::vector<float> poly{0, 0.0909f, 0.8f, 0, 1, 1, 0.1f, 0.9091f};
    ASSERT_EQ(s.poly.size(), poly.size());
    for (size_t i = 0; i < poly.size(); ++i) EXPECT_NEAR(s.poly[i], poly[i], 1e-3) << i;
    const std::array<float, 8> quad{0.2f, 0.25f, 0.7f, 0.25f, 0.7f, 0.8f, 0.2f, 0.8f};
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(s.inputQuad[i], quad[i], 1e-4) << i;
}

TEST_F(ToolsUi, DrawingStopsAtSixtyFourPointsAndEnterNeedsThree) {
    app.drawing = true;
    for (int i = 0; i < 64; ++i) app.drawnPoints.insert(app.drawnPoints.end(), {0.1f + i * 0.01f, (i % 2) * 0.5f + 0.2f});
    click(0.5f, 0.9f);
    EXPECT_TRUE(heard("A shape can have up to 64 points"));
    EXPECT_EQ(app.drawnPoints.size(), 128u);

    app.drawnPoints.clear();
    click(0.2f, 0.2f);
    click(0.4f, 0.2f);
    key(ImGuiKey_Backspace);
    EXPECT_EQ(app.drawnPoints.size(), 2u);
    click(0.4f, 0.4f);
    key(ImGuiKey_Enter);  // two points: nothing is made, the tool ends
    EXPECT_FALSE(app.drawing);
    EXPECT_EQ(screen().slices.size(), 1u);
}

TEST_F(ToolsUi, MasksAreCountedApartAndGetNoContent) {
    app.drawing = app.drawMask = true;
    for (auto [u, v] : {std::pair{0.1f, 0.1f}, {0.3f, 0.1f}, {0.2f, 0.3f}}) click(u, v);
    key(ImGuiKey_Enter);
    ASSERT_EQ(screen().slices.size(), 2u);
    EXPECT_EQ(slice(1).name, "Mask 1");
    EXPECT_TRUE(slice(1).mask);
    EXPECT_TRUE(heard("Mask 1 added"));
}

TEST_F(ToolsUi, AnOutlinePartlyOffTheScreenTakesTheClampedPicture) {
    const struct {
        std::vector<float> points;
        std::array<float, 8> quad;
    } cases[] = {
        {{-0.2f, 0.5f, 0.4f, 0.5f, 0.4f, 1.3f}, {0, 0.5f, 0.4f, 0.5f, 0.4f, 1, 0, 1}},
        // Wholly off to the right: the clamped box is empty, the whole picture is shown.
        {{1.2f, 0.1f, 1.5f, 0.1f, 1.4f, 0.6f}, {0, 0, 1, 0, 1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        addShapedSlice(app, screen(), c.points, false, "Traced");
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(screen().slices.back().inputQuad[i], c.quad[i], 1e-5) << i;
    }
    EXPECT_EQ(screen().slices.back().name, "Shape 3");
    addShapedSlice(app, screen(), {0.1f, 0.1f, 0.2f, 0.2f}, false, "Drawn");  // two points: nothing
    EXPECT_EQ(screen().slices.size(), 3u);
}

TEST_F(ToolsUi, TracingNeedsAReadablePhotoAndSaysAFailureOnce) {
    ui::startTrace(app, screen(), false);
    EXPECT_FALSE(app.tracing);
    EXPECT_TRUE(heard("Load or take a photo of your stage first"));

    test::TempDir dir;
    screen().photo = dir.str() + "missing.png";
    app.tracing = true;
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ui::ensureEdgeImage(app, screen()));
    const long reports = std::count_if(said.begin(), said.end(),
                                       [](const std::string& s) { return s.rfind("Could not read the photo: ", 0) == 0; });
    EXPECT_EQ(reports, 1);
}

// "Make shape" lights up gold once the trace has an outline, never black.
TEST_F(ToolsUi, MakeShapeIsFilledGoldOnceThereIsAnOutline) {
    app.tracedOutline = {0.2f, 0.2f, 0.6f, 0.2f, 0.6f, 0.6f};
    App* const saved = gApp;
    gApp = &app;  // where the buttons record their spots
    const ImU32 gold = ImGui::GetColorU32(ImVec4(0.96f, 0.67f, 0.12f, 0.92f)), black = IM_COL32(0, 0, 0, 255);
    bool goldFill = false, blackFill = false;
    ui.frame([&] {
        ui::tracePanel(app, screen());
        const auto mk = app.spots.find("mk");
        ASSERT_NE(mk, app.spots.end());
        // The vertices on the button's row: its fill, its icon and its label.
        for (const ImDrawVert& v : ImGui::GetWindowDrawList()->VtxBuffer) {
            if (std::abs(v.pos.y - mk->second[1]) > ImGui::GetFrameHeight() / 2) continue;
            goldFill = goldFill || v.col == gold;
            blackFill = blackFill || v.col == black;
        }
    });
    gApp = saved;
    EXPECT_TRUE(goldFill);
    EXPECT_FALSE(blackFill);
}

TEST_F(ToolsUi, AnInputCornerDraggedNearTheRightEdgeLandsOnIt) {
    inputStage = true;
    app.inputStage = true;
    setInputRect(slice(0), 0.2f, 0.2f, 0.5f, 0.5f);  // top-right corner at (0.7, 0.2)
    move(0.7f, 0.2f);
    button(true);
    const float target = 1 - 6 / W;  // 6 px short of the right edge
    for (int k = 1; k <= 6; ++k) move(0.7f + (target - 0.7f) * k / 6, 0.3f);
    button(false);
    EXPECT_FLOAT_EQ(slice(0).inputQuad[2], 1.0f);
    EXPECT_NEAR(slice(0).inputQuad[3], 0.3f, 1e-4);

    // A locked slice keeps its corners.
    slice(0).locked = true;
    move(1 - 2 / W, 0.3f);  // the canvas ends before its right edge
    button(true);
    move(0.8f, 0.3f);
    button(false);
    EXPECT_FLOAT_EQ(slice(0).inputQuad[2], 1.0f);
    EXPECT_TRUE(heard("Slice 1 is locked"));
}

using Quad = std::array<float, 8>;

// Input-stage drags with slice 1's quad at (0.2, 0.2)-(0.5, 0.5) selected and slice 2's at
// (0.6, 0.6)-(0.8, 0.8): a corner grabbed on its dot, the whole quad grabbed inside it, or the
// other quad grabbed inside it (which selects it). The canvas is 800 x 400 pixels, so the snap
// radius of 8 px is 0.01 across and 0.02 down.
TEST_F(ToolsUi, InputDragsSnapToOtherCornersAndTheEdgesUnlessAltIsHeld) {
    inputStage = true;
    app.inputStage = true;
    screen().slices.resize(2);
    const Quad first{0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.5f, 0.2f, 0.5f}, second{0.6f, 0.6f, 0.8f, 0.6f, 0.8f, 0.8f, 0.6f, 0.8f};
    const float nx = 5 / W, ny = 4 / H;  // 5 and 4 px
    const struct {
        const char* what;
        float fromU, fromV, toU, toV;
        bool alt, ctrl;
        int picked;  // the slice selected afterwards, whose quad is `want`
        Quad want;
    } cases[] = {
        {"corner onto a corner", 0.5f, 0.5f, 0.6f - nx, 0.6f - ny, false, false, 0,
         {0.2f, 0.2f, 0.5f, 0.2f, 0.6f, 0.6f, 0.2f, 0.5f}},
        {"corner with Alt", 0.5f, 0.5f, 0.6f - nx, 0.6f - ny, true, false, 0,
         {0.2f, 0.2f, 0.5f, 0.2f, 0.6f - nx, 0.6f - ny, 0.2f, 0.5f}},
        {"corner 9 px from the right edge", 0.5f, 0.2f, 1 - 9 / W, 0.3f, false, false, 0,
         {0.2f, 0.2f, 1 - 9 / W, 0.3f, 0.5f, 0.5f, 0.2f, 0.5f}},
        {"corner with Ctrl moves a fifth", 0.2f, 0.5f, 0.2f + 50 / W, 0.5f + 30 / H, false, true, 0,
         {0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.5f, 0.2f + 10 / W, 0.5f + 6 / H}},
        // The bottom-right corner of the moved quad meets slice 2's top-left corner: all four shift.
        {"whole quad onto a corner", 0.35f, 0.35f, 0.45f - nx, 0.45f - ny, false, false, 0,
         {0.3f, 0.3f, 0.6f, 0.3f, 0.6f, 0.6f, 0.3f, 0.6f}},
        {"whole quad with Alt", 0.35f, 0.35f, 0.45f - nx, 0.45f - ny, true, false, 0,
         {0.3f - nx, 0.3f - ny, 0.6f - nx, 0.3f - ny, 0.6f - nx, 0.6f - ny, 0.3f - nx, 0.6f - ny}},
        {"whole quad onto the left edge", 0.35f, 0.35f, 0.15f + nx, 0.35f, false, false, 0,
         {0, 0.2f, 0.3f, 0.2f, 0.3f, 0.5f, 0, 0.5f}},
        {"the other quad is picked and moved", 0.7f, 0.7f, 0.7f + 16 / W, 0.7f - 8 / H, false, false, 1,
         {0.62f, 0.58f, 0.82f, 0.58f, 0.82f, 0.78f, 0.62f, 0.78f}},
    };
    for (const auto& c : cases) {
        setInputRect(slice(0), 0.2f, 0.2f, 0.3f, 0.3f);
        setInputRect(slice(1), 0.6f, 0.6f, 0.2f, 0.2f);
        ASSERT_EQ(slice(0).inputQuad, first);
        ASSERT_EQ(slice(1).inputQuad, second);
        app.editSlice = 0;
        move(c.fromU, c.fromV);
        if (c.alt || c.ctrl) mods(false, c.ctrl, c.alt, true);
        button(true);
        for (int k = 1; k <= 8; ++k) move(c.fromU + (c.toU - c.fromU) * k / 8, c.fromV + (c.toV - c.fromV) * k / 8);
        button(false);
        if (c.alt || c.ctrl) mods(false, c.ctrl, c.alt, false);
        EXPECT_EQ(app.editSlice, c.picked) << c.what;
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(slice(c.picked).inputQuad[i], c.want[i], 1e-5) << c.what << " " << i;
        EXPECT_EQ(slice(1 - c.picked).inputQuad, c.picked ? first : second) << c.what;
    }
}

// A slice showing layer 1 alone sees, picks and snaps to only the quads of other slices showing
// layer 1: slice 2 shows the composition, slice 3 shows layer 1 too.
TEST_F(ToolsUi, AQuadOfALayerMeetsOnlyQuadsOfThatLayer) {
    inputStage = true;
    app.inputStage = true;
    app.engine.comp.layers.resize(2);
    app.engine.comp.layers[1].target = std::make_shared<Target>();
    app.engine.comp.layers[1].target->tex = 7;  // never drawn: the harness renders nothing
    app.engine.layerNeeded = {false, true};
    screen().slices.resize(3);
    slice(0).source = slice(2).source = 1;
    setInputRect(slice(1), 0.6f, 0.1f, 0.2f, 0.2f);  // a corner at (0.6, 0.3)
    setInputRect(slice(2), 0.6f, 0.6f, 0.2f, 0.2f);  // a corner at (0.6, 0.6)
    const float nx = 5 / W, ny = 4 / H;
    const struct {
        const char* what;
        float toU, toV;
        Quad want;
    } cases[] = {
        {"no snap to the composition's quad", 0.6f - nx, 0.3f - ny, {0.2f, 0.2f, 0.5f, 0.2f, 0.6f - nx, 0.3f - ny, 0.2f, 0.5f}},
        {"a snap to the same layer's quad", 0.6f - nx, 0.6f - ny, {0.2f, 0.2f, 0.5f, 0.2f, 0.6f, 0.6f, 0.2f, 0.5f}},
    };
    for (const auto& c : cases) {
        setInputRect(slice(0), 0.2f, 0.2f, 0.3f, 0.3f);
        app.editSlice = 0;
        move(0.5f, 0.5f);
        button(true);
        for (int k = 1; k <= 8; ++k) move(0.5f + (c.toU - 0.5f) * k / 8, 0.5f + (c.toV - 0.5f) * k / 8);
        button(false);
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(slice(0).inputQuad[i], c.want[i], 1e-5) << c.what << " " << i;
    }
    click(0.7f, 0.2f);  // inside the composition's quad: not on this picture
    EXPECT_EQ(app.editSlice, 0);
    click(0.7f, 0.7f);
    EXPECT_EQ(app.editSlice, 2);
}

// The wheel over the selected quad (0.2, 0.2)-(0.5, 0.5), the mouse at (0.3, 0.3): it scales
// about the mouse, or with Shift turns about the quad's middle, clockwise on the canvas and
// measured in pixels, so the 2:1 canvas does not skew it.
TEST_F(ToolsUi, TheWheelScalesAboutTheMouseAndShiftTurnsTheInputQuad) {
    inputStage = true;
    app.inputStage = true;
    auto scaled = [](float f) {
        Quad q{0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.5f, 0.2f, 0.5f};
        for (float& v : q) v = 0.3f + (v - 0.3f) * f;
        return q;
    };
    auto turned = [](float degrees) {
        const float a = degrees * 3.14159265f / 180;
        // Corners in pixels about the middle (0.35 W, 0.35 H): 120 px across, 60 px down. With y
        // downwards a positive angle turns clockwise as seen: the top-left corner goes right and up.
        const float dx[4] = {-120, 120, 120, -120}, dy[4] = {-60, -60, 60, 60};
        Quad q;
        for (int k = 0; k < 4; ++k) {
            q[2 * k] = 0.35f + (dx[k] * std::cos(a) - dy[k] * std::sin(a)) / W;
            q[2 * k + 1] = 0.35f + (dx[k] * std::sin(a) + dy[k] * std::cos(a)) / H;
        }
        return q;
    };
    const Quad same{0.2f, 0.2f, 0.5f, 0.2f, 0.5f, 0.5f, 0.2f, 0.5f};
    const struct {
        const char* what;
        float notches;
        bool shift, ctrl, locked, outside;
        Quad want;
    } cases[] = {
        {"one notch", 1, false, false, false, false, scaled(1.06f)},
        {"two notches back, fine", -2, false, true, false, false, scaled(std::pow(1.01f, -2.0f))},
        {"Shift turns 3 degrees", 1, true, false, false, false, turned(3)},
        {"Shift and Ctrl turn half a degree back", -1, true, true, false, false, turned(-0.5f)},
        {"locked", 1, false, false, true, false, same},
        {"outside the quad", 1, false, false, false, true, same},
    };
    for (const auto& c : cases) {
        setInputRect(slice(0), 0.2f, 0.2f, 0.3f, 0.3f);
        slice(0).locked = c.locked;
        move(c.outside ? 0.7f : 0.3f, c.outside ? 0.7f : 0.3f);
        if (c.shift || c.ctrl) mods(c.shift, c.ctrl, false, true);
        wheel(c.notches);
        if (c.shift || c.ctrl) mods(c.shift, c.ctrl, false, false);
        for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(slice(0).inputQuad[i], c.want[i], 1e-5) << c.what << " " << i;
    }
}

}  // namespace
}  // namespace zul

namespace zul {
namespace {

// A hint box moves to the next corner when it would sit on a handle, and stays top-left when
// every corner is taken or the area is too small for any other.
TEST(HintSpot, TakesTheFirstCornerThatHidesNoHandle) {
    const float area[4] = {100, 100, 800, 400};
    struct Case {
        const char* what;
        std::vector<float> handles;
        float x, y;
    };
    const Case cases[] = {
        {"no handles", {}, 108, 108},
        {"a corner under the top-left box", {120, 120}, 108, 432},
        {"top-left and bottom-left taken", {120, 120, 110, 490}, 632, 108},
        {"three corners taken", {120, 120, 110, 490, 890, 110}, 632, 432},
        {"every corner taken", {120, 120, 110, 490, 890, 110, 890, 490}, 108, 108},
        {"a handle just outside the margin", {380, 180}, 108, 108},
    };
    for (const Case& c : cases) {
        const ui::HintSpot at = ui::hintSpot(area, 260, 60, c.handles, 8);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(at.y, c.y) << c.what;
    }
    const float tiny[4] = {0, 0, 100, 40};
    const ui::HintSpot at = ui::hintSpot(tiny, 260, 60, {20, 20}, 8);
    EXPECT_FLOAT_EQ(at.x, 8);
    EXPECT_FLOAT_EQ(at.y, 8);
}

}  // namespace
}  // namespace zul
