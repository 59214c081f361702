// engine/effect_chain.cpp: runs an effect chain over a picture, ping-ponging between two targets,
// runs of per-pixel effects in one pass (engine/effect_fusion.h), and keeps the previous-frame
// pictures of the effects that read them. Main thread, with the
// editor's context (the one the engine's targets were made in) current.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/effect_fusion.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/gl.h"

namespace zul {

// x mod m for m > 0, also for negative x (x - floor(x / m) * m).
static double wrap(double x, double m) { return x - std::floor(x / m) * m; }

// The slot's own previous-frame target, w x h. Copies of a slot (a copied clip or chain) share
// `prev`; the first of them to run after the copy takes a private copy of the picture, so that
// two copies playing in one frame never read each other's output as their own past.
static Target& ownPrev(FxSlot& slot, int w, int h) {
    if (slot.prev && slot.prev.use_count() > 1) {
        std::shared_ptr<Target> own = makeSharedTarget();
        own->ensure(w, h);
        if (slot.prev->fbo && slot.prev->w == w && slot.prev->h == h) copyTarget(*slot.prev, *own, false);
        slot.prev = std::move(own);
    }
    if (!slot.prev) slot.prev = makeSharedTarget();
    slot.prev->ensure(w, h);
    return *slot.prev;
}

Target* Engine::runChain(std::vector<FxSlot>& chain, Target* in, Target* spare) {
    return runChainFrom(*this, chain, 0, in, spare);
}

Target* runChainFrom(Engine& e, std::vector<FxSlot>& chain, size_t first, Target* in, Target* spare) {
    const std::vector<FxDef>& lib = fxLibrary();
    bool started = false;
    auto start = [&] {
        if (started) return;
        started = true;
        glDisable(GL_BLEND);
        spare->ensure(in->w, in->h);
    };
    std::vector<FxSlot*> run;
    for (size_t i = first; i < chain.size();) {
        // Two or more per-pixel effects in a row: one pass for all of them.
        const size_t after = e.fuseEffects ? fusedRun(chain, i, run) : i;
        Program* fused = run.size() >= 2 && after > i ? fusedProgram(e, -1, runEffects(run)) : nullptr;
        if (fused) {
            start();
            spare->bind();
            if (e.profile.on) {
                std::string names;
                for (const FxSlot* s : run) names += (names.empty() ? "" : " + ") + lib[s->effect].name;
                beginPass(e.profile, "effect", names + " on " + e.passOwner);
            }
            glUseProgram(fused->id);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, in->tex);
            glUniform1i(fused->u("uTex"), 0);
            setFusedUniforms(e, *fused, run, in->w, in->h);
            drawQuad();
            endPass(e.profile);
            std::swap(in, spare);
            i = after;
            continue;
        }
        FxSlot& slot = chain[i++];
        if (!slot.on || slot.effect < 0 || slot.effect >= static_cast<int>(lib.size())) continue;
        Program* prog = e.fxProgram(slot.effect);
        if (!prog) continue;
        const FxDef& def = lib[slot.effect];
        start();
        // Before any binding: making a target binds its framebuffer and its texture.
        Target* prev = def.prev ? &ownPrev(slot, in->w, in->h) : nullptr;
        spare->bind();
        if (e.profile.on) beginPass(e.profile, "effect", def.name + " on " + e.passOwner);
        glUseProgram(prog->id);
        if (prev) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, prev->tex);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, in->tex);
        glUniform1i(prog->u("uTex"), 0);
        glUniform1i(prog->u("uPrev"), prev ? 1 : 0);
        glUniform2f(prog->u("uRes"), static_cast<float>(in->w), static_cast<float>(in->h));
        glUniform1f(prog->u("uTime"), static_cast<float>(wrap(e.time, 10000)));
        glUniform1f(prog->u("uBeats"), static_cast<float>(wrap(e.clock.beat, 4096)));
        glUniform1f(prog->u("uBeat"), e.kick);
        glUniform1f(prog->u("uLevel"), e.level);
        glUniform1f(prog->u("uBass"), e.bass);
        glUniform1f(prog->u("uMix"), std::clamp(e.value(slot.mix, 0, 1), 0.0f, 1.0f));
        float p[kFxMaxParams] = {};
        for (size_t k = 0; k < def.params.size() && k < kFxMaxParams; ++k)
            p[k] = e.value(slot.params[k], def.params[k].min, def.params[k].max);
        glUniform1fv(prog->u("uP"), kFxMaxParams, p);
        drawQuad();
        if (prev) copyTarget(*spare, *prev, false);
        endPass(e.profile);
        std::swap(in, spare);
    }
    return in;
}

}  // namespace zul
