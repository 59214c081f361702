// The look of every generator, checked the same way for all 71: it builds, it moves, it follows
// its colours, its size and the audio values its look names, it never yields NaN or infinity, it
// does not flicker from one frame to the next, and it is not all black (unless see-through).
// Each generator's expectations are one row of kExpect; a row marked `placeholder` is only built.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

struct Expect {
    bool placeholder = false;  // the body is not drawn yet: only its build is checked
    bool moves = true;         // frames at t = 2 and t = 7 differ
    bool usesA = true, usesB = true, usesSize = true;
    bool audio = false;        // level, bass, bands or beat visibly change it
    bool seeThrough = false;   // may be (nearly) all transparent or black at the defaults
    bool flickers = false;     // may change sharply from one frame to the next (strobes, sparks)
};

constexpr Expect P{true};  // placeholder row
// One row per generator, index order. Only change the rows of the generators you draw.
const Expect kExpect[kGeneratorCount] = {
    /* 0 Solid */ {false, false, true, false, false},
    /* 1 Gradient */ {},
    /* 2 Rainbow */ {false, true, false, false, true},
    /* 3 Stripes */ {},
    /* 4 Strobe */ {false, true, false, false, false, true, true, true},  // dark at t = 2.3
    /* 5 Rings */ {},
    /* 6 Plasma */ {false, true, false, false, true},
    /* 7 Checker */ {false, true, true, true, true, false, false, true},
    /* 8 Outline chase */ {},
    /* 9 Fire */ {false, true, true, true, true, true},
    /* 10 Spectrum */ {false, false, false, false, false, true, true},  // no bars in silence
    /* 11 Scan line */ {},
    /* 12 Sparkle */ {false, true, true, true, true, false, false, true},
    /* 13 Wave */ {false, true, true, true, true, true},
    /* 14 Test grid */ {false, false, false, false, false},
    /* 15 Aurora */ {false, true, true, true, true, true},
    /* 16 Tunnel */ {},
    /* 17 Kaleido */ {},
    /* 18 Electric */ {false, true, true, true, true, true},
    /* 19 Code rain */ {},
    /* 20 Hex pulse */ {},
    /* 21 Cells */ {},
    /* 22 Starfield */ {},
    /* 23 Liquid */ {},
    /* 24 Lasers */ {false, true, true, true, true, true},
    /* 25 Radial EQ */ {false, true, true, true, true, true},
    /* 26 Comets */ {},
    /* 27 Glitch */ {false, true, true, true, true, true},
    /* 28 Beat ripple */ {false, true, true, true, true, true},
    /* 29 Radar */ {},
    /* 30 Bricks */ {},
    /* 31 Diyas */ {},
    /* 32 Rangoli */ {},
    /* 33 Fireworks */ {},
    /* 34 Sparkler */ {},
    /* 35 Marigolds */ {},
    /* 36 Diya */ {},
    /* 37 Mervok Buddy */ {false, false, true, true, true, true},  // dances to the engine's dance record, held still here
    /* 38 Neon grid */ {},
    /* 39 Smoke */ {},
    /* 40 Caustics */ {},
    /* 41 Bubbles */ {},
    /* 42 Rain */ {},
    /* 43 Galaxy */ {},
    /* 44 Spiral */ {},
    /* 45 Scope */ {false, true, true, true, true, true},
    /* 46 LED meter */ {false, true, true, true, true, true},
    /* 47 Halftone */ {false, true, true, true, true, true},
    /* 48 Maze */ {},
    /* 49 Lava lamp */ {},
    /* 50 Spotlights */ {},
    /* 51 Confetti */ {},
    /* 52 Hyperspace */ {false, true, true, true, true, true},
    /* 53 Liquid chrome */ {false, true, true, true, true, true},
    /* 54 Neon city */ {false, true, true, true, true, true},
    /* 55 Fractal */ {false, true, true, true, true, true},
    /* 56 Plasma globe */ {false, true, true, true, true, true},
    /* 57 Silk */ {false, true, true, true, true, true},
    /* 58 Crystal */ {false, true, true, true, true, true},
    /* 59 Pop-out wall */ {false, true, true, true, true, true},
    /* 60 Black hole */ {},
    /* 61 Portal */ {false, true, true, true, true, true},
    /* 62 Snowfall */ {false, true, true, false, true, false, true},
    /* 63 Fairy lights */ {false, true, true, true, true, true, true},
    /* 64 Christmas tree */ {false, true, true, true, true, true},
    /* 65 Baubles */ {},
    /* 66 Candy cane */ {},
    /* 67 Gift boxes */ {false, true, true, true, true, true},
    /* 68 Snowflakes */ {false, true, true, false, true, false, true},
    /* 69 Wreath */ {false, true, true, true, true, true},
    /* 70 Christmas star */ {false, true, true, false, true, false, true},
};

constexpr int kW = 160, kH = 90;

// A float render target, so that NaN and infinity can be seen in what a generator writes.
struct FloatTarget {
    GLname fbo = 0, tex = 0;
    FloatTarget() {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kW, kH, 0, GL_RGBA, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    }
    ~FloatTarget() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
    }
};

struct Audio {
    float level = 0, bass = 0, bands = 0, kick = 0;
};

struct Look {
    Engine& e;
    FloatTarget target;
    explicit Look(Engine& engine) : e(engine) {}

    // RGBA floats of generator g drawn with the clip's settings at time t (times that are not whole seconds, so patterns with periods of a second still differ) with the given audio.
    std::vector<float> draw(const Clip& base, double t, Audio a = {}) {
        Clip clip = base;
        clip.genTime = t;
        e.level = a.level;
        e.bass = a.bass;
        e.bands.fill(a.bands);
        e.kick = a.kick;
        e.beatHit = a.kick > 0.99f;
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, kW, kH);
        glDisable(GL_BLEND);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        e.drawSource(clip, kW, kH);
        std::vector<float> px(kW * kH * 4);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_FLOAT, px.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }
};

// Mean absolute difference of the colours as seen over black (premultiplied by coverage), 0..255.
double difference(const std::vector<float>& a, const std::vector<float>& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (int c = 0; c < 3; ++c) {
            const double x = std::clamp(a[i + c], 0.0f, 1.0f) * std::clamp(a[i + 3], 0.0f, 1.0f);
            const double y = std::clamp(b[i + c], 0.0f, 1.0f) * std::clamp(b[i + 3], 0.0f, 1.0f);
            sum += std::fabs(x - y);
        }
    return sum / (a.size() / 4 * 3) * 255;
}

double brightness(const std::vector<float>& a) { return difference(a, std::vector<float>(a.size(), 0)); }

bool finite(const std::vector<float>& a) {
    for (float v : a)
        if (!std::isfinite(v)) return false;
    return true;
}

class GeneratorLook : public ::testing::TestWithParam<int> {};

TEST_P(GeneratorLook, FollowsItsRow) {
    ZUL_REQUIRE_GL();
    static Engine engine;
    const int g = GetParam();
    const Expect& x = kExpect[g];
    ASSERT_NE(engine.generator(g), nullptr) << engine.buildErrors;
    if (x.placeholder) return;

    engine.audio.running = true;  // the audio values reach the pattern
    Clip clip;
    engine.setGenerator(clip, g);
    Look look(engine);
    const auto at2 = look.draw(clip, 2.3);
    const auto at7 = look.draw(clip, 7.7);
    // The audio must reach the pattern itself, not only the brightness that `react` adds.
    Clip deaf = clip;
    deaf.react.v = 0;
    const auto loud = look.draw(deaf, 2.3, Audio{1, 1, 1, 1});
    const auto quiet = look.draw(deaf, 2.3);
    EXPECT_TRUE(finite(at2) && finite(at7) && finite(loud)) << "NaN or infinity";
    if (!x.seeThrough) {
        EXPECT_GT(brightness(at2), 2.0) << "all black at the defaults";
    }
    if (x.moves) {
        EXPECT_GT(difference(at2, at7), 1.0) << "does not move";
    }
    if (!x.flickers) {
        EXPECT_LT(difference(at2, look.draw(clip, 2.3 + 1.0 / 60)), 12.0) << "flickers";
    }
    if (x.audio) {
        EXPECT_GT(difference(quiet, loud), 1.0) << "ignores the audio";
    }

    Clip other = clip;
    other.colorA = {1 - clip.colorA[0], 0.5f * clip.colorA[1], 1 - clip.colorA[2]};
    if (x.usesA) {
        EXPECT_GT(difference(at2, look.draw(other, 2.3)), 1.0) << "ignores colour A";
    }
    other = clip;
    other.colorB = {1 - clip.colorB[0], 1 - clip.colorB[1], 0.5f * clip.colorB[2]};
    if (x.usesB) {
        EXPECT_GT(difference(at2, look.draw(other, 2.3)), 1.0) << "ignores colour B";
    }
    Clip small = clip, large = clip;
    small.scale.v = 0.1f;
    large.scale.v = 0.9f;
    if (x.usesSize) {
        EXPECT_GT(difference(look.draw(small, 2.3), look.draw(large, 2.3)), 1.0) << "ignores the size";
    }
    engine.audio.running = false;
}

INSTANTIATE_TEST_SUITE_P(All, GeneratorLook, ::testing::Range(0, kGeneratorCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             std::string name = kEffects[info.param].name;
                             std::string id = std::to_string(info.param) + "_";
                             for (char c : name) id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return id;
                         });

}  // namespace
}  // namespace zul
