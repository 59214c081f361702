// Start-up pieces that need no window: the autosave restore, software limits, per-frame
// bookkeeping and the choice of display for a new screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/frame_work.h"
#include "app/startup.h"
#include "root/app.h"
#include "core/paths.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Simulated displays for the whole test: the first is the primary one.
std::vector<Monitor> gDisplays;
std::vector<Monitor> listDisplays() { return gDisplays; }

struct WithDisplays : ::testing::Test {
    MonitorLister saved = gMonitorLister;
    void SetUp() override {
        gMonitorLister = listDisplays;
        gDisplays.clear();
    }
    void TearDown() override { gMonitorLister = saved; }
    static Monitor display(int w, int h, bool primary) {
        Monitor m;
        m.w = w;
        m.h = h;
        m.primary = primary;
        return m;
    }
};

TEST(Startup, UnreadableAutosaveIsMovedAsideNotOverwritten) {
    test::TempDir dir;
    dir.write("autosave.zul.json", "{ this is not a show");
    App app;
    EXPECT_FALSE(restoreAutosave(app, dir.str()));
    EXPECT_FALSE(fileExists(dir.str() + "autosave.zul.json"));
    std::string kept;
    ASSERT_TRUE(readFile(dir.str() + "autosave.unreadable.zul.json", &kept));
    EXPECT_EQ(kept, "{ this is not a show");
}

// The autosave keeps the limits of any show: one beyond them is moved aside and the demo opens;
// a FIFO in its place is neither read (which would wait for a writer) nor moved.
TEST(Startup, HostileAutosaveIsNotOpened) {
    test::TempDir dir;
    const std::string hostile = std::string(MERVOK_SOURCE_DIR) + "/tests/files/hostile/layers_100000.zul.json";
    std::filesystem::copy_file(hostile, dir.path / "autosave.zul.json");
    App app;
    EXPECT_FALSE(restoreAutosave(app, dir.str()));
    EXPECT_LT(app.engine.comp.layers.size(), 100u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"autosave.unreadable.zul.json"});

    test::TempDir fifoDir;
    const std::string fifo = fifoDir.str() + "autosave.zul.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    App other;
    EXPECT_FALSE(restoreAutosave(other, fifoDir.str()));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(fifoDir.entries(), std::vector<std::string>{"autosave.zul.json"});
}

// An autosave that an earlier version left beside the program opens while the data folder has
// none; an unreadable one there is left where it is. The data folder's own comes first.
TEST(Startup, OldPlaceAutosaveIsStillOpened) {
    test::TempDir data, old;
    const std::string show = std::string(MERVOK_SOURCE_DIR) + "/tests/files/fixtures/projection_show.zul.json";
    std::filesystem::copy_file(show, old.path / "autosave.zul.json");
    App app;
    EXPECT_TRUE(restoreAutosave(app, data.str(), old.str()));
    EXPECT_EQ(app.engine.comp.name, "Projection check");
    EXPECT_TRUE(app.showPath.empty());

    data.write("autosave.zul.json", "{ this is not a show");
    App second;
    EXPECT_FALSE(restoreAutosave(second, data.str(), old.str()));
    EXPECT_NE(second.engine.comp.name, "Projection check");
    EXPECT_EQ(data.entries(), std::vector<std::string>{"autosave.unreadable.zul.json"});

    test::TempDir empty, broken;
    broken.write("autosave.zul.json", "{ broken");
    App third;
    EXPECT_FALSE(restoreAutosave(third, empty.str(), broken.str()));
    EXPECT_EQ(broken.entries(), std::vector<std::string>{"autosave.zul.json"});
    EXPECT_TRUE(std::filesystem::is_empty(empty.path));
}

TEST(Startup, MissingAutosaveCreatesNothing) {
    test::TempDir dir;
    App app;
    EXPECT_FALSE(restoreAutosave(app, dir.str()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

// Without a data folder the autosave is neither read from nor written to the current folder.
TEST(Startup, NoDataFolderReadsAndWritesNothing) {
    test::TempDir cwd;
    cwd.write("autosave.zul.json", "{ a file that only happens to be in the current folder");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(cwd.path);
    App app;
    const bool restored = restoreAutosave(app, "");
    std::string err;
    const bool written = writeAutosave(app, "", &err);
    std::filesystem::current_path(before);
    EXPECT_FALSE(restored);
    EXPECT_FALSE(written);
    EXPECT_EQ(err, kNoDataFolderMessage);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cwd.path)) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "autosave.zul.json");
    }
    EXPECT_EQ(files, 1u);
    std::string kept;
    ASSERT_TRUE(readFile(cwd.str() + "autosave.zul.json", &kept));
    EXPECT_EQ(kept, "{ a file that only happens to be in the current folder");

    // With a data folder the same call writes the show there.
    EXPECT_TRUE(writeAutosave(app, cwd.str(), &err)) << err;
    ASSERT_TRUE(readFile(cwd.str() + "autosave.zul.json", &kept));
    EXPECT_NE(kept.find("\"Mervok Visual Engine\""), std::string::npos) << kept.substr(0, 200);
}

// A software renderer lowers how many pixels the generators draw, never the show's own size; the
// user's setting and a full-quality run keep full size.
TEST(Startup, SoftwareRendererStartsTheSoftwareModeWithoutResizingTheShow) {
    struct Row {
        const char* renderer;
        bool setting, run;
        int w, h;
        bool software, adaptive;
        float factor;
    };
    const Row rows[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, 1920, 1080, true, true, 0.5f},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, false, 1280, 720, true, true, 1.0f},
        {"Software Rasterizer", false, false, 3840, 2160, true, true, 1.0f / 3},
        {"softpipe", false, false, 1000, 1000, true, true, 0.75f},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false, false, 1920, 1080, false, true, 1.0f},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, false, 1920, 1080, false, false, 1.0f},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, true, 1920, 1080, false, false, 1.0f},
    };
    for (const Row& r : rows) {
        App app;
        app.fullQuality = r.setting;
        app.engine.comp.width = r.w;
        app.engine.comp.height = r.h;
        startQuality(app, r.renderer, r.run, true);
        applyRenderScale(app.engine.quality, app.engine.comp.renderScale, r.w, r.h);
        const std::string row = std::string(r.renderer) + " " + std::to_string(r.w);
        EXPECT_EQ(app.engine.comp.width, r.w) << row;
        EXPECT_EQ(app.engine.comp.height, r.h) << row;
        EXPECT_EQ(app.engine.quality.software, r.software) << row;
        EXPECT_EQ(app.engine.quality.adaptive, r.adaptive) << row;
        EXPECT_FLOAT_EQ(app.engine.quality.factor, r.factor) << row;
        EXPECT_EQ(app.message, r.software ? kSoftwareDrawingMessage : "") << row;
    }
}

TEST(Startup, LocalClockIsHoursAndMinutes) {
    std::string t = localClock();
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[2], ':');
}

TEST_F(WithDisplays, NewScreensTakeFreeNonPrimaryDisplays) {
    App app;
    gDisplays = {display(1920, 1080, true), display(1280, 800, false), display(1024, 768, false)};
    EXPECT_EQ(app.outputs.addScreen().monitor, 1);
    EXPECT_EQ(app.outputs.addScreen().monitor, 2);
    EXPECT_EQ(app.outputs.addScreen().monitor, -1);
    EXPECT_EQ(app.outputs.screens[2].name, "Screen 3");

    App single;
    gDisplays = {display(1920, 1080, true)};
    EXPECT_EQ(single.outputs.addScreen().monitor, -1);
    EXPECT_EQ(single.outputs.screens[0].name, "Screen 1");
}

TEST_F(WithDisplays, OutputAspectFromDisplayElseWidescreen) {
    App app;
    gDisplays = {display(1920, 1080, true), display(1024, 768, false)};
    Screen& s = app.outputs.addScreen();
    EXPECT_FLOAT_EQ(app.outputs.aspect(s), 1024.0f / 768);
    s.monitor = 7;  // gone
    EXPECT_FLOAT_EQ(app.outputs.aspect(s), 16.0f / 9);
}

// A screen with slices over given rectangles (x0, y0, x1, y1 in output coordinates).
static void addSlice(Screen& screen, int source, float x0, float y0, float x1, float y1, bool mask = false) {
    Slice s;
    s.source = source;
    s.mask = mask;
    s.grid.points = {x0, y0, x1, y0, x0, y1, x1, y1};
    screen.slices.push_back(s);
}

TEST_F(WithDisplays, FrameWorkSetsOwnedLayerAspectsAndNeededLayers) {
    App app;
    gDisplays = {display(1920, 1080, true), display(1000, 1000, false)};
    auto& layers = app.engine.comp.layers;
    layers.resize(4);
    layers[1].inComp = false;
    layers[2].inComp = false;
    layers[3].inComp = true;
    layers[0].aspect = 5;  // stale from the last frame

    Screen& square = app.outputs.addScreen();  // display 1, aspect 1
    square.slices.clear();
    addSlice(square, 1, 0, 0, 0.5f, 0.25f);      // owns layer 1: aspect 0.5 * 1 / 0.25 = 2
    addSlice(square, 1, 0, 0, 1, 1);             // second owner of layer 1: ignored
    addSlice(square, 2, 0.2f, 0.2f, 0.2f, 0.9f); // zero width: no aspect
    addSlice(square, 3, 0, 0, 1, 1);             // layer 3 is in the composition: needed, not owned
    addSlice(square, 0, 0, 0, 1, 1, true);       // a mask never needs its layer
    addSlice(square, 9, 0, 0, 1, 1);             // no such layer

    frameWork(app, 1.0 / 60);
    EXPECT_FLOAT_EQ(layers[0].aspect, 0);
    EXPECT_FLOAT_EQ(layers[1].aspect, 2);
    EXPECT_FLOAT_EQ(layers[2].aspect, 0);
    EXPECT_FLOAT_EQ(layers[3].aspect, 0);
    EXPECT_EQ(app.engine.layerNeeded, (std::vector<bool>{false, true, true, true}));

    // A wide owner is clamped to 10.
    square.slices[0].grid.points = {0, 0, 1, 0, 0, 0.01f, 1, 0.01f};
    frameWork(app, 1.0 / 60);
    EXPECT_FLOAT_EQ(layers[1].aspect, 10);
}

TEST_F(WithDisplays, FrameWorkResetsGatesAndClearsLabelsWhenHidden) {
    App app;
    Screen& screen = app.outputs.addScreen();
    screen.slices[0].gate = 0.2f;
    screen.slices[0].labelTexture = 77;
    screen.labelTexture = 78;
    frameWork(app, 0.016);
    EXPECT_FLOAT_EQ(screen.slices[0].gate, 1);
    EXPECT_EQ(screen.slices[0].labelTexture, 0u);
    EXPECT_EQ(screen.labelTexture, 0u);
}

}  // namespace
}  // namespace zul
