// engine/engine.cpp: the engine's life cycle and per-frame entry points. Programs, clips and
// compositing join here as the engine grows; for now a frame only advances the clock.
#include "engine/engine.h"

#include <algorithm>

#include "engine/effects.h"

namespace zul {

bool Engine::init(std::string*) { return true; }

void Engine::shutdown() {
    for (Program& p : genPrograms) p.release();
    for (Program& p : fxPrograms) p.release();
    for (Program* p : {&mediaProgram, &blendProgram, &mixProgram, &textMaskProgram, &tintProgram})
        p->release();
    for (Target& t : accum) t.release();
    for (Target& t : clipTargets) t.release();
    for (Target& t : thumbs) t.release();
    readTarget.release();
    testTarget.release();
    deleteTexture(logo);
    labels.clear();
    comp.layers.clear();
    output = nullptr;
}

void Engine::update(double dt) {
    frameDt = std::clamp(dt, 0.0, 0.1);
    time += frameDt;
}

void Engine::render() {}

Sources Engine::sources() const {
    Sources s;
    s.comp = output ? output->tex : 0;
    s.layerTex.assign(comp.layers.size(), 0);
    s.layerGain.assign(comp.layers.size(), 1.0f);
    return s;
}

float Engine::warmUp(double) { return 1; }

int Engine::warmTotal() const { return 2 * kGeneratorCount + static_cast<int>(fxLibrary().size()); }

GLname Engine::label(const std::string&, int* w, int* h) {
    if (w) *w = 0;
    if (h) *h = 0;
    return 0;
}

}  // namespace zul
