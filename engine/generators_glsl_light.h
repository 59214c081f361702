// engine/generators_glsl_light.h: bodies of the "Light" generators (8 Outline chase, 11 Scan line,
// 12 Sparkle, 18 Electric, 22 Starfield, 24 Lasers, 26 Comets, 29 Radar, 33 Fireworks, 34 Sparkler,
// 50 Spotlights): glows, beams and sparks on a dark ground. Each is the inside of vec3 gen(vec2 uv)
// with t, sc and e in scope (see kGenHead in generators_glsl.h).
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

// A neon band just inside the edge of the surface's shape (quad, circle, ring or polygon) in B,
// with bulbs in A chasing round it, each trailing a fading tail; the size sets how many.
inline constexpr const char* kBodyOutlineChase = R"(
    float d = shapeDist(uv);
    // d: distance in from the edge; s: position round the edge, 0..1 clockwise from the top;
    // per: the length round, in picture heights. The plain quad is measured in picture heights so
    // the band is equally wide on all four sides.
    float s;
    float per;
    if (uShape < 0.5) {
        vec2 q = vec2(min(uv.x, 1.0 - uv.x) * uAspect, min(uv.y, 1.0 - uv.y));
        d = min(q.x, q.y);
        per = 2.0 * (uAspect + 1.0);
        if (q.y < q.x) s = uv.y < 0.5 ? uv.x * uAspect : uAspect + 1.0 + (1.0 - uv.x) * uAspect;
        else s = uv.x > 0.5 ? uAspect + uv.y : 2.0 * uAspect + 1.0 + (1.0 - uv.y);
        s /= per;
    } else {
        s = atan(uv.x - 0.5, 0.5 - uv.y) / 6.2831853 + 0.5;
        per = 1.5708 * (uAspect + 1.0);
    }
    float w = 0.04;                             // band width
    float n = floor(3.0 + sc);                  // lights round the edge
    float gap = per / n;
    float g = fract(s * n - t * 0.5);           // 1 at a light's head, falling behind it
    float behind = (1.0 - g) * gap;
    float head = min(behind, g * gap);
    float across = d - w * 0.5;
    float tube = 1.0 - smoothstep(0.0, w * 0.5, abs(across));
    float halo = exp(-max(across, 0.0) * 14.0);
    float bulb = exp(-(head * head + across * across) / 0.0007);
    float tail = exp(-behind / (gap * 0.3)) * tube;
    vec3 c = uColB * (0.45 * tube + 0.25 * halo + 0.06 * exp(-max(across, 0.0) * 3.0));
    c += uColA * (tail * 0.9 + bulb * 1.2 + 0.15 * bulb * halo);
    c += vec3(1.0) * bulb * bulb * 0.6;
    return c;
)";

// Three bolts from the left edge to the right: jagged 1-D noise (straight pieces between random
// points) that jumps 15 times a second over a slow wander, each with a thinner fork in places.
inline constexpr const char* kBodyElectric = R"(
    float jump = floor(t * 15.0);
    float x = uv.x * uAspect;
    vec3 c = uColB * 0.04;
    float thick = 0.003 * (1.0 + 2.0 * uBeat) + uAA * 0.3;
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float y = 0.25 + 0.25 * fi + 0.08 * sin(t * 0.7 + fi * 2.1);
        float slope = 0.0;
        float fork = 0.0;
        float forkSlope = 0.0;
        float f = sc * 0.5;
        float amp = 0.12;
        for (int o = 0; o < 3; o++) {
            float fo = float(o);
            float xo = x * f + fo * 13.0;
            float cell = floor(xo);
            float k = fract(xo);
            float n0 = cornerHash(vec2(cell, jump + fi * 31.0 + fo * 7.0));
            float n1 = cornerHash(vec2(cell + 1.0, jump + fi * 31.0 + fo * 7.0));
            float m0 = cornerHash(vec2(cell, fi * 17.0 + fo * 3.0 - jump));
            float m1 = cornerHash(vec2(cell + 1.0, fi * 17.0 + fo * 3.0 - jump));
            y += amp * (mix(n0, n1, k) - 0.5);
            slope += amp * f * (n1 - n0);
            fork += amp * (mix(m0, m1, k) - 0.5);
            forkSlope += amp * f * (m1 - m0);
            f *= 2.7;
            amp *= 0.42;
        }
        float dy = abs(uv.y - y);
        float d = dy / min(sqrt(1.0 + slope * slope), 4.0);
        float forkOn = smoothstep(0.55, 0.8, cornerHash(vec2(floor(x * sc * 0.25), jump + fi)));
        float fs = slope + 2.0 * forkSlope;
        float dfy = abs(uv.y - y - fork * 2.0);
        float df = dfy / min(sqrt(1.0 + fs * fs), 4.0);
        vec3 col = (i == 1 ? uColB : uColA) * (0.75 + 0.5 * cornerHash(vec2(jump, fi)));
        float core = 1.0 - smoothstep(thick * 0.4, thick, d);
        float glow = thick * 3.0 / (dy + thick * 3.0);
        float forkLine = forkOn * ((1.0 - smoothstep(thick * 0.3, thick * 0.8, df)) + 0.5 * thick / (dfy + thick));
        c += col * (glow * glow * 1.2 + forkLine * 0.6 + 0.12 * exp(-dy * 25.0)) + mix(col, vec3(1.0), 0.75) * core;
    }
    return c;
)";

// Four layers of stars on grids at depths that fall steadily: a star's picture position is its
// grid position divided by its depth, so it flies outwards ever faster. A layer fades in far
// away and out as it passes the viewer, then starts again far away, so the wrap never shows.
inline constexpr const char* kBodyStarfield = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    vec3 c = uColB * 0.1 * exp(-length(p) * 2.5);
    for (int i = 0; i < 4; i++) {
        float z = fract(float(i) * 0.25 + t * 0.15);
        float depth = mix(1.0 + sc, 0.3, z);            // grid cells per picture height
        vec2 cell = floor(p * depth);
        vec2 h = hash2(cell + float(i) * 37.0);
        vec2 star = (cell + 0.15 + 0.7 * h) / depth;
        // A tail back towards where the star was a moment ago, at most 0.3 cell long.
        vec2 back = star * (1.0 - min(0.3 / depth, 0.3 / max(length(star) * depth, 0.001)));
        vec2 sb = star - back;
        float along = clamp(dot(p - back, sb) / max(dot(sb, sb), 1e-8), 0.0, 1.0);
        float dTail = length(p - back - sb * along);
        float dHead = length(p - star);
        float size = mix(0.0015, 0.009, z * z);
        float fade = smoothstep(0.0, 0.3, z) * (1.0 - smoothstep(0.85, 1.0, z)) * (0.35 + 0.65 * h.y);
        float head = 1.0 - smoothstep(size * 0.5, size + uAA, dHead);
        float tail = (1.0 - smoothstep(0.0, size * 0.6 + uAA, dTail)) * along * along;
        float glow = exp(-dHead / (size * 1.2)) * 0.5;
        vec3 col = mix(uColA, uColB, step(0.65, h.x));
        c += (mix(col, vec3(1.0), 0.6) * head + col * (glow + tail * 0.8)) * fade;
    }
    return c;
)";

// Four to seven beams fan up from a source at the middle of the bottom edge, each sweeping to
// and fro; haze makes them shimmer. A and B alternate from beam to beam.
inline constexpr const char* kBodyLasers = R"(
    vec2 p = (uv - vec2(0.5, 1.02)) * vec2(uAspect, 1.0);
    float n = 4.0 + floor(uScale * 3.99);
    float r = length(p);
    float haze = 0.5 + 0.5 * vnoise(p * 6.0 + vec2(t * 0.3, -t * 0.5));
    float bright = 0.8 + 0.7 * uBeat;
    vec3 c = uColB * 0.05 * (1.0 - uv.y);
    for (int i = 0; i < 7; i++) {
        float fi = float(i);
        if (fi >= n) break;
        float k = (fi + 0.5) / n - 0.5;
        float a = k * 2.0 + 0.45 * sin(t * (0.6 + 0.13 * fi) + fi * 1.9);
        vec2 dir = vec2(sin(a), -cos(a));
        float along = dot(p, dir);
        float d = abs(p.x * dir.y - p.y * dir.x);
        float w = 0.0025 + along * 0.004 + uAA * 0.3;
        float beam = (exp(-d * d / (w * w)) + 0.35 * exp(-d / (w * 10.0))) * step(0.0, along);
        vec3 col = mod(fi, 2.0) < 0.5 ? uColA : uColB;
        c += col * beam * haze * bright * exp(-along * 0.5);
        c += vec3(1.0) * exp(-d * d / (w * w * 0.15)) * step(0.0, along) * 0.35 * bright;
    }
    c += mix(uColA, vec3(1.0), 0.5) * exp(-r * 12.0) * bright;
    return c;
)";

// Six comets on parallel slanted lanes across a faint star sky, each with a bright head and a
// tail that narrows and fades behind it; a comet changes lane a little on every crossing.
inline constexpr const char* kBodyComets = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    vec2 g = uv * vec2(uAspect, 1.0) * 50.0;
    float hs = hash(floor(g));
    float twinkle = 0.5 + 0.5 * sin(t * 2.0 + hs * 50.0);
    vec3 c = mix(uColB, uColA, 0.2 + 0.4 * uv.y) * 0.07 * (1.3 - uv.y) +
             mix(uColA, vec3(1.0), 0.6) * 0.7 * step(0.97, hs) * twinkle * (1.0 - smoothstep(0.05, 0.25, length(fract(g) - 0.5)));
    float k = 2.5 / sqrt(sc);                   // 0.85 at the default size
    vec2 dir = normalize(vec2(1.0, 0.3));
    vec2 side = vec2(-dir.y, dir.x);
    float tailLen = 0.6 * k;
    for (int i = 0; i < 6; i++) {
        float fi = float(i);
        float run = t * (0.1 + 0.06 * hash(vec2(fi, 3.0))) + fract(fi * 0.618);
        float trip = floor(run);
        float x = mix(-0.5 * uAspect - 0.05, 0.5 * uAspect + tailLen * dir.x + 0.05, fract(run));
        float lane = (fi - 2.5) * 0.17 + 0.08 * (hash(vec2(trip, fi)) - 0.5);
        vec2 head = vec2(x, lane + x * dir.y / dir.x);
        vec2 q = p - head;
        float behind = -dot(q, dir);
        float across = dot(q, side);
        float u = clamp(behind / tailLen, 0.0, 1.0);
        float wid = mix(0.012, 0.003, u) * k + uAA;
        float tail = step(0.0, behind) * (1.0 - u) * (1.0 - u) * exp(-across * across / (wid * wid));
        float hd = length(q);
        float glow = exp(-hd / (0.015 * k));
        vec3 col = mod(fi, 2.0) < 0.5 ? uColA : uColB;
        c += col * (tail + glow * 0.8) + vec3(1.0) * (1.0 - smoothstep(0.004 * k, 0.004 * k + uAA, hd));
    }
    return c;
)";

// A round scope: range rings and cross hairs in B, a sweep in A trailing a fading wedge, and
// blips that light up as the sweep passes over them and fade until it comes round again.
inline constexpr const char* kBodyRadar = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) / 0.46;    // 1 at the scope's rim
    float r = length(p);
    float ang = atan(p.y, p.x);
    float sweep = t * 1.6;
    float lag = mod(sweep - ang, 6.2831853);            // how long ago the sweep passed, in radians
    float rings = floor(2.0 + sc * 0.35);
    float px = uAA / 0.46;
    float ring = 1.0 - smoothstep(0.0, px * 1.2, abs(fract(r * rings + 0.5) - 0.5) / rings);
    float hairs = 1.0 - smoothstep(0.0, px, min(abs(p.x), abs(p.y)));
    float inside = 1.0 - smoothstep(1.0, 1.0 + px, r);
    float rim = 1.0 - smoothstep(0.0, px * 2.0, abs(r - 1.0));
    vec3 c = uColB * (0.07 + 0.45 * max(ring, hairs * 0.7)) * inside + uColB * rim;
    c += uColA * (exp(-lag * 1.3) * 0.55 + (1.0 - smoothstep(0.0, 0.02, lag)) * 0.8) * inside;
    // Blips: at most one in each cell of a grid, moved to a new place every few turns.
    vec2 q = p * 4.0;
    vec2 cell = floor(q);
    float turn = floor((sweep - atan(cell.y + 0.5, cell.x + 0.5)) / 6.2831853 / 3.0);
    vec2 h = hash2(cell + turn * 17.0);
    vec2 blip = (cell + 0.15 + 0.7 * h) / 4.0;
    float bLag = mod(sweep - atan(blip.y, blip.x), 6.2831853);
    float on = step(0.72, h.x) * step(length(blip), 0.95);
    float bd = length(p - blip);
    c += mix(uColA, vec3(1.0), 0.4) * on * exp(-bLag * 0.5) * (1.5 * (1.0 - smoothstep(0.02, 0.02 + px, bd)) + 0.6 * exp(-bd / 0.035));
    return c * (1.0 - 0.15 * smoothstep(0.9, 1.0, r)) + uColB * 0.03 * (1.0 - inside);
)";

// Three bursts, each on its own 2.7-second cycle at a new random place in its third of the
// width: 40 sparks fly out (most far, some short), slow down, sink and fade, each trailing a
// streak and twinkling at the end; a flash lights the sky as a burst opens.
inline constexpr const char* kBodyFireworks = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    vec3 c = mix(uColB, uColA, 0.5) * 0.06 * uv.y;
    float radius = 0.14 + 0.3 * uScale;
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float run = t / 2.7 + fi / 3.0;
        float shot = floor(run) * 3.0 + fi;
        float age = fract(run);
        vec2 h = hash2(vec2(shot, 4.1));
        vec2 centre = vec2((0.2 + 0.3 * fi + 0.3 * (h.x - 0.5)) * uAspect, 0.2 + 0.3 * h.y);
        float spread = radius * (1.0 - exp(-age * 5.0));
        vec2 q = p - centre - vec2(0.0, 0.15 * age * age);     // the whole burst sinks
        float fade = (1.0 - age) * sqrt(1.0 - age) * smoothstep(0.0, 0.03, age);
        float ql = length(q);
        vec2 qn = q / max(ql, 1e-6);
        // One spark in each of 40 sectors round the centre.
        float n = 40.0;
        float qa = atan(q.y, q.x) / 6.2831853 * n;
        float k = floor(qa + 0.5);
        float jitter = cornerHash(vec2(mod(k, n), shot));    // the sector at the wrap of atan gets one spark
        bool far = fract(jitter * 7.0) < 0.6;
        // The spark's direction: this pixel's direction turned by the small angle to the spark.
        float da = (k + (jitter - 0.5) * 0.4 - qa) / n * 6.2831853;
        vec2 sdir = qn + vec2(-qn.y, qn.x) * da - qn * 0.5 * da * da;
        vec2 spark = sdir * spread * (far ? 0.9 + 0.2 * jitter : 0.5 + 0.2 * jitter);
        vec2 from = spark * 0.45;
        vec2 ab = spark - from;
        float along = clamp(dot(q - from, ab) / max(dot(ab, ab), 1e-8), 0.0, 1.0);
        float d = length(q - from - ab * along);
        vec3 col = i == 0 ? uColA : i == 1 ? uColB : (far ? uColA : uColB);
        float tw = 1.0 - 0.5 * step(0.55, age) * step(0.5, fract(t * 9.0 + jitter * 7.0));
        float w = 0.0025 + uAA * 0.7;
        float line = (1.0 - smoothstep(0.0, w, d)) * along * along;
        float headDot = 1.0 - smoothstep(w * 0.6, w * 1.6, length(q - spark));
        c += (col * line + mix(col, vec3(1.0), 0.6) * headDot * tw + col * 0.3 * exp(-d / 0.008) * along) * fade;
        vec3 flash = i == 1 ? uColB : uColA;
        c += flash * fade * (0.1 + 0.5 * exp(-age * 12.0)) * exp(-ql / (radius * 0.7));
    }
    return c;
)";

// A sparkler wandering over the surface, leaving a fading trail of light; from its white-hot
// core it throws thin rays of random length in A, redrawn 24 times a second, some ending in a
// four-pointed glint in B.
inline constexpr const char* kBodySparkler = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    vec2 pos = vec2(0.5 * uAspect + 0.33 * uAspect * sin(t * 0.83) * cos(t * 0.31), 0.5 + 0.3 * sin(t * 1.13 + 1.0));
    vec3 c = uColB * 0.05 * (1.0 - 0.5 * length(uv - 0.5));
    // The trail: a chain of segments through where the sparkler was in the last 0.8 seconds.
    vec2 prev = pos;
    float trail = 0.0;
    for (int i = 1; i <= 10; i++) {
        float ti = t - float(i) * 0.08;
        vec2 q = vec2(0.5 * uAspect + 0.33 * uAspect * sin(ti * 0.83) * cos(ti * 0.31), 0.5 + 0.3 * sin(ti * 1.13 + 1.0));
        float d = sdSeg(p, prev, q);
        trail = max(trail, (1.0 - float(i) / 11.0) * (1.0 - smoothstep(0.0, 0.004 + uAA, d)) + 0.4 * exp(-d / 0.02) * (1.0 - float(i) / 11.0));
        prev = q;
    }
    c += mix(uColB, uColA, 0.4) * trail;
    vec2 q = p - pos;
    float r = length(q);
    vec2 qn = q / max(r, 1e-5);
    float a = atan(q.y, q.x) / 6.2831853;
    float frame = floor(t * 24.0);
    float reach = 0.1 + 0.4 * uScale;
    for (int s = 0; s < 2; s++) {
        float n = s == 0 ? 56.0 : 37.0;
        float k = floor(a * n + float(s) * 0.5);
        // A hash without sin: cell numbers here grow with time, where sin-based hashes lose precision.
        vec3 hq = fract(vec3((vec2(k + float(s) * 100.0, frame)).xyx) * vec3(0.1031, 0.103, 0.0973));
        hq += dot(hq, hq.yzx + 33.33);
        vec2 h = fract((hq.xx + hq.yz) * hq.zy);
        float rayA = (k + 0.2 + 0.6 * h.x - float(s) * 0.5) / n;
        float da = (fract(rayA - a + 0.5) - 0.5) * 6.2831853;           // angle from this pixel to the ray
        float off = abs(da) * r;                                        // distance across the ray
        float len = reach * (0.25 + 0.75 * h.y * h.y);
        float on = step(0.3, fract(h.x * 7.0 + h.y * 3.0));
        float along = r / len;
        float ray = (1.0 - smoothstep(uAA * 0.3, 0.001 + uAA * 0.8, off)) * (1.0 - smoothstep(0.8, 1.0, along));
        vec2 rd = qn * (1.0 - 0.5 * da * da) + vec2(-qn.y, qn.x) * da;   // the ray's direction
        vec2 tip = q - rd * len;
        vec2 tr = vec2(dot(tip, rd), dot(tip, vec2(-rd.y, rd.x)));
        float w = 0.0006 + uAA * 0.4;
        vec2 g2 = tr * tr / (w * w);
        float glint = (exp(-g2.x - abs(tr.y) / 0.008) + exp(-g2.y - abs(tr.x) / 0.008)) * step(0.55, h.y);
        float spot = exp(-length(tr) / (0.002 + uAA * 0.5)) * step(0.55, h.y);
        c += on * (uColA * ray * (1.3 - along) * (0.5 + h.x) + uColB * glint * 1.5 + mix(uColA, vec3(1.0), 0.5) * spot);
    }
    c += uColA * (exp(-r / (0.04 + 0.08 * uScale)) * 0.7 + exp(-r / 0.3) * 0.12) + vec3(1.0) * exp(-r / 0.01);
    return c;
)";

// Four lamps hang above the top edge and sweep soft-edged cones down through drifting haze to
// a floor, where each throws a pool of light. Beams alternate A and B; the size sets their width.
inline constexpr const char* kBodySpotlights = R"(
    vec2 p = uv * vec2(uAspect, 1.0);
    float floorY = 0.9;
    float haze = 0.3 + 0.7 * (0.6 * vnoise(p * 3.0 + vec2(t * 0.3, t * 0.08)) + 0.4 * vnoise(p * 7.0 - vec2(t * 0.2, 0.0)));
    float spread = 0.07 + 0.14 * uScale;                // half-angle of a cone, in radians
    float above = 1.0 - smoothstep(floorY - 0.01, floorY + 0.01, uv.y);
    vec3 c = uColB * 0.04 * above + uColB * 0.08 * (1.0 - above);
    for (int i = 0; i < 4; i++) {
        float fi = float(i);
        vec2 lamp = vec2((0.14 + 0.24 * fi) * uAspect, -0.05);
        float aim = 0.5 * sin(t * (0.45 + 0.1 * fi) + fi * 1.7);
        vec2 dir = vec2(sin(aim), cos(aim));
        vec2 q = p - lamp;
        float dist = length(q);
        float off = acos(clamp(dot(q / max(dist, 1e-5), dir), -1.0, 1.0));
        float cone = 1.0 - smoothstep(spread * 0.6, spread, off);
        float core = 1.0 - smoothstep(0.0, spread * 0.7, off);
        vec3 col = mod(fi, 2.0) < 0.5 ? uColA : uColB;
        c += col * (cone * 0.5 + core * 0.35) * haze * above * exp(-dist * 0.5);
        // The pool where the cone meets the floor, flattened by the view.
        float hit = (floorY - lamp.y) / dir.y;
        vec2 spot = lamp + dir * hit;
        vec2 e2 = (p - spot) / vec2(hit * spread / dir.y, hit * spread * 0.3);
        float pool = 1.0 - smoothstep(0.5, 1.0, length(e2));
        c += col * pool * (0.6 + 0.4 * (1.0 - above)) + vec3(0.3) * pool * pool;
        c += mix(col, vec3(1.0), 0.6) * exp(-dist * 16.0);
    }
    return c;
)";

}  // namespace zul
