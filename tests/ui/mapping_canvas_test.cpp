// The mapping canvas under the mouse and keys, without a window: picks, point and slice drags with
// snapping, the fine factor, wheel scale and turn, arrow nudges, the selection box, locked slices,
// points mode, and keys that stay the canvas's. The canvas is an 800 x 400 button at (100, 100),
// submitted as the mapping window does.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // the canvas button takes no navigation focus

#include <cmath>
#include <functional>
#include <string>

#include "root/app.h"
#include "mapping/canvas_geometry.h"
#include "mapping/warp_grid.h"
#include "tests/support/ui_harness.h"
#include "ui/box_edit.h"
#include "ui/mapping_canvas.h"

namespace zul {
namespace {

constexpr float X = 100, Y = 100, W = 800, H = 400;  // the points used sit on whole pixels, as the mouse does

std::vector<Monitor> noDisplays() { return {}; }
std::vector<Monitor> wideDisplay() { return {Monitor{"Wide (2560x1440)", 0, 0, 2560, 1440, true}}; }

void setRect(Slice& s, float x0, float y0, float x1, float y1) {
    s.grid = Grid{};
    gridRect(s.grid, x0, y0, x1, y1);
}

struct CanvasUi : ::testing::Test {
    test::UiHarness ui{1280, 800};
    App app;
    std::vector<std::string> said;
    std::function<void()> before;  // widgets drawn before the canvas
    MonitorLister oldLister = gMonitorLister;

    void SetUp() override {
        gMonitorLister = noDisplays;
        app.sayLog = &said;
        app.easy = false;
        app.outputs.screens.assign(1, Screen{});
        setRect(slice(), 0.25f, 0.25f, 0.75f, 0.75f);
        ui::resetCanvasDrag();
        move(px(0.9f, 0.9f));
    }
    void TearDown() override {
        ui::resetCanvasDrag();
        gMonitorLister = oldLister;
    }
    Screen& screen() { return app.outputs.screens[0]; }
    Slice& slice(int i = 0) { return screen().slices[i]; }
    Grid& grid(int i = 0) { return slice(i).grid; }
    static Point2 px(float u, float v) { return {X + u * W, Y + v * H}; }
    static Point2 plus(Point2 p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

    void frame() {
        ui.frame([&] {
            if (before) before();
            ImGui::SetCursorScreenPos(ImVec2(X, Y));
            ImGui::PushItemFlag(ImGuiItemFlags_NoNav, true);
            ImGui::InvisibleButton("canvas", ImVec2(W, H),
                                   ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                       ImGuiButtonFlags_NoNavFocus);
            ImGui::PopItemFlag();
            app.canvasRect = {X, Y, W, H};
            ui::mappingCanvas(app, screen());
        });
    }
    void move(Point2 p) {
        ui.mouseTo(p.x, p.y);
        frame();
    }
    void button(bool down, int which = 0) {
        ui.mouseButton(down, which);
        frame();
    }
    void click(Point2 p, int which = 0) {
        move(p);
        button(true, which);
        button(false, which);
    }
    void drag(Point2 from, Point2 to) {
        move(from);
        button(true);
        for (int k = 1; k <= 10; ++k) move({from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10});
        button(false);
    }
    void mods(bool shift, bool ctrl, bool alt, bool down) {
        ui.modifiers(shift, ctrl, alt, down);
        frame();
    }
    void key(ImGuiKey k) {
        ImGui::GetIO().AddKeyEvent(k, true);
        frame();
        ImGui::GetIO().AddKeyEvent(k, false);
        frame();
    }
    void wheel(float notches) {
        ImGui::GetIO().AddMouseWheelEvent(0, notches);
        frame();
    }
};

void expectPoint(const Grid& g, int key, Point2 want, float tol, const std::string& what) {
    EXPECT_NEAR(g.points[key], want.x, tol) << what << " key " << key;
    EXPECT_NEAR(g.points[key + 1], want.y, tol) << what << " key " << key;
}

TEST_F(CanvasUi, ElevenPixelsPickAPointThirteenTheSlice) {
    // Right of the middle point of a 3 x 3 grid, then a drag of (40, 20) pixels.
    const struct {
        float distance;
        bool point;
    } rows[] = {{11, true}, {13, false}};
    for (const auto& r : rows) {
        grid() = Grid{3, 3, {}};
        gridRect(grid(), 0.25f, 0.25f, 0.75f, 0.75f);
        app.selectedPoints.clear();
        const Grid start = grid();
        const Point2 from = plus(px(0.5f, 0.5f), r.distance, 0);
        drag(from, plus(from, 40, 20));
        EXPECT_EQ(app.selectedPoints, r.point ? std::set<int>{8} : std::set<int>{}) << r.distance;
        for (int k = 0; k < 18; k += 2) {
            const bool moves = !r.point || k == 8;
            expectPoint(grid(), k, {start.points[k] + (moves ? 40 / W : 0), start.points[k + 1] + (moves ? 20 / H : 0)},
                        1e-5f, std::to_string(r.distance));
        }
    }
}

TEST_F(CanvasUi, DraggedPointsSnapUnlessAltIsHeld) {
    Slice other;
    setRect(other, 0.05f, 0.05f, 0.2f, 0.2f);
    const struct {
        bool otherSlice, alt;
        Point2 to;    // where the mouse takes the top-left corner, pixels
        Point2 want;  // where the corner lands
    } rows[] = {
        {false, false, plus(px(0, 0.3f), 5, 0), {0, 0.3f}},           // the left edge
        {false, true, plus(px(0, 0.3f), 5, 0), {5 / W, 0.3f}},
        {true, false, plus(px(0.2f, 0.2f), 4, -3), {0.2f, 0.2f}},     // another slice's corner
        {true, true, plus(px(0.2f, 0.2f), 4, -3), {0.2f + 4 / W, 0.2f - 3 / H}},
        {false, false, px(0.3f, 0.1f), {0.3f, 0.1f}},                 // nothing near
    };
    for (const auto& r : rows) {
        screen().slices.resize(1);
        if (r.otherSlice) screen().slices.push_back(other);
        setRect(slice(), 0.25f, 0.25f, 0.75f, 0.75f);
        app.editSlice = 0;
        if (r.alt) mods(false, false, true, true);
        drag(px(0.25f, 0.25f), r.to);
        if (r.alt) mods(false, false, true, false);
        expectPoint(grid(), 0, r.want, 1e-5f, r.alt ? "alt" : "snap");
        expectPoint(grid(), 6, {0.75f, 0.75f}, 0, "the opposite corner stays");
    }
}

TEST_F(CanvasUi, ADraggedSliceMeetsAnotherSlicesCornerExactly) {
    screen().slices.emplace_back();
    setRect(slice(1), 0.05f, 0.05f, 0.2f, 0.2f);
    // Grab the middle and bring the top-left corner 4 px right of and 3 px above (0.2, 0.2).
    const Point2 grab = px(0.5f, 0.5f);
    const Point2 delta{px(0.2f, 0.2f).x + 4 - px(0.25f, 0.25f).x, px(0.2f, 0.2f).y - 3 - px(0.25f, 0.25f).y};
    drag(grab, plus(grab, delta.x, delta.y));
    EXPECT_TRUE(app.selectedPoints.empty());
    EXPECT_EQ(app.editSlice, 0);
    expectPoint(grid(), 0, {0.2f, 0.2f}, 1e-6f, "meets");
    expectPoint(grid(), 6, {0.7f, 0.7f}, 1e-5f, "the whole slice moved");
    // The other slice is where it was; picking inside it selects it and drags it.
    expectPoint(grid(1), 6, {0.2f, 0.2f}, 0, "other");
    drag(px(0.1f, 0.1f), plus(px(0.1f, 0.1f), 0, 40));
    EXPECT_EQ(app.editSlice, 1);
    expectPoint(grid(1), 0, {0.05f, 0.15f}, 1e-5f, "picked and dragged");
}

TEST_F(CanvasUi, CtrlMakesDragsFine) {
    mods(false, true, false, true);
    drag(px(0.25f, 0.25f), plus(px(0.25f, 0.25f), 100, 50));
    mods(false, true, false, false);
    expectPoint(grid(), 0, {0.25f + 20 / W, 0.25f + 10 / H}, 1e-5f, "a fifth");
}

TEST_F(CanvasUi, WheelScalesAndShiftWheelTurns) {
    const struct {
        bool shift, ctrl;
        float notches, scale, degrees;
    } rows[] = {{false, false, 1, 1.06f, 0}, {false, true, 1, 1.01f, 0}, {false, false, -1, 1 / 1.06f, 0},
                {true, false, 1, 1, 3},      {true, true, 1, 1, 0.5f},   {true, false, -2, 1, -6}};
    for (const auto& r : rows) {
        setRect(slice(), 0.25f, 0.25f, 0.75f, 0.75f);
        move(px(0.5f, 0.5f));  // the middle: the scale is about it, and so is the turn
        mods(r.shift, r.ctrl, false, true);
        wheel(r.notches);
        mods(r.shift, r.ctrl, false, false);
        const Point2 c = px(0.5f, 0.5f), was = px(0.25f, 0.25f);
        const Point2 now = px(grid().points[0], grid().points[1]);
        const float a0 = std::atan2(was.y - c.y, was.x - c.x), a1 = std::atan2(now.y - c.y, now.x - c.x);
        EXPECT_NEAR(std::hypot(now.x - c.x, now.y - c.y) / std::hypot(was.x - c.x, was.y - c.y), r.scale, 1e-4f)
            << r.notches << (r.shift ? " shift" : "") << (r.ctrl ? " ctrl" : "");
        EXPECT_NEAR((a1 - a0) * 180 / 3.14159265f, r.degrees, 1e-3f) << r.notches << (r.ctrl ? " ctrl" : "");
    }
    // Outside the slice without a selection the wheel does nothing.
    setRect(slice(), 0.25f, 0.25f, 0.75f, 0.75f);
    move(px(0.1f, 0.1f));
    wheel(1);
    expectPoint(grid(), 0, {0.25f, 0.25f}, 0, "outside");
}

TEST_F(CanvasUi, ArrowsNudgeByADisplayPixel) {
    const struct {
        MonitorLister displays;
        int monitor;
        ImGuiKey key;
        bool shift;
        Point2 move;
    } rows[] = {
        {noDisplays, -1, ImGuiKey_RightArrow, false, {1 / 1920.0f, 0}},
        {noDisplays, -1, ImGuiKey_LeftArrow, true, {-10 / 1920.0f, 0}},
        {noDisplays, -1, ImGuiKey_DownArrow, true, {0, 10 / 1080.0f}},
        {wideDisplay, 0, ImGuiKey_UpArrow, false, {0, -1 / 1440.0f}},
        {wideDisplay, 0, ImGuiKey_RightArrow, true, {10 / 2560.0f, 0}},
    };
    click(px(0.75f, 0.25f));  // the top-right corner
    ASSERT_EQ(app.selectedPoints, std::set<int>{2});
    for (const auto& r : rows) {
        gMonitorLister = r.displays;
        screen().monitor = r.monitor;
        const Point2 was{grid().points[2], grid().points[3]};
        if (r.shift) mods(true, false, false, true);
        key(r.key);
        if (r.shift) mods(true, false, false, false);
        expectPoint(grid(), 2, {was.x + r.move.x, was.y + r.move.y}, 1e-7f, "nudge");
        expectPoint(grid(), 0, {0.25f, 0.25f}, 0, "others stay");
    }
    // Ctrl+A picks every point, and the arrows then move them all; Escape lets them go.
    mods(false, true, false, true);
    key(ImGuiKey_A);
    mods(false, true, false, false);
    EXPECT_EQ(app.selectedPoints, (std::set<int>{0, 2, 4, 6}));
    gMonitorLister = noDisplays;
    screen().monitor = -1;
    const Grid before = grid();
    key(ImGuiKey_DownArrow);
    for (int k = 0; k < 8; k += 2) expectPoint(grid(), k, {before.points[k], before.points[k + 1] + 1 / 1080.0f}, 1e-7f, "all");
    key(ImGuiKey_Escape);
    EXPECT_TRUE(app.selectedPoints.empty());
}

TEST_F(CanvasUi, ArrowsOverTheCanvasNeverMoveTheNavigation) {
    // Two buttons above the canvas; the keyboard navigation starts on the first.
    bool focus = true, secondFocused = false;
    before = [&] {
        if (focus) ImGui::SetKeyboardFocusHere();
        focus = false;
        ImGui::Button("First");
        ImGui::Button("Second");
        secondFocused = ImGui::IsItemFocused();
    };
    frame();
    click(px(0.25f, 0.25f));  // a picked point, so the arrows have something to move
    const Grid start = grid();
    key(ImGuiKey_DownArrow);
    key(ImGuiKey_DownArrow);
    EXPECT_FALSE(secondFocused);
    EXPECT_NE(grid().points, start.points);  // the canvas took the arrows
    // Away from the canvas the same keys move the navigation.
    move({X + W + 50, Y + H + 50});
    key(ImGuiKey_DownArrow);
    key(ImGuiKey_DownArrow);
    EXPECT_TRUE(secondFocused);
}

TEST_F(CanvasUi, PickedPointsMoveTogether) {
    // Shift-click three corners, then drag one: all three move.
    mods(true, false, false, true);
    for (Point2 p : {px(0.25f, 0.25f), px(0.75f, 0.25f), px(0.75f, 0.75f)}) click(p);
    mods(true, false, false, false);
    EXPECT_EQ(app.selectedPoints, (std::set<int>{0, 2, 6}));
    drag(px(0.75f, 0.25f), plus(px(0.75f, 0.25f), 16, 9));
    for (int k : {0, 2, 6})
        expectPoint(grid(), k, {(k == 0 ? 0.25f : 0.75f) + 16 / W, (k == 6 ? 0.75f : 0.25f) + 9 / H}, 1e-5f, "group");
    expectPoint(grid(), 4, {0.25f, 0.75f}, 0, "left out");
    // A plain click on an unpicked point picks only it.
    click(px(0.25f, 0.75f));
    EXPECT_EQ(app.selectedPoints, std::set<int>{4});
}

TEST_F(CanvasUi, ShiftDragOutsideThePointsPicksThoseInTheBand) {
    // From above the left corners to below them: both join what was picked, edges included.
    click(px(0.75f, 0.75f));
    mods(true, false, false, true);
    drag(px(0.2f, 0.2f), px(0.25f, 0.8f));
    mods(true, false, false, false);
    EXPECT_EQ(app.selectedPoints, (std::set<int>{0, 4, 6}));
    expectPoint(grid(), 0, {0.25f, 0.25f}, 0, "nothing moved");

    // In points mode the band picks outline points.
    ASSERT_TRUE(makeEditable(slice()));
    app.pointsMode = true;
    app.selectedOutlinePoints.clear();
    mods(true, false, false, true);
    drag(px(0.45f, 0.2f), px(0.8f, 0.3f));  // the top edge's middle and right points
    mods(true, false, false, false);
    EXPECT_EQ(app.selectedOutlinePoints, (std::set<int>{1, 2}));
}

TEST_F(CanvasUi, BoxHandlesScaleThePickedPoints) {
    mods(false, true, false, true);
    key(ImGuiKey_A);
    mods(false, true, false, false);
    // The box is the points' bounds grown by 8 px; its bottom-right handle scales about the
    // top-left handle.
    const Point2 lo = plus(px(0.25f, 0.25f), -8, -8), hi = plus(px(0.75f, 0.75f), 8, 8);
    drag(hi, plus(hi, 40, 20));
    const float sx = (hi.x + 40 - lo.x) / (hi.x - lo.x), sy = (hi.y + 20 - lo.y) / (hi.y - lo.y);
    const Point2 br = px(0.75f, 0.75f);
    const Point2 want{lo.x + (br.x - lo.x) * sx, lo.y + (br.y - lo.y) * sy};
    expectPoint(grid(), 6, {(want.x - X) / W, (want.y - Y) / H}, 1e-5f, "scaled");
    EXPECT_EQ(app.selectedPoints.size(), 4u);  // the box took the click: the selection stays
}

TEST_F(CanvasUi, LockedSlicesSayWhyAndStayPut) {
    slice().locked = true;
    slice().name = "Wall";
    const Grid start = grid();
    drag(px(0.25f, 0.25f), px(0.3f, 0.3f));
    drag(px(0.5f, 0.5f), px(0.6f, 0.6f));
    move(px(0.5f, 0.5f));
    wheel(2);
    EXPECT_EQ(grid().points, start.points);
    EXPECT_EQ(said, (std::vector<std::string>{"Wall is locked. Untick Lock to move it.", "Wall is locked"}));
}

TEST_F(CanvasUi, PointsModeAddsAtEdgeDotsAndRemovesPoints) {
    ASSERT_TRUE(makeEditable(slice()));
    slice().shape = "Rectangle";
    app.pointsMode = true;
    // The dot between point 0 (0, 0) and point 1 (0.5, 0) of the unit square.
    click(px(0.25f + 0.5f * 0.25f, 0.25f));
    ASSERT_EQ(slice().poly.size(), 18u);
    EXPECT_FLOAT_EQ(slice().poly[2], 0.25f);
    EXPECT_FLOAT_EQ(slice().poly[3], 0);
    EXPECT_EQ(slice().shape, "Custom");
    EXPECT_EQ(app.selectedOutlinePoints, std::set<int>{1});
    EXPECT_EQ(app.currentOutlinePoint, 1);

    // Right-click removes a point while four or more are left; at three it stays.
    slice().poly = {0, 0, 1, 0, 1, 1, 0, 1};
    click(px(0.75f, 0.75f), 1);
    EXPECT_EQ(slice().poly, (std::vector<float>{0, 0, 1, 0, 0, 1}));
    click(px(0.25f, 0.75f), 1);
    EXPECT_EQ(slice().poly.size(), 6u);

    // Delete with every one of five points picked would leave none: nothing happens.
    slice().poly = {0, 0, 0.5f, 0, 1, 0, 1, 1, 0, 1};
    move(px(0.5f, 0.5f));
    mods(false, true, false, true);
    key(ImGuiKey_A);
    mods(false, true, false, false);
    key(ImGuiKey_Delete);
    EXPECT_EQ(slice().poly.size(), 10u);
    app.selectedOutlinePoints = {1, 3};
    key(ImGuiKey_Delete);
    EXPECT_EQ(slice().poly, (std::vector<float>{0, 0, 1, 0, 0, 1}));

    // An outline grows from its dots up to 64 points: (0, 0), (1, 0), then 61 along the bottom.
    slice().poly = {0, 0, 1, 0};
    for (int i = 0; i < 61; ++i) slice().poly.insert(slice().poly.end(), {1 - i / 60.0f, 1});
    click(px(0.5f, 0.25f));  // the dot at (0.5, 0)
    EXPECT_EQ(slice().poly.size(), 128u);
    click(px(0.375f, 0.25f));  // the dot at (0.25, 0) between the first point and the new one
    EXPECT_EQ(slice().poly.size(), 128u);

    key(ImGuiKey_Escape);
    EXPECT_FALSE(app.pointsMode);
}

TEST_F(CanvasUi, PointsModeDragBendsNeighbours) {
    slice().shapeType = ShapePolygon;
    for (int i = 0; i < 12; ++i) {
        const float t = 6.2831853f * i / 12;
        slice().poly.insert(slice().poly.end(), {0.5f + 0.3f * std::cos(t), 0.5f + 0.3f * std::sin(t)});
    }
    app.pointsMode = true;
    app.softBend = 0.5f;  // k = 2: the two neighbours move by half
    std::vector<Point2> before;
    for (int i = 0; i < 12; ++i) before.push_back(outlinePoint(slice(), i));
    const Point2 p0 = px(before[0].x, before[0].y);
    drag(p0, plus(p0, 24, 0));
    for (int i = 0; i < 12; ++i) {
        const float w = i == 0 ? 1 : (i == 1 || i == 11) ? 0.5f : 0;
        const Point2 now = outlinePoint(slice(), i);
        EXPECT_NEAR(now.x, before[i].x + w * 24 / W, 1e-4f) << i;
        EXPECT_NEAR(now.y, before[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(slice().shape, "Custom");
}

// With Input on, the output canvas leaves the slice to the input stage until another tool is
// on: Points then drags the outline here.
TEST_F(CanvasUi, PointsModeTakesTheCanvasBackFromTheInputStage) {
    ASSERT_TRUE(makeEditable(slice()));  // outline point 0 at the slice's top-left corner
    app.inputStage = true;
    const Point2 corner = px(0.25f, 0.25f);
    const struct {
        bool points;
        float moves;
    } rows[] = {{false, 0}, {true, 1}};
    for (const auto& r : rows) {
        app.pointsMode = r.points;
        const Point2 before = outlinePoint(slice(), 0);
        const Grid grid0 = grid();
        drag(corner, plus(corner, 24, 16));
        const Point2 now = outlinePoint(slice(), 0);
        EXPECT_NEAR(now.x, before.x + r.moves * 24 / W, 1e-4f) << r.points;
        EXPECT_NEAR(now.y, before.y + r.moves * 16 / H, 1e-4f) << r.points;
        EXPECT_EQ(grid().points, grid0.points) << r.points;
    }
    EXPECT_TRUE(app.pointsMode);
}

// The box on its own: which handle does what, with the flags.
TEST(BoxEdit, HandlesScaleAndTheKnobTurns) {
    test::UiHarness ui;
    const std::vector<Point2> start = {{100, 100}, {200, 150}};
    // Grown by 8: (92, 92)-(208, 158), centre (150, 125), knob (150, 66).
    const float kUniform = (174.0f * 116 + 66 * 66) / (116.0f * 116 + 66 * 66);  // (m - p).(g - p) / |g - p|^2
    const struct {
        Point2 grab, to;
        bool uniform, fromCentre, snapAngle;
        std::vector<Point2> want;
    } rows[] = {
        // Bottom-right about the top-left handle.
        {{208, 158}, {266, 191}, false, false, false, {{92 + 8 * 1.5f, 92 + 8 * 1.5f}, {92 + 108 * 1.5f, 92 + 58 * 1.5f}}},
        // Top middle: height only, about the bottom middle.
        {{150, 92}, {170, 59}, false, false, false, {{100, 158 - 58 * 1.5f}, {200, 158 - 8 * 1.5f}}},
        // Right middle from the centre: width only.
        {{208, 125}, {266, 140}, false, true, false, {{150 - 50 * 2, 100}, {150 + 50 * 2, 150}}},
        // Uniform corner: the projection of the mouse on the grab direction, on both axes.
        {{208, 158}, {266, 158}, true, false, false,
         {{92 + 8 * kUniform, 92 + 8 * kUniform}, {92 + 108 * kUniform, 92 + 58 * kUniform}}},
        // The knob: a quarter turn clockwise about the centre.
        {{150, 66}, {209, 125}, false, false, false, {{175, 75}, {125, 175}}},
        // With the snap angle 20 degrees become 15.
        {{150, 66}, {150 + 59 * std::sin(0.349066f), 125 - 59 * std::cos(0.349066f)}, false, false, true,
         {{150 - 50 * std::cos(0.2617994f) + 25 * std::sin(0.2617994f), 125 - 50 * std::sin(0.2617994f) - 25 * std::cos(0.2617994f)},
          {150 + 50 * std::cos(0.2617994f) - 25 * std::sin(0.2617994f), 125 + 50 * std::sin(0.2617994f) + 25 * std::cos(0.2617994f)}}},
    };
    for (const auto& r : rows) {
        ui::Box box;
        std::vector<Point2> pts = start;
        ui.frame([&] {
            ImDrawList* dl = ImGui::GetWindowDrawList();
            EXPECT_TRUE(ui::boxEdit(dl, pts, box, true, true, r.grab, r.uniform, r.fromCentre, r.snapAngle));
            EXPECT_TRUE(ui::boxEdit(dl, pts, box, false, true, r.to, r.uniform, r.fromCentre, r.snapAngle));
            // Let go away from every handle: the box is done and the click would be the canvas's.
            EXPECT_FALSE(ui::boxEdit(dl, pts, box, false, false, {400, 400}, false, false, false));
        });
        ASSERT_EQ(pts.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(pts[i].x, r.want[i].x, 1e-3f) << r.grab.x << "," << r.grab.y << " " << i;
            EXPECT_NEAR(pts[i].y, r.want[i].y, 1e-3f) << r.grab.x << "," << r.grab.y << " " << i;
        }
        EXPECT_EQ(box.handle, -1);
    }
    // A single point has no box.
    ui::Box box;
    std::vector<Point2> one = {{100, 100}};
    ui.frame([&] { EXPECT_FALSE(ui::boxEdit(ImGui::GetWindowDrawList(), one, box, true, true, {100, 100}, false, false, false)); });
}

}  // namespace
}  // namespace zul
