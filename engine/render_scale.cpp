// engine/render_scale.cpp: see render_scale.h. Main thread, no OpenGL.
#include "engine/render_scale.h"

#include <algorithm>
#include <cstdio>

namespace zul {

// Four frames in a row over budget step down. Between the 1.15 and 0.85 margins, a frame time
// changes nothing, which keeps the step from flickering.
static constexpr int kSlowFramesToStep = 4;
static constexpr double kSlowMargin = 1.15;
static constexpr double kFastMargin = 0.85;
static constexpr double kFastSecondsToStep = 1.0;
// Frames needed to step up are a second's worth but at least 20. At 30 fps that is 30 frames; at
// 10 fps it is 20.
static constexpr int kFastFramesLeast = 20;

const char* renderScaleLabel(int choice) {
    static const char* const kLabels[kRenderScaleChoices] = {"Automatic", "Full", "3/4", "Half", "A third"};
    // Out-of-range choices clamp: 7 gives "A third" and -1 gives "Automatic".
    return kLabels[std::clamp(choice, 0, kRenderScaleChoices - 1)];
}

// Returns the first, largest step whose scaled picture fits. For 1920 x 1080, 0.75 gives 1440 x
// 810 = 1,166,400, over 921,600; 0.5 gives 518,400, so the result is step 2. If none fits, the
// result is the smallest step.
int softwareLimitStep(int w, int h) {
    for (int i = 0; i < kScaleStepCount; ++i) {
        const double pixels = static_cast<double>(w) * kScaleSteps[i] * h * kScaleSteps[i];
        if (pixels <= kSoftwarePixelLimit + 0.5) return i;
    }
    return kScaleStepCount - 1;
}

static int topStep(const RenderScale& s, int w, int h) { return s.software ? softwareLimitStep(w, h) : 0; }

void resetRenderScale(RenderScale& s, int w, int h) {
    s.step = topStep(s, w, h);
    s.slowFrames = s.fastFrames = 0;
}

void noteFrameTime(RenderScale& s, int choice, double seconds, int w, int h) {
    s.lastFrame = seconds;
    const int top = topStep(s, w, h);
    s.step = std::clamp(s.step, top, kScaleStepCount - 1);
    // Outside adaptive Automatic, the counters reset, so a later switch to Automatic starts
    // counting afresh.
    if (!s.adaptive || s.forceFull || choice != ScaleAutomatic || seconds <= 0) {
        s.slowFrames = s.fastFrames = 0;
        return;
    }
    const double budget = 1.0 / std::max(s.targetFps, 1.0);
    if (seconds > budget * kSlowMargin) {
        s.fastFrames = 0;
        if (++s.slowFrames >= kSlowFramesToStep && s.step < kScaleStepCount - 1) {
            ++s.step;
            s.slowFrames = 0;
        }
        return;
    }
    s.slowFrames = 0;
    // Already at the top step allowed, there is nothing to rise to.
    if (s.step <= top) {
        s.fastFrames = 0;
        return;
    }
    // Generators cost about their pixel count: the next larger step multiplies it by this.
    const double r = kScaleSteps[s.step - 1] / kScaleSteps[s.step];
    const int framesNeeded = std::max(kFastFramesLeast, static_cast<int>(kFastSecondsToStep / budget));
    if (seconds * r * r < budget * kFastMargin) {
        if (++s.fastFrames >= framesNeeded) {
            --s.step;
            s.fastFrames = 0;
        }
    } else {
        s.fastFrames = 0;
    }
}

void applyRenderScale(RenderScale& s, int choice, int w, int h) {
    char text[160];
    if (s.forceFull) {
        s.factor = 1;
        s.why = "Full: an offline picture always draws at full size";
        return;
    }
    if (choice != ScaleAutomatic) {
        // An explicit choice maps to step choice - 1: Half (3) gives step 2, factor 0.5.
        const int step = std::clamp(choice - 1, 0, kScaleStepCount - 1);
        s.factor = kScaleSteps[step];
        std::snprintf(text, sizeof text, "%s: set in the show's composition settings", renderScaleLabel(choice));
        s.why = text;
        return;
    }
    if (!s.adaptive) {
        s.factor = 1;
        s.why = "Full: Automatic is off for this run (full quality)";
        return;
    }
    const int top = topStep(s, w, h);
    s.step = std::clamp(s.step, top, kScaleStepCount - 1);
    s.factor = kScaleSteps[s.step];
    const char* label = renderScaleLabel(s.step + 1);
    // Only a software renderer sitting at its own cap, below full size, gets the limit message.
    if (s.step == top && s.software && top > 0) {
        std::snprintf(text, sizeof text, "Automatic: %s, the software renderer's limit of 1280 x 720", label);
    } else if (s.step == 0) {
        std::snprintf(text, sizeof text, "Automatic: Full, the show holds %.0f fps", s.targetFps);
    } else {
        std::snprintf(text, sizeof text, "Automatic: %s to hold %.0f fps (last frame %.0f ms)", label, s.targetFps,
                      s.lastFrame * 1000);
    }
    s.why = text;
}

}  // namespace zul
