// engine/compositing.cpp: the frame's picture: every visible layer's clip (and the clip it fades
// from) through its effects, blended in list order onto an accumulator, then the composition's
// effects, the console tint and the test pattern; and what the outputs draw from. Main thread, the
// editor's context current.
#include <algorithm>

#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"

namespace zul {

static constexpr int kTestGrid = 14;  // the generator the test pattern shows

static Clip* clipAt(Layer& layer, int column) {
    if (column < 0 || column >= static_cast<int>(layer.clips.size())) return nullptr;
    Clip& c = layer.clips[column];
    return c.kind == KindEmpty ? nullptr : &c;
}

void Engine::render() {
    glDisable(GL_BLEND);
    drawMissingThumbs(2);
    glDisable(GL_BLEND);
    const int W = std::clamp(comp.width, 64, 8192), H = std::clamp(comp.height, 64, 8192);
    for (Target& t : accum) t.ensure(W, H);
    for (Target& t : clipTargets) t.ensure(W, H);
    if (!blank) {
        const uint8_t none[4] = {0, 0, 0, 0};
        blank = makeTexture(1, 1, none, false);
    }
    Target* acc = &accum[0];
    Target* spare = &accum[1];
    acc->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    layerNeeded.resize(comp.layers.size(), false);

    Target *C = &clipTargets[0], *D = &clipTargets[1], *E = &clipTargets[2], *F = &clipTargets[3];
    for (int k = 0; k < static_cast<int>(comp.layers.size()); ++k) {
        Layer& layer = comp.layers[k];
        const bool needed = layerNeeded[k];
        if (needed) {
            if (!layer.target) layer.target = makeSharedTarget();
            layer.target->ensure(W, H);
        } else if (!layer.inComp) {
            continue;
        }
        const float v = layerVisibility(k);
        Clip* now = clipAt(layer, layer.active);
        Clip* old = layer.progress < 1 ? clipAt(layer, layer.previous) : nullptr;
        if (v <= 0.001f || (!now && !old)) {
            if (needed) {
                layer.target->bind();
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            continue;
        }
        layerAspect = layer.aspect;
        Target* fresh = now ? renderClip(*now, C, D) : nullptr;
        Target* picture = fresh;
        if (old) {
            Target* faded = renderClip(*old, E, F);
            Target* into = fresh == C ? D : C;
            into->bind();
            Program& p = mixProgram;
            glUseProgram(p.id);
            glUniform1i(p.u("uNew"), 0);
            glUniform1i(p.u("uOld"), 1);
            glUniform1f(p.u("uT"), layer.progress);
            bindTexture(0, fresh ? fresh->tex : blank);
            bindTexture(1, faded->tex);
            drawQuad();
            bindTexture(1, 0);
            glActiveTexture(GL_TEXTURE0);
            picture = into;
        }
        layerAspect = 0;
        Target* L = runChain(layer.effects, picture, picture == C ? D : C);
        if (needed) copyTarget(*L, *layer.target, false);
        if (!layer.inComp) continue;
        spare->bind();
        Program& p = blendProgram;
        glUseProgram(p.id);
        glUniform1i(p.u("uBase"), 0);
        glUniform1i(p.u("uLayer"), 1);
        glUniform1f(p.u("uOpacity"), v);
        glUniform1i(p.u("uMode"), layer.blend);
        bindTexture(0, acc->tex);
        bindTexture(1, L->tex);
        drawQuad();
        bindTexture(1, 0);
        glActiveTexture(GL_TEXTURE0);
        std::swap(acc, spare);
    }

    output = runChain(comp.effects, acc, spare);
    if (consoleTint.on) {
        Target* into = output == &accum[0] ? &accum[1] : &accum[0];
        into->bind();
        Program& p = tintProgram;
        glUseProgram(p.id);
        glUniform1i(p.u("uTex"), 0);
        glUniform3f(p.u("uTint"), consoleTint.color[0], consoleTint.color[1], consoleTint.color[2]);
        bindTexture(0, output->tex);
        drawQuad();
        output = into;
    }
    if (testPatternOn) {
        testTarget.ensure(1280, 720);
        testTarget.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Clip grid;
        grid.kind = KindGenerator;
        grid.generator = kTestGrid;
        grid.genTime = time * 0.2;
        grid.react = Param{0};  // a quiet room must not dim the grid while the audio input runs
        const Reactions saved = quietReactions(*this);
        drawSource(grid, testTarget.w, testTarget.h);
        restoreReactions(*this, saved);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Sources Engine::sources() const {
    Sources s;
    s.comp = output ? output->tex : 0;
    s.gain = masterGain();
    const size_t n = comp.layers.size();
    s.layerTex.assign(n, 0);
    s.layerGain.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Layer& layer = comp.layers[i];
        if (i < layerNeeded.size() && layerNeeded[i] && layer.target) s.layerTex[i] = layer.target->tex;
        s.layerGain[i] = s.gain * layerVisibility(static_cast<int>(i));
    }
    s.testPattern = testPatternOn ? testTarget.tex : 0;
    return s;
}

GLname Engine::testPattern() const { return testTarget.tex; }

}  // namespace zul
