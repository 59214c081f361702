// The render scale's decisions without a context: the steps Automatic takes with their hysteresis,
// the software renderer's limit, and the show's own choice.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render_scale.h"

namespace zul {
namespace {

// Runs frames of the given durations (ms) through an adaptive 1920 x 1080 show at 30 fps and
// returns the step after each.
std::vector<int> steps(RenderScale s, const std::vector<double>& ms, int choice = ScaleAutomatic) {
    std::vector<int> out;
    for (double m : ms) {
        noteFrameTime(s, choice, m / 1000, 1920, 1080);
        out.push_back(s.step);
    }
    return out;
}

std::vector<double> repeat(double ms, int n) { return std::vector<double>(n, ms); }

std::vector<double> operator+(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RenderScale, AutomaticStepsDownAfterSlowFramesAndNeverBelowAThird) {
    RenderScale s;
    s.adaptive = true;
    // Four frames over 1.15 x 33 ms take one step; a fast frame between starts the count again.
    EXPECT_EQ(steps(s, repeat(60, 3)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(steps(s, repeat(60, 4)).back(), 1);
    EXPECT_EQ(steps(s, repeat(60, 3) + repeat(20, 1) + repeat(60, 3)).back(), 0);
    EXPECT_EQ(steps(s, repeat(500, 40)).back(), kScaleStepCount - 1);
    // Within the band between the two margins nothing moves, either way.
    s.step = 2;
    EXPECT_EQ(steps(s, repeat(30, 200)).back(), 2);
}

TEST(RenderScale, AutomaticStepsUpOnlyWhenTheLargerStepWouldFit) {
    RenderScale s;
    s.adaptive = true;
    s.step = 2;  // half: the next step, 3/4, draws 2.25 x the pixels
    EXPECT_EQ(steps(s, repeat(12, 30)).back(), 1) << "12 ms x 2.25 fits in 0.85 x 33 ms";
    EXPECT_EQ(steps(s, repeat(12, 29)).back(), 2) << "a second's worth of frames first";
    EXPECT_EQ(steps(s, repeat(12, 25) + repeat(20, 1) + repeat(12, 25)).back(), 2) << "20 ms x 2.25 would not fit";
    EXPECT_EQ(steps(s, repeat(12, 60)).back(), 0) << "then 3/4 to full, 1.78 x the pixels";
}

TEST(RenderScale, SoftwareLimitAndTheShowsChoice) {
    struct Row {
        int w, h, limit;
    };
    for (const Row r : {Row{1920, 1080, 2}, Row{1280, 720, 0}, Row{3840, 2160, 3}, Row{1000, 1000, 1}, Row{8192, 8192, 3}})
        EXPECT_EQ(softwareLimitStep(r.w, r.h), r.limit) << r.w << "x" << r.h;

    RenderScale s;
    s.adaptive = s.software = true;
    resetRenderScale(s, 1920, 1080);
    EXPECT_EQ(s.step, 2);
    // Fast frames never lift Automatic above the software limit.
    EXPECT_EQ(steps(s, repeat(1, 100)).back(), 2);
    applyRenderScale(s, ScaleAutomatic, 1920, 1080);
    EXPECT_FLOAT_EQ(s.factor, 0.5f);
    EXPECT_NE(s.why.find("software"), std::string::npos) << s.why;

    // The show's own choice is used as it stands and Automatic's steps leave it alone.
    EXPECT_EQ(steps(s, repeat(500, 20), ScaleFull).back(), 2);
    applyRenderScale(s, ScaleFull, 1920, 1080);
    EXPECT_FLOAT_EQ(s.factor, 1);
    applyRenderScale(s, ScaleThird, 1920, 1080);
    EXPECT_FLOAT_EQ(s.factor, 1.0f / 3);
    // Not adaptive (tests, --full-quality): Automatic is full size; forced full beats every choice.
    RenderScale fixed;
    applyRenderScale(fixed, ScaleAutomatic, 1920, 1080);
    EXPECT_FLOAT_EQ(fixed.factor, 1);
    fixed.forceFull = true;
    applyRenderScale(fixed, ScaleHalf, 1920, 1080);
    EXPECT_FLOAT_EQ(fixed.factor, 1);
}

}  // namespace
}  // namespace zul
