// engine/generators_glsl_atmosphere.h: bodies of the "Atmosphere" generators (9 Fire, 15 Aurora,
// 23 Liquid, 39 Smoke, 40 Caustics, 41 Bubbles, 42 Rain, 43 Galaxy, 49 Lava lamp, 51 Confetti):
// skies, water, smoke and things drifting through the air. Each is the inside of vec3 gen(vec2 uv)
// with t, sc and e in scope (see kGenHead in generators_glsl.h).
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

// Three curtains of light hang from folding lines across a starry night sky: each has a bright
// lower hem in A with fine rays rising from it and fading upwards into B. The bass makes them
// brighter; the size sets how tightly they fold.
inline constexpr const char* kBodyAurora = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    vec3 c = mix(vec3(0.0, 0.005, 0.02), uColB * 0.06 + uColA * 0.05, uv.y * uv.y);
    vec2 sg = p * 70.0;
    float hs = hash(floor(sg));
    c += vec3(0.6) * step(0.985, hs) * (1.0 - smoothstep(0.1, 0.35, length(fract(sg) - 0.5))) * (1.0 - uv.y);
    float gain = 1.1 + 1.0 * uBass;
    float fold = 0.3 + sc * 0.1;
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float x = p.x * fold + fi * 3.7;
        float hem = 0.4 + 0.14 * fi + 0.08 * sin(x * 1.7 + t * 0.3 + fi * 2.0) + 0.25 * (vnoise(vec2(x * 1.2 - t * 0.15, fi * 5.0)) - 0.5);
        float up = hem - uv.y;                              // height above the hem
        float rays = vnoise(vec2(x * 22.0 + t * 0.4, fi * 9.0 + up * 1.5));
        rays = 0.15 + 0.85 * rays * rays * rays;
        float glow = up > 0.0 ? exp(-up * (2.2 + fi)) : exp(up * 45.0);
        float hemLine = exp(-abs(up) * 25.0) * (0.4 + rays);
        float strength = (0.55 + 0.45 * sin(x * 0.8 - t * 0.3 + fi * 2.0)) * (1.0 - 0.3 * fi);
        vec3 col = mix(uColA, uColB, smoothstep(0.02, 0.25, up));
        c += col * (glow * rays * 1.3 + hemLine * 0.4) * strength * gain;
    }
    return c;
)";

// Noise warped by noise, cut into flowing contour bands that blend A and B with a glossy
// highlight along each crest; the size sets how fine the bands are.
inline constexpr const char* kBodyLiquid = R"(
    vec2 p = uv * vec2(uAspect, 1.0) * (0.6 + sc * 0.12);
    vec2 w = vec2(vnoise(p * 1.3 + vec2(t * 0.12, 0.0)), vnoise(p * 1.3 + vec2(5.2, 1.3) - vec2(0.0, t * 0.1)));
    vec2 w2 = vec2(vnoise(p * 2.1 + w * 2.0 + vec2(1.7, 9.2) + t * 0.08), vnoise(p * 2.1 + w * 2.0 + vec2(8.3, 2.8) - t * 0.07));
    float v = fbm(p * 0.8 + w2 * 2.2);
    float b = v * 5.0 - t * 0.15;
    float s = 0.5 + 0.5 * sin(b * 6.2831853);
    vec3 col = mix(uColB, uColA, smoothstep(0.15, 0.85, s));
    float crest = pow(max(s, 0.0), 24.0);
    float depth = 0.55 + 0.45 * smoothstep(0.2, 0.8, v);
    return col * depth * (0.6 + 0.4 * smoothstep(0.0, 0.6, s)) + vec3(1.0) * crest * 0.45;
)";

// Slow smoke drifting up and curling over a dark ground: noise stretched upwards and warped
// by slower noise, thresholded into soft plumes, lit in A from below and B from above.
inline constexpr const char* kBodySmoke = R"(
    vec2 p = uv * vec2(uAspect, 1.0) * (0.5 + sc * 0.1);
    p.y *= 0.7;
    vec2 drift = vec2(t * 0.03, t * 0.08);
    vec2 w = vec2(vnoise(p * 1.2 + drift), vnoise(p * 1.2 + vec2(4.7, 2.3) + drift * 0.7)) - 0.5;
    float d = fbm(p * 1.6 + w * 1.3 + vec2(0.0, t * 0.1));
    float dens = smoothstep(0.48, 0.8, d);
    float veil = smoothstep(0.35, 0.6, d) * 0.12;
    vec3 light = mix(uColB, uColA, smoothstep(0.1, 1.0, uv.y));
    vec3 smoke = mix(light, vec3(0.9), 0.35 * dens);
    return light * 0.03 + smoke * (dens * 0.9 + veil);
)";

// Light through a rippling water surface: two moving cell networks (the edges of Voronoi
// cells, where the distances to the two nearest points meet) laid over each other, bright
// lines in A over a deep-water gradient in B that darkens with depth, with faint shafts of light.
inline constexpr const char* kBodyCaustics = R"(
    vec2 p = uv * vec2(uAspect, 1.0) * (1.0 + sc * 0.35);
    float net = 0.0;
    for (int layer = 0; layer < 2; layer++) {
        float fl = float(layer);
        vec2 q = p * (1.0 + fl * 0.6) + vec2(fl * 3.1, fl * 1.7);
        q += 0.15 * vec2(sin(q.y * 1.7 + t * 0.8), sin(q.x * 1.5 - t * 0.7));
        vec2 cell = floor(q);
        vec2 f = fract(q);
        float d1 = 8.0;
        float d2 = 8.0;
        for (int j = -1; j <= 1; j++) {
            for (int i = -1; i <= 1; i++) {
                vec2 o = vec2(float(i), float(j));
                vec2 c3 = cell + o + fl * 19.0;
                vec3 hq = fract(vec3(c3.xyx) * vec3(0.1031, 0.103, 0.0973));
                hq += dot(hq, hq.yzx + 33.33);
                vec2 h = fract((hq.xx + hq.yz) * hq.zy);        // a cheap hash without sin
                vec2 pt = o + 0.5 + 0.4 * sin(t * (0.6 + 0.3 * fl) + h * 6.2831853);
                float d = dot(f - pt, f - pt);
                if (d < d1) { d2 = d1; d1 = d; } else if (d < d2) { d2 = d; }
            }
        }
        float edge = sqrt(d2) - sqrt(d1);
        net += exp(-edge * (12.0 - fl * 3.0)) * (1.0 - 0.35 * fl);
    }
    float shafts = pow(0.5 + 0.5 * sin(uv.x * uAspect * 7.0 + uv.y * 2.5 + sin(t * 0.4 + uv.x * 3.0)), 6.0) * (1.0 - uv.y);
    vec3 water = mix(uColB * 0.55, uColB * 0.12, uv.y) + uColA * shafts * 0.12;
    vec3 light = mix(uColA, vec3(1.0), 0.3);
    return water + light * (net * net * 0.55) * (1.0 - 0.4 * uv.y);
)";

// Bubbles rising through deep water in three layers (far ones smaller, slower and dimmer),
// wobbling as they go: each a thin bright rim in A, a faint fill and a highlight, over B.
inline constexpr const char* kBodyBubbles = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    vec3 c = mix(uColB * 0.35, uColB * 0.06, uv.y);
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float cells = (1.2 + sc * 0.35) * (1.0 + fi * 0.8);          // columns per picture height
        float speed = 0.22 - fi * 0.05;
        vec2 q = p * cells + vec2(fi * 3.3, t * speed * cells);
        vec2 cell = floor(q);
        // A hash without sin: cell numbers here grow with time, where sin-based hashes lose precision.
        vec3 hq = fract(vec3((cell + fi * 41.0).xyx) * vec3(0.1031, 0.103, 0.0973));
        hq += dot(hq, hq.yzx + 33.33);
        vec2 h = fract((hq.xx + hq.yz) * hq.zy);
        float r = 0.1 + 0.22 * h.x;
        vec2 centre = vec2(0.5 + (0.42 - r) * sin(t * (1.0 + h.y) + h.x * 6.2831853), 0.5 + (0.45 - r) * (fract(h.x * 7.3) * 2.0 - 1.0));
        vec2 f = fract(q) - centre;
        float d = length(f);
        float px = uAA * cells;
        float rim = 1.0 - smoothstep(px * 0.5, px * 1.5 + 0.012, abs(d - r));
        float fill = (1.0 - smoothstep(r - px, r, d)) * 0.12 * (d / r);
        float shine = exp(-length(f - vec2(-0.4, -0.4) * r) / (0.18 * r)) * (1.0 - smoothstep(r * 0.8, r, d));
        float on = step(0.55, h.y);
        float dim = 1.0 - fi * 0.3;
        c += on * dim * (mix(uColA, vec3(1.0), 0.25) * (rim * 0.9 + fill) + vec3(1.0) * shine * 0.7);
    }
    return c;
)";

// Rain in three layers (far ones thinner, slower and dimmer) slanting in a light wind: in each
// narrow column one streak falls, long and thin, brighter at its head, in A over a dark sky
// in B; the size sets how dense it is.
inline constexpr const char* kBodyRain = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    p.x += p.y * 0.12;                                      // the wind's slant
    vec3 c = mix(uColB * 0.14, uColB * 0.04, uv.y) + uColA * 0.03;
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float cols = (12.0 + sc * 4.0) * (1.0 + fi * 0.6);      // columns per picture height
        float x = p.x * cols + fi * 0.37;
        float col = floor(x);
        vec2 h = hash2(vec2(col, fi * 7.0));
        float speed = (1.8 - fi * 0.4) * (0.8 + 0.4 * h.x);
        float len = (0.2 - fi * 0.04) * (0.6 + 0.8 * h.y);
        float y = 1.0 - fract(p.y * 0.5 - t * speed * 0.5 + h.y);    // 0 at the head, growing up the streak; 2 heights a cycle
        float tail = y / (len * 0.5);
        float across = abs(fract(x) - 0.5) / cols;
        float w = (0.0012 - fi * 0.0003) + uAA * 0.5;
        float streak = (1.0 - smoothstep(w * 0.3, w, across)) * smoothstep(1.0, 0.0, tail) * step(0.0, y);
        streak *= (1.0 - tail * 0.7);
        c += mix(uColA, vec3(1.0), 0.35) * streak * (1.1 - fi * 0.3);
    }
    return c;
)";

// A spiral galaxy seen at a slant, slowly turning: a hot core in A, two arms winding out from
// A into B with dark dust lanes along them, and twinkling stars over the whole sky.
inline constexpr const char* kBodyGalaxy = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    p = rot(0.35) * p;
    p.y *= 1.8;                                             // the disc is tilted away from us
    float r = length(p) * (2.2 - uScale * 1.5);             // the size zooms the galaxy in
    float a = atan(p.y, p.x);
    float wind = a - log(max(r, 1e-3)) * 2.2 + t * 0.12;     // logarithmic spiral, turning
    float arm = pow(0.5 + 0.5 * cos(2.0 * wind), 3.0);
    vec2 dq = vec2(cos(wind * 2.0), sin(wind * 2.0)) * (2.0 + r * 3.0) + r * 6.0;
    float dust = smoothstep(0.45, 0.75, fbm(dq));
    float disc = exp(-r * 1.5);
    float speck = 0.6 + 0.8 * vnoise(p * 60.0) * vnoise(p * 23.0 + 7.0);
    float core = exp(-r * 7.0) + 0.3 * exp(-r * 2.5);
    vec3 armCol = mix(uColA, uColB, smoothstep(0.05, 0.9, r));
    vec3 c = armCol * disc * (0.3 + 1.4 * arm * speck) * (1.0 - 0.75 * dust * arm) + mix(uColA, vec3(1.0), 0.5) * core * 1.2;
    // Stars: at most one per cell, each twinkling on its own beat.
    vec2 g = uv * vec2(uAspect, 1.0) * 45.0;
    vec2 h = hash2(floor(g));
    float sd = length(fract(g) - 0.2 - 0.6 * h);
    float tw = 0.55 + 0.45 * sin(t * (1.5 + 2.0 * h.x) + h.y * 40.0);
    c += mix(vec3(1.0), uColA, 0.3 * h.x) * step(0.82, h.y) * tw * (1.0 - smoothstep(0.04, 0.14, sd));
    return c;
)";

// Six blobs of wax rising from a pool at the bottom and sinking back at their own pace,
// merging where they meet (metaballs: the sum of inverse squared distances, cut at a
// threshold). Wax in A, glowing from within and catching the lamp below on its lower edges,
// in a liquid of B.
inline constexpr const char* kBodyLavaLamp = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    float k = 0.06 + 0.1 * uScale;                          // blob radius, in picture heights
    float pool = 1.08 - uv.y;
    float field = k * k * 1.2 / max(pool * pool, 1e-4);
    vec2 grad = vec2(0.0, 2.0 * field / max(pool, 1e-2));    // the field's gradient, pointing into the wax
    for (int i = 0; i < 6; i++) {
        float fi = float(i);
        vec2 h = hash2(vec2(fi, 2.0));
        float y = 0.5 + 0.45 * sin(t * (0.16 + 0.1 * h.x) + h.y * 6.2831853);
        float x = (0.1 + 0.8 * (fi + 0.5) / 6.0 + 0.05 * sin(t * 0.3 + fi * 2.0)) * uAspect;
        vec2 d = (p - vec2(x, y)) * vec2(1.0, 0.8);             // a little taller than wide
        float r2 = max(dot(d, d), 1e-5);
        float s = k * k * (0.7 + 0.6 * h.x) / r2;
        field += s;
        grad += -2.0 * s * d / r2;
    }
    float edge = field - 1.0;
    float wax = smoothstep(-0.05, 0.05, edge);
    // Faces turned down, near the surface, catch the lamp below.
    float under = clamp(0.5 - 0.5 * grad.y / max(length(grad), 1e-5), 0.0, 1.0) * (1.0 - smoothstep(0.0, 0.9, edge)) * wax;
    vec3 liquid = uColB * (0.22 + 0.4 * uv.y) + uColB * 0.35 * smoothstep(0.3, 1.0, field) * (1.0 - wax);
    vec3 waxCol = uColA * (0.55 + 0.35 * uv.y + 0.3 * smoothstep(0.0, 1.2, edge)) + mix(uColA, vec3(1.0), 0.5) * under * 0.4;
    return mix(liquid, waxCol, wax);
)";

// Confetti falling in three layers (far ones smaller, slower and dimmer), swaying as it goes:
// small paper rectangles spinning in the plane and tumbling (narrowing and darkening as they
// turn edge-on), in A, B, gold, white and a hue between A and B, over a dark ground.
inline constexpr const char* kBodyConfetti = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    vec3 c = mix(uColB, uColA, uv.y) * 0.06;
    for (int i = 0; i < 3; i++) {
        float fi = 2.0 - float(i);                             // far layers first
        float cells = (1.6 + sc * 0.35) * (1.0 + fi * 0.7);      // cells per picture height
        vec2 q = p * cells + vec2(fi * 5.1 + 0.25 * sin(t * 0.7 + p.y * 3.0 + fi), 0.0);
        float column = floor(q.x);
        float hc = hash(vec2(column, fi));
        q.y -= t * (0.16 - fi * 0.035) * cells * (0.8 + 0.4 * hc) - hc * 7.0;   // each column falls at its own pace
        vec2 cell = floor(q);
        // A hash without sin: cell numbers here grow with time, where sin-based hashes lose precision.
        vec3 hq = fract(vec3((cell + fi * 57.0).xyx) * vec3(0.1031, 0.103, 0.0973));
        hq += dot(hq, hq.yzx + 33.33);
        vec2 h = fract((hq.xx + hq.yz) * hq.zy);
        vec2 f = fract(q) - 0.5 - (h - 0.5) * 0.5;
        f = rot(t * (1.0 + 2.0 * h.x) + h.y * 6.2831853) * f;
        float tumble = cos(t * (2.0 + 3.0 * h.y) + h.x * 12.0);
        vec2 halfSize = vec2(0.15 * max(abs(tumble), 0.08), 0.085);
        float px = uAA * cells;
        float piece = 1.0 - smoothstep(-px, px, sdRBox(f, halfSize, 0.015));
        float k = floor(fract(h.x * 13.7) * 5.0);
        vec3 col = k < 1.0 ? uColA : k < 2.0 ? uColB : k < 3.0 ? vec3(1.0, 0.78, 0.25) : k < 4.0 ? vec3(0.95) : mix(uColA, uColB, 0.5);
        float shade = 0.65 + 0.35 * abs(tumble);
        c = mix(c, col * shade * (1.0 - 0.2 * fi), piece * step(0.25, h.y));
    }
    return c;
)";

}  // namespace zul
