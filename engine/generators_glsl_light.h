// engine/generators_glsl_light.h: bodies of the "Light" generators (8 Outline chase, 11 Scan line,
// 12 Sparkle, 18 Electric, 22 Starfield, 24 Lasers, 26 Comets, 29 Radar, 33 Fireworks, 34 Sparkler,
// 50 Spotlights). Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

inline constexpr const char* kBodyScanLine = R"(
    float pos = fract(t * 0.5);
    float w = mix(0.01, 0.2, uScale);
    return uColA * (1.0 - smoothstep(0.0, w, abs(uv.x - pos))) + uColB * 0.15 * (1.0 - smoothstep(0.0, w * 3.0, abs(uv.x - pos)));
)";

inline constexpr const char* kBodySparkle = R"(
    vec2 g = floor(uv * sc * 2.0);
    float h = hash(g);
    float tw = pow(0.5 + 0.5 * sin(t * 6.0 + h * 40.0), 12.0);
    return mix(uColB * 0.12, uColA, tw * step(0.5, h));
)";

inline constexpr const char* kBodyOutlineChase = kPlaceholderBody;
inline constexpr const char* kBodyElectric = kPlaceholderBody;
inline constexpr const char* kBodyStarfield = kPlaceholderBody;
inline constexpr const char* kBodyLasers = kPlaceholderBody;
inline constexpr const char* kBodyComets = kPlaceholderBody;
inline constexpr const char* kBodyRadar = kPlaceholderBody;
inline constexpr const char* kBodyFireworks = kPlaceholderBody;
inline constexpr const char* kBodySparkler = kPlaceholderBody;
inline constexpr const char* kBodySpotlights = kPlaceholderBody;

}  // namespace zul
