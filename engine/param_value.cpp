// engine/param_value.cpp: the value in use of an animatable parameter, modulated by the tempo
// clock, the audio analysis or a random step per cycle. Main thread.
#include <cmath>

#include "engine/engine.h"

namespace zul {

float Engine::wave(const Param& p) const {
    if (p.mode == ModOff) return 0;
    const double x = clock.beat / std::max(p.beats, 0.0625f);
    const double f = fract(x);
    switch (p.mode) {
        case ModSine: return static_cast<float>(0.5 * std::sin(2 * M_PI * f));
        case ModSaw: return static_cast<float>(f - 0.5);
        case ModSquare: return f < 0.5 ? 0.5f : -0.5f;
        case ModRandom: return static_cast<float>(fract(std::sin(std::floor(x) * 12.9898) * 43758.5453) - 0.5);
        case ModLevel: return level;
        case ModBass: return bass;
        case ModBeat: return kick;
        default: return 0;
    }
}

float Engine::value(const Param& p, float lo, float hi) const {
    float v = p.v;
    if (p.mode != ModOff) v += (hi - lo) * p.depth * wave(p);
    return v < lo ? lo : std::min(v, hi);
}

}  // namespace zul
