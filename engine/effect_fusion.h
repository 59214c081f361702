// engine/effect_fusion.h: runs of per-pixel effects (fxPerPixel) drawn in one pass: alone over a
// picture, or in the pass of the generator that makes their input. Each effect of a run starts
// from the 8-bit value a pass of its own would read and rounds what it gives the same way, so a
// fused run draws the picture of its passes. Main thread, the editor's context current.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace zul {

inline constexpr int kFusedMost = 8;  // effects in one fused pass

// The part of every fused source that follows the caller's `in vec2 vTex;` (and its own code):
// defines vec4 fxRun(vec4 c), which takes a colour through every effect of the run (library
// indices, each fxPerPixel), each from and to its 8-bit step. Its uniforms: uFxRes, uFxTime,
// uFxBeats, uFxBeat, uFxLevel, uFxBass, uFxParams and uFxMix (setFusedUniforms).
std::string fusedCode(const std::vector<int>& effects);

// The fragment source of a run (library indices, each fxPerPixel) drawn over uTex.
std::string fusedShader(const std::vector<int>& effects);
// The fragment source of generator `generator` going on with the run in the same draw.
std::string fusedGeneratorShader(int generator, const std::vector<int>& effects);

// The run's program, over uTex when generator < 0, else in that generator's pass; built on first
// use and kept in e.assembled. Null when it fails to build: the caller then draws a pass per
// effect, as before.
Program* fusedProgram(Engine& e, int generator, const std::vector<int>& effects);

// The run that starts at chain[first]: the slots that are on and per-pixel, in order, up to the
// first other slot that is on, at most kFusedMost. Slots that are off inside it are passed over.
// Returns the index of the first slot after the run (`first` when the run is empty).
size_t fusedRun(std::vector<FxSlot>& chain, size_t first, std::vector<FxSlot*>& run);

// The library indices of a run's slots.
std::vector<int> runEffects(const std::vector<FxSlot*>& run);

// Sets the run's uniforms on the program in use, for a picture of w x h.
void setFusedUniforms(Engine& e, Program& p, const std::vector<FxSlot*>& run, int w, int h);

// Engine::runChain from chain[first] on: runs of two or more per-pixel effects in one pass while
// e.fuseEffects, every other slot in a pass of its own.
Target* runChainFrom(Engine& e, std::vector<FxSlot>& chain, size_t first, Target* in, Target* spare);

}  // namespace zul
