// Output drawing read back from off-screen targets, and output windows under Xvfb.
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/display_news.h"
#include "mapping/outputs.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"
#include "tests/support/gl_context.h"
#include "tests/support/run_program.h"

namespace zul {
namespace {

constexpr int kSize = 200;

struct OutputDraw : ::testing::Test {
    Outputs outputs;
    Target target;
    Sources sources;
    GLname gradient = 0, white = 0, red = 0, blueHalf = 0;

    void SetUp() override {
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        // Composition of 64 x 64 where red = x and green = y (y down), stored bottom row first.
        std::vector<uint8_t> px(64 * 64 * 4);
        for (int j = 0; j < 64; ++j)
            for (int i = 0; i < 64; ++i) {
                uint8_t* p = &px[(j * 64 + i) * 4];
                p[0] = static_cast<uint8_t>(std::lround(i * 255.0 / 63));
                p[1] = static_cast<uint8_t>(std::lround((63 - j) * 255.0 / 63));
                p[2] = 0;
                p[3] = 255;
            }
        gradient = makeTexture(64, 64, px.data(), true);
        white = solid(255, 255, 255, 255);
        red = solid(255, 0, 0, 255);
        blueHalf = solid(0, 0, 255, 128);  // blue at half coverage, not premultiplied like layer pictures
        sources.comp = white;
        target.ensure(kSize, kSize);
    }
    void TearDown() override {
        for (GLname* t : {&gradient, &white, &red, &blueHalf}) deleteTexture(*t);
        target.release();
        auto& o = outputs.editorObjects;
        if (o[0]) glDeleteVertexArrays(1, &o[0]);
        if (o[2]) glDeleteVertexArrays(1, &o[2]);
    }
    static GLname solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        const uint8_t px[4] = {r, g, b, a};
        return makeTexture(1, 1, px, true);
    }
    Screen screenWith(std::vector<Slice> slices) {
        Screen s;
        s.slices = std::move(slices);
        return s;
    }
    static Slice sliceOver(float x0, float y0, float x1, float y1) {
        Slice s;
        gridRect(s.grid, x0, y0, x1, y1);
        return s;
    }
    // Draws and returns the pixel at output position (x, y) in 0..1, y down.
    std::array<int, 3> at(Screen& screen, float x, float y) {
        outputs.renderTo(screen, target, sources, -1, {}, false);
        return pixel(x, y);
    }
    std::array<int, 3> pixel(float x, float y) {
        target.bind();
        const int px = std::min(kSize - 1, static_cast<int>(x * kSize));
        const int py = std::min(kSize - 1, static_cast<int>(y * kSize));
        std::vector<uint8_t> v = test::pixelAt(px, kSize - 1 - py);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return {v[0], v[1], v[2]};
    }
};

TEST_F(OutputDraw, TrapezoidPutsTheCentreAtTheCrossingOfItsDiagonals) {
    sources.comp = gradient;
    Slice s;
    s.grid.points = {0.2f, 0.1f, 0.8f, 0.1f, 0.0f, 0.9f, 1.0f, 0.9f};
    Screen screen = screenWith({s});
    // The diagonals cross at (0.5, 0.4); a bilinear warp would put the centre at (0.5, 0.5).
    auto c = at(screen, 0.5f, 0.4f);
    EXPECT_NEAR(c[0], 128, 6);
    EXPECT_NEAR(c[1], 128, 6);
    EXPECT_EQ(pixel(0.05f, 0.05f), (std::array<int, 3>{0, 0, 0}));  // outside the slice
}

TEST_F(OutputDraw, InputQuadShowsPartOfTheComposition) {
    sources.comp = gradient;
    Slice s;
    setInputRect(s, 0, 0, 0.5f, 1);
    Screen screen = screenWith({s});
    EXPECT_NEAR(at(screen, 0.5f, 0.5f)[0], 64, 5);  // half-way across shows x = 0.25
    EXPECT_NEAR(pixel(0.999f, 0.5f)[0], 128, 5);
}

TEST_F(OutputDraw, LayerShownAloneKeepsItsTransparencyAndGain) {
    sources.comp = red;
    sources.layerTex = {0, blueHalf};
    sources.layerGain = {1, 1};
    Slice s;
    s.source = 1;
    Screen screen = screenWith({sliceOver(0, 0, 1, 1), s});
    auto c = at(screen, 0.5f, 0.5f);
    EXPECT_NEAR(c[0], 128, 3);  // the red below shows through half
    EXPECT_NEAR(c[2], 128, 3);
    screen.slices[1].source = 0;  // layer 0 is not rendered alone: the composition shows
    EXPECT_EQ(at(screen, 0.5f, 0.5f), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(OutputDraw, PlainMaskHidesOnlyWhatCameBefore) {
    Slice mask = sliceOver(0, 0, 0.5f, 1);
    mask.mask = true;
    Screen screen = screenWith({sliceOver(0, 0, 1, 1), mask, sliceOver(0, 0, 0.25f, 1)});
    EXPECT_EQ(at(screen, 0.1f, 0.5f)[0], 255);   // drawn after the mask
    EXPECT_EQ(pixel(0.4f, 0.5f)[0], 0);           // hidden by the mask
    EXPECT_EQ(pixel(0.8f, 0.5f)[0], 255);
}

TEST_F(OutputDraw, InvertedMasksKeepTheUnionOfTheirInsides) {
    Slice left = sliceOver(0, 0, 0.25f, 1), right = sliceOver(0.75f, 0, 1, 1);
    for (Slice* m : {&left, &right}) m->mask = m->invert = true;
    // The slice listed after the masks is cut too.
    Screen screen = screenWith({left, right, sliceOver(0, 0, 1, 1)});
    EXPECT_EQ(at(screen, 0.1f, 0.5f)[0], 255);
    EXPECT_EQ(pixel(0.9f, 0.5f)[0], 255);
    EXPECT_EQ(pixel(0.5f, 0.5f)[0], 0);
}

TEST_F(OutputDraw, CircleAndRingCoverage) {
    Slice circle = sliceOver(0, 0, 1, 1);
    circle.shapeType = ShapeCircle;
    Screen screen = screenWith({circle});
    EXPECT_EQ(at(screen, 0.5f, 0.5f)[0], 255);
    EXPECT_EQ(pixel(0.03f, 0.03f)[0], 0);
    EXPECT_EQ(pixel(0.5f, 0.02f)[0], 255);
    screen.slices[0].shapeType = ShapeRing;  // thickness 0.16 of the slice
    EXPECT_EQ(at(screen, 0.5f, 0.5f)[0], 0);
    EXPECT_EQ(pixel(0.5f, 0.04f)[0], 255);
    EXPECT_EQ(pixel(0.5f, 0.2f)[0], 0);
}

TEST_F(OutputDraw, OutlineIsABandOfTheGivenPixelWidth) {
    Slice s = sliceOver(0, 0, 1, 1);
    s.line = 5.0f / kSize;  // 5 output pixels
    Screen screen = screenWith({s});
    outputs.renderTo(screen, target, sources, -1, {}, false);
    std::vector<uint8_t> px = readTarget(target);
    auto row = [&](int y) { return px[(static_cast<size_t>(y) * kSize + kSize / 2) * 4]; };
    EXPECT_EQ(row(2), 255);
    EXPECT_NEAR(row(4), 128, 10);  // the band's soft inner edge
    EXPECT_EQ(row(6), 0);
    EXPECT_EQ(row(kSize / 2), 0);
}

TEST_F(OutputDraw, FeatherTintSaturationAndGate) {
    Slice s = sliceOver(0, 0, 1, 1);
    s.feather = 0.2f;  // fades over 0.1 slice heights
    Screen screen = screenWith({s});
    // 10.5 pixels in: smoothstep(0, 0.1, 0.0525) = 0.5375.
    EXPECT_NEAR(at(screen, 0.5f, 10.5f / kSize)[0], 0.5375 * 255, 4);

    screen.slices[0] = sliceOver(0, 0, 1, 1);
    screen.slices[0].tint = {1, 0.5f, 0};
    EXPECT_EQ(at(screen, 0.5f, 0.5f), (std::array<int, 3>{255, 128, 0}));
    sources.comp = red;
    screen.slices[0].tint = {1, 1, 1};
    screen.slices[0].saturation = 0;  // grey of the same luma
    auto g = at(screen, 0.5f, 0.5f);
    EXPECT_NEAR(g[0], 76, 2);
    EXPECT_EQ(g[0], g[1]);
    screen.slices[0].saturation = 1;
    screen.slices[0].gate = 0.5f;
    EXPECT_NEAR(at(screen, 0.5f, 0.5f)[0], 128, 2);
    screen.slices[0].gate = 0;
    EXPECT_EQ(at(screen, 0.5f, 0.5f)[0], 0);
}

TEST_F(OutputDraw, EdgeBlendRampAtItsMiddle) {
    Screen screen = screenWith({sliceOver(0, 0, 1, 1)});
    screen.blend = {0.5f, 0, 0, 0};
    struct Row {
        float gamma, expected;
    };
    for (const Row& r : {Row{1, 0.5f}, Row{2.2f, std::pow(0.5f, 1 / 2.2f)}}) {
        screen.blendGamma = r.gamma;
        EXPECT_NEAR(at(screen, 0.25f, 0.5f)[0], r.expected * 255, 4) << r.gamma;
        EXPECT_EQ(pixel(0.75f, 0.5f)[0], 255);
    }
    screen.blend = {0.0001f, 0.0001f, 0.0001f, 0.0001f};  // 0.0004 in all: no ramp at all
    EXPECT_EQ(at(screen, 0.0f, 0.0f)[0], 255);
}

TEST_F(OutputDraw, TestModeShowsTheTestPatternAtFullBrightness) {
    sources.testPattern = red;
    sources.gain = 0;  // blackout
    Slice mask = sliceOver(0, 0, 0.2f, 1);
    mask.mask = true;
    Screen screen = screenWith({sliceOver(0, 0, 1, 1), mask});
    screen.test = true;
    EXPECT_EQ(at(screen, 0.5f, 0.5f), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(pixel(0.1f, 0.5f)[0], 0);  // masks stay masks
    screen.test = false;
    EXPECT_EQ(at(screen, 0.5f, 0.5f)[0], 0);
}

TEST_F(OutputDraw, GridOverlayMarksTheEditedSlicesPoints) {
    Screen screen = screenWith({sliceOver(0.25f, 0.25f, 0.75f, 0.75f)});
    sources.comp = red;
    outputs.renderTo(screen, target, sources, 0, {0}, true);
    // Selected point 0 (top left) is teal inside a white ring; the others are dark.
    auto tl = pixel(0.25f, 0.25f);
    EXPECT_NEAR(tl[1], 199, 3);
    EXPECT_NEAR(tl[2], 199, 3);
    auto br = pixel(0.75f, 0.75f);
    EXPECT_LT(br[0], 20);
}

TEST(OutputWindows, SwitchingOnOpensATitledWindowAndClosingSwitchesOff) {
    GLFWwindow* editor = test::glWindow();
    if (!editor) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
    Outputs outputs;
    Screen& screen = outputs.addScreen();  // Xvfb has one display: a plain window
    EXPECT_EQ(screen.monitor, -1);
    screen.enabled = true;
    outputs.sync(editor);
    ASSERT_NE(screen.window, nullptr);
    EXPECT_EQ(screen.openedOn, -1);
    EXPECT_EQ(glfwGetCurrentContext(), editor);
    int w = 0, h = 0;
    glfwGetWindowSize(screen.window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(outputs.openCount(), 1);
    glfwPollEvents();
    EXPECT_TRUE(test::windowWithTitleExists("Mervok Visual Engine - Screen 1"));

    Sources sources;
    outputs.present(editor, sources, 0, 0, {});
    EXPECT_EQ(glfwGetCurrentContext(), editor);
    EXPECT_NE(screen.contextObjects[0], 0u);

    glfwSetWindowShouldClose(screen.window, GLFW_TRUE);  // the user closes it
    outputs.sync(editor);
    EXPECT_FALSE(screen.enabled);
    EXPECT_EQ(screen.window, nullptr);
    EXPECT_EQ(screen.openedOn, -3);
    EXPECT_EQ(screen.contextObjects, (std::array<GLname, 4>{}));

    screen.enabled = true;  // and back on: a fresh window
    outputs.sync(editor);
    ASSERT_NE(screen.window, nullptr);
    outputs.closeAll();
    EXPECT_EQ(screen.window, nullptr);
    EXPECT_TRUE(screen.enabled);  // closeAll leaves the switch as it is
    EXPECT_EQ(glfwGetCurrentContext(), editor);
}

// Closing while an output's own context is current (two outputs sharing objects with the editor)
// leaves no context current rather than the destroyed window's.
TEST(OutputWindows, CloseAllNeverRestoresAContextItDestroyed) {
    GLFWwindow* editor = test::glWindow();
    if (!editor) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
    Outputs outputs;
    for (int i = 0; i < 2; ++i) outputs.addScreen().enabled = true;
    outputs.sync(editor);
    ASSERT_EQ(outputs.openCount(), 2);
    GLFWwindow* first = outputs.screens[0].window;
    glfwMakeContextCurrent(first);
    outputs.closeAll();
    EXPECT_EQ(outputs.openCount(), 0);
    EXPECT_EQ(glfwGetCurrentContext(), nullptr);
    glfwMakeContextCurrent(editor);
    // The editor's own context, current before, is current again.
    outputs.screens[1].enabled = true;
    outputs.sync(editor);
    ASSERT_EQ(outputs.openCount(), 2);
    outputs.closeAll();
    EXPECT_EQ(glfwGetCurrentContext(), editor);
}

// The displays a test lister reports; a stand-in for the window library's list, which changes
// when a display is unplugged (Xvfb has one display and no way to unplug it).
std::vector<Monitor> gTestDisplays;

// A display unplugged under an open output window: the window becomes a plain window on the
// editor's display with a sentence, the show goes on, and when the display is back the window
// returns to it. Unplugging another display, which moves this one's place in the list, changes
// nothing the user sees.
TEST(OutputWindows, FollowTheirDisplayWhenDisplaysComeAndGo) {
    GLFWwindow* editor = test::glWindow();
    if (!editor) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
    const MonitorLister saved = gMonitorLister;
    gMonitorLister = [] { return gTestDisplays; };
    const Monitor desk{"Desk (1920x1080)", 0, 0, 1920, 1080, true}, side{"Side (640x480)", 1920, 0, 640, 480, false},
        projector{"Projector (800x600)", 2560, 0, 800, 600, false};
    gTestDisplays = {desk, side, projector};
    Outputs outputs;
    Screen& screen = outputs.addScreen();
    screen.monitor = 2;
    screen.enabled = true;
    outputs.sync(editor);
    ASSERT_NE(screen.window, nullptr);
    EXPECT_EQ(screen.openedOn, 2);
    EXPECT_EQ(takeDisplayNews(), "");

    gTestDisplays = {desk, projector};  // another display goes: the projector is now the second
    outputs.sync(editor);
    EXPECT_EQ(screen.monitor, 1);
    EXPECT_EQ(screen.openedOn, 1);
    EXPECT_EQ(takeDisplayNews(), "");

    gTestDisplays = {desk, side};  // the projector goes; "Side" takes its place in the list
    outputs.sync(editor);
    ASSERT_NE(screen.window, nullptr);
    EXPECT_TRUE(screen.enabled);
    EXPECT_EQ(screen.openedOn, -1);
    int w = 0, h = 0;
    glfwGetWindowSize(screen.window, &w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(takeDisplayNews(), "The display of Screen 1 was disconnected: its output is now a window on the editor's display");
    Sources sources;
    outputs.present(editor, sources, 0, 0, {});  // the show goes on
    EXPECT_EQ(glfwGetCurrentContext(), editor);
    outputs.sync(editor);
    EXPECT_EQ(screen.openedOn, -1);
    EXPECT_EQ(takeDisplayNews(), "");  // said once

    gTestDisplays = {desk, side, projector};
    outputs.sync(editor);
    EXPECT_EQ(screen.monitor, 2);
    EXPECT_EQ(screen.openedOn, 2);
    EXPECT_EQ(takeDisplayNews(), "The display of Screen 1 is back: its output is on it again");

    screen.monitor = 1;  // the user's own choice of display stands
    outputs.sync(editor);
    outputs.sync(editor);
    EXPECT_EQ(screen.openedOn, 1);
    screen.monitor = -1;  // and a plain window by choice waits for no display
    outputs.sync(editor);
    outputs.sync(editor);
    EXPECT_EQ(screen.openedOn, -1);
    EXPECT_EQ(takeDisplayNews(), "");
    outputs.closeAll();
    gMonitorLister = saved;
}

}  // namespace
}  // namespace zul
