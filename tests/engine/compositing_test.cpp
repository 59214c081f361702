// The composite on a real context: all layers in one draw against a blend pass per layer, the
// render scale of generator layers, and the GPU time of each pass read back frames later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

Engine& engine() {
    static Engine* e = [] {
        auto* en = new Engine;
        std::string err;
        EXPECT_TRUE(en->init(&err)) << err;
        return en;
    }();
    return *e;
}

int effectIndex(const char* name) {
    const auto& lib = fxLibrary();
    for (size_t i = 0; i < lib.size(); ++i)
        if (lib[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
}

struct Compositing : ::testing::Test {
    Engine* e = nullptr;
    void SetUp() override {
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        e = &engine();
        e->comp = Composition{};
        e->comp.width = 128;
        e->comp.height = 72;
        e->comp.columns = 1;
        e->quality = RenderScale{};
        e->onePass = true;
        e->layerNeeded.clear();
    }
    // Layers of generators, each a different one; every second layer cut to a circle, so layers
    // also blend through their transparency.
    void layers(int n, int mode, float opacity) {
        static const char* const kGens[] = {"Plasma", "Rings", "Rainbow", "Fire", "Galaxy"};
        e->comp.layers.clear();
        for (int k = 0; k < n; ++k) {
            Layer& layer = e->addLayer();
            Clip& clip = layer.clips[0];
            e->setGenerator(clip, generatorIndex(kGens[k % 5]));
            clip.genTime = 1.3 + k;
            if (k % 2 == 1) clip.effects.push_back(e->newFx(effectIndex("Circle mask")));
            layer.blend = k == 0 ? BlendAlpha : mode;
            layer.opacity.v = k == 0 ? 1 : opacity;
            e->trigger(k, 0);
        }
    }
    std::vector<uint8_t> picture(bool onePass) {
        e->onePass = onePass;
        e->render();
        return readTarget(*e->output);
    }
};

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST_F(Compositing, OneDrawGivesThePictureOfAPassPerLayerForEveryBlendMode) {
    struct Row {
        int layers;
        float opacity;
    };
    // Three layers in one draw; eleven, past the eight of one draw, in two. Both paths round each
    // layer to 8 bits in the same shader code, so no step of one can carry on through later layers.
    for (const Row r : {Row{3, 0.7f}, Row{3, 1.0f}, Row{11, 0.55f}})
        for (int mode = 0; mode <= BlendLumaKey; ++mode) {
            layers(r.layers, mode, r.opacity);
            const auto perLayer = picture(false);
            const auto oneDraw = picture(true);
            EXPECT_LE(largestDifference(perLayer, oneDraw), 1) << "mode " << mode << ", " << r.layers << " layers";
        }
}

TEST_F(Compositing, NoVisibleLayerLeavesOpaqueBlack) {
    layers(2, BlendScreen, 1);
    for (Layer& l : e->comp.layers) l.bypass = true;
    const auto px = picture(true);
    for (size_t i = 0; i < px.size(); i += 4)
        ASSERT_TRUE(px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0 && px[i + 3] == 255) << i;
}

// Half the size in each direction: the generator's own targets shrink, the composition keeps its
// size and the picture stays close to the full-size one.
TEST_F(Compositing, RenderScaleDrawsGeneratorLayersSmallerInAFullSizeComposition) {
    layers(2, BlendScreen, 1);
    const auto full = picture(true);
    e->comp.renderScale = ScaleHalf;
    const auto half = picture(true);
    EXPECT_EQ(e->output->w, 128);
    EXPECT_EQ(e->output->h, 72);
    EXPECT_EQ(e->layerPairs[0][0].w, 64);
    EXPECT_EQ(e->layerPairs[0][0].h, 36);
    EXPECT_FLOAT_EQ(e->quality.factor, 0.5f);
    double diff = 0;
    for (size_t i = 0; i < full.size(); ++i) diff += std::abs(full[i] - half[i]);
    EXPECT_LT(diff / full.size(), 12) << "the smaller picture is not the same picture";
    EXPECT_GT(diff, 0) << "nothing was drawn smaller";

    // Offline pictures draw at full size whatever the show asks.
    e->quality.forceFull = true;
    EXPECT_EQ(largestDifference(picture(true), full), 0);
    EXPECT_EQ(e->layerPairs[0][0].w, 128);
}

TEST_F(Compositing, PassTimesAreReadBackFramesLaterWithTheirNames) {
    layers(2, BlendScreen, 1);
    e->comp.layers[0].clips[0].effects.push_back(e->newFx(effectIndex("Hue")));
    e->comp.layers[0].clips[0].effects.push_back(e->newFx(effectIndex("Blur")));
    e->profile.on = true;
    for (int i = 0; i <= kProfileRing + 2 && e->profile.passFrames == 0; ++i) {
        nextProfileFrame(e->profile);
        e->render();
        glFinish();
    }
    // A result not there yet is skipped, never waited for: a few more frames at most.
    for (int i = 0; i < 4 * kProfileRing && e->profile.passFrames == 0; ++i) {
        nextProfileFrame(e->profile);
        e->render();
        glFinish();
    }
    ASSERT_GT(e->profile.passFrames, 0);
    auto has = [&](const char* group, const std::string& name) {
        return std::any_of(e->profile.passes.begin(), e->profile.passes.end(),
                           [&](const PassTime& p) { return p.group == group && p.name == name; });
    };
    // Per-pixel effects draw in their generator's pass, which names them.
    EXPECT_TRUE(has("clip", "Layer 1: Plasma + Hue"));
    EXPECT_TRUE(has("clip", "Layer 2: Rings + Circle mask"));
    EXPECT_TRUE(has("effect", "Blur on Layer 1"));
    EXPECT_TRUE(has("composition", "blend of 2 layers"));
    for (const PassTime& p : e->profile.passes) EXPECT_GT(p.ms, 0) << p.name;
    e->profile.on = false;
    releaseProfile(e->profile);
}

}  // namespace
}  // namespace zul
