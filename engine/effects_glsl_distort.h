// engine/effects_glsl_distort.h: GLSL of the "Distort" effects (see effects_glsl_colour.h for the
// contract). Geometry is worked out in aspect-corrected space around the centre, so circles stay
// round; angles are in turns, speeds per second, positions shown to the user have y down.
#pragma once

namespace zul::fxglsl {

inline constexpr const char* kKaleidoscope = R"(
vec4 fx(vec2 t) {
    vec2 p = (t - 0.5) * aspect();
    float r = length(p) / uP[2];
    float seg = 6.28318 / floor(uP[0]);
    float a = mod(atan(p.y, p.x) + (uP[1] + uTime * uP[3]) * 6.28318, seg);
    a = abs(a - seg * 0.5);
    return srcM(vec2(cos(a), sin(a)) * r / aspect() + 0.5);
}
)";

inline constexpr const char* kMirror = R"(
vec4 fx(vec2 t) {
    int m = int(uP[0] + 0.5);
    if (m == 0 || m == 3) t.x = t.x > 0.5 ? 1.0 - t.x : t.x;
    if (m == 1) t.x = t.x < 0.5 ? 1.0 - t.x : t.x;
    if (m == 2 || m == 3) t.y = t.y < 0.5 ? 1.0 - t.y : t.y;
    return src(t);
}
)";

// "Amount" in picture heights, "Frequency" in waves across the picture, "Speed" in waves per second.
inline constexpr const char* kWave = R"(
vec4 fx(vec2 t) {
    float ph = uTime * uP[2] * 6.28318, k = uP[1] * 6.28318;
    vec2 d = vec2(sin(t.y * k + ph) / aspect().x, sin(t.x * k + ph * 0.8));
    return srcM(t + d * uP[0]);
}
)";

// "Rotate" in turns, "Spin speed" in quarter turns per second; a beat zooms in by up to a quarter.
inline constexpr const char* kZoomRotate = R"(
vec4 fx(vec2 t) {
    vec2 p = (t - 0.5) * aspect();
    float z = uP[0] * (1.0 + uP[3] * uBeat * 0.25);
    float a = (uP[1] + uTime * uP[2] * 0.25) * 6.28318;
    float c = cos(a), s = sin(a);
    p = mat2(c, s, -s, c) * p / z;
    return srcM(p / aspect() + 0.5);
}
)";

inline constexpr const char* kTile = R"(
vec4 fx(vec2 t) { return src(fract(t * floor(uP[0]))); }
)";

// "Move" in picture sizes (Y down), "Rotate" in turns clockwise, flips on above 0.5.
inline constexpr const char* kTransform = R"(
vec4 fx(vec2 t) {
    vec2 p = (t - 0.5 - vec2(uP[0], -uP[1])) * aspect();
    float a = uP[3] * 6.28318;
    float c = cos(a), s = sin(a);
    p = mat2(c, s, -s, c) * p / max(uP[2], 0.01);
    if (uP[4] > 0.5) p.x = -p.x;
    if (uP[5] > 0.5) p.y = -p.y;
    vec2 q = p / aspect() + 0.5;
    if (any(lessThan(q, vec2(0.0))) || any(greaterThan(q, vec2(1.0)))) return vec4(0.0);
    return src(q);
}
)";

// Inside the radius a point at relative distance r samples from r^a times as far out: a > 0
// magnifies the middle, a < 0 pinches it; r = 1 stays in place, so the rim is seamless. a is kept
// above -0.9 because stronger pinches reach to infinity at the centre.
inline constexpr const char* kBulge = R"(
vec4 fx(vec2 t) {
    vec2 ctr = vec2(uP[2], 1.0 - uP[3]);
    vec2 p = (t - ctr) * aspect();
    float r = length(p) / max(uP[1], 0.01);
    float a = clamp(uP[0] * (1.0 + uP[4] * uBeat), -0.9, 2.0);
    if (r < 1.0) p *= pow(max(r, 1e-4), a);
    return srcM(p / aspect() + ctr);
}
)";

// "Amount" in radians at the centre, fading to none at the radius; the wobble swings it by half.
inline constexpr const char* kSwirl = R"(
vec4 fx(vec2 t) {
    vec2 p = (t - 0.5) * aspect();
    float k = max(1.0 - length(p) / max(uP[1], 0.01), 0.0);
    float a = uP[0] * k * k * (1.0 + 0.5 * sin(uTime * uP[2] * 6.28318));
    float c = cos(a), s = sin(a);
    p = mat2(c, s, -s, c) * p;
    return srcM(p / aspect() + 0.5);
}
)";

// "Rings" across a picture height, "Speed" in rings per second outwards.
inline constexpr const char* kRipple = R"(
vec4 fx(vec2 t) {
    vec2 p = (t - 0.5) * aspect();
    float r = length(p);
    float w = sin((r * uP[1] - uTime * uP[2]) * 6.28318);
    vec2 dir = r > 1e-4 ? p / r : vec2(0.0);
    p += dir * w * uP[0] * (1.0 + uP[3] * uBeat);
    return srcM(p / aspect() + 0.5);
}
)";

// Mode 0 wraps the picture around the centre (its width runs round the circle, its height
// outwards); mode 1 unrolls the circle around the centre into a strip. "Turn speed" in turns per second.
inline constexpr const char* kPolar = R"(
vec4 fx(vec2 t) {
    float turn = uTime * uP[2];
    if (uP[0] < 0.5) {
        vec2 p = (t - 0.5) * aspect();
        float a = atan(p.y, p.x + 1e-6) / 6.28318 + 0.5 + turn;
        return srcM(vec2(fract(a), 1.0 - length(p) * 2.0 / uP[1]));
    }
    float a = (t.x + turn) * 6.28318;
    float r = (1.0 - t.y) * 0.5 / uP[1];
    return srcM(vec2(cos(a), sin(a)) * r / aspect() + 0.5);
}
)";

// Two octaves of value noise, drifting with time; "Size" is the noise scale across a picture height.
inline constexpr const char* kLiquid = R"(
float vnoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
vec4 fx(vec2 t) {
    vec2 p = t * aspect() * uP[1];
    float tm = mod(uTime * uP[2], 1000.0);
    vec2 d = vec2(vnoise(p + vec2(tm, 0.0)) + 0.5 * vnoise(p * 2.0 + vec2(0.0, tm * 1.3)),
                  vnoise(p + vec2(5.2, 1.3 - tm)) + 0.5 * vnoise(p * 2.0 + vec2(tm * 1.1, 7.7))) - 0.75;
    return srcM(t + d * uP[0] * 1.5 / aspect());
}
)";

// Speeds in picture sizes per second (Y down); "Beat jump" moves it sideways by that much on every beat.
inline constexpr const char* kScroll = R"(
vec4 fx(vec2 t) {
    vec2 o = fract(vec2(uP[0], -uP[1]) * uTime) + vec2(floor(uBeats) * uP[2], 0.0);
    return src(fract(t - o));
}
)";

}  // namespace zul::fxglsl
