// engine/generators_glsl_atmosphere.h: bodies of the "Atmosphere" generators (9 Fire, 15 Aurora,
// 23 Liquid, 39 Smoke, 40 Caustics, 41 Bubbles, 42 Rain, 43 Galaxy, 49 Lava lamp, 51 Confetti).
// Bodies still to be drawn show colour A (kPlaceholderBody).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// Flames rise from the bottom; the bass makes them taller.
inline constexpr const char* kBodyFire = R"(
    vec2 q = vec2(uv.x * sc * 0.4, uv.y * 3.0 + t * 1.5);
    float f = clamp(fbm(q) * 1.6 - (1.0 - uv.y) * 1.1 + uBass * 0.4, 0.0, 1.0);
    vec3 c = mix(vec3(0.0), uColA, smoothstep(0.0, 0.5, f));
    return mix(c, uColB, smoothstep(0.5, 1.0, f));
)";

inline constexpr const char* kBodyAurora = kPlaceholderBody;
inline constexpr const char* kBodyLiquid = kPlaceholderBody;
inline constexpr const char* kBodySmoke = kPlaceholderBody;
inline constexpr const char* kBodyCaustics = kPlaceholderBody;
inline constexpr const char* kBodyBubbles = kPlaceholderBody;
inline constexpr const char* kBodyRain = kPlaceholderBody;
inline constexpr const char* kBodyGalaxy = kPlaceholderBody;
inline constexpr const char* kBodyLavaLamp = kPlaceholderBody;
inline constexpr const char* kBodyConfetti = kPlaceholderBody;

}  // namespace zul
