// engine/generators_glsl_music.h: bodies of the "Music" generators (10 Spectrum, 13 Wave,
// 25 Radial EQ, 27 Glitch, 28 Beat ripple, 37 Mervok Buddy, 45 Scope, 46 LED meter), which follow
// the audio analysis. The figure's drawing functions live in kBuddy (generators_glsl.h).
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

// The dancing figure, drawn by buddy() of kBuddy; the size zooms it, transparent around it.
inline constexpr const char* kBodyBuddy = R"(
    vec4 f = buddy(uv, mix(0.62, 1.08, uScale), t);
    gCut = f.a;
    return f.rgb;
)";

// Bars around a ring, mirrored left and right (lows at the bottom, highs at the top), slowly
// turning; the ring grows on the beat and a shock ring runs out from it. Without sound the bars
// keep a small breathing wave.
inline constexpr const char* kBodyRadialEq = R"(
    vec2 p = (uv - 0.5) * vec2(max(uAspect, 1.0), max(1.0 / uAspect, 1.0));   // the shorter side spans 1
    p.y = -p.y;
    float r = length(p);
    float n = 2.0 * floor(8.0 + sc * 1.6);               // bars around the ring
    float a = atan(p.x, p.y) + t * 0.12;
    a = mod(a + 3.14159, 6.28318) - 3.14159;               // 0 at the top, +-pi at the bottom
    float s = (a / 6.28318 + 0.5) * n;
    float k = floor(s);
    float ac = ((k + 0.5) / n - 0.5) * 6.28318;            // the bar's own angle
    float x = (1.0 - abs(ac) / 3.14159) * 8.0 - 0.5;       // band position, lows at the bottom
    float i0 = clamp(floor(x), 0.0, 7.0);
    float lev = mix(band((i0 + 0.5) / 8.0), band((min(i0 + 1.0, 7.0) + 0.5) / 8.0), smoothstep(0.0, 1.0, clamp(x - i0, 0.0, 1.0)));
    float idle = 0.045 * (0.5 + 0.5 * sin(k * 0.9 + t * 2.3)) * (0.45 + 0.55 * sin(k * 0.37 - t * 1.1));
    float R = 0.2 * (1.0 + 0.22 * uBeat + 0.08 * uBass);
    float len = 0.012 + idle + 0.24 * lev;
    float hw = 3.14159 * R / n * 0.55;                   // half the width of a bar
    float fa = (s - k - 0.5) * 6.28318 / n;                // angle from the bar's centre line
    vec2 q = vec2(r * sin(fa), r * cos(fa));               // the pixel in the bar's own frame
    float base = R + 0.018;
    float dOut = sdRBox(q - vec2(0.0, base + len * 0.5), vec2(hw, len * 0.5 + hw), hw);
    float dIn = sdRBox(q - vec2(0.0, R - 0.018 - len * 0.2), vec2(hw * 0.8, len * 0.2 + hw * 0.8), hw * 0.8);
    float along = clamp((r - base) / 0.26, 0.0, 1.0);
    vec3 bar = mix(uColA, uColB, smoothstep(0.0, 0.9, along));
    vec3 col = mix(uColB * 0.07, vec3(0.0), smoothstep(0.0, 0.7, r));
    col += uColB * 0.22 * (0.4 + uBass) * exp(-r * 9.0);
    col += uColB * 0.1 * (0.5 + uLevel) * exp(-abs(r - R - 0.12) * 6.0);   // haze around the bars
    col += bar * 0.35 * exp(-max(dOut, 0.0) * 90.0);
    col = mix(col, bar * 1.1 + 0.25 * smoothstep(0.6, 1.0, along), 1.0 - smoothstep(-uAA, uAA, dOut));
    col = mix(col, uColA * 0.45, (1.0 - smoothstep(-uAA, uAA, dIn)) * 0.8);
    float ring = abs(r - R) - 0.004 - 0.004 * uBeat;
    col += uColA * (1.0 - smoothstep(-uAA, uAA, ring)) + uColA * 0.5 * exp(-max(ring, 0.0) * 60.0);
    float since = -log(max(uBeat, 0.0001)) / 7.0;          // seconds since the last beat
    float shock = abs(r - R - since * 1.2);
    col += mix(uColA, vec3(1.0), 0.4) * uBeat * exp(-shock * 55.0) * 0.8;
    return col;
)";

// Rows of blocky stripes in A and B; every few frames some rows jump sideways with their colour
// channels pulled apart, more of them on the beat.
inline constexpr const char* kBodyGlitch = R"(
    float rows = floor(5.0 + sc * 1.2);
    float row = floor(uv.y * rows);
    float rh = hash(vec2(row, 1.7));
    float tick = floor(t * 7.0 + rh * 3.0);                  // rows change at their own moments
    float h1 = hash(vec2(row, tick));
    float jump = step(1.0 - (0.2 + 0.55 * uBeat), h1);
    float tear = floor(uv.y * rows * 5.0);                   // thin slices inside a jumping row
    float shift = jump * ((hash(vec2(row + 3.1, tick)) - 0.5) * 0.5 + (hash(vec2(tear, tick + 0.5)) - 0.5) * 0.06);
    float split = jump * (0.008 + 0.02 * uBeat);
    float cols = floor(2.0 + rh * sc * 1.1);                 // blocks across the picture
    vec3 c3[3];
    for (int i = 0; i < 3; i++) {
        float x = (uv.x + shift + (float(i) - 1.0) * split + t * (rh - 0.5) * 0.06) * cols;
        float cell = floor(x);
        float hc = hash(vec2(cell, row + tick * jump * 13.0));
        vec3 c = hc < 0.36 ? uColA : hc < 0.7 ? uColB : hc < 0.9 ? mix(uColA, uColB, 0.5) * 0.12 : vec3(0.9);
        float fx = fract(x);
        float inner = step(0.5, fract(fx * (1.0 + floor(hc * 4.0))));   // finer stripes in some blocks
        c *= mix(1.0, 0.55, inner * step(0.6, hash(vec2(cell, row + 9.0))));
        c3[i] = c;
    }
    vec3 col = vec3(c3[2].r, c3[1].g, c3[0].b);
    float fy = fract(uv.y * rows);
    col *= 0.78 + 0.22 * smoothstep(0.0, 0.08, fy) * (1.0 - smoothstep(0.92, 1.0, fy));   // dark seams between rows
    col *= 0.88 + 0.12 * sin(uv.y * 900.0);                                       // scan lines
    float noise = hash(vec2(floor(uv.x * 120.0), floor(uv.y * 90.0) + tick));
    col = mix(col, vec3(noise), jump * step(0.93, hash(vec2(tear, tick))) * 0.7); // static in torn slices
    col *= 0.85 + 0.3 * (1.0 - smoothstep(0.0, 0.12, abs(fract(uv.y * 0.5 - t * 0.23) - 0.5)));   // a rolling bright band
    col += uBeat * 0.2 * jump;
    return col;
)";

// Three rings running outwards from the middle, A fading into B as they grow, with ripples behind
// them; the beat flashes the middle and sends a bright shock ring after them.
inline constexpr const char* kBodyBeatRipple = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float r = length(p);
    float far = 0.5 * length(vec2(uAspect, 1.0)) + 0.05;
    float w = mix(0.004, 0.03, uScale);                      // ring width from the size
    float wave = mix(90.0, 25.0, uScale);                    // spacing of the ripples behind a ring
    vec3 col = uColB * 0.06 * (1.0 - smoothstep(0.0, far, r));
    for (int i = 0; i < 3; i++) {
        float ph = fract(t * 0.3 + float(i) / 3.0);
        float R = ph * far;
        float fade = (1.0 - ph) * smoothstep(0.0, 0.12, ph);
        float d = abs(r - R);
        vec3 rc = mix(uColA, uColB, smoothstep(0.1, 0.8, ph));
        float core = 1.0 - smoothstep(w * 0.5, w * 0.5 + uAA, d);
        float behind = max(R - r, 0.0);
        float ripple = (0.5 + 0.5 * cos(behind * wave)) * exp(-behind * 7.0) * step(r, R);
        col += rc * (core * 1.2 + 0.6 * exp(-d / (w + 0.012)) + 0.25 * ripple) * fade;
    }
    float since = -log(max(uBeat, 0.0001)) / 7.0;            // seconds since the last beat
    float shock = abs(r - since * 1.4);
    col += mix(uColA, vec3(1.0), 0.5) * uBeat * (exp(-shock / (w + 0.008)) + 0.6 * exp(-r * 4.0));
    col += uColA * 0.22 * uBeat * uBeat;                      // the whole picture flashes
    col += uColA * (0.25 + 0.75 * uBeat) * exp(-r * r * 300.0);
    return col;
)";

// Three glowing oscilloscope traces on a graticule: the lows as a slow wide wave, the middle
// bands as a quicker one, the highs as a fast jitter. Without sound they lie almost flat.
inline constexpr const char* kBodyScope = R"(
    vec2 p = vec2((uv.x - 0.5) * uAspect, 0.5 - uv.y);
    float lo = (uBands[0] + uBands[1]) * 0.5;
    float mid = (uBands[2] + uBands[3] + uBands[4]) / 3.0;
    float hi = (uBands[5] + uBands[6] + uBands[7]) / 3.0;
    float k = 2.0 + sc * 0.6;                                // waves across the picture
    vec3 col = uColB * 0.05 * (1.0 - length(p) * 0.8);
    vec2 g = abs(fract(p * 10.0 + 0.5) - 0.5) / 10.0;        // graticule every 0.1
    float grid = max(1.0 - smoothstep(0.0, uAA, min(g.x, g.y)), 0.0);
    vec2 tk = abs(fract(p * 50.0 + 0.5) - 0.5) / 50.0;       // ticks along the axes
    float axes = 1.0 - smoothstep(0.0, uAA, min(abs(p.x), abs(p.y)));
    float ticks = (1.0 - smoothstep(0.0, uAA, tk.x)) * step(abs(p.y), 0.012) + (1.0 - smoothstep(0.0, uAA, tk.y)) * step(abs(p.x), 0.012);
    col += mix(uColB, vec3(0.6), 0.5) * (0.1 * grid + 0.22 * max(axes, ticks));
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float amp = i == 0 ? 0.02 + 0.2 * lo : i == 1 ? 0.015 + 0.15 * mid : 0.01 + 0.09 * hi;
        float w = k * (0.6 + fi * 1.1) * 6.28318 / uAspect;
        float ph = t * (1.3 + fi * 1.7);
        float y0 = 0.22 - fi * 0.22;
        // the trace as a short polyline around the pixel, so steep parts keep their width
        float hx = 0.2 / w;
        float d = 1e9;
        vec2 prev = vec2(0.0);
        for (int j = 0; j < 5; j++) {
            float x = p.x + (float(j) - 2.0) * hx;
            vec2 cur = vec2(x, y0 + amp * (sin(x * w + ph) + 0.35 * sin(x * w * 2.03 - ph * 1.3 + fi)));
            if (j > 0) d = min(d, sdSeg(p, prev, cur));
            prev = cur;
        }
        vec3 tc = i == 0 ? uColA : i == 1 ? mix(uColA, uColB, 0.5) : uColB;
        col += tc * (0.55 * exp(-d * 60.0) + 0.15 * exp(-d * 28.0));
        col += mix(tc, vec3(1.0), 0.6) * (1.0 - smoothstep(0.0015, 0.0015 + uAA, d));
    }
    return col;
)";

// Columns of LEDs following the bands (one to four columns per band, from the size): lit from A at
// the bottom to B at the top, the top lit LED brightest, unlit ones faintly visible. Without sound
// a low idle wave keeps a few LEDs lit.
inline constexpr const char* kBodyLedMeter = R"(
    float per = floor(1.0 + uScale * 3.99);
    float cols = 8.0 * per;
    float rows = floor(cols / max(uAspect, 0.2) * 2.2);
    vec2 g = vec2(uv.x * cols, (1.0 - uv.y) * rows);
    vec2 id = floor(g);
    vec2 f = fract(g) - 0.5;
    vec2 cell = vec2(uAspect / cols, 1.0 / rows);             // size of one cell in picture units
    float bx = (id.x + 0.5) / cols;
    float x = bx * 8.0 - 0.5;                                 // between the centres of two bands
    float i0 = clamp(floor(x), 0.0, 7.0);
    float lev = mix(band((i0 + 0.5) / 8.0), band((min(i0 + 1.0, 7.0) + 0.5) / 8.0), clamp(x - i0, 0.0, 1.0));
    lev *= 0.85 + 0.15 * sin(id.x * 2.7 + t * 3.0);
    float idle = 0.2 * pow(0.5 + 0.5 * sin(t * 1.7 - id.x * 0.45), 3.0) + 0.05;
    lev = max(lev, idle);
    float n = floor(lev * rows + 0.5);                        // LEDs lit in this column
    float lit = step(id.y + 0.5, n);
    float peak = 1.0 - step(0.5, abs(id.y - n + 1.0));       // the highest lit LED
    float hgt = id.y / max(rows - 1.0, 1.0);
    vec3 c = mix(uColA, uColB, smoothstep(0.4, 0.85, hgt));
    float d = sdRBox(f * cell, cell * vec2(0.38, 0.33), min(cell.x, cell.y) * 0.12);
    float inside = 1.0 - smoothstep(-uAA, uAA, d);
    vec3 col = vec3(0.015);
    col += c * inside * mix(0.09, 1.0 + 0.5 * peak * lit, lit);
    col += c * lit * 0.35 * exp(-max(d, 0.0) / (min(cell.x, cell.y) * 0.15));
    col += vec3(1.0) * inside * lit * 0.15 * peak * (1.0 - smoothstep(-min(cell.x, cell.y) * 0.3, 0.0, d));
    return col;
)";

}  // namespace zul
