// Runs of per-pixel effects fused into one pass against a pass per effect, on a real context: in
// a generator's own pass, alone over a layer's picture, and mixed with effects that keep their
// pass; and every fused source through the reference compiler.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/effect_fusion.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

int effectIndex(const char* name) {
    const auto& lib = fxLibrary();
    for (size_t i = 0; i < lib.size(); ++i)
        if (lib[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
}

std::vector<int> perPixelEffects() {
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(fxLibrary().size()); ++i)
        if (fxPerPixel(i)) out.push_back(i);
    return out;
}

Engine& engine() {
    static Engine* e = [] {
        auto* en = new Engine;
        std::string err;
        EXPECT_TRUE(en->init(&err)) << err;
        return en;
    }();
    return *e;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

struct Fusion : ::testing::Test {
    Engine* e = nullptr;
    void SetUp() override {
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        e = &engine();
        e->comp = Composition{};
        e->comp.width = 128;
        e->comp.height = 72;
        e->comp.columns = 1;
        e->quality = RenderScale{};
        e->layerNeeded.clear();
        e->time = 3.7;
        e->clock.beat = 1.3;
        e->kick = 0.6f;
        e->level = 0.4f;
        e->bass = 0.3f;
    }
    // One layer of a generator (Plasma, or `generator`) with these clip and layer effects, each
    // at parameters a third into their range and a mix below one, so none is left as it came.
    Layer& layer(const std::vector<int>& clipFx, const std::vector<int>& layerFx, int generator = -1) {
        e->comp.layers.clear();
        Layer& l = e->addLayer();
        Clip& clip = l.clips[0];
        e->setGenerator(clip, generator >= 0 ? generator : generatorIndex("Plasma"));
        clip.genTime = 2.1;
        auto slot = [&](int index) {
            FxSlot s = e->newFx(index);
            const FxDef& def = fxLibrary()[index];
            for (size_t i = 0; i < def.params.size(); ++i)
                s.params[i].v = def.params[i].min + (def.params[i].max - def.params[i].min) * 0.35f;
            s.mix.v = 0.85f;
            return s;
        };
        for (int i : clipFx) clip.effects.push_back(slot(i));
        for (int i : layerFx) l.effects.push_back(slot(i));
        e->trigger(0, 0);
        return l;
    }
    // Drops the programs built so far, so a case counts only its own.
    void forget() {
        for (auto& [key, made] : e->assembled) made.program.release();
        e->assembled.clear();
    }
    std::vector<uint8_t> picture(bool fuse) {
        e->fuseEffects = fuse;
        e->render();
        return readTarget(*e->output);
    }
    // Every fused program asked for so far was built: a run that failed would fall back to its
    // passes and still give the right picture.
    void expectFusedBuilt(size_t atLeast) {
        size_t built = 0;
        for (const auto& [key, f] : e->assembled) {
            EXPECT_NE(f.program.id, 0u) << key;
            built += f.program.id != 0;
        }
        EXPECT_GE(built, atLeast);
    }
};

// Each per-pixel effect twice: in the generator's pass (the clip's chain) and with Invert in one
// pass over the layer's picture (the layer's chain).
TEST_F(Fusion, EachPerPixelEffectGivesThePictureOfItsOwnPass) {
    const int invert = effectIndex("Invert");
    for (int index : perPixelEffects()) {
        forget();
        layer({index}, {index, invert});
        const auto passes = picture(false);
        const auto fused = picture(true);
        EXPECT_LE(largestDifference(passes, fused), 1) << fxLibrary()[index].name;
        expectFusedBuilt(2);
    }
}

// Runs broken by effects that read neighbours or the past, effects switched off inside a run, the
// same effect twice, a run longer than one pass takes, and the composition's own chain.
TEST_F(Fusion, MixedChainsGiveThePictureOfAPassPerEffect) {
    auto ids = [](std::initializer_list<const char*> names) {
        std::vector<int> out;
        for (const char* n : names) out.push_back(effectIndex(n));
        return out;
    };
    struct Row {
        std::vector<int> clipFx, layerFx, compFx;
        int generator;
    };
    const std::vector<int> all = perPixelEffects();
    const Row rows[] = {
        {ids({"Hue", "Vignette", "Blur", "Levels", "Colour correct", "Kaleidoscope", "Sepia"}),
         ids({"Posterize", "Pixelate", "Threshold", "Duotone"}), ids({"Colour correct", "Edge fade"}), -1},
        {ids({"Blur", "Hue", "Hue", "Invert"}), ids({"Gradient map", "Film grain", "Strobe"}), {}, generatorIndex("Fire")},
        {all, all, {}, kDancingFigure},
    };
    for (const Row& r : rows) {
        forget();
        Layer& l = layer(r.clipFx, r.layerFx, r.generator);
        if (l.clips[0].effects.size() > 2) l.clips[0].effects[2].on = false;
        for (int i : r.compFx) e->comp.effects.push_back(e->newFx(i));
        const auto passes = picture(false);
        const auto fused = picture(true);
        EXPECT_LE(largestDifference(passes, fused), 1) << "generator " << r.generator;
        expectFusedBuilt(1);
    }
}

// Two per-pixel effects on a generator: one draw for the clip and its effects, where there were three.
TEST_F(Fusion, AGeneratorAndItsPerPixelEffectsAreOnePass) {
    layer({effectIndex("Hue"), effectIndex("Vignette")}, {});
    e->profile.on = true;
    for (int i = 0; i < 4 * kProfileRing && e->profile.passFrames == 0; ++i) {
        nextProfileFrame(e->profile);
        e->render();
        glFinish();
    }
    ASSERT_GT(e->profile.passFrames, 0);
    std::vector<std::string> names;
    for (const PassTime& p : e->profile.passes) names.push_back(p.group + ": " + p.name);
    const std::vector<std::string> expected{"clip: Layer 1: Plasma + Hue + Vignette", "composition: blend of 1 layers"};
    EXPECT_EQ(names, expected);
    e->profile.on = false;
    releaseProfile(e->profile);
}

// What only one driver accepts fails here: every generator going on with every per-pixel effect,
// and the per-pixel effects in one run over a picture.
TEST(FusedSource, EveryGeneratorWithEveryPerPixelEffectPassesTheReferenceCompiler) {
    test::TempDir dir;
    const std::vector<int> all = perPixelEffects();
    ASSERT_GE(all.size(), 15u);
    std::string files = " " + dir.write("run.frag", fusedShader(all));
    for (int g = 0; g < kGeneratorCount; ++g)
        files += " " + dir.write(std::to_string(g) + ".frag", fusedGeneratorShader(g, all));
    const std::string log = dir.str() + "glslang.log";
    const std::string command = "glslangValidator" + files + " > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 127) << "glslangValidator is not installed (package glslang-tools)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    EXPECT_EQ(text.str().find("ERROR"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zul
