// tests/engine/effects_test.cpp: the effect table, every effect program (built by the driver and
// checked by glslangValidator), pixel results of effects on known pictures, and effect chains
// (engine/effects.cpp, engine/effect_chain.cpp). One engine for the whole process, so each
// program is compiled once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "engine/reference_card.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

int fxIndex(const std::string& name) {
    const std::vector<FxDef>& lib = fxLibrary();
    for (size_t i = 0; i < lib.size(); ++i)
        if (lib[i].name == name) return static_cast<int>(i);
    ADD_FAILURE() << "no effect named " << name;
    return -1;
}

// The shared engine, with music state that makes the beat-driven effects show: time 12.34 s,
// beat 0.3 (a strobe at its defaults is dark there), a beat envelope of 0.6, some level and bass.
Engine& engine() {
    static Engine* e = [] {
        Engine* made = new Engine;  // never destroyed: its programs die with the context
        made->time = 12.34;
        made->clock.beat = 0.3;
        made->kick = 0.6f;
        made->level = 0.4f;
        made->bass = 0.5f;
        return made;
    }();
    return *e;
}

// A target filled with one colour (0..255).
void fill(Target& t, int w, int h, int r, int g, int b, int a = 255) {
    t.ensure(w, h);
    t.bind();
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<int> centre(const Target& t) {
    std::vector<uint8_t> px = readTarget(t);
    const size_t i = (static_cast<size_t>(t.h / 2) * t.w + t.w / 2) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// A 32-bit float target, so that NaN and values outside 0..1 survive to be read back.
Target floatTarget(int w, int h) {
    Target t;
    t.w = w;
    t.h = h;
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, w, h, 0, GL_RGBA, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    return t;
}

std::vector<float> readFloat(const Target& t) {
    std::vector<float> px(static_cast<size_t>(t.w) * t.h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_FLOAT, px.data());
    return px;
}

// Runs one slot of `effect` (parameters overridden by `values` where given) over `in`.
std::vector<int> runOne(int effect, const std::vector<float>& values, float mix, Target& in, Target& spare) {
    std::vector<FxSlot> chain{engine().newFx(effect)};
    for (size_t i = 0; i < values.size(); ++i) chain[0].params[i].v = values[i];
    chain[0].mix.v = mix;
    return centre(*engine().runChain(chain, &in, &spare));
}

}  // namespace

// --- The table

TEST(EffectLibrary, TableInLibraryOrderWithValidRanges) {
    const char* names[] = {
        "Hue", "Colour correct", "Invert", "Colorize", "Posterize", "Threshold", "Blur", "Glow", "Kaleidoscope",
        "Mirror", "Wave", "Zoom & rotate", "Tile", "Pixelate", "RGB split", "Edges", "Vignette", "Glitch", "Strobe",
        "Shake", "Trails", "Circle mask", "Luma key", "Levels", "Sepia", "Duotone", "Gradient map", "Zoom blur",
        "Motion blur", "Sharpen", "Tilt shift", "Transform", "Bulge", "Swirl", "Ripple", "Polar", "Liquid", "Scroll",
        "Halftone", "Scanlines", "Film grain", "VHS", "LED wall", "Emboss", "Hexagons", "Cartoon", "Chromatic",
        "Feedback", "Stutter", "Echo", "Beat flash", "Chroma key", "Rectangle mask", "Wipe", "Edge fade"};
    const std::vector<FxDef>& lib = fxLibrary();
    ASSERT_EQ(lib.size(), std::size(names));
    const std::vector<std::string> groups{"Colour", "Blur", "Distort", "Stylize", "Time", "Mask"};
    EXPECT_EQ(fxGroups(), groups);
    std::set<std::string> withPrev;
    std::vector<int> perGroup(groups.size(), 0);
    for (size_t i = 0; i < lib.size(); ++i) {
        const FxDef& d = lib[i];
        EXPECT_EQ(d.name, names[i]);
        auto g = std::find(groups.begin(), groups.end(), d.group);
        ASSERT_NE(g, groups.end()) << d.name;
        ++perGroup[g - groups.begin()];
        EXPECT_LE(d.params.size(), 6u) << d.name;
        for (const FxParamDef& p : d.params) {
            EXPECT_LT(p.min, p.max) << d.name << " " << p.name;
            EXPECT_GE(p.def, p.min) << d.name << " " << p.name;
            EXPECT_LE(p.def, p.max) << d.name << " " << p.name;
        }
        if (d.prev) withPrev.insert(d.name);
        EXPECT_NE(d.glsl.find("vec4 fx(vec2 t)"), std::string::npos) << d.name;
    }
    EXPECT_EQ(perGroup, (std::vector<int>{10, 6, 12, 14, 7, 6}));
    EXPECT_EQ(withPrev, (std::set<std::string>{"Trails", "Feedback", "Stutter", "Echo"}));
    // Spot checks of rows with many or unusual parameters.
    const FxDef& strobe = lib[18];
    EXPECT_EQ(strobe.params[0].name, "Beats per flash");
    EXPECT_FLOAT_EQ(strobe.params[0].min, 0.0625f);
    const FxDef& chroma = lib[51];
    ASSERT_EQ(chroma.params.size(), 6u);
    EXPECT_EQ(chroma.params[5].name, "Spill");
    EXPECT_FLOAT_EQ(lib[47].params[1].def, 1.02f);
    EXPECT_FLOAT_EQ(lib[47].params[2].min, -0.05f);
}

TEST(EffectLibrary, NewSlotsAndShaderText) {
    Engine e;
    FxSlot invert = e.newFx(2);
    EXPECT_EQ(invert.effect, 2);
    EXPECT_TRUE(invert.on);
    EXPECT_FLOAT_EQ(invert.mix.v, 1);
    for (const Param& p : invert.params) {
        EXPECT_FLOAT_EQ(p.v, 0);
        EXPECT_EQ(p.mode, 0);
        EXPECT_FLOAT_EQ(p.depth, 0.5f);
        EXPECT_FLOAT_EQ(p.beats, 4);
    }
    EXPECT_FALSE(invert.prev);
    FxSlot glow = e.newFx(7);
    EXPECT_FLOAT_EQ(glow.params[0].v, 18);
    EXPECT_FLOAT_EQ(glow.params[3].v, 0.5f);
    EXPECT_FLOAT_EQ(glow.params[4].v, 0);
    // An index from a newer file keeps its number and gets no parameters.
    FxSlot unknown = e.newFx(99);
    EXPECT_EQ(unknown.effect, 99);
    EXPECT_FLOAT_EQ(unknown.params[0].v, 0);

    const std::string s = fxShader(20);
    EXPECT_EQ(s.rfind(kFxHeader, 0), 0u);
    EXPECT_NE(s.find(fxLibrary()[20].glsl), std::string::npos);
    EXPECT_NE(s.find("fragColor = mix(i, fx(vTex), clamp(uMix, 0.0, 1.0));"), std::string::npos);
    EXPECT_TRUE(fxShader(-1).empty());
    EXPECT_TRUE(fxShader(55).empty());
    EXPECT_EQ(e.fxProgram(-1), nullptr);
    EXPECT_EQ(e.fxProgram(55), nullptr);
}

// --- Programs

TEST(Effects, EveryProgramBuildsAndPassesTheReferenceCompiler) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    const int failuresBefore = e.buildFailures;
    for (int i = 0; i < static_cast<int>(fxLibrary().size()); ++i)
        EXPECT_NE(e.fxProgram(i), nullptr) << fxLibrary()[i].name;
    EXPECT_EQ(e.buildFailures, failuresBefore) << e.buildErrors;
    EXPECT_EQ(e.fxTried.size(), fxLibrary().size());

    char dir[] = "/tmp/mervok_fx_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    for (int i = 0; i < static_cast<int>(fxLibrary().size()); ++i) {
        const std::string path = std::string(dir) + "/fx" + std::to_string(i) + ".frag";
        std::ofstream(path) << fxShader(i);
        const std::string cmd = "glslangValidator " + path + " > " + path + ".log 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << fxLibrary()[i].name << ": see " << path << ".log";
    }
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// --- Pixels on known colours

TEST(Effects, ExactBodiesOnKnownColours) {
    ZUL_REQUIRE_GL();
    struct Case {
        const char* effect;
        std::vector<float> params;  // overrides of the first parameters; defaults otherwise
        float mix;
        std::array<int, 4> in, out;
    };
    const Case cases[] = {
        {"Invert", {}, 1, {51, 153, 204, 255}, {204, 102, 51, 255}},
        {"Invert", {}, 0, {51, 153, 204, 255}, {51, 153, 204, 255}},   // mix 0: the input
        {"Invert", {}, 0.5f, {51, 153, 204, 255}, {128, 128, 128, 255}},
        {"Colour correct", {}, 1, {51, 153, 204, 200}, {51, 153, 204, 200}},  // identity at defaults
        {"Colour correct", {0.2f, 1, 0}, 1, {51, 153, 204, 255}, {179, 179, 179, 255}},
        {"Threshold", {}, 1, {26, 26, 26, 255}, {0, 0, 0, 255}},
        {"Threshold", {}, 1, {230, 230, 230, 255}, {255, 255, 255, 255}},
        {"Posterize", {}, 1, {51, 153, 204, 255}, {64, 128, 191, 255}},
        {"Posterize", {2.9f}, 1, {51, 153, 204, 255}, {0, 128, 255, 255}},  // whole part of the count
        {"Hue", {0.5f}, 1, {255, 0, 0, 255}, {0, 255, 255, 255}},
        {"Luma key", {}, 1, {10, 10, 10, 255}, {10, 10, 10, 0}},
        {"Luma key", {}, 1, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"Levels", {0.2f, 0.8f, 1}, 1, {51, 153, 204, 255}, {0, 170, 255, 255}},
        {"Sepia", {}, 1, {255, 255, 255, 255}, {255, 255, 239, 255}},
        {"Colorize", {1, 0.5f, 0}, 1, {128, 128, 128, 255}, {205, 103, 0, 255}},
    };
    Target in, spare;
    for (const Case& c : cases) {
        fill(in, 8, 8, c.in[0], c.in[1], c.in[2], c.in[3]);
        std::vector<int> got = runOne(fxIndex(c.effect), c.params, c.mix, in, spare);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got[k], c.out[k], 2) << c.effect << " mix " << c.mix << " channel " << k;
    }
    in.release();
    spare.release();
}

TEST(Effects, StrobeFollowsTheBeat) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    // Half a beat per flash, duty 0.5: the picture for the first quarter beat of every half beat.
    const std::pair<double, bool> beats[] = {{0.05, true}, {0.2, true}, {0.3, false}, {0.45, false},
                                             {0.55, true}, {0.8, false}, {7.1, true}, {7.4, false}};
    for (auto [beat, shows] : beats) {
        fill(in, 8, 8, 200, 100, 50);
        e.clock.beat = beat;
        std::vector<int> got = runOne(fxIndex("Strobe"), {}, 1, in, spare);
        const std::vector<int> want = shows ? std::vector<int>{200, 100, 50, 255} : std::vector<int>{0, 0, 0, 0};
        EXPECT_EQ(got, want) << "beat " << beat;
    }
    e.clock.beat = 0.3;
    in.release();
    spare.release();
}

TEST(Effects, TrailsDecayByLengthPerFrame) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    std::vector<FxSlot> chain{e.newFx(fxIndex("Trails"))};
    fill(in, 8, 8, 255, 255, 255);
    EXPECT_EQ(centre(*e.runChain(chain, &in, &spare))[0], 255);
    std::vector<int> seen;
    for (int frame = 1; frame <= 10; ++frame) {
        fill(in, 8, 8, 0, 0, 0);
        seen.push_back(centre(*e.runChain(chain, &in, &spare))[0]);
    }
    EXPECT_NEAR(seen[0], 0.85 * 255, 2);
    EXPECT_NEAR(seen[9], std::pow(0.85, 10) * 255, 6);  // about 0.2
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
    in.release();
    spare.release();
}

// Every effect at its defaults on the reference card, in float targets: the output is finite and
// differs from the input. Effects that read the previous frame see the card as their past and a
// black picture now. Three effects are neutral at their defaults by their definition and must
// then give the card back exactly.
TEST(Effects, EveryEffectChangesTheCardAndStaysFinite) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    const int w = 160, h = 90;
    Target card = floatTarget(w, h), spare = floatTarget(w, h), work = floatTarget(w, h);
    std::string err;
    ASSERT_TRUE(drawReferenceCard(card, 0, &err)) << err;
    const std::vector<float> cardPx = readFloat(card);
    const std::set<std::string> neutral{"Colour correct", "Levels", "Transform"};
    const std::vector<FxDef>& lib = fxLibrary();
    for (int i = 0; i < static_cast<int>(lib.size()); ++i) {
        std::vector<FxSlot> chain{e.newFx(i)};
        std::vector<float> inPx = cardPx;
        if (lib[i].prev) {
            ASSERT_TRUE(drawReferenceCard(work, 0, &err));
            e.runChain(chain, &work, &spare);
            work.bind();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            inPx = readFloat(work);
        } else {
            ASSERT_TRUE(drawReferenceCard(work, 0, &err));
        }
        const std::vector<float> out = readFloat(*e.runChain(chain, &work, &spare));
        int changed = 0, bad = 0;
        float most = 0;
        for (size_t k = 0; k < out.size(); ++k) {
            if (!std::isfinite(out[k])) ++bad;
            const float d = std::fabs(out[k] - inPx[k]);
            most = std::max(most, d);
            if (d > 0.02f) ++changed;
        }
        EXPECT_EQ(bad, 0) << lib[i].name << " gave NaN or infinity";
        if (neutral.count(lib[i].name)) {
            // A per-pixel effect rounds to the 8-bit steps the engine's targets store (here in
            // float targets, that shows as half a step at most).
            const float exact = fxPerPixel(i) ? 0.5f / 255 + 1e-5f : 1e-3f;
            EXPECT_LT(most, exact) << lib[i].name << " should be neutral at its defaults";
        } else {
            EXPECT_GT(changed, 20) << lib[i].name << " left the card (almost) as it was";
        }
    }
    for (Target* t : {&card, &spare, &work}) t->release();
}

// Every parameter at the ends of its range (all at min, then all at max, then alternating)
// still gives finite colours.
TEST(Effects, ParameterExtremesStayFinite) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    const int w = 64, h = 36;
    Target work = floatTarget(w, h), spare = floatTarget(w, h);
    std::string err;
    const std::vector<FxDef>& lib = fxLibrary();
    for (int i = 0; i < static_cast<int>(lib.size()); ++i) {
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<FxSlot> chain{e.newFx(i)};
            for (size_t p = 0; p < lib[i].params.size(); ++p) {
                const bool high = pass == 1 || (pass == 2 && p % 2 == 1);
                chain[0].params[p].v = high ? lib[i].params[p].max : lib[i].params[p].min;
            }
            ASSERT_TRUE(drawReferenceCard(work, 0.3f, &err)) << err;
            const std::vector<float> out = readFloat(*e.runChain(chain, &work, &spare));
            int bad = 0;
            for (float v : out) bad += !std::isfinite(v);
            EXPECT_EQ(bad, 0) << lib[i].name << " pass " << pass;
        }
    }
    work.release();
    spare.release();
}

// --- Chains

TEST(EffectChain, SkippedSlotsReturnTheInputItself) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    fill(in, 8, 8, 40, 80, 120);
    std::vector<FxSlot> empty;
    EXPECT_EQ(e.runChain(empty, &in, &spare), &in);
    std::vector<FxSlot> chain{e.newFx(2), e.newFx(4), e.newFx(55), e.newFx(-1)};
    chain[0].on = false;
    chain[1].on = false;  // 55 and -1 are out of range
    EXPECT_EQ(e.runChain(chain, &in, &spare), &in);
    EXPECT_EQ(centre(in), (std::vector<int>{40, 80, 120, 255}));
    // An engine whose programs all failed passes the picture through too.
    Engine failed;
    failed.fxPrograms.resize(fxLibrary().size());
    failed.fxTried.assign(fxLibrary().size(), true);
    chain[0].on = true;
    EXPECT_EQ(failed.runChain(chain, &in, &spare), &in);
    // One slot that runs: the result is in the spare.
    EXPECT_EQ(e.runChain(chain, &in, &spare), &spare);
    EXPECT_EQ(centre(spare), (std::vector<int>{215, 175, 135, 255}));
    in.release();
    spare.release();
}

TEST(EffectChain, OrderMattersAndMovedSlotsKeepTheirParameters) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    // Posterize with 2 levels, then brighten by 0.1 (Colour correct).
    std::vector<FxSlot> chain{e.newFx(fxIndex("Posterize")), e.newFx(fxIndex("Colour correct"))};
    chain[0].params[0].v = 2;
    chain[1].params[0].v = 0.1f;
    fill(in, 8, 8, 51, 102, 153);
    const std::vector<int> a = centre(*e.runChain(chain, &in, &spare));
    // 0.2 -> 0, 0.4 -> 0.5, 0.6 -> 0.5 by two levels; then + 0.1.
    EXPECT_NEAR(a[0], 26, 2);
    EXPECT_NEAR(a[1], 153, 2);
    EXPECT_NEAR(a[2], 153, 2);
    std::swap(chain[0], chain[1]);
    fill(in, 8, 8, 51, 102, 153);
    const std::vector<int> b = centre(*e.runChain(chain, &in, &spare));
    // + 0.1 first (0.3, 0.5, 0.7), then two levels: all 0.5.
    EXPECT_NEAR(b[0], 128, 2);
    EXPECT_NEAR(b[1], 128, 2);
    EXPECT_NEAR(b[2], 128, 2);
    EXPECT_NE(a, b);
    in.release();
    spare.release();
}

TEST(EffectChain, PreviousFrameTravelsWithTheSlot) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    std::vector<FxSlot> chain{e.newFx(fxIndex("Trails")), e.newFx(fxIndex("Invert"))};
    chain[1].on = false;
    fill(in, 8, 8, 255, 255, 255);
    e.runChain(chain, &in, &spare);
    // Move Trails behind the (still off) Invert: it keeps its own past.
    std::swap(chain[0], chain[1]);
    fill(in, 8, 8, 0, 0, 0);
    EXPECT_NEAR(centre(*e.runChain(chain, &in, &spare))[0], 217, 2);
    in.release();
    spare.release();
}

// A copied chain shares its slots' previous-frame targets at first; two copies running in one
// frame must each see only their own past.
TEST(EffectChain, CopiesDoNotSeeEachOthersPast) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    std::vector<FxSlot> a{e.newFx(fxIndex("Trails"))};
    fill(in, 8, 8, 255, 255, 255);
    e.runChain(a, &in, &spare);  // a's past: white
    std::vector<FxSlot> b = a;   // the copy shares it
    ASSERT_EQ(a[0].prev, b[0].prev);
    // One frame, both on black: each decays from the white it inherited, once.
    fill(in, 8, 8, 0, 0, 0);
    EXPECT_NEAR(centre(*e.runChain(a, &in, &spare))[0], 217, 2);
    fill(in, 8, 8, 0, 0, 0);
    EXPECT_NEAR(centre(*e.runChain(b, &in, &spare))[0], 217, 2);
    EXPECT_NE(a[0].prev, b[0].prev);
    // Next frame b sees white; a must not.
    fill(in, 8, 8, 255, 255, 255);
    e.runChain(b, &in, &spare);
    fill(in, 8, 8, 0, 0, 0);
    EXPECT_NEAR(centre(*e.runChain(a, &in, &spare))[0], 184, 2);
    in.release();
    spare.release();
}

TEST(EffectChain, MixIsModulatedAndParametersSwingOverTheirRange) {
    ZUL_REQUIRE_GL();
    Engine& e = engine();
    Target in, spare;
    // Colour correct brightness (range -1..1) at 0 with a Square wave of depth 0.5: +0.5 in the
    // first half of the cycle (beat 0.3 of 4).
    std::vector<FxSlot> chain{e.newFx(fxIndex("Colour correct"))};
    chain[0].params[0].mode = ModSquare;
    chain[0].params[0].depth = 0.5f;
    fill(in, 8, 8, 51, 51, 51);
    EXPECT_NEAR(centre(*e.runChain(chain, &in, &spare))[0], 179, 2);
    // Mix driven by the beat envelope (0.6) from 0 with depth 1: 60 % of the inverted picture.
    std::vector<FxSlot> inv{e.newFx(fxIndex("Invert"))};
    inv[0].mix = Param{0, ModBeat, 1, 4};
    fill(in, 8, 8, 0, 0, 0);
    EXPECT_NEAR(centre(*e.runChain(inv, &in, &spare))[0], 153, 2);
    in.release();
    spare.release();
}

}  // namespace zul
