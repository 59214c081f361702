// engine/effects_glsl_time_mask.h: GLSL of the "Time" and "Mask" effects (see
// effects_glsl_colour.h for the contract). uPrev holds the slot's own output of the previous
// frame for the effects marked prev. Masks remove in the alpha channel; the geometric masks scale
// the whole colour like "Circle mask", the keys only the alpha like "Luma key".
#pragma once

namespace zul::fxglsl {

// --- Time

inline constexpr const char* kStrobe = R"(
vec4 fx(vec2 t) { float ph = fract(uBeats / max(uP[0], 0.0625)); return ph < uP[1] ? src(t) : vec4(0.0); }
)";

// A new random offset 30 times a second; "Without music" is the share of "Amount" used when
// there is no bass, the bass adds the rest.
inline constexpr const char* kShake = R"(
vec4 fx(vec2 t) {
    float k = mod(floor(uTime * 30.0), 997.0);
    vec2 j = vec2(hash(vec2(k, 1.7)), hash(vec2(k * 0.37, 9.3))) - 0.5;
    float s = uP[0] * clamp(uP[1] + uBass * 1.5, 0.0, 1.0);
    return srcM(t + j * 2.0 * s * vec2(1.0 / aspect().x, 1.0));
}
)";

inline constexpr const char* kTrails = R"(
vec4 fx(vec2 t) { vec4 c = src(t); vec4 p = texture(uPrev, t) * uP[0]; return max(c, p); }
)";

// The previous frame, zoomed and turned ("Rotate" in turns per frame) about the centre, its hue
// moved on and faded by "Amount", shows wherever it is brighter than the picture.
inline constexpr const char* kFeedback = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t);
    vec2 p = (t - 0.5) * aspect();
    float a = uP[2] * 6.28318;
    p = mat2(cos(a), sin(a), -sin(a), cos(a)) * p / max(uP[1], 0.01);
    vec2 q = p / aspect() + 0.5;
    if (any(lessThan(q, vec2(0.0))) || any(greaterThan(q, vec2(1.0)))) return c;
    vec4 f = texture(uPrev, q);
    vec3 h = rgb2hsv(f.rgb);
    h.x = fract(h.x + uP[3]);
    f = vec4(hsv2rgb(h), f.a) * uP[0];
    return max(c, f);
}
)";

inline constexpr const char* kStutter = R"(
vec4 fx(vec2 t) { float ph = fract(uBeats / max(uP[0], 0.0625)); return ph < uP[1] ? texture(uPrev, t) : src(t); }
)";

// The previous frame moved by the drift (in picture sizes per frame, Y down) and faded by
// "Length": each frame adds one more copy further along.
inline constexpr const char* kEcho = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t);
    vec2 q = t - vec2(uP[1], -uP[2]);
    if (any(lessThan(q, vec2(0.0))) || any(greaterThan(q, vec2(1.0)))) return c;
    return max(c, texture(uPrev, q) * uP[0]);
}
)";

// The beat envelope, or with "With BPM" above 0.5 also a flash on every beat of the tempo that
// fades over the beat; the flash colour is added and makes the picture opaque where it shows.
inline constexpr const char* kBeatFlash = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t);
    float f = uBeat;
    if (uP[4] > 0.5) f = max(f, pow(1.0 - fract(uBeats), 4.0));
    f *= uP[0];
    return vec4(min(c.rgb + vec3(uP[1], uP[2], uP[3]) * f, 1.0), max(c.a, f));
}
)";

// --- Mask

inline constexpr const char* kCircleMask = R"(
vec4 fx(vec2 t) { float m = 1.0 - smoothstep(uP[0], uP[0] + uP[1] + 0.001, length((t - 0.5) * aspect())); return src(t) * m; }
)";

inline constexpr const char* kLumaKey = R"(
vec4 fx(vec2 t) { vec4 c = src(t); float k = smoothstep(uP[0], uP[0] + uP[1] + 0.001, luma(c.rgb)); return vec4(c.rgb, c.a * k); }
)";

// Keys by the distance in the CbCr plane (brightness does not matter), so "Tolerance" is a chroma
// distance (pure green to grey is about 0.53). Spill removal takes the key's hue out of what stays.
inline constexpr const char* kChromaKey = R"(
vec2 cbcr(vec3 c) { return vec2(dot(c, vec3(-0.168736, -0.331264, 0.5)), dot(c, vec3(0.5, -0.418688, -0.081312))); }
vec4 fx(vec2 t) {
    vec4 c = src(t);
    vec2 kc = cbcr(vec3(uP[0], uP[1], uP[2])), cc = cbcr(c.rgb);
    float k = smoothstep(uP[3], uP[3] + uP[4] + 0.001, length(cc - kc));
    vec2 kd = length(kc) > 1e-4 ? normalize(kc) : vec2(0.0);
    cc -= kd * max(dot(cc, kd), 0.0) * uP[5];
    float y = luma(c.rgb);
    vec3 rgb = vec3(y + 1.402 * cc.y, y - 0.344136 * cc.x - 0.714136 * cc.y, y + 1.772 * cc.x);
    return vec4(clamp(rgb, 0.0, 1.0), c.a * k);
}
)";

// Edges in picture fractions, top and bottom measured from the top; the softness fades inwards.
inline constexpr const char* kRectangleMask = R"(
vec4 fx(vec2 t) {
    vec2 p = vec2(t.x, 1.0 - t.y);
    float inside = min(min(p.x - uP[0], uP[2] - p.x), min(p.y - uP[1], uP[3] - p.y));
    float m = smoothstep(0.0, uP[4] + 0.0005, inside);
    return src(t) * mix(m, 1.0 - m, uP[5]);
}
)";

// A straight edge crossing the picture: at "Position" 0 all of it shows, at 1 none. "Angle" in
// turns (0 wipes from left to right), "Softness" as a share of the picture's extent.
inline constexpr const char* kWipe = R"(
vec4 fx(vec2 t) {
    float a = uP[1] * 6.28318;
    vec2 d = vec2(cos(a), -sin(a));
    float e = 0.5 * (abs(d.x) * aspect().x + abs(d.y));
    float soft = uP[2] * e * 2.0;
    float s = dot((t - 0.5) * aspect(), d);
    float edge = mix(-e - soft * 0.5, e + soft * 0.5, uP[0]);
    float m = smoothstep(edge - soft * 0.5, edge + soft * 0.5 + 0.0001, s);
    return src(t) * mix(m, 1.0 - m, uP[3]);
}
)";

inline constexpr const char* kEdgeFade = R"(
float ramp(float x, float w) { return w > 0.0 ? smoothstep(0.0, w, x) : 1.0; }
vec4 fx(vec2 t) {
    float m = ramp(t.x, uP[0]) * ramp(1.0 - t.x, uP[1]) * ramp(1.0 - t.y, uP[2]) * ramp(t.y, uP[3]);
    return src(t) * m;
}
)";

}  // namespace zul::fxglsl
