// engine/thumbnails.cpp: the generators' thumbnails, drawn once with the reactions quiet, and the
// picture the deck shows for any clip. Main thread, the editor's context current.
#include "engine/generators.h"
#include "engine/gl.h"
#include "media/video_player.h"

namespace zul {

// Returns the current values and zeroes them by restoring a default Reactions; pair each call with
// restoreReactions.
Reactions quietReactions(Engine& engine) {
    Reactions saved{engine.level,       engine.bass,           engine.bands,          engine.beatHit, engine.kick,
                    engine.consoleGenerator, engine.consoleSpeed, engine.consoleReact};
    restoreReactions(engine, Reactions{});
    return saved;
}

void restoreReactions(Engine& engine, const Reactions& saved) {
    engine.level = saved.level;
    engine.bass = saved.bass;
    engine.bands = saved.bands;
    engine.beatHit = saved.beatHit;
    engine.kick = saved.kick;
    engine.consoleGenerator = saved.consoleGenerator;
    engine.consoleSpeed = saved.consoleSpeed;
    engine.consoleReact = saved.consoleReact;
}

// Gives 0 until that thumbnail has been drawn.
GLname Engine::genThumb(int index) const {
    if (index < 0 || index >= kGeneratorCount || !thumbDrawn[index]) return 0;
    return thumbs[index].tex;
}

void Engine::drawThumb(int index) {
    // The flag is set before drawing, so each thumbnail is attempted once.
    if (index < 0 || index >= kGeneratorCount || thumbDrawn[index]) return;
    thumbDrawn[index] = true;
    Target& target = thumbs[index];
    target.ensure(kThumbWidth, kThumbHeight);
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Clip clip;
    setGenerator(clip, index);
    // A fixed time of 7 makes each thumbnail the same picture on every run.
    clip.genTime = 7;
    clip.react = Param{0};  // no audio reaction, even while the audio input runs
    const Reactions saved = quietReactions(*this);
    // Blending is on only for this draw, and is turned back off before returning as render
    // expects.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawSource(clip, kThumbWidth, kThumbHeight);
    glDisable(GL_BLEND);
    restoreReactions(*this, saved);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Engine::drawMissingThumbs(int most) {
    // Draws at most `most` missing thumbnails, lowest index first.
    for (int i = 0; i < kGeneratorCount && most > 0; ++i) {
        if (thumbDrawn[i]) continue;
        drawThumb(i);
        --most;
    }
}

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

}  // namespace zul
