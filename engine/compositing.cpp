// engine/compositing.cpp: the frame's picture: every visible layer's clip (and the clip it fades
// from) through its effects, blended in list order onto an accumulator, then the composition's
// effects, the console tint and the test pattern; and what the outputs draw from. Main thread, the
// editor's context current.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/composite_glsl.h"
#include "engine/effect_fusion.h"
#include "engine/effects.h"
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

// Clips the render scale applies to: generators and letters cut out of one. Pictures and videos
// keep their own detail.
static bool drawnAtScale(const Clip* c) {
    return !c || c->kind == KindGenerator || (c->kind == KindText && c->fill);
}

// The one-pass composite program for n layers (1..kCompositeLayers): uL0.. blended in order. A
// layer whose bit is set in `fullSize` is as large as the target and is read texel by texel (no
// filtering to run); the others, drawn at the render scale, are sampled with linear filtering.
// With `effects`, the draw goes on with that run of per-pixel effects (the composition's).
static std::string compositeShader(int n, unsigned fullSize, const std::vector<int>& effects = {}) {
    std::string src = std::string(kCompositeHead) + kBlendFunctions;
    for (int i = 0; i < n; ++i) src += "uniform sampler2D uL" + std::to_string(i) + ";\n";
    if (!effects.empty()) src += fusedCode(effects);
    src += "void main() {\n    ivec2 px = ivec2(gl_FragCoord.xy);\n";
    src += "    vec3 c = uHasBase != 0 ? texelFetch(uBase, px, 0).rgb : vec3(0.0);\n";
    for (int i = 0; i < n; ++i) {
        const std::string l = "uL" + std::to_string(i);
        const std::string read = fullSize & (1u << i) ? "texelFetch(" + l + ", px, 0)" : "texture(" + l + ", vTex)";
        src += "    c = blendOnto(c, " + read + ", uMode[" + std::to_string(i) + "], uOpacity[" + std::to_string(i) + "]);\n";
    }
    src += effects.empty() ? "    fragColor = vec4(c, 1.0);\n}\n" : "    fragColor = fxRun(vec4(c, 1.0));\n}\n";
    return src;
}

Program* Engine::compositeProgram(int n) {
    if (n < 1 || n > kCompositeLayers) return nullptr;
    Program& p = compositePrograms[n - 1];
    if (!p.id && !compositeTried[n - 1]) {
        compositeTried[n - 1] = true;
        std::string log;
        if (!buildProgram(p, kQuadVertexShader, compositeShader(n, 0), &log)) {
            ++buildFailures;
            buildErrors += "composite " + std::to_string(n) + ": " + log.substr(0, kBuildLogChars) + "\n";
        }
    }
    return p.id ? &p : nullptr;
}

// The composite of n layers for these full-size layers, going on with `effects`: null when that
// does not build. Without effects, compositeProgram(n) stands in for a variant that does not.
static Program* compositeVariant(Engine& e, int n, unsigned fullSize, const std::vector<int>& effects) {
    if (n < 1 || n > kCompositeLayers) return nullptr;
    if (fullSize == 0 && effects.empty()) return e.compositeProgram(n);
    std::string key = "composite " + std::to_string(n) + " " + std::to_string(fullSize);
    for (int index : effects) key += " " + std::to_string(index);
    AssembledProgram& a = e.assembled[key];
    if (!a.tried) {
        a.tried = true;
        std::string log;
        buildProgram(a.program, kQuadVertexShader, compositeShader(n, fullSize, effects), &log);
    }
    if (a.program.id) return &a.program;
    return effects.empty() ? e.compositeProgram(n) : nullptr;
}

// Blends the layers' pictures over opaque black into `acc`, kCompositeLayers at a time (a later
// draw reads the accumulation so far from `spare`'s swap). Falls back to a pass per layer when a
// program is missing or onePass is off. Returns the target holding the result.
Target* Engine::compositeLayers(const std::vector<LayerPicture>& pics, Target* acc, Target* spare,
                                const std::vector<FxSlot*>& then, bool* applied) {
    glDisable(GL_BLEND);
    if (applied) *applied = false;
    if (pics.empty()) {
        acc->bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return acc;
    }
    bool based = false;
    for (size_t first = 0; first < pics.size();) {
        const int n = static_cast<int>(std::min<size_t>(pics.size() - first, onePass ? kCompositeLayers : 1));
        unsigned fullSize = 0;
        if (onePass)
            for (int i = 0; i < n; ++i)
                if (pics[first + i].w == acc->w && pics[first + i].h == acc->h) fullSize |= 1u << i;
        Program* p = onePass ? compositeVariant(*this, n, fullSize, {}) : nullptr;
        // The last draw goes on with the composition's leading per-pixel effects when it can.
        Program* fused = onePass && p && !then.empty() && first + n == pics.size()
                             ? compositeVariant(*this, n, fullSize, runEffects(then))
                             : nullptr;
        if (fused) p = fused;
        if (!p) {  // the pass per layer: reads the accumulation and writes the next
            if (!based) {
                acc->bind();
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                based = true;
            }
            const LayerPicture& l = pics[first];
            spare->bind();
            if (profile.on) beginPass(profile, "layer", l.name + " (blend)");
            Program& b = blendProgram;
            glUseProgram(b.id);
            glUniform1i(b.u("uBase"), 0);
            glUniform1i(b.u("uLayer"), 1);
            glUniform1f(b.u("uOpacity"), l.opacity);
            glUniform1i(b.u("uMode"), l.mode);
            bindTexture(0, acc->tex);
            bindTexture(1, l.tex);
            drawQuad();
            endPass(profile);
            std::swap(acc, spare);
            ++first;
            continue;
        }
        Target* into = based ? spare : acc;
        into->bind();
        if (profile.on) {
            std::string name = "blend of " + std::to_string(n) + " layers";
            if (fused)
                for (const FxSlot* s : then) name += " + " + fxLibrary()[s->effect].name;
            beginPass(profile, "composition", name);
        }
        glUseProgram(p->id);
        glUniform1i(p->u("uHasBase"), based ? 1 : 0);
        glUniform1i(p->u("uBase"), 0);
        bindTexture(0, based ? acc->tex : blank);
        int modes[kCompositeLayers] = {};
        float opacity[kCompositeLayers] = {};
        for (int i = 0; i < n; ++i) {
            const LayerPicture& l = pics[first + i];
            modes[i] = l.mode;
            opacity[i] = l.opacity;
            glUniform1i(p->u("uL" + std::to_string(i)), i + 1);
            bindTexture(i + 1, l.tex);
        }
        glUniform1iv(p->u("uMode"), n, modes);
        glUniform1fv(p->u("uOpacity"), n, opacity);
        if (fused) {
            setFusedUniforms(*this, *p, then, into->w, into->h);
            if (applied) *applied = true;
        }
        drawQuad();
        endPass(profile);
        for (int i = n; i >= 1; --i) bindTexture(i, 0);
        glActiveTexture(GL_TEXTURE0);
        if (based) std::swap(acc, spare);
        based = true;
        first += n;
    }
    return acc;
}

void Engine::render() {
    glDisable(GL_BLEND);
    drawMissingThumbs(2);
    glDisable(GL_BLEND);
    const int W = std::clamp(comp.width, 64, 8192), H = std::clamp(comp.height, 64, 8192);
    for (Target& t : accum) t.ensure(W, H);
    for (Target& t : clipTargets) t.ensure(W, H);
    applyRenderScale(quality, comp.renderScale, W, H);
    const int sw = std::max(1, static_cast<int>(std::lround(W * quality.factor)));
    const int sh = std::max(1, static_cast<int>(std::lround(H * quality.factor)));
    if (quality.factor < 1) {
        for (Target& t : scaledTargets) t.ensure(sw, sh);
    } else {
        for (Target& t : scaledTargets) t.release();
    }
    if (!blank) {
        const uint8_t none[4] = {0, 0, 0, 0};
        blank = makeTexture(1, 1, none, false);
    }
    layerNeeded.resize(comp.layers.size(), false);
    for (size_t k = comp.layers.size(); k < layerPairs.size(); ++k)
        for (Target& t : layerPairs[k]) t.release();
    layerPairs.resize(comp.layers.size());

    std::vector<LayerPicture> pics;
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
        // A layer whose clips are all generators draws at the render scale; the composite samples
        // its smaller picture with linear filtering. Each layer keeps its own pair of targets, so
        // every picture is still there when the one-pass composite reads them all.
        const bool small = quality.factor < 1 && drawnAtScale(now) && drawnAtScale(old);
        auto& scratch = small ? scaledTargets : clipTargets;
        std::array<Target, 2>& pair = layerPairs[k];
        for (Target& t : pair) t.ensure(small ? sw : W, small ? sh : H);
        Target *C = &pair[0], *D = &pair[1], *E = &scratch[2], *F = &scratch[3];
        passOwner = layer.name;
        layerAspect = layer.aspect;
        Target* fresh = now ? renderClip(*now, C, D) : nullptr;
        Target* picture = fresh;
        if (old) {
            Target* faded = renderClip(*old, E, F);
            Target* into = fresh == C ? D : C;
            into->bind();
            if (profile.on) beginPass(profile, "layer", layer.name + " (transition)");
            Program& p = mixProgram;
            glUseProgram(p.id);
            glUniform1i(p.u("uNew"), 0);
            glUniform1i(p.u("uOld"), 1);
            glUniform1f(p.u("uT"), layer.progress);
            bindTexture(0, fresh ? fresh->tex : blank);
            bindTexture(1, faded->tex);
            drawQuad();
            endPass(profile);
            bindTexture(1, 0);
            glActiveTexture(GL_TEXTURE0);
            picture = into;
        }
        layerAspect = 0;
        Target* L = runChain(layer.effects, picture, picture == C ? D : C);
        if (needed) copyTarget(*L, *layer.target, L->w != layer.target->w || L->h != layer.target->h);
        if (!layer.inComp) continue;
        pics.push_back({L->tex, layer.blend, v, layer.name, L->w, L->h});
    }

    std::vector<FxSlot*> run;
    const size_t rest = fuseEffects ? fusedRun(comp.effects, 0, run) : 0;
    bool applied = false;
    Target* acc = compositeLayers(pics, &accum[0], &accum[1], run, &applied);
    Target* spare = acc == &accum[0] ? &accum[1] : &accum[0];
    passOwner = "Composition";
    output = runChainFrom(*this, comp.effects, applied ? rest : 0, acc, spare);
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
