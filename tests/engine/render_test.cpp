// The composition on a real context: blend modes, opacity, crossfader, solo and bypass,
// transitions, layers shown alone, the test pattern, read-back and letter textures.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "core/png.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "engine/image_file.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// One engine for the whole test process: its fixed programs are built once.
Engine& engine() {
    static Engine* e = [] {
        auto* en = new Engine;
        std::string err;
        EXPECT_TRUE(en->init(&err)) << err;
        return en;
    }();
    return *e;
}

struct Render : ::testing::Test {
    test::TempDir dir;
    Engine* e = nullptr;
    void SetUp() override {
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        e = &engine();
        e->comp = Composition{};
        e->comp.width = 64;
        e->comp.height = 64;
        e->comp.columns = 2;
        for (int i = 0; i < 2; ++i) e->addLayer();
        e->ensureGrid();
        e->layerNeeded.clear();
        e->testPatternOn = false;
        e->consoleTint = {};
    }
    // A picture file of one colour, 0..255 each.
    std::string png(const std::string& name, int r, int g, int b, int a = 255) {
        std::vector<uint8_t> px(16);
        for (int i = 0; i < 16; i += 4) {
            px[i] = uint8_t(r);
            px[i + 1] = uint8_t(g);
            px[i + 2] = uint8_t(b);
            px[i + 3] = uint8_t(a);
        }
        std::string path = dir.str() + name + ".png";
        EXPECT_TRUE(writePng(path, 2, 2, px.data(), nullptr));
        return path;
    }
    // Puts a picture on layer k, column c, and plays it.
    void play(int k, int c, const std::string& path) {
        ASSERT_TRUE(e->setMedia(e->comp.layers[k].clips[c], path)) << e->comp.layers[k].clips[c].error;
        e->trigger(k, c);
    }
    // The composition's centre pixel, 0..255 per channel.
    std::array<int, 4> centre() {
        e->render();
        std::vector<uint8_t> px;
        e->readback(4, 4, px);
        const size_t i = (2 * 4 + 2) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
};

TEST_F(Render, ReadbackBeforeTheFirstRenderIsZeros) {
    Engine fresh;
    std::vector<uint8_t> px(3, 7);
    fresh.readback(5, 2, px);
    EXPECT_EQ(px, std::vector<uint8_t>(40, 0));
}

TEST_F(Render, BlendModesOnTwoGreys) {
    play(0, 0, png("base", 153, 153, 153));  // 0.6
    play(1, 0, png("layer", 77, 77, 77));    // 0.302
    struct Row {
        int mode;
        float full, half;  // expected grey at opacity 1 and 0.5, 0..1
    };
    const float b = 0.6f, l = 77 / 255.0f;
    const float luma = std::min(l * 1.5f, 1.0f);
    const Row rows[] = {
        {BlendAlpha, l, (b + l) / 2},
        {BlendAdd, b + l, b + l / 2},
        {BlendScreen, 1 - (1 - b) * (1 - l), (b + 1 - (1 - b) * (1 - l)) / 2},
        {BlendMultiply, b * l, (b + b * l) / 2},
        {BlendLighten, b, b},
        {BlendDarken, l, (b + l) / 2},
        {BlendDifference, b - l, (b + b - l) / 2},
        {BlendOverlay, 1 - 2 * (1 - b) * (1 - l), (b + 1 - 2 * (1 - b) * (1 - l)) / 2},
        {BlendSubtract, b - l, (b + b - l) / 2},
        {BlendLumaKey, b + (l - b) * luma, b + (l - b) * luma * 0.5f},
    };
    for (const Row& r : rows) {
        e->comp.layers[1].blend = r.mode;
        e->comp.layers[1].opacity.v = 1;
        EXPECT_NEAR(centre()[0], r.full * 255, 2) << blendName(r.mode);
        e->comp.layers[1].opacity.v = 0.5f;
        EXPECT_NEAR(centre()[0], r.half * 255, 2) << blendName(r.mode) << " at half opacity";
        EXPECT_EQ(centre()[3], 255);
    }
}

TEST_F(Render, LumaKeyLeavesBlackSeeThrough) {
    play(0, 0, png("base", 200, 40, 90));
    play(1, 0, png("black", 0, 0, 0));
    e->comp.layers[1].blend = BlendLumaKey;
    EXPECT_EQ(centre(), (std::array<int, 4>{200, 40, 90, 255}));
}

TEST_F(Render, CrossfaderSoloAndBypassHideLayers) {
    play(0, 0, png("red", 255, 0, 0));
    play(1, 0, png("blue", 0, 0, 255));
    Layer& top = e->comp.layers[1];
    top.side = 2;  // B
    e->comp.crossfade = 0;
    EXPECT_EQ(centre()[2], 0);
    EXPECT_EQ(centre()[0], 255);
    e->comp.crossfade = 0.75f;  // B fully visible
    EXPECT_EQ(centre()[2], 255);
    e->comp.layers[0].solo = true;
    EXPECT_EQ(centre(), (std::array<int, 4>{255, 0, 0, 255}));
    e->comp.layers[0].bypass = true;  // soloed and bypassed: nothing shows
    EXPECT_EQ(centre(), (std::array<int, 4>{0, 0, 0, 255}));
    e->comp.layers[0].solo = e->comp.layers[0].bypass = false;
    top.bypass = true;
    EXPECT_EQ(centre(), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(Render, TransitionHalfWayMixesOldAndNew) {
    Layer& layer = e->comp.layers[0];
    layer.transition = 2;
    play(0, 0, png("red", 255, 0, 0));
    ASSERT_TRUE(e->setMedia(layer.clips[1], png("green", 0, 255, 0)));
    e->trigger(0, 1);
    for (int i = 0; i < 10; ++i) e->update(0.1);
    auto px = centre();
    EXPECT_NEAR(px[0], 128, 2);
    EXPECT_NEAR(px[1], 128, 2);
    // Stopping fades to nothing: a quarter of the way the old clip is mixed at 0.75 with the
    // blank picture, colour and coverage alike, so 0.75 * 0.75 of it shows over black.
    for (int i = 0; i < 11; ++i) e->update(0.1);
    e->stopLayer(0);
    for (int i = 0; i < 5; ++i) e->update(0.1);
    EXPECT_NEAR(centre()[1], 0.5625 * 255, 2);
}

TEST_F(Render, LayerShownAloneGetsItsOwnPicture) {
    play(0, 0, png("red", 255, 0, 0));
    Layer& alone = e->comp.layers[1];
    alone.inComp = false;
    play(1, 0, png("blue", 0, 0, 255));
    e->layerNeeded = {false, true};
    EXPECT_EQ(centre(), (std::array<int, 4>{255, 0, 0, 255}));  // not mixed into the composition
    ASSERT_TRUE(alone.target);
    Sources s = e->sources();
    ASSERT_EQ(s.layerTex.size(), 2u);
    EXPECT_EQ(s.layerTex[0], 0u);
    EXPECT_EQ(s.layerTex[1], alone.target->tex);
    std::vector<uint8_t> px = readTarget(*alone.target);
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[0], 0);
}

TEST_F(Render, MasterAndBlackoutReachTheOutputsAsGain) {
    e->comp.master.v = 0.4f;
    e->comp.layers[0].opacity.v = 0.5f;
    Sources s = e->sources();
    EXPECT_FLOAT_EQ(s.gain, 0.4f);
    EXPECT_FLOAT_EQ(s.layerGain[0], 0.2f);
    e->comp.blackout = true;
    EXPECT_FLOAT_EQ(e->sources().gain, 0);
    e->comp.blackout = false;
}

TEST_F(Render, PictureFitCropAndTurn) {
    // A 4 x 2 picture: left half red, right half blue.
    std::vector<uint8_t> px(4 * 2 * 4, 255);
    for (int i = 0; i < 8; ++i) {
        const bool left = i % 4 < 2;
        px[i * 4] = left ? 255 : 0;
        px[i * 4 + 1] = 0;
        px[i * 4 + 2] = left ? 0 : 255;
    }
    const std::string path = dir.str() + "halves.png";
    ASSERT_TRUE(writePng(path, 4, 2, px.data(), nullptr));
    play(0, 0, path);
    Clip& c = e->comp.layers[0].clips[0];
    auto at = [&](int x, int y) {
        e->render();
        std::vector<uint8_t> out;
        e->readback(8, 8, out);
        const size_t i = (static_cast<size_t>(7 - y) * 8 + x) * 4;  // rows bottom first
        return std::array<int, 3>{out[i], out[i + 1], out[i + 2]};
    };
    c.fit = 2;  // stretch: left red, right blue
    EXPECT_EQ(at(1, 4), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(6, 4), (std::array<int, 3>{0, 0, 255}));
    c.flipX = true;
    EXPECT_EQ(at(1, 4), (std::array<int, 3>{0, 0, 255}));
    c.flipX = false;
    c.fit = 1;  // fit a 2:1 picture on a square: bars top and bottom
    EXPECT_EQ(at(4, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(at(1, 4), (std::array<int, 3>{255, 0, 0}));
    c.crop = {0.5f, 0, 0, 0};  // used as 0.45: mostly the blue half remains
    c.fit = 2;
    EXPECT_EQ(at(6, 4), (std::array<int, 3>{0, 0, 255}));
    c.crop = {0, 0, 0, 0};
    c.rotate = 1;  // a quarter turn clockwise: red on top
    EXPECT_EQ(at(4, 1), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(4, 6), (std::array<int, 3>{0, 0, 255}));
}

TEST_F(Render, LetterTextureSizesAndReuse) {
    Clip empty;
    e->setText(empty, "");
    ASSERT_NE(e->textTexture(empty), 0u) << "fonts missing beside the test program";
    EXPECT_EQ(empty.textWidth, 25);
    const int oneLine = empty.textHeight;
    EXPECT_GT(oneLine, 24 + 150);

    Clip two;
    e->setText(two, "AB\r\nA");
    const GLname tex = e->textTexture(two);
    EXPECT_NEAR(two.textHeight, 2 * (oneLine - 24) + 24, 1);  // two line pitches; the pitch is fractional
    Clip one;
    e->setText(one, "AB");
    e->textTexture(one);
    EXPECT_EQ(two.textWidth, one.textWidth);  // the widest line decides
    two.colorA = {1, 0, 0};
    EXPECT_EQ(e->textTexture(two), tex);  // a colour change keeps the letters
    two.font = 0;
    EXPECT_NE(e->textTexture(two), 0u);
    EXPECT_EQ(two.textKey, "0|AB\r\nA");

    int w = 0, h = 0;
    const GLname label = e->label("Slice 1", &w, &h);
    EXPECT_NE(label, 0u);
    EXPECT_EQ(e->label("Slice 1", nullptr, nullptr), label);  // cached
    EXPECT_GT(w, h);
}

TEST_F(Render, TestPatternDrawsTheTestGrid) {
    e->testPatternOn = true;
    e->render();
    Sources s = e->sources();
    ASSERT_NE(s.testPattern, 0u);
    EXPECT_EQ(e->testTarget.w, 1280);
    std::vector<uint8_t> px = readTarget(e->testTarget);
    size_t lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += px[i] + px[i + 1] + px[i + 2] > 60;
    EXPECT_GT(lit, px.size() / 4 / 100);  // lines and marks, not an empty picture
    // Listening in a quiet room (audio on, every value 0) leaves the grid as it is.
    e->audio.running = true;
    e->render();
    const bool same = readTarget(e->testTarget) == px;
    e->audio.running = false;
    EXPECT_TRUE(same);
    e->testPatternOn = false;
    EXPECT_EQ(e->sources().testPattern, 0u);
}

TEST_F(Render, CompositionEffectRunsAfterBlending) {
    int invert = -1;
    for (size_t i = 0; i < fxLibrary().size(); ++i)
        if (fxLibrary()[i].name == "Invert") invert = static_cast<int>(i);
    if (invert < 0) GTEST_SKIP() << "no Invert effect in this build";
    play(0, 0, png("red", 255, 0, 0));
    play(1, 0, png("half", 0, 0, 255));
    e->comp.layers[1].opacity.v = 0.5f;
    e->comp.effects.push_back(e->newFx(invert));
    auto px = centre();
    EXPECT_NEAR(px[0], 127, 2);
    EXPECT_NEAR(px[2], 127, 2);
    e->comp.effects.clear();
    px = centre();
    EXPECT_NEAR(px[0], 128, 2);
}

}  // namespace
}  // namespace zul

namespace zul {
namespace {

TEST_F(Render, OversizedPicturesAndTextsShrinkToWhatTheDriverDraws) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int wide = maxSize + 100;
    std::vector<uint8_t> row(static_cast<size_t>(wide) * 4, 200);
    const std::string path = dir.str() + "panorama.png";
    ASSERT_TRUE(writePng(path, wide, 1, row.data(), nullptr));
    Clip c;
    ASSERT_TRUE(e->setMedia(c, path)) << c.error;
    EXPECT_EQ(c.imageWidth, maxSize);
    EXPECT_GE(c.imageHeight, 1);

    Clip text;
    e->setText(text, std::string(5000, 'W'));
    ASSERT_NE(e->textTexture(text), 0u);
    EXPECT_LE(text.textWidth, maxSize);
    EXPECT_LE(text.textHeight, maxSize);

    bool flipped = true;
    EXPECT_EQ(e->clipThumb(c, &flipped), c.image->id);
    EXPECT_FALSE(flipped);
    Clip none;
    EXPECT_EQ(e->clipThumb(none, &flipped), 0u);
}

// A picture clip whose file is not read by the time the editor stops waiting draws nothing and
// counts as loading; a later frame's update gives it its picture, or its error, and only to it.
TEST_F(Render, PicturesReadLateArriveWithALaterFrame) {
    play(0, 0, png("base", 40, 90, 200));
    Clip& late = e->comp.layers[1].clips[0];
    late.kind = KindImage;
    // An uncompressed 200 x 200 picture: too large a file to be read without a thread.
    std::string bmp = "BM";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i)));
    };
    le32(54 + 200 * 200 * 3);
    le32(0);
    le32(54);
    le32(40);
    le32(200);
    le32(200);
    le32(1 | 24 << 16);  // one plane, 24 bits
    for (int i = 0; i < 6; ++i) le32(0);
    for (int i = 0; i < 200 * 200; ++i) bmp += {char(90), char(40), char(200)};  // blue, green, red
    late.path = dir.write("late.bmp", bmp);
    Clip& broken = e->comp.layers[1].clips[1];
    broken.kind = KindImage;
    broken.path = dir.write("notes.png", "not a picture at all\n");
    ASSERT_TRUE(startPictureClip(late, 0));
    startPictureClip(broken, 0);
    e->trigger(1, 0);
    for (int i = 0; i < 3000 && (pictureLoading(late) || pictureLoading(broken)); ++i) {
        if (pictureLoading(late)) {
            EXPECT_EQ(centre(), (std::array<int, 4>{40, 90, 200, 255}));  // the base alone
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        e->update(0.01);
    }
    EXPECT_FALSE(e->clipLoading(late));
    EXPECT_EQ(late.imageWidth, 200);
    EXPECT_TRUE(late.error.empty()) << late.error;
    EXPECT_EQ(centre(), (std::array<int, 4>{200, 40, 90, 255}));
    EXPECT_EQ(broken.error, "This is not a picture the program can read");
    EXPECT_FALSE(broken.image);
    EXPECT_TRUE(e->comp.layers[0].clips[0].error.empty());
}

}  // namespace
}  // namespace zul
