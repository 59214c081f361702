// engine/warm_up.cpp: building and first-drawing every program behind the splash, then the
// thumbnails, a slice of time per frame. Main thread, the editor's context current.
#include <algorithm>
#include <chrono>

#include "engine/effects.h"
#include "engine/generators.h"
#include "engine/gl.h"

namespace zul {

int Engine::warmTotal() const { return 2 * kGeneratorCount + static_cast<int>(fxLibrary().size()); }

const char* warmLabel(int position, int effectCount) {
    if (position < kGeneratorCount) return "Building the visuals";
    if (position < kGeneratorCount + effectCount) return "Building the effects";
    return "Drawing previews";
}

// Mesa's software driver generates a program's machine code at its first draw (about 0.2 s), so
// each new program is drawn once into a 1 x 1 target here, behind the splash, with blending off
// as the composition passes draw.
static void firstDraw(const Program* p, Target& probe) {
    if (!p) return;
    probe.ensure(1, 1);
    probe.bind();
    glUseProgram(p->id);
    drawQuad();
}

float Engine::warmUp(double budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const int total = warmTotal();
    const int effects = total - 2 * kGeneratorCount;
    Target probe;
    while (warmPos < total && std::chrono::duration<double>(Clock::now() - start).count() < budget) {
        const int p = warmPos;
        if (p < kGeneratorCount) {
            firstDraw(generator(p), probe);
        } else if (p < kGeneratorCount + effects) {
            firstDraw(fxProgram(p - kGeneratorCount), probe);
        } else {
            drawThumb(p - kGeneratorCount - effects);
        }
        ++warmPos;
        glFlush();
    }
    if (probe.fbo) {
        probe.release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    return std::min(static_cast<float>(warmPos) / static_cast<float>(total), 1.0f);
}

}  // namespace zul
