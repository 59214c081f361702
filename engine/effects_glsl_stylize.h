// engine/effects_glsl_stylize.h: GLSL of the "Stylize" effects (see effects_glsl_colour.h for the
// contract). Sizes are in input pixels unless a comment says otherwise; hash arguments are kept
// small (mod) because the header's sin-based hash loses its randomness on large inputs.
#pragma once

namespace zul::fxglsl {

inline constexpr const char* kPixelate = R"(
vec4 fx(vec2 t) { vec2 cell = max(uP[0], 1.0) / uRes; return src((floor(t / cell) + 0.5) * cell); }
)";

inline constexpr const char* kRgbSplit = R"(
vec4 fx(vec2 t) {
    float a = uP[1] * 6.28318;
    vec2 d = vec2(cos(a), sin(a)) * uP[0] * (1.0 + uP[2] * uBeat * 2.0);
    vec4 c = src(t);
    return vec4(src(t + d).r, c.g, src(t - d).b, c.a);
}
)";

// Sobel gradient of the luminance; a full black-to-white step reads 4, so "Strength" 4 makes it white.
inline constexpr const char* kEdges = R"(
float L(vec2 t) { return luma(src(t).rgb); }
vec4 fx(vec2 t) {
    vec2 px = 1.0 / uRes;
    float tl = L(t + vec2(-px.x, px.y)), tc = L(t + vec2(0.0, px.y)), tr = L(t + px);
    float ml = L(t - vec2(px.x, 0.0)), mr = L(t + vec2(px.x, 0.0));
    float bl = L(t - px), bc = L(t - vec2(0.0, px.y)), br = L(t + vec2(px.x, -px.y));
    vec2 g = vec2(tr + 2.0 * mr + br - tl - 2.0 * ml - bl, tl + 2.0 * tc + tr - bl - 2.0 * bc - br);
    float e = clamp(length(g) * uP[0] * 0.25, 0.0, 1.0);
    vec4 c = src(t);
    return vec4(mix(vec3(e), min(c.rgb * e * 1.5, 1.0), uP[1]), c.a);
}
)";

inline constexpr const char* kVignette = R"(
vec4 fx(vec2 t) { float v = 1.0 - smoothstep(uP[0], uP[0] + uP[1], length((t - 0.5) * aspect())); vec4 c = src(t); return vec4(c.rgb * v, c.a); }
)";

// Every "Changes per beat"-th of a beat a new random set of rows (about 45 %) tears sideways by up
// to "Amount" of the width, with red pulled further; a few rows also swap their colour channels.
inline constexpr const char* kGlitch = R"(
vec4 fx(vec2 t) {
    float tick = mod(floor(uBeats * uP[2]), 512.0);
    float row = floor((1.0 - t.y) * floor(max(uP[1], 2.0)));
    float h = hash(vec2(row, tick)), h2 = hash(vec2(row + 31.7, tick * 1.3 + 5.1));
    float on = step(0.55, h);
    float x = t.x + on * (h2 - 0.5) * 2.0 * uP[0];
    vec4 c = src(vec2(fract(x), t.y));
    c.r = src(vec2(fract(x + on * uP[0] * 0.3), t.y)).r;
    if (h > 0.9) c.rgb = c.gbr;
    else if (h > 0.85) c.rgb = c.brg;
    return c;
}
)";

// Dots on a grid turned by "Angle" (turns), one per "Dot size" pixels. Without colour: black ink
// dots growing with darkness on white paper. With colour: dots of the cell's own hue growing
// with its brightness on black, which is how a printed screen reads when projected.
inline constexpr const char* kHalftone = R"(
vec4 fx(vec2 t) {
    float s = max(uP[0], 1.0);
    float a = uP[1] * 6.28318;
    mat2 R = mat2(cos(a), sin(a), -sin(a), cos(a));
    vec2 g = transpose(R) * (t * uRes) / s;
    vec2 cell = floor(g) + 0.5;
    vec4 c = src(R * (cell * s) / uRes);
    float d = length(g - cell);
    float aa = 0.75 / s;
    float rInk = sqrt(clamp(1.0 - luma(c.rgb), 0.0, 1.0)) * 0.71;
    vec3 mono = vec3(smoothstep(rInk - aa, rInk + aa, d));
    float peak = max(c.r, max(c.g, c.b));
    float rCol = sqrt(peak) * 0.55;
    vec3 col = min(c.rgb / max(peak, 0.05), 1.0) * (1.0 - smoothstep(rCol - aa, rCol + aa, d));
    return vec4(mix(mono, col, uP[2]), c.a);
}
)";

// A curved tube face (transparent outside it) with dark lines that crawl down, a bright band
// rolling up at a tenth of "Roll speed" screens per second, and darkened corners.
inline constexpr const char* kScanlines = R"(
vec4 fx(vec2 t) {
    vec2 p = t * 2.0 - 1.0;
    p *= 1.0 + uP[2] * dot(p.yx, p.yx);
    vec2 q = p * 0.5 + 0.5;
    if (any(lessThan(q, vec2(0.0))) || any(greaterThan(q, vec2(1.0)))) return vec4(0.0);
    vec4 c = src(q);
    float roll = mod(uTime * uP[3], 1000.0);
    float line = sin((q.y * uP[0] - roll * 4.0) * 3.14159);
    float shade = 1.0 - uP[1] * line * line;
    float band = 1.0 + 0.12 * uP[1] * smoothstep(0.7, 1.0, sin((q.y - roll * 0.1) * 6.28318));
    vec2 e = smoothstep(vec2(0.0), vec2(0.04), q) * smoothstep(vec2(0.0), vec2(0.04), 1.0 - q);
    return vec4(clamp(c.rgb * shade * band * e.x * e.y, 0.0, 1.0), c.a);
}
)";

// Grain cells of "Size" pixels, new every 1/24 s, with the whole frame's brightness flickering.
inline constexpr const char* kFilmGrain = R"(
vec4 fx(vec2 t) {
    vec4 c = src(t);
    float frame = mod(floor(uTime * 24.0), 997.0);
    vec2 cell = floor(t * uRes / max(uP[1], 1.0));
    float g = hash(cell * 0.731 + vec2(frame * 1.37, frame * 0.53)) + hash(cell.yx * 1.13 + frame * 0.71) - 1.0;
    float fl = 1.0 + (hash(vec2(frame, 0.5)) - 0.5) * 2.0 * uP[2];
    return vec4(clamp(c.rgb * fl + g * uP[0], 0.0, 1.0), c.a);
}
)";

// Tape: rows wobble sideways, the colour (I and Q of YIQ) smears to the right while brightness
// stays sharp, line noise, and a tracking band rolling up the picture with torn, noisy rows.
inline constexpr const char* kVhs = R"(
const mat3 toYiq = mat3(0.299, 0.596, 0.211, 0.587, -0.274, -0.523, 0.114, -0.322, 0.312);
const mat3 toRgb = mat3(1.0, 1.0, 1.0, 0.956, -0.272, -1.106, 0.621, -0.647, 1.703);
vec4 fx(vec2 t) {
    float tm = mod(uTime, 1000.0);
    float frame = mod(floor(uTime * 30.0), 997.0);
    float line = floor(t.y * uRes.y);
    float band = (1.0 - smoothstep(0.0, 0.07, abs(t.y - fract(tm * 0.11)))) * uP[3];
    float x = t.x + sin(t.y * 30.0 + tm * 2.3) * uP[0] + sin(t.y * 173.0 - tm * 11.0) * uP[0] * 0.35
            + (hash(vec2(line * 0.37, frame)) - 0.5) * band * 0.08;
    vec4 c = src(vec2(x, t.y));
    vec3 yiq = toYiq * c.rgb;
    vec2 chroma = vec2(0.0);
    for (int i = 0; i < 8; i++) chroma += (toYiq * src(vec2(x - uP[1] * float(i) / 7.0, t.y)).rgb).yz;
    yiq.yz = chroma / 8.0 * 1.15;
    float n = hash(vec2(floor(t.x * uRes.x * 0.5) * 0.13, line * 0.71 + frame * 1.7)) - 0.5;
    yiq.x += n * uP[2] * (0.4 + band * 2.0) + band * 0.2 * hash(vec2(line * 0.11, frame + 3.0));
    yiq.x *= 0.94 + 0.06 * sin(t.y * uRes.y * 1.5708);
    return vec4(clamp(toRgb * yiq, 0.0, 1.0), c.a);
}
)";

// Cells of "Cell size" pixels lit with the colour at their centre; "Round" blends square lamps
// into round ones, "Gap" is the dark share between lamps.
inline constexpr const char* kLedWall = R"(
vec4 fx(vec2 t) {
    float s = max(uP[0], 1.0);
    vec2 px = t * uRes / s;
    vec2 cell = floor(px);
    vec4 c = src((cell + 0.5) * s / uRes);
    vec2 f = (px - cell) * 2.0 - 1.0;
    float d = mix(max(abs(f.x), abs(f.y)), length(f), uP[2]);
    float r = 1.0 - uP[1];
    float aa = 2.0 / s;
    float m = 1.0 - smoothstep(r - aa, r + aa, d);
    return vec4(min(c.rgb * m * 1.15, 1.0), c.a);
}
)";

// Relief lit from the top left: a grey relief, or the picture lit by it as "Keep colour" rises.
inline constexpr const char* kEmboss = R"(
vec4 fx(vec2 t) {
    vec2 px = 1.5 / uRes;
    vec4 c = src(t);
    float e = (luma(src(t + vec2(-px.x, px.y)).rgb) - luma(src(t + vec2(px.x, -px.y)).rgb)) * uP[0];
    return vec4(clamp(mix(vec3(0.5 + e), c.rgb + e, uP[1]), 0.0, 1.0), c.a);
}
)";

// Hexagons "Size" pixels across, filled with the colour at their centre and outlined in black.
inline constexpr const char* kHexagons = R"(
vec4 fx(vec2 t) {
    float s = max(uP[0], 1.0);
    vec2 p = t * uRes / s;
    const vec2 r = vec2(1.0, 1.7320508);
    vec2 a = mod(p, r) - r * 0.5;
    vec2 b = mod(p - r * 0.5, r) - r * 0.5;
    vec2 g = dot(a, a) < dot(b, b) ? a : b;
    vec4 c = src((p - g) * s / uRes);
    vec2 q = abs(g);
    float d = max(dot(q, normalize(r)), q.x);
    float w = uP[1] * 0.2;
    float line = w > 0.0 ? smoothstep(0.5 - w - 1.0 / s, 0.5 - w, d) : 0.0;
    return vec4(c.rgb * (1.0 - line), c.a);
}
)";

// Brightness and saturation posterised to "Colours" steps (hue kept), dark where the Sobel
// gradient of the luminance is strong.
inline constexpr const char* kCartoon = R"(
float L(vec2 t) { return luma(src(t).rgb); }
vec4 fx(vec2 t) {
    vec2 px = 1.0 / uRes;
    vec4 c = src(t);
    float n = floor(max(uP[0], 2.0)) - 1.0;
    vec3 h = rgb2hsv(c.rgb);
    h.yz = floor(h.yz * n + 0.5) / n;
    float tl = L(t + vec2(-px.x, px.y)), tc = L(t + vec2(0.0, px.y)), tr = L(t + px);
    float ml = L(t - vec2(px.x, 0.0)), mr = L(t + vec2(px.x, 0.0));
    float bl = L(t - px), bc = L(t - vec2(0.0, px.y)), br = L(t + vec2(px.x, -px.y));
    vec2 g = vec2(tr + 2.0 * mr + br - tl - 2.0 * ml - bl, tl + 2.0 * tc + tr - bl - 2.0 * bc - br);
    float ink = smoothstep(0.4, 1.0, length(g) * uP[1] * 0.25);
    return vec4(hsv2rgb(h) * (1.0 - ink), c.a);
}
)";

// Red pushed outwards and blue inwards, in proportion to the distance from the centre.
inline constexpr const char* kChromatic = R"(
vec4 fx(vec2 t) {
    vec2 d = (t - 0.5) * uP[0] * (1.0 + uP[1] * uBeat) * 2.0;
    vec4 c = src(t);
    vec4 r = (src(t - d) + src(t - d * 0.66)) * 0.5;
    vec4 b = (src(t + d) + src(t + d * 0.66)) * 0.5;
    return vec4(r.r, c.g, b.b, c.a);
}
)";

}  // namespace zul::fxglsl
