// engine/effect_chain.cpp: runs an effect chain over a picture, ping-ponging between two targets,
// and keeps the previous-frame pictures of the effects that read them. Main thread, with the
// editor's context (the one the engine's targets were made in) current.
#include <algorithm>
#include <cmath>
#include <memory>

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
    const std::vector<FxDef>& lib = fxLibrary();
    bool started = false;
    for (FxSlot& slot : chain) {
        if (!slot.on || slot.effect < 0 || slot.effect >= static_cast<int>(lib.size())) continue;
        Program* prog = fxProgram(slot.effect);
        if (!prog) continue;
        const FxDef& def = lib[slot.effect];
        if (!started) {
            started = true;
            glDisable(GL_BLEND);
            spare->ensure(in->w, in->h);
        }
        // Before any binding: making a target binds its framebuffer and its texture.
        Target* prev = def.prev ? &ownPrev(slot, in->w, in->h) : nullptr;
        spare->bind();
        if (profile.on) beginPass(profile, "effect", def.name + " on " + passOwner);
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
        glUniform1f(prog->u("uTime"), static_cast<float>(wrap(time, 10000)));
        glUniform1f(prog->u("uBeats"), static_cast<float>(wrap(clock.beat, 4096)));
        glUniform1f(prog->u("uBeat"), kick);
        glUniform1f(prog->u("uLevel"), level);
        glUniform1f(prog->u("uBass"), bass);
        glUniform1f(prog->u("uMix"), std::clamp(value(slot.mix, 0, 1), 0.0f, 1.0f));
        float p[kFxMaxParams] = {};
        for (size_t i = 0; i < def.params.size() && i < kFxMaxParams; ++i)
            p[i] = value(slot.params[i], def.params[i].min, def.params[i].max);
        glUniform1fv(prog->u("uP"), kFxMaxParams, p);
        drawQuad();
        if (prev) copyTarget(*spare, *prev, false);
        endPass(profile);
        std::swap(in, spare);
    }
    return in;
}

}  // namespace zul
