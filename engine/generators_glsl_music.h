// engine/generators_glsl_music.h: bodies of the "Music" generators (10 Spectrum, 13 Wave,
// 25 Radial EQ, 27 Glitch, 28 Beat ripple, 37 Mervok Buddy, 45 Scope, 46 LED meter), which follow
// the audio analysis. Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

inline constexpr const char* kBodySpectrum = R"(
    float b = band(uv.x);
    float y = 1.0 - uv.y;
    float on = step(y, b) * step(0.15, fract(uv.x * 8.0));
    return mix(uColA, uColB, y) * on;
)";

inline constexpr const char* kBodyWave = R"(
    float y = 0.5 + 0.3 * sin(uv.x * sc * 0.5 + t * 3.0) * (0.3 + uLevel);
    return mix(uColB * 0.15, uColA, (1.0 - smoothstep(0.0, 0.08, abs(uv.y - y))));
)";

// The dancing figure draws with the functions of kBuddy.
inline constexpr const char* kBodyBuddy = kPlaceholderBody;
inline constexpr const char* kBodyRadialEq = kPlaceholderBody;
inline constexpr const char* kBodyGlitch = kPlaceholderBody;
inline constexpr const char* kBodyBeatRipple = kPlaceholderBody;
inline constexpr const char* kBodyScope = kPlaceholderBody;
inline constexpr const char* kBodyLedMeter = kPlaceholderBody;

}  // namespace zul
