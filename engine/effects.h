// engine/effects.h: the effect library: GPU image filters that run over a clip's, a layer's or
// the composition's picture, chained in effect chains.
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

// Built once on first use, kept for the run; an effect is addressed by its index.
const std::vector<FxDef>& fxLibrary();

}  // namespace zul
