// engine/clip_draw.cpp: one clip's picture on a target: a video, picture or text fitted, cropped,
// flipped and turned, letters cutting a live generator out, then the clip's effects. Main thread,
// the editor's context current.
#include <algorithm>
#include <cmath>

#include "engine/clip_source.h"
#include "engine/effect_fusion.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "media/video_player.h"

namespace zul {

// The width a picture counts as: a layer shown alone on a surface takes that surface's aspect.
static float targetAspect(const Engine& e, int w, int h) {
    const float width = e.layerAspect > 0 ? std::max(1.0f, std::floor(e.layerAspect * h)) : static_cast<float>(w);
    return width / static_cast<float>(std::max(h, 1));
}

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
    if (!text) {
        l = std::clamp(clip.crop[0], 0.0f, 0.45f);
        t = std::clamp(clip.crop[1], 0.0f, 0.45f);
        const float r = std::clamp(clip.crop[2], 0.0f, 0.45f), b = std::clamp(clip.crop[3], 0.0f, 0.45f);
        cw = std::max(1 - l - r, 0.05f);
        ch = std::max(1 - t - b, 0.05f);
        q = clip.rotate & 3;
    }
    float ew = sw * cw, eh = sh * ch;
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

// What the Performance window calls a clip's pass.
static std::string passName(const Engine& e, const Clip& clip) {
    std::string what = clip.name;
    if (clip.kind == KindGenerator || (clip.kind == KindText && clip.fill)) {
        const int g = shownGenerator(e, clip);
        if (g >= 0 && g < kGeneratorCount) what = kEffects[g].name;
    }
    return e.passOwner + ": " + (what.empty() ? "clip" : what);
}

Target* Engine::renderClip(Clip& clip, Target* target, Target* spare) {
    // A generator goes on with the per-pixel effects at the head of the clip's chain in its own
    // draw; the rest of the chain runs after it.
    std::vector<FxSlot*> run;
    size_t rest = 0;
    Program* fused = nullptr;
    if (clip.kind == KindGenerator && fuseEffects) {
        rest = fusedRun(clip.effects, 0, run);
        fused = run.empty() ? nullptr : fusedProgram(*this, shownGenerator(*this, clip), runEffects(run));
        if (!fused) rest = 0;
    }
    if (profile.on) {
        std::string name = passName(*this, clip);
        if (fused)
            for (const FxSlot* s : run) name += " + " + fxLibrary()[s->effect].name;
        beginPass(profile, "clip", name);
    }
    target->bind();
    // A generator's quad writes every pixel (blending is off), so only a clip that may leave some
    // untouched is cleared first.
    const bool generated = clip.kind == KindGenerator || (clip.kind == KindText && clip.fill);
    if (!generated || (!fused && !generator(shownGenerator(*this, clip)))) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (fused) {
        useGenerator(*this, *fused, clip, target->w, target->h);
        setFusedUniforms(*this, *fused, run, target->w, target->h);
        drawQuad();
    } else if (clip.kind == KindText && clip.fill) {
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
            bindTexture(1, 0);
            glActiveTexture(GL_TEXTURE0);
            std::swap(target, spare);
        }
    } else {
        drawSource(clip, target->w, target->h);
    }
    endPass(profile);
    return runChainFrom(*this, clip.effects, rest, target, spare);
}

}  // namespace zul
