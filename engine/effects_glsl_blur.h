// engine/effects_glsl_blur.h: GLSL of the "Blur" effects (see effects_glsl_colour.h for the
// contract). Radii and lengths are in input pixels; the spiral taps use the golden angle 2.39996.
#pragma once

namespace zul::fxglsl {

inline constexpr const char* kBlur = R"(
vec4 fx(vec2 t) {
    vec4 acc = vec4(0.0); float tot = 0.0; vec2 px = 1.0 / uRes;
    for (int i = 0; i < 40; i++) {
        float fi = float(i), r = sqrt(fi / 40.0) * uP[0], a = fi * 2.39996, w = 1.0 - fi / 48.0;
        acc += src(t + vec2(cos(a), sin(a)) * r * px) * w; tot += w;
    }
    return acc / tot;
}
)";

inline constexpr const char* kGlow = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t); vec3 g = vec3(0.0); vec2 px = 1.0 / uRes;
    for (int i = 0; i < 32; i++) {
        float fi = float(i), r = sqrt(fi / 32.0) * uP[0], a = fi * 2.39996;
        g += max(src(t + vec2(cos(a), sin(a)) * r * px).rgb - uP[2], 0.0);
    }
    return vec4(c.rgb + g / 32.0 * uP[1] * (1.0 + uP[3] * uBeat), max(c.a, luma(g / 32.0)));
}
)";

// Samples along the line to the centre (given with y down); a per-pixel jitter of the tap
// positions turns the banding of 32 taps into fine noise.
inline constexpr const char* kZoomBlur = R"(
vec4 fx(vec2 t) {
    vec2 ctr = vec2(uP[1], 1.0 - uP[2]);
    float amt = min(uP[0] * (1.0 + uP[3] * uBeat), 1.0);
    float j = hash(t * uRes);
    vec4 acc = vec4(0.0);
    for (int i = 0; i < 32; i++) {
        float s = 1.0 - amt * (float(i) + j) / 32.0;
        acc += src(ctr + (t - ctr) * s);
    }
    return acc / 32.0;
}
)";

// "Angle" in turns, 0 = horizontal; the taps spread over the length centred on the pixel.
inline constexpr const char* kMotionBlur = R"(
vec4 fx(vec2 t) {
    float a = uP[1] * 6.28318;
    vec2 d = vec2(cos(a), sin(a)) * uP[0] / uRes;
    vec4 acc = vec4(0.0);
    for (int i = 0; i < 24; i++) acc += src(t + d * (float(i) / 23.0 - 0.5));
    return acc / 24.0;
}
)";

// Unsharp mask against a 3 x 3 Gaussian.
inline constexpr const char* kSharpen = R"(
vec4 fx(vec2 t) {
    vec2 px = 1.0 / uRes;
    vec4 c = src(t);
    vec4 b = c * 0.25
        + (src(t + vec2(px.x, 0.0)) + src(t - vec2(px.x, 0.0)) + src(t + vec2(0.0, px.y)) + src(t - vec2(0.0, px.y))) * 0.125
        + (src(t + px) + src(t - px) + src(t + vec2(px.x, -px.y)) + src(t - vec2(px.x, -px.y))) * 0.0625;
    return vec4(clamp(c.rgb + (c.rgb - b.rgb) * uP[0], 0.0, 1.0), c.a);
}
)";

// "Focus" is the sharp band's centre from the top; the blur grows to full radius a quarter of the
// picture away from the band.
inline constexpr const char* kTiltShift = R"(
vec4 fx(vec2 t) {
    float d = max(abs((1.0 - t.y) - uP[0]) - uP[1], 0.0);
    float r = uP[2] * smoothstep(0.0, 0.25, d);
    vec2 px = 1.0 / uRes;
    vec4 acc = vec4(0.0);
    for (int i = 0; i < 24; i++) {
        float fi = float(i), rr = sqrt(fi / 24.0) * r, a = fi * 2.39996;
        acc += src(t + vec2(cos(a), sin(a)) * rr * px);
    }
    return acc / 24.0;
}
)";

}  // namespace zul::fxglsl
