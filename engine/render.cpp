// engine/render.cpp: the frame's picture: every visible layer's clip (and the clip it fades from)
// through its effects, blended in list order onto an accumulator, then the composition's effects,
// the console tint and the test pattern. Also the engine's fixed programs and its life cycle.
// Main thread, the editor's context current.
// --- Life cycle  --- Clips  --- The frame  --- Hand-over
#include <algorithm>
#include <cmath>

#include "core/paths.h"
#include "engine/clip_source.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/fixed_programs_glsl.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "media/video_player.h"

namespace zul {

static constexpr int kTestGrid = 14;  // the generator the test pattern shows

// --- Life cycle

bool Engine::init(std::string* err) {
    struct Fixed {
        Program* program;
        const char* source;
    };
    const Fixed fixed[] = {{&mediaProgram, kMediaShader},
                           {&blendProgram, kBlendShader},
                           {&mixProgram, kMixShader},
                           {&textMaskProgram, kTextMaskShader},
                           {&tintProgram, kTintShader}};
    for (const Fixed& f : fixed)
        if (!buildProgram(*f.program, kQuadVertexShader, f.source, err)) return false;
    fxPrograms.resize(fxLibrary().size());
    fxTried.resize(fxLibrary().size(), false);
    ensureLogo();
    if (comp.layers.empty())
        for (int i = 0; i < 3; ++i) addLayer();
    ensureGrid();
    return true;
}

void Engine::shutdown() {
    comp.layers.clear();
    labels.clear();
    for (Target& t : accum) t.release();
    for (Target& t : clipTargets) t.release();
    for (Target& t : thumbs) t.release();
    thumbDrawn.fill(false);
    readTarget.release();
    testTarget.release();
    output = nullptr;
    for (Program& p : genPrograms) p.release();
    for (Program& p : fxPrograms) p.release();
    for (Program* p : {&mediaProgram, &blendProgram, &mixProgram, &textMaskProgram, &tintProgram}) p->release();
    deleteTexture(logo);
    deleteTexture(blank);
}

// --- Clips

static void bindTexture(int unit, GLname tex) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex);
}

// The width a picture counts as: a layer shown alone on a surface takes that surface's aspect.
static float targetAspect(const Engine& e, int w, int h) {
    // With layerAspect set, the width comes from the height: aspect 1.5 at h 720 gives width 1080
    // and the result 1.5 whatever w is. At 0 the target's own w is used. The floor and the minimum
    // of 1 keep the width at least one pixel.
    const float width = e.layerAspect > 0 ? std::max(1.0f, std::floor(e.layerAspect * h)) : static_cast<float>(w);
    return width / static_cast<float>(std::max(h, 1));
}

// Picks the texture and its size by clip kind. It returns without drawing when there is no texture
// or a side is under one pixel, so the target keeps whatever it was cleared to.
void Engine::drawMedia(Clip& clip, int w, int h) {
    GLname tex = 0;
    int sw = 0, sh = 0;
    if (clip.kind == KindVideo && clip.player) {
        tex = clip.player->texture();
        sw = clip.player->width;
        sh = clip.player->height;
    } else if (clip.kind == KindImage && clip.image) {
        tex = clip.image->id;
        sw = clip.imageWidth;
        sh = clip.imageHeight;
    } else if (clip.kind == KindText) {
        tex = textTexture(clip);
        sw = clip.textWidth;
        sh = clip.textHeight;
    }
    if (!tex || sw < 1 || sh < 1) return;
    const bool text = clip.kind == KindText;
    float l = 0, t = 0, cw = 1, ch = 1;
    int q = 0;
    // Text ignores crop, rotation and flip: it is drawn whole and tinted with colorA.
    if (!text) {
        // Each edge crops at most 45 percent, and each kept fraction is at least 5 percent. A crop
        // of 0.5 clamps to 0.45, and left and right both at 0.45 leave cw = 0.1.
        l = std::clamp(clip.crop[0], 0.0f, 0.45f);
        t = std::clamp(clip.crop[1], 0.0f, 0.45f);
        const float r = std::clamp(clip.crop[2], 0.0f, 0.45f), b = std::clamp(clip.crop[3], 0.0f, 0.45f);
        cw = std::max(1 - l - r, 0.05f);
        ch = std::max(1 - t - b, 0.05f);
        // The & 3 keeps quarter turns modulo 4, so a rotate of 5 gives 1.
        q = clip.rotate & 3;
    }
    float ew = sw * cw, eh = sh * ch;
    // Odd quarter turns swap the sides, so the aspect matches the turned picture: 1920 x 1080 at q
    // = 1 gives ma = 1080 / 1920.
    if (q & 1) std::swap(ew, eh);
    const float ta = targetAspect(*this, w, h);
    const float ma = std::max(1.0f, std::floor(ew)) / std::max(1.0f, std::floor(eh));
    const auto scale = mediaScale(clip, ma, 1, ta, 1);
    Program& p = mediaProgram;
    glUseProgram(p.id);
    glUniform2f(p.u("uScale"), scale[0], scale[1]);
    if (text) {
        glUniform4f(p.u("uTint"), clip.colorA[0], clip.colorA[1], clip.colorA[2], 1);
        glUniform2f(p.u("uFlip"), 0, 0);
    } else {
        glUniform4f(p.u("uTint"), 1, 1, 1, 1);
        glUniform2f(p.u("uFlip"), clip.flipX ? 1.0f : 0.0f, clip.flipY ? 1.0f : 0.0f);
    }
    glUniform4f(p.u("uCrop"), l, t, cw, ch);
    glUniform1i(p.u("uRot"), q);
    glUniform1i(p.u("uTex"), 0);
    bindTexture(0, tex);
    drawQuad();
}

// Clears target to transparent, draws the clip, then runs its effects, using spare as the second
// buffer. The return is whichever target holds the result, not necessarily `target`.
Target* Engine::renderClip(Clip& clip, Target* target, Target* spare) {
    target->bind();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The generator fills target. Then textMaskProgram reads target and the letters and writes
    // into spare. The swap makes target name the masked picture for the effect chain.
    if (clip.kind == KindText && clip.fill) {
        // The letters cut a live generator out: without letters the generator shows whole.
        const GLname letters = textTexture(clip);
        drawGenerator(clip, target->w, target->h);
        if (letters) {
            spare->ensure(target->w, target->h);
            spare->bind();
            const float ta = targetAspect(*this, target->w, target->h);
            const float ma = static_cast<float>(std::max(clip.textWidth, 1)) / std::max(clip.textHeight, 1);
            const auto scale = mediaScale(clip, ma, 1, ta, 1);
            Program& p = textMaskProgram;
            glUseProgram(p.id);
            glUniform1i(p.u("uTex"), 0);
            glUniform1i(p.u("uText"), 1);
            glUniform2f(p.u("uScale"), scale[0], scale[1]);
            bindTexture(0, target->tex);
            bindTexture(1, letters);
            drawQuad();
            // Unbinds unit 1 and returns to unit 0, which the single-texture passes that follow
            // assume.
            bindTexture(1, 0);
            glActiveTexture(GL_TEXTURE0);
            std::swap(target, spare);
        }
    } else {
        drawSource(clip, target->w, target->h);
    }
    return runChain(clip.effects, target, spare);
}

// --- The frame

static Clip* clipAt(Layer& layer, int column) {
    // Negative or out-of-range columns and empty slots all give null.
    if (column < 0 || column >= static_cast<int>(layer.clips.size())) return nullptr;
    Clip& c = layer.clips[column];
    return c.kind == KindEmpty ? nullptr : &c;
}

// Scales the whole of `from` onto the whole of `to` with the given filter, then leaves the default
// framebuffer bound.
static void copyTarget(const Target& from, const Target& to, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.fbo);
    glBlitFramebuffer(0, 0, from.w, from.h, 0, 0, to.w, to.h, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Engine::render() {
    glDisable(GL_BLEND);
    // At most two missing generator thumbnails per frame. Blending is switched off on both sides
    // because the passes below replace pixels and do their mixing in shaders.
    drawMissingThumbs(2);
    glDisable(GL_BLEND);
    // Each side is clamped to 64..8192, so 10000 x 50 becomes 8192 x 64.
    const int W = std::clamp(comp.width, 64, 8192), H = std::clamp(comp.height, 64, 8192);
    for (Target& t : accum) t.ensure(W, H);
    for (Target& t : clipTargets) t.ensure(W, H);
    // A 1 x 1 transparent texture, made once, that takes the new clip's place when a fade has only
    // an old clip.
    if (!blank) {
        const uint8_t none[4] = {0, 0, 0, 0};
        blank = makeTexture(1, 1, none, false);
    }
    // acc and spare ping-pong. Each layer blends acc with its picture into spare and the two swap,
    // because a pass cannot read the texture it writes.
    Target* acc = &accum[0];
    Target* spare = &accum[1];
    acc->bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Resizing adds false for new layers and keeps the flags of existing ones.
    layerNeeded.resize(comp.layers.size(), false);

    // C/D hold the new clip and its working buffer, and E/F the clip faded from, so both pictures
    // exist at once for the mix.
    Target *C = &clipTargets[0], *D = &clipTargets[1], *E = &clipTargets[2], *F = &clipTargets[3];
    for (int k = 0; k < static_cast<int>(comp.layers.size()); ++k) {
        Layer& layer = comp.layers[k];
        // A needed layer has its own picture handed over by sources(). It is drawn even when it is
        // not part of the composition.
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
        // A needed layer with nothing to show is cleared to transparent, so its handed-over
        // texture does not keep an older picture.
        if (v <= 0.001f || (!now && !old)) {
            if (needed) {
                layer.target->bind();
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            continue;
        }
        // The layer's aspect applies only while its clips draw. It is reset to 0 before the
        // layer's own effects run.
        layerAspect = layer.aspect;
        Target* fresh = now ? renderClip(*now, C, D) : nullptr;
        Target* picture = fresh;
        if (old) {
            Target* faded = renderClip(*old, E, F);
            // The mix writes into whichever of C/D does not hold fresh; with no new clip that is
            // C.
            Target* into = fresh == C ? D : C;
            into->bind();
            Program& p = mixProgram;
            glUseProgram(p.id);
            glUniform1i(p.u("uNew"), 0);
            glUniform1i(p.u("uOld"), 1);
            glUniform1f(p.u("uT"), layer.progress);
            // blank stands in for a missing new clip, so the mix still has two inputs.
            bindTexture(0, fresh ? fresh->tex : blank);
            bindTexture(1, faded->tex);
            drawQuad();
            bindTexture(1, 0);
            glActiveTexture(GL_TEXTURE0);
            picture = into;
        }
        layerAspect = 0;
        Target* L = runChain(layer.effects, picture, picture == C ? D : C);
        // Both targets are W x H, so nearest filtering copies pixels unchanged.
        if (needed) copyTarget(*L, *layer.target, GL_NEAREST);
        if (!layer.inComp) continue;
        spare->bind();
        Program& p = blendProgram;
        glUseProgram(p.id);
        glUniform1i(p.u("uBase"), 0);
        glUniform1i(p.u("uLayer"), 1);
        // Visibility becomes the layer's opacity, and uMode selects the blend.
        glUniform1f(p.u("uOpacity"), v);
        glUniform1i(p.u("uMode"), layer.blend);
        bindTexture(0, acc->tex);
        bindTexture(1, L->tex);
        drawQuad();
        bindTexture(1, 0);
        glActiveTexture(GL_TEXTURE0);
        // After the swap, acc holds the composite so far.
        std::swap(acc, spare);
    }

    output = runChain(comp.effects, acc, spare);
    if (consoleTint.on) {
        // The tint writes into whichever accumulator does not hold the composition's result.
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
    // The test pattern goes into its own 1280 x 720 target, apart from the output. Reactions are
    // quieted while it draws so it ignores the audio, and it runs at a fifth of engine time.
    if (testPatternOn) {
        testTarget.ensure(1280, 720);
        testTarget.bind();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Clip grid;
        grid.kind = KindGenerator;
        grid.generator = kTestGrid;
        grid.genTime = time * 0.2;
        const Reactions saved = quietReactions(*this);
        drawSource(grid, testTarget.w, testTarget.h);
        restoreReactions(*this, saved);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// --- Hand-over

Sources Engine::sources() const {
    Sources s;
    // The composition texture is 0 until a frame has been rendered.
    s.comp = output ? output->tex : 0;
    s.gain = masterGain();
    const size_t n = comp.layers.size();
    s.layerTex.assign(n, 0);
    s.layerGain.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const Layer& layer = comp.layers[i];
        // Only needed layers with a target hand over a texture; all others give 0.
        if (i < layerNeeded.size() && layerNeeded[i] && layer.target) s.layerTex[i] = layer.target->tex;
        // The master gain is scaled by visibility: 0.8 and 0.5 give 0.4.
        s.layerGain[i] = s.gain * layerVisibility(static_cast<int>(i));
    }
    s.testPattern = testPatternOn ? testTarget.tex : 0;
    return s;
}

GLname Engine::testPattern() const { return testTarget.tex; }

// flipped is true only for generator thumbnails. Kinds without a texture give 0.
GLname Engine::clipThumb(Clip& clip, bool* flipped) {
    if (flipped) *flipped = clip.kind == KindGenerator;
    switch (clip.kind) {
        case KindGenerator: return genThumb(clip.generator);
        case KindVideo: return clip.player ? clip.player->texture() : 0;
        case KindImage: return clip.image ? clip.image->id : 0;
        case KindText: return textTexture(clip);
        default: return 0;
    }
}

void Engine::readback(int w, int h, std::vector<uint8_t>& bytes) {
    // The buffer is w x h x 4 zeroed bytes, so callers get black on no output. Negative sizes give
    // an empty buffer.
    bytes.assign(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4, 0);
    if (!output || w <= 0 || h <= 0) return;
    readTarget.ensure(w, h);
    // The output is scaled with linear filtering to the requested size before reading.
    copyTarget(*output, readTarget, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, readTarget.fbo);
    // An alignment of 1 packs rows at exactly w x 4 bytes with no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zul
