// engine/render_scale.h: how many pixels the generators draw: the show's own choice, the steps
// "Automatic" takes to hold a frame rate, and the limit of a software renderer. Pure logic, main
// thread; the engine applies the factor when it sizes a generator's targets.
#pragma once

#include <string>

namespace zul {

// The composition's renderScale setting, as stored in the show.
enum RenderScaleChoice { ScaleAutomatic = 0, ScaleFull, ScaleThreeQuarters, ScaleHalf, ScaleThird };
inline constexpr int kRenderScaleChoices = 5;
// The steps "Automatic" moves between, largest first; a third is the floor.
inline constexpr float kScaleSteps[4] = {1.0f, 0.75f, 0.5f, 1.0f / 3.0f};
inline constexpr int kScaleStepCount = 4;
// The picture a software renderer draws a generator at, at most: 1280 x 720.
inline constexpr long kSoftwarePixelLimit = 1280L * 720;

struct RenderScale {
    // Set by the program: "Automatic" may step down to hold targetFps. Off in tests and in every
    // offline picture, where Automatic means full size.
    bool adaptive = false;
    // A software renderer was found: Automatic starts at, and never rises above, the step that keeps
    // a generator within kSoftwarePixelLimit.
    bool software = false;
    // --render, --shots and offline recordings: full size whatever the show asks.
    bool forceFull = false;
    double targetFps = 30;

    int step = 0;          // the automatic step in use, index into kScaleSteps
    int slowFrames = 0;    // consecutive frames over the budget
    int fastFrames = 0;    // consecutive frames with room for the next larger step
    double lastFrame = 0;  // seconds, the last frame noted
    float factor = 1;      // in use this frame: the generators' size over the composition's
    std::string why;       // what chose `factor`, for the Performance window and the Inspector
};

// The label of a choice: "Automatic", "Full", "3/4", "Half", "A third".
const char* renderScaleLabel(int choice);
// The largest step whose w x h generator picture stays within kSoftwarePixelLimit.
int softwareLimitStep(int w, int h);
// Back to the largest step allowed, as when a show is opened.
void resetRenderScale(RenderScale& s, int w, int h);
// Notes how long the last frame took (wall clock, seconds) and steps Automatic down after a few
// frames over 1.15 x the budget, up after a second's worth of frames that would fit the next
// larger step within 0.85 x the budget. Only while adaptive and the choice is Automatic.
void noteFrameTime(RenderScale& s, int choice, double seconds, int w, int h);
// Sets `factor` and `why` for this frame from the show's choice and the automatic step.
void applyRenderScale(RenderScale& s, int choice, int w, int h);

}  // namespace zul
