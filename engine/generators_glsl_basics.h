// engine/generators_glsl_basics.h: bodies of the "Basics" generators (0 Solid, 1 Gradient,
// 2 Rainbow, 3 Stripes, 4 Strobe, 7 Checker). Each is the inside of vec3 gen(vec2 uv) with t, sc
// and e in scope (see kGenHead in generators_glsl.h).
#pragma once

namespace zul {

inline constexpr const char* kBodySolid = R"(
    return uColA;
)";

inline constexpr const char* kBodyGradient = R"(
    return mix(uColA, uColB, 0.5 + 0.5 * sin((uv.x * sc * 0.5 - t) * 6.2831));
)";

inline constexpr const char* kBodyRainbow = R"(
    return hsv2rgb(vec3(fract(uv.x * sc * 0.1 + uv.y * 0.2 - t * 0.2), 1.0, 1.0));
)";

inline constexpr const char* kBodyStripes = R"(
    return mix(uColB, uColA, step(0.5, fract(uv.x * sc * 0.5 - t * 2.0)));
)";

// Four flashes a second, and lit on every frame in which the beat envelope is at least 0.5.
inline constexpr const char* kBodyStrobe = R"(
    float on = max(step(0.5, fract(t * 4.0)), step(0.5, uBeat));
    return uColA * on;
)";

inline constexpr const char* kBodyChecker = R"(
    vec2 g = floor(uv * sc);
    return mix(uColB, uColA, mod(g.x + g.y + floor(t * 2.0), 2.0));
)";

}  // namespace zul
