// engine/effects.h: the effect library: GPU image filters that run over a clip's, a layer's or
// the composition's picture, chained in effect chains (Engine::runChain). The table is
// process-wide and immutable; programs and chains are the engine's (main thread).
#pragma once

#include <string>
#include <vector>

namespace zul {

struct FxParamDef {
    std::string name;
    float min = 0, max = 1, def = 0;
};

struct FxDef {
    std::string name;   // unique; the key in show files
    std::string group;
    std::vector<FxParamDef> params;  // at most 6 are used
    std::string glsl;   // defines vec4 fx(vec2 t)
    bool prev = false;  // reads the previous frame through uPrev
};

inline constexpr int kFxMaxParams = 6;

// The start of every effect program: uniforms and the helpers src, srcM, hash, luma, rgb2hsv,
// hsv2rgb, aspect and stored (the 8-bit step of a colour) that the effects' code may call.
extern const char* const kFxHeader;

// The uniforms (uRes, uTime, uBeats, uBeat, uLevel, uBass) and helpers of kFxHeader without the
// input, uMix and uP: what a fused run of effects shares.
extern const char* const kFxCommon;

// Built once on first use, kept for the run; an effect is addressed by its index.
const std::vector<FxDef>& fxLibrary();
// "Colour", "Blur", "Distort", "Stylize", "Time", "Mask": the order menus list the groups in.
const std::vector<std::string>& fxGroups();
// The fragment source of effect `index`: kFxHeader, its glsl, then the main that mixes the
// result with the input by uMix. Empty for an index out of range.
// A per-pixel effect's program reads its input through stored() and rounds its output the same way.
std::string fxShader(int index);

// Whether effect `index` reads its input only at the pixel it writes (and nothing of the past): a
// run of these can be drawn in one pass with the pass that makes their input.
bool fxPerPixel(int index);

}  // namespace zul
