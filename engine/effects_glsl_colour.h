// engine/effects_glsl_colour.h: GLSL of the "Colour" effects. Each text defines vec4 fx(vec2 t)
// on top of kFxHeader; uP[i] is parameter i in use, over the range of the effect table.
#pragma once

namespace zul::fxglsl {

// Shift and time both turn the hue, and fract wraps the result. With Cycle speed 1, the hue makes
// a full turn every 5 seconds, from 1 × 0.2 turns per second.
inline constexpr const char* kHue = R"(
vec4 fx(vec2 t) { vec4 c = src(t); vec3 h = rgb2hsv(c.rgb); h.x = fract(h.x + uP[0] + uTime * uP[1] * 0.2); return vec4(hsv2rgb(h), c.a); }
)";

// Brightness is added first, then contrast scales around 0.5, then saturation mixes from grey. The
// clamp comes only at the end.
inline constexpr const char* kColourCorrect = R"(
vec4 fx(vec2 t) { vec4 c = src(t); vec3 r = c.rgb + uP[0]; r = (r - 0.5) * uP[1] + 0.5; r = mix(vec3(luma(r)), r, uP[2]); return vec4(clamp(r, 0.0, 1.0), c.a); }
)";

// Only the colour is inverted; alpha passes through.
inline constexpr const char* kInvert = R"(
vec4 fx(vec2 t) { vec4 c = src(t); return vec4(1.0 - c.rgb, c.a); }
)";

// Luminance times the chosen colour; 1.6 lifts mid-grey to about the colour itself.
inline constexpr const char* kColorize = R"(
vec4 fx(vec2 t) { vec4 c = src(t); return vec4(min(luma(c.rgb) * vec3(uP[0], uP[1], uP[2]) * 1.6, 1.0), c.a); }
)";

// n = floor(Levels) gives the n + 1 values 0, 1/n, …, 1. With Levels 4, 0.3 × 4 + 0.5 = 1.7, which
// floors to 1, so the output is 0.25.
inline constexpr const char* kPosterize = R"(
vec4 fx(vec2 t) { vec4 c = src(t); float n = floor(uP[0]); return vec4(floor(c.rgb * n + 0.5) / n, c.a); }
)";

// The extra 0.001 keeps the smoothstep edges apart when Softness is 0.
inline constexpr const char* kThreshold = R"(
vec4 fx(vec2 t) { vec4 c = src(t); float k = smoothstep(uP[0] - uP[1], uP[0] + uP[1] + 0.001, luma(c.rgb)); return vec4(vec3(k), c.a); }
)";

inline constexpr const char* kLevels = R"(
vec4 fx(vec2 t) { vec4 c = src(t); vec3 r = clamp((c.rgb - uP[0]) / max(uP[1] - uP[0], 0.01), 0.0, 1.0); return vec4(pow(r, vec3(1.0 / uP[2])), c.a); }
)";

// The min caps the channels of bright inputs, whose weighted sums exceed 1.
inline constexpr const char* kSepia = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t);
    vec3 s = vec3(dot(c.rgb, vec3(0.393, 0.769, 0.189)), dot(c.rgb, vec3(0.349, 0.686, 0.168)), dot(c.rgb, vec3(0.272, 0.534, 0.131)));
    return vec4(mix(c.rgb, min(s, vec3(1.0)), uP[0]), c.a);
}
)";

// The luminance, eased by smoothstep, moves from the dark colour (uP[0..2]) to the light one
// (uP[3..5]).
inline constexpr const char* kDuotone = R"(
vec4 fx(vec2 t) { vec4 c = src(t); float l = smoothstep(0.0, 1.0, luma(c.rgb)); return vec4(mix(vec3(uP[0], uP[1], uP[2]), vec3(uP[3], uP[4], uP[5]), l), c.a); }
)";

// Palette is rounded to 0..4, and any larger value uses the last palette. The shift branch runs
// only when shift or speed is set. Inside it, the 0.999 factor keeps full white at 0.999, so at
// zero shift it does not wrap to 0.
inline constexpr const char* kGradientMap = R"(
vec3 pal(float x, int p) {
    if (p == 0) return clamp(vec3(x * 3.0, x * 3.0 - 1.0, x * 3.0 - 2.0), 0.0, 1.0);
    if (p == 1) return mix(vec3(0.0, 0.05, 0.2), vec3(0.6, 0.95, 1.0), x);
    if (p == 2) return 0.5 + 0.5 * cos(6.28318 * (x + vec3(0.0, 0.33, 0.67)));
    if (p == 3) return mix(mix(vec3(0.15, 0.0, 0.3), vec3(1.0, 0.3, 0.35), smoothstep(0.0, 0.6, x)), vec3(1.0, 0.85, 0.4), smoothstep(0.5, 1.0, x));
    return mix(vec3(0.0, 0.08, 0.0), vec3(0.5, 1.0, 0.5), x);
}
vec4 fx(vec2 t) {
    vec4 c = src(t);
    float x = luma(c.rgb);
    if (uP[1] + uP[2] > 0.0) x = fract(x * 0.999 + uP[1] + uTime * uP[2] * 0.2);
    return vec4(pal(x, int(uP[0] + 0.5)), c.a);
}
)";

}  // namespace zul::fxglsl
