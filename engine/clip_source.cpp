// engine/clip_source.cpp: draws a clip's own picture, before its effects. Main thread only.
// Generator clips draw here; video, picture and text clips are fitted by Engine::drawMedia.
#include "engine/clip_source.h"

#include <algorithm>
#include <cmath>

#include "engine/gl.h"

namespace zul {

// Decides what a clip shows and puts generator programs in use: shownGenerator lets a
// console-forced generator override the clip's, and generatorReact gives the audio reaction
// amount. drawSource sends generators to drawGenerator and video, picture and text to drawMedia.
// useGenerator sets the uniforms every generator reads from the engine's state at draw time (audio
// level, bands, layer aspect, dance values), so it must run right before the quad is drawn.
static constexpr double kClockWrap = 1000;  // uClock repeats so float precision holds

// An out-of-range console value, such as -1, counts as no override, so the clip's own generator is
// used.
int shownGenerator(const Engine& engine, const Clip& clip) {
    const int forced = engine.consoleGenerator;
    return forced >= 0 && forced < kGeneratorCount ? forced : clip.generator;
}

float generatorReact(const Engine& engine, const Clip& clip) {
    if (!engine.audio.running) return 0;
    // The console overrides only when it holds 0 or more. The result is then clamped, so a console
    // value of 1.7 gives 1.
    const float react = engine.consoleReact >= 0 ? engine.consoleReact : engine.value(clip.react, 0, 1);
    return std::clamp(react, 0.0f, 1.0f);
}

void Engine::drawSource(Clip& clip, int w, int h) {
    switch (clip.kind) {
        case KindGenerator: drawGenerator(clip, w, h); break;
        case KindVideo:
        case KindImage:
        case KindText: drawMedia(clip, w, h); break;  // engine/clip_draw.cpp
        default: break;  // empty clips draw nothing
    }
}

void Engine::drawGenerator(const Clip& clip, int w, int h) {
    Program* p = generator(shownGenerator(*this, clip));
    // A generator whose program is missing draws nothing and leaves the target as it was.
    if (!p) return;
    useGenerator(*this, *p, clip, w, h);
    drawQuad();
}

void useGenerator(Engine& e, Program& program, const Clip& clip, int w, int h) {
    const int g = shownGenerator(e, clip);
    Program* p = &program;
    glUseProgram(p->id);
    glUniform1f(p->u("uTime"), static_cast<float>(clip.genTime));
    glUniform3f(p->u("uColA"), clip.colorA[0], clip.colorA[1], clip.colorA[2]);
    glUniform3f(p->u("uColB"), clip.colorB[0], clip.colorB[1], clip.colorB[2]);
    glUniform1f(p->u("uScale"), e.value(clip.scale, 0, 1));
    glUniform1f(p->u("uLevel"), e.level);
    glUniform1f(p->u("uBass"), e.bass);
    glUniform1f(p->u("uBeat"), e.kick);
    glUniform1fv(p->u("uBands"), static_cast<int>(e.bands.size()), e.bands.data());
    glUniform1f(p->u("uReact"), generatorReact(e, clip));
    glUniform1f(p->u("uOpacity"), 1);
    glUniform1f(p->u("uGain"), 1);
    // The mask and shape options are zeroed so a generator fills the whole picture.
    for (const char* off : {"uFeather", "uMask", "uShape", "uPolyN"}) glUniform1f(p->u(off), 0);
    glUniform1f(p->u("uRing"), 0.2f);
    glUniform1f(p->u("uEffect"), static_cast<float>(g));
    glUniform4f(p->u("uCrop"), 0, 0, 1, 1);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The antialiasing width is 1.5 pixels on the shorter side: at 1920x1080 that is 1.5/1080,
    // about 0.0014.
    glUniform1f(p->u("uAA"), 1.5f / std::min(fw, fh));
    // A layer shown alone on a surface takes that surface's aspect rather than the target's.
    glUniform1f(p->u("uAspect"), e.layerAspect > 0 ? e.layerAspect : fw / fh);
    if (g == kDancingFigure) {
        e.ensureLogo();
        // The logo goes on unit 1 and unit 0 is made active again, so later binds still land on
        // unit 0.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, e.logo);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(p->u("uLogo"), 1);
        glUniform1f(p->u("uDance"), static_cast<float>(e.dance.phase));
        glUniform1f(p->u("uKick"), e.dance.springPos);
        glUniform1f(p->u("uEnergy"), e.dance.energy);
        // The engine time is wrapped to stay below 1000: for example, 1234.5 seconds becomes
        // 234.5.
        glUniform1f(p->u("uClock"), static_cast<float>(std::fmod(e.time, kClockWrap)));
    }
}

}  // namespace zul
