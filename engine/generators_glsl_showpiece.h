// engine/generators_glsl_showpiece.h: bodies of the "Showpiece" generators 52..61, which draw with
// the functions of kShow (tone, ramp, the box-grid walker, liquid, cloth). Every body works in
// p = (uv - 0.5) * (aspect, 1): units of the picture's height, so circles stay round.
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// A wall of boxes pushing out towards the viewer in waves, some jumping on the beat.
inline constexpr const char* kBodyPopOutWall = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float k = (7.0 + sc * 0.7) / 6.0;
    vec3 ro = vec3(0.5, 6.0, 0.5);
    vec3 rd = vec3(p.x * k, -1.0, p.y * k);
    float d = gridTrace(ro, rd, 1.0, t);
    if (d < 0.0) return vec3(0.0);
    vec3 w = ro + rd * d;
    float tall = boxHeight(gCell, 1.0, t);
    vec3 col = ramp(tall * 0.22 + length(gCell) * 0.015 - t * 0.05);
    vec3 c;
    if (gFace < 0.5) {
        vec2 f = abs(fract(w.xz) - 0.5);
        float rim = smoothstep(0.42, 0.49, max(f.x, f.y));
        c = col * (0.22 + 0.62 * clamp(tall * 0.75, 0.0, 1.0)) + mix(col, vec3(1.0), 0.6) * rim * (0.35 + 0.65 * tall);
    } else {
        float v = clamp(w.y / max(tall, 0.05), 0.0, 1.0);
        float side = gFace < 1.5 ? (rd.x > 0.0 ? 0.62 : 0.2) : (rd.z > 0.0 ? 0.42 : 0.12);
        c = col * side * (0.08 + 0.92 * v * v);
    }
    return tone(c * (1.1 + 0.6 * uBeat));
)";

// Star streaks in four sets of angular lanes rushing out of a drifting centre. Each lane holds one
// streak whose depth runs from 1 (far) to 0 (at the viewer); its head sits at radius 0.06 / depth.
inline constexpr const char* kBodyHyperspace = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    vec2 ctr = 0.13 * vec2(sin(t * 0.31) + 0.4 * sin(t * 0.73), cos(t * 0.23) + 0.4 * sin(t * 0.57));
    vec2 q = p - ctr;
    float r = max(length(q), 1e-4);
    vec2 dir = q / r;
    float a = atan(q.y, q.x + 1e-6) / 6.2831853;   // -0.5..0.5 around the centre
    // Faint nebula flowing outwards behind the streaks.
    float depth = 0.35 / (r + 0.05) + t * 1.1;
    float neb = vnoise(dir * 2.3 + vec2(depth * 0.35, 1.7)) * vnoise(dir * 3.1 - vec2(2.3, depth * 0.27));
    vec3 col = mix(uColB, uColA, 0.35) * (0.02 + 0.3 * neb * neb * smoothstep(0.05, 0.5, r));
    float lanes = floor(80.0 - sc * 2.6);   // the larger the size, the fewer and bolder the lanes
    for (int L = 0; L < 4; L++) {
        float fl = float(L);
        float n = lanes + fl * 17.0;
        float x = (a + fl * 0.1373) * n;
        float id = mod(floor(x), n);   // lanes wrap round the circle without a seam
        float across = (fract(x) - 0.5) * 6.2831853 * r / n;
        float h = hash(vec2(id, fl * 17.0 + 3.0));
        float h2 = hash(vec2(id * 1.7 + 5.0, fl + 0.5));
        float z = fract(h * 7.0 - t * (0.32 + 0.28 * h2) * (0.75 + 0.2 * fl));
        float head = 0.06 / (z + 0.035);
        float tail = 0.06 / (z + 0.035 + 0.16 + 0.2 * h2);
        float u = (r - tail) / max(head - tail, 1e-4);
        float along = u * u * step(0.0, u) * (1.0 - smoothstep(0.96, 1.0, u));
        float w = (0.0012 + 0.0045 * (1.0 - z)) * (0.7 + sc * 0.04) + uAA * 0.35;
        float line = exp(-across * across / (w * w));
        float live = step(0.12, hash(vec2(id * 0.37 + 11.0, fl * 3.1)));
        float fade = smoothstep(1.0, 0.75, z) * smoothstep(0.015, 0.12, r);
        vec3 c = ramp(h2 + fl * 0.25 + t * 0.04);
        c = mix(c, vec3(1.0), 0.6 * u * u * u * u);   // white-hot heads
        col += c * line * along * live * fade * (2.2 + 1.6 * (1.0 - z));
    }
    // The glow of the centre and a ring flashing outwards on the beat.
    col += mix(uColA, vec3(1.0), 0.5) * (1.4 * exp(-r * 16.0) + 0.014 / (r + 0.04));
    float ring = 0.04 + (1.0 - uBeat) * 0.9;
    col += mix(uColB, vec3(1.0), 0.3) * uBeat * (exp(-abs(r - ring) * 70.0) * 1.5 + exp(-abs(r - ring) * 12.0) * 0.3);
    return tone(col * (1.0 + 0.3 * uBeat));
)";

// A mirror-finish surface: the liquid height field turns the surface normal, and the reflected ray
// looks up a studio: a sky in A, a ground in B with a dark horizon between, a window and a sun.
inline constexpr const char* kBodyLiquidChrome = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    vec2 P = p * (3.0 + sc * 0.6);
    float h = liquid(P, t);
    float hx = liquid(P + vec2(0.015, 0.0), t);
    float hy = liquid(P + vec2(0.0, 0.015), t);
    vec2 g = vec2(hx - h, h - hy) / 0.015;   // slope with y up
    vec3 n = normalize(vec3(-g * 0.5, 1.0));
    vec3 rd = normalize(vec3(p * vec2(0.35, -0.35), -1.0));
    vec3 r = reflect(rd, n);
    // The studio around the viewer, seen in the reflected direction r (y up, z towards the viewer).
    float y = r.y + 0.1;
    vec3 sky = mix(mix(uColA, vec3(1.0), 0.7) * 1.3, uColA * 0.4, smoothstep(0.0, 0.6, y));
    sky *= 1.0 - 0.55 * smoothstep(0.65, 1.0, y);
    sky += mix(uColA, vec3(1.0), 0.8) * 0.9 * smoothstep(0.1, 0.03, abs(abs(r.x) - 0.62)) * smoothstep(0.05, 0.25, y);
    float gy = max(-y, 0.0);
    vec3 gnd = uColB * (0.04 + 1.0 * smoothstep(0.0, 0.2, gy) * exp(-max(gy - 0.2, 0.0) * 2.6));
    float aa = max(fwidth(y), 0.004);   // keeps the horizon crisp but never a stair
    vec3 c = mix(gnd, sky, smoothstep(-aa, aa, y));
    c += mix(uColA, vec3(1.0), 0.7) * 0.5 * exp(-abs(y) * 30.0);   // bright rim of the horizon
    // A window moving slowly across the studio: four panes with a cross of bars.
    vec2 wc = vec2(0.32 * sin(t * 0.37), 0.42 + 0.1 * cos(t * 0.29));
    vec2 wq = r.xy - wc;
    float win = (1.0 - smoothstep(0.15, 0.17, abs(wq.x))) * (1.0 - smoothstep(0.19, 0.21, abs(wq.y)));
    win *= smoothstep(0.012, 0.022, abs(wq.x)) * smoothstep(0.012, 0.022, abs(wq.y));
    c = mix(c, vec3(2.4), win);
    // The sun: a tight glint and a wider bloom, both flaring on the beat.
    vec3 sun = normalize(vec3(-0.45 + 0.25 * sin(t * 0.21), 0.55, 0.7));
    float sd = max(dot(r, sun), 0.0);
    c += mix(uColA, vec3(1.0), 0.6) * (pow(sd, 400.0) * (3.0 + 7.0 * uBeat) + pow(sd, 24.0) * (0.25 + 0.6 * uBeat));
    // Troughs catch less light; grazing angles reflect a little more.
    c *= 0.72 + 0.28 * smoothstep(-2.0, 2.0, h);
    c *= 0.9 + 0.25 * pow(1.0 - n.z, 2.0);
    return tone(c * 1.15);
)";

// Flight down the avenue of the box-grid city (boxHeight with wall 0: the avenue is x in -1..2,
// cross streets every fourth row). Facades carry windows (more of them lit with the bass) and neon
// edges; the avenue has lane markings and cars; haze fades everything into a sky in A and B.
inline constexpr const char* kBodyNeonCity = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    p.y = -p.y;
    float focal = 1.75 - sc * 0.045;
    vec3 ro = vec3(0.5 + 0.3 * sin(t * 0.23), 1.25 + 0.35 * sin(t * 0.17), t * 3.0);
    vec3 rd = vec3(p.x, p.y + 0.1, focal);
    rd.xy = rot(0.06 * sin(t * 0.31)) * rd.xy;
    rd = normalize(rd);
    // Sky: B glowing at the horizon, A above, the glow strongest down the avenue.
    float up = rd.y;
    vec3 sky = mix(mix(uColB, vec3(1.0), 0.15), uColA * 0.28, smoothstep(-0.05, 0.45, up));
    sky += mix(uColB, uColA, 0.3) * 0.35 * exp(-abs(up) * 9.0) * exp(-abs(rd.x) * 3.0);
    float d = gridTrace(ro, rd, 0.0, t);
    if (d < 0.0) return tone(sky * 0.9);
    vec3 w = ro + rd * d;
    float tall = boxHeight(gCell, 0.0, t);
    vec3 neon = ramp(hash(gCell + 0.5) * 0.8 + 0.1);
    float px = d * uAA / focal;   // about a pixel and a half, in world units at the hit
    vec3 c;
    if (tall < 0.01) {
        // Street level: asphalt, markings, and the lights of cars.
        c = vec3(0.02, 0.02, 0.03) + sky * 0.05;
        float onAvenue = step(-1.0, w.x) * step(w.x, 2.0);
        float mw = max(0.025, px);
        float centre = (1.0 - smoothstep(mw * 0.5, mw, abs(w.x - 0.5))) * step(0.5, fract(w.z * 0.4));
        float edge = 1.0 - smoothstep(mw * 0.5, mw, min(abs(w.x + 0.8), abs(w.x - 1.8)));
        float fadeMark = 1.0 - smoothstep(0.1, 0.3, px);
        c += vec3(0.55, 0.5, 0.4) * (centre + edge * 0.6) * onAvenue * fadeMark;
        float lane = clamp(floor((w.x + 0.7) / 0.6), 0.0, 3.0);
        float lx = -0.4 + lane * 0.6;
        float towards = step(lane, 1.5);   // the two left lanes come towards us
        float zz = w.z + (towards > 0.5 ? t * 6.0 : -t * 1.6);
        float slot = floor(zz / 5.0);
        float lz = zz - slot * 5.0;
        float car = step(0.45, hash(vec2(slot, lane + 3.0))) * onAvenue;
        vec2 l1 = vec2(w.x - lx - 0.12, (lz - 1.0) * 0.6);
        vec2 l2 = vec2(w.x - lx + 0.12, (lz - 1.0) * 0.6);
        float lamp = exp(-dot(l1, l1) * 350.0) + exp(-dot(l2, l2) * 350.0);
        float pool = exp(-length(vec2(w.x - lx, (lz - 0.6) * 0.4)) * 6.0);
        vec3 lc = towards > 0.5 ? mix(vec3(1.0, 0.95, 0.8), uColA, 0.25) : mix(vec3(1.0, 0.12, 0.1), uColB, 0.45);
        c += lc * car * (lamp * 4.0 + pool * 0.7);
        float body = step(abs(w.x - lx), 0.16) * step(abs(lz - 1.35), 0.36);
        c = mix(c, vec3(0.01), body * car * 0.8);
    } else if (gFace < 0.5) {
        // Roof with a neon rim.
        vec2 f = abs(fract(w.xz) - 0.5);
        float rim = smoothstep(0.5 - max(0.03, px * 1.5), 0.5, max(f.x, f.y));
        c = vec3(0.02, 0.02, 0.03) + neon * rim * 1.6;
    } else {
        // Facades: window grid, lit windows and neon strips at the corners and under the roof.
        float across = gFace < 1.5 ? w.z : w.x;
        vec2 wg = vec2(across * 6.0, w.y * 7.0);
        vec2 wid = floor(wg);
        vec2 wf = fract(wg);
        float fp = px * 7.0 / max(abs(gFace < 1.5 ? rd.x : rd.z), 0.2);   // pixel size in window units
        float pane = smoothstep(0.2, 0.2 + fp, wf.x) * smoothstep(0.8, 0.8 - fp, wf.x)
                   * smoothstep(0.25, 0.25 + fp, wf.y) * smoothstep(0.8, 0.8 - fp, wf.y);
        float rw = hash(wid + gCell * 7.31);
        float lit = smoothstep(rw - 0.05, rw + 0.05, 0.28 + 0.6 * uBass + 0.08 * sin(t * 0.7 + rw * 30.0));
        vec3 warm = mix(vec3(1.0, 0.8, 0.5), neon, 0.35 + 0.4 * fract(rw * 13.0));
        float far = smoothstep(0.15, 0.5, fp);   // windows smaller than a pixel blend into their average
        float glow = mix(pane * lit, 0.36 * (0.28 + 0.6 * uBass), far);
        float shade = gFace < 1.5 ? 0.8 : 0.55;
        c = vec3(0.03, 0.032, 0.045) * shade * (0.5 + 0.5 * w.y / tall) + warm * glow * 1.1;
        float cw = fract(across);
        float corner = 1.0 - smoothstep(0.025, 0.025 + px * 2.0, min(cw, 1.0 - cw));
        float crown = 1.0 - smoothstep(0.04, 0.04 + px * 2.0, abs(w.y - tall + 0.18));
        c += neon * (corner + crown) * 1.4;
    }
    // Haze: everything fades into the sky with distance.
    c = mix(c, sky, 1.0 - exp(-d * 0.03));
    return tone(c);
)";

// Seven folds: each mirrors the plane, shifts and turns it and grows it by 1.45, and draws one
// segment and one ring as glowing lines, thinner and dimmer the deeper the fold; together they make
// the kaleidoscopic figure. The bass opens the fold angle.
inline constexpr const char* kBodyFractal = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float zoom = 3.2 - sc * 0.1;
    p *= zoom;
    p = rot(t * 0.07) * p;
    // A six-fold mirror around the centre first, so the figure has a heart.
    float pa = abs(mod(atan(p.y, p.x + 1e-6), 1.0471976) - 0.5235988);
    p = length(p) * vec2(cos(pa), sin(pa));
    float ang = 0.7 + 0.25 * sin(t * 0.13) + uBass * 0.45;
    mat2 m = rot(ang);
    vec2 shift = vec2(0.9, 0.55 + 0.12 * sin(t * 0.21));
    vec3 col = vec3(0.0);
    float s = 1.0;
    float w = uAA * zoom * 0.7 + 0.0015;
    for (int i = 0; i < 7; i++) {
        float fi = float(i);
        p = abs(p) - shift;
        p = m * p;
        p *= 1.45;
        s *= 1.45;
        float d = sdSeg(p, vec2(-0.7, 0.0), vec2(0.7, 0.0)) / s;
        float ring = abs(length(p) - 0.35) / s;
        float weight = 1.0 - fi * 0.12;
        float lw = w * (1.6 - fi * 0.12);
        vec3 c = ramp(fi * 0.12 + length(p) * 0.03 - t * 0.06);
        float line = exp(-d * d / (lw * lw)) + 0.7 * exp(-ring * ring / (lw * lw));
        float halo = exp(-d * 30.0) * 0.18 + exp(-ring * 40.0) * 0.1;
        col += c * (line + halo) * weight;
    }
    return tone(col * (0.9 + 0.9 * uBeat));
)";

// A glass globe on a stand with a glowing electrode in the middle and six filaments wandering from
// it to the glass. Filament i leaves at its own wandering angle and bends with noise along its length.
inline constexpr const char* kBodyPlasmaGlobe = R"(
    vec2 p = (uv - vec2(0.5, 0.45)) * vec2(uAspect, 1.0);
    float R = 0.26 + 0.16 * uScale;
    float r = length(p);
    float rn = r / R;
    float th = atan(p.y, p.x + 1e-6);
    // The room: dark, with the globe's light around it.
    vec3 col = vec3(0.012, 0.012, 0.02) + mix(uColA, uColB, 0.5) * 0.16 * exp(-max(rn - 1.0, 0.0) * 5.0);
    // The stand below the globe.
    vec2 sp = p - vec2(0.0, R * 1.15);
    float flare = clamp(sp.y / (R * 0.28) + 0.5, 0.0, 1.0);
    float stand = sdRBox(sp, vec2(R * (0.3 + 0.22 * flare), R * 0.28), R * 0.05);
    float sx = sp.x / (R * (0.3 + 0.22 * flare));
    vec3 metal = vec3(0.05, 0.05, 0.06) * (1.0 + 1.5 * exp(-(sx + 0.45) * (sx + 0.45) * 12.0))
               + mix(uColA, uColB, 0.5) * 0.35 * exp(-(sp.y / R + 0.28) * 9.0);
    col = mix(col, metal, 1.0 - smoothstep(-uAA, uAA, stand));
    // Inside the glass.
    vec3 inner = mix(uColB * 0.09, uColB * 0.03, rn) + vec3(0.01, 0.01, 0.02);
    float thick = 0.0022 + 0.0045 * uBeat + 0.003 * uLevel;
    vec3 glow = vec3(0.0);
    for (int i = 0; i < 6; i++) {
        float fi = float(i);
        float base = fi * 1.0472 + 0.7 * sin(t * 0.31 + fi * 2.1) + 0.35 * sin(t * 0.71 + fi * 1.3);
        float wob = (vnoise(vec2(rn * 3.0 - t * 1.4, fi * 3.7)) - 0.5) * 0.9
                  + (vnoise(vec2(rn * 12.0 - t * 3.1, fi * 5.1 + 20.0)) - 0.5) * 0.3;
        float ang = base + wob * sqrt(rn);
        float da = abs(mod(th - ang + 3.14159265, 6.2831853) - 3.14159265);
        float dist = da * r;
        float w = thick * (1.25 - 0.5 * rn) + uAA * 0.4;
        float reach = smoothstep(0.08, 0.2, rn) * (1.0 - smoothstep(0.985, 1.0, rn));
        float core = exp(-dist * dist / (w * w));
        float halo = exp(-dist / (w * 7.0 + 0.01)) * 0.4;
        float touch = exp(-da * 7.0) * exp(-(1.0 - rn) * 30.0) * 1.2;   // where it meets the glass
        glow += (mix(uColA, vec3(1.0), 0.65) * core + mix(uColA, uColB, rn) * halo) * reach
              + mix(uColA, vec3(1.0), 0.3) * touch;
    }
    inner += glow * (1.0 + 0.5 * uBeat);
    // The electrode and the glass: a bright rim and a highlight at the top left.
    inner += mix(uColA, vec3(1.0), 0.5) * (exp(-rn * 11.0) * 1.4 + smoothstep(0.09, 0.06, rn) * 0.8);
    inner += mix(uColA, vec3(1.0), 0.6) * 0.22 * smoothstep(0.86, 1.0, rn);
    vec2 hl = (p / R - vec2(-0.42, -0.5)) * vec2(1.0, 1.6);
    inner += vec3(0.35) * exp(-dot(hl, hl) * 14.0);
    col = mix(col, inner, 1.0 - smoothstep(-uAA, uAA, r - R));
    return tone(col * 1.1);
)";

// Lit folds of cloth (the cloth height field) under a light that circles slowly: lit slopes show A,
// slopes turned away fall into shadows tinted B, and a broad sheen brightens on the beat.
inline constexpr const char* kBodySilk = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    vec2 P = p * (0.7 + sc * 0.2);
    float h = cloth(P, t);
    float hx = cloth(P + vec2(0.01, 0.0), t);
    float hy = cloth(P + vec2(0.0, 0.01), t);
    vec3 n = normalize(vec3(-(hx - h) / 0.01, -(hy - h) / 0.01, 2.6));
    vec3 L = normalize(vec3(0.7 * cos(t * 0.31), 0.6 * sin(t * 0.23) - 0.25, 0.6));
    vec3 H = normalize(L + vec3(0.0, 0.0, 1.0));
    float dif = 0.5 + 0.5 * dot(n, L);   // wrapped: cloth scatters light round its folds
    dif *= dif;
    float nh = max(dot(n, H), 0.0);
    float cavity = 0.6 + 0.4 * smoothstep(-1.6, 1.3, h);   // deep folds stay in shadow
    vec3 c = mix(uColB * 0.45, uColA * 0.9, smoothstep(0.15, 0.85, dif)) * (0.3 + 0.7 * dif) * cavity;
    vec3 sheen = mix(uColA, vec3(1.0), 0.6);
    c += sheen * (pow(nh, 12.0) * 0.35 + pow(nh, 90.0) * 0.6) * (1.0 + 1.5 * uBeat) * cavity;
    return tone(c * 1.25);
)";

// Moving Voronoi cells, each a flat facet tilted its own way and lit by a moving light; the borders
// between cells are cracks glowing in A, wider on the beat.
inline constexpr const char* kBodyCrystal = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float k = 1.6 + sc * 0.36;   // cells per unit of height
    vec2 P = p * k;
    vec2 ip = floor(P);
    vec2 fp = P - ip;
    vec2 mg = vec2(0.0);
    vec2 mr = vec2(0.0);
    float md = 8.0;
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            vec2 g = vec2(float(i), float(j));
            vec2 id = ip + g;
            vec2 o = vec2(cornerHash(id), cornerHash(id + vec2(41.3, 17.9)));
            o = 0.5 + 0.38 * sin(t * 0.5 + 6.2831 * o);
            vec2 rr = g + o - fp;
            float dd = dot(rr, rr);
            if (dd < md) { md = dd; mr = rr; mg = g; }
        }
    // Exact distance to the nearest border, from the cells around the nearest one.
    float bd = 8.0;
    vec2 bn = vec2(0.0);   // direction towards the nearest border
    for (int j = -1; j <= 1; j++)
        for (int i = -1; i <= 1; i++) {
            vec2 g = mg + vec2(float(i), float(j));
            vec2 id = ip + g;
            vec2 o = vec2(cornerHash(id), cornerHash(id + vec2(41.3, 17.9)));
            o = 0.5 + 0.38 * sin(t * 0.5 + 6.2831 * o);
            vec2 rr = g + o - fp;
            vec2 dv = rr - mr;
            if (dot(dv, dv) > 1e-5) {
                float bdi = dot(0.5 * (mr + rr), normalize(dv));
                if (bdi < bd) { bd = bdi; bn = normalize(dv); }
            }
        }
    vec2 cid = ip + mg;
    vec2 tiltv = vec2(cornerHash(cid + vec2(3.7, 9.1)), cornerHash(cid + vec2(12.5, 5.3))) - 0.5;
    // A flat facet tilted its own way, bevelled down towards its border.
    float bevel = 1.0 - smoothstep(0.0, 0.12, bd);
    vec3 n = normalize(vec3(tiltv * 1.6 - bn * bevel * 1.4, 1.0));
    vec3 L = normalize(vec3(0.8 * cos(t * 0.37), 0.8 * sin(t * 0.29), 0.9));
    float dif = max(dot(n, L), 0.0);
    vec3 rf = normalize(reflect(vec3(p * 0.8, -1.0), n));
    float specular = pow(max(dot(rf, L), 0.0), 40.0);
    float tint = cornerHash(cid + vec2(7.7, 2.2));
    vec3 glass = mix(uColB, mix(uColB, uColA, 0.4), tint * 0.7);
    vec3 c = glass * (0.05 + 0.85 * dif * dif * dif);
    // Each facet mirrors a bright sky edge that sweeps slowly: a crisp light and dark split per facet.
    float edgeLine = rf.y + 0.4 * rf.x + 0.25 * sin(t * 0.23);
    c += mix(glass, vec3(1.0), 0.15) * 0.3 * smoothstep(-0.015, 0.015, edgeLine) * (1.0 - 0.6 * sqrt(md));
    c += mix(glass, vec3(1.0), 0.7) * specular * 1.6;
    // Cracks, with energy pulsing along them.
    float aa = uAA * k;
    float w = 0.008 + 0.04 * uBeat;
    float pulse = 0.55 + 0.9 * vnoise(P * 1.5 + vec2(t * 0.8, -t * 0.5));
    float crack = 1.0 - smoothstep(w, w + aa, bd);
    c += uColA * exp(-bd * (22.0 - 10.0 * uBeat)) * 0.8 * pulse;
    c = mix(c, mix(uColA, vec3(1.0), 0.35) * (1.2 + 0.5 * pulse), crack);
    return tone(c * 1.1);
)";

// Rays from the camera bend around a black hole of radius 1 (the photon's path under the
// Schwarzschild pull, up to 46 steps), cross a noisy accretion disc between radii 2 and 7.5 in the
// plane y = 0, and end in the hole or among the stars. The disc turns counter-clockwise seen from
// above; the side coming towards the viewer is brighter.
inline constexpr const char* kBodyBlackHole = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    p.y = -p.y;
    float camDist = 26.0 - sc * 0.65;
    float tilt = 0.16 + 0.05 * sin(t * 0.11);
    float yaw = t * 0.04;
    vec3 ro = camDist * vec3(sin(yaw) * cos(tilt), sin(tilt), -cos(yaw) * cos(tilt));
    vec3 fw = normalize(-ro);
    vec3 rt = normalize(cross(vec3(0.0, 1.0, 0.0), fw));
    vec3 up = cross(fw, rt);
    vec3 pos = ro;
    vec3 vel = normalize(fw * 1.5 + rt * p.x + up * p.y);
    vec3 straight = vel;
    vec3 hv = cross(pos, vel);
    float h2 = dot(hv, hv);   // squared impact parameter: 27/4 is the edge of the shadow
    vec3 col = vec3(0.0);
    float trans = 1.0;
    bool escaped = false;
    int nHits = 0;   // disc crossings between radii 2 and 7.5, at most three
    vec3 hitA = vec3(0.0), hitB = vec3(0.0), hitC = vec3(0.0);
    vec3 dirA = vec3(0.0), dirB = vec3(0.0), dirC = vec3(0.0);
    // The disc pattern turns with the orbit; two copies restarted half a period apart and blended
    // keep the shear between inner and outer orbits from winding it ever tighter.
    float ph1 = fract(t / 24.0);
    float ph2 = fract(t / 24.0 + 0.5);
    float mixw = abs(ph1 * 2.0 - 1.0);
    // Outside radius 9.5 the pull turns a ray by less than a few thousandths of a radian: rays start
    // on that sphere, and those that miss it take the analytic bend below.
    float bq = dot(pos, vel);
    float dq = bq * bq - dot(pos, pos) + 90.25;
    int steps = 46;
    if (dq > 0.0) pos += vel * (-bq - sqrt(dq));
    else { escaped = true; steps = 0; }
    for (int i = 0; i < 46; i++) {
        if (i >= steps) break;
        float r = length(pos);
        if (r < 1.0) break;
        if (r > 9.0 && dot(pos, vel) > 0.0) { escaped = true; break; }
        // Leapfrog steps of a quarter of the distance: accurate enough that neighbouring pixels,
        // which take different numbers of steps, still agree.
        float dt = clamp(0.26 * r, 0.05, 5.0);
        vec3 prev = pos;
        pos += vel * dt * 0.5;
        float rm = max(length(pos), 0.5);
        vel += -1.5 * h2 * pos / (rm * rm * rm * rm * rm) * dt;
        pos += vel * dt * 0.5;
        if (prev.y * pos.y < 0.0) {
            vec3 hit = mix(prev, pos, prev.y / (prev.y - pos.y));
            float rr = length(hit.xz);
            if (rr > 2.0 && rr < 7.5) {
                // Only remembered here: shading every crossing inside the march would make every
                // step of the neighbouring pixels pay for the noise too.
                vec3 vd = normalize(vel);
                if (nHits == 0) { hitA = hit; dirA = vd; }
                else if (nHits == 1) { hitB = hit; dirB = vd; }
                else { hitC = hit; dirC = vd; }
                nHits++;
                if (nHits == 3) break;
            }
        }
    }
    // The disc where the ray crossed it, front to back.
    for (int k = 0; k < 3; k++) {
        if (k >= nHits) break;
        vec3 hit = k == 0 ? hitA : (k == 1 ? hitB : hitC);
        vec3 vd = k == 0 ? dirA : (k == 1 ? dirB : dirC);
        float rr = length(hit.xz);
        float om = 1.6 * pow(rr, -1.5);
        vec2 q1 = rot(-om * ph1 * 24.0) * hit.xz;
        vec2 q2 = rot(-om * ph2 * 24.0) * hit.xz + vec2(13.1, 7.7);
        float n1 = vnoise(q1 * 1.3) * 0.6 + vnoise(q1 * 3.1 + 4.0) * 0.4;
        float n2 = vnoise(q2 * 1.3) * 0.6 + vnoise(q2 * 3.1 + 4.0) * 0.4;
        float nz = mix(n1, n2, mixw);
        float streak = 0.6 + 0.4 * sin(rr * 9.0 + nz * 4.0);
        float edge = smoothstep(2.0, 2.35, rr) * (1.0 - smoothstep(5.8, 7.5, rr));
        float dens = clamp((0.35 + nz * 0.9) * streak * edge, 0.0, 1.0);
        vec3 vdisc = normalize(vec3(-hit.z, 0.0, hit.x));
        float beam = clamp(1.0 + 0.75 * dot(vdisc, -vd), 0.25, 1.75);
        float heat = pow(2.0 / rr, 1.4);
        vec3 hot = mix(mix(uColA, vec3(1.0), 0.45 * heat), uColB, smoothstep(2.2, 7.0, rr));
        float a = dens * 0.9;
        col += trans * a * hot * (0.5 + 1.8 * heat) * beam * beam;
        trans *= 1.0 - a;
    }
    // The thin ring of light just outside the shadow, from rays that circle the hole before escaping.
    float b = sqrt(h2);
    col += trans * mix(uColA, vec3(1.0), 0.5) * 0.8 * exp(-abs(b - 2.6) * 9.0) * step(2.6, b);
    if (escaped) {
        // Bend the last stretch analytically: a straight line from here to infinity would still be
        // turned towards the hole by (1/b) (1 - s (2 s^2 + 3 b^2) / (2 (b^2 + s^2)^1.5)).
        vec3 dir = normalize(vel);
        float s0 = dot(pos, dir);
        vec3 perp = pos - dir * s0;
        float bb = max(length(perp), 1e-3);
        float rest = (1.0 - s0 * (2.0 * s0 * s0 + 3.0 * bb * bb) / (2.0 * pow(bb * bb + s0 * s0, 1.5))) / bb;
        dir = normalize(dir - perp / bb * rest);
        // At this distance the lens would smear the whole sky into arcs; half of it reads better.
        dir = normalize(mix(straight, dir, 0.5));
        vec3 sp = dir * 70.0;
        vec3 cell = floor(sp);
        vec3 off = vec3(hash(cell.xy + cell.z * 7.1), hash(cell.yz + cell.x * 3.3), hash(cell.zx + cell.y * 5.7));
        float sd = length(sp - cell - 0.2 - 0.6 * off);
        float mag = hash(cell.xy * 1.3 + cell.z * 11.7);
        float star = step(0.72, mag) * exp(-sd * sd * 30.0) * (mag - 0.6) * 3.0;
        float neb = vnoise(dir.xy * 2.5 + dir.z * 1.7) * vnoise(dir.yz * 3.1 - dir.x);
        col += trans * (vec3(star) * mix(vec3(1.0), uColA, 0.2) + uColB * 0.07 * neb);
    }
    return tone(col);
)";

// Ten neon gates flying at the viewer along a gently curving tunnel. Gate i is a regular polygon
// (3 to 7 sides with the size), turning one way or the other with the parity of i; its depth runs
// from 1 (far) to 0, and its corners lie at 1 / (depth * 12 + 0.5) from its centre. The edge
// normals and turns are worked out once per pixel, so the loop over the gates needs no trigonometry.
inline constexpr const char* kBodyPortal = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float sides = floor(3.0 + uScale * 4.99);
    float an = 3.14159265 / sides;
    vec2 nrm[7];
    mat2 toNext = rot(2.0 * an);
    nrm[0] = vec2(cos(an), sin(an));
    for (int k = 1; k < 7; k++) nrm[k] = toNext * nrm[k - 1];
    float inner = cos(an);   // distance from the centre to an edge of a gate of radius 1
    float r0 = length(p);
    float a0 = atan(p.y, p.x + 1e-6);
    // Behind the gates: a dim vortex in the depth of the tunnel.
    float vort = 0.5 + 0.5 * sin(a0 * 3.0 + log(r0 + 0.02) * 5.0 - t * 2.0);
    vec3 col = mix(uColB, uColA, 0.5) * (0.03 + 0.1 * vort * exp(-r0 * 5.0));
    vec2 drift = vec2(sin(t * 0.6), cos(t * 0.45)) * 0.2;
    mat2 turnA = rot(t * 0.5);
    mat2 turnB = rot(-t * 0.5);
    mat2 offset = mat2(1.0);
    mat2 nextOffset = rot(0.7);
    for (int i = 0; i < 10; i++) {
        float fi = float(i);
        float z = fract((fi - t * 1.4) / 10.0);
        float R = 1.0 / (z * 12.0 + 0.5);
        bool even = mod(fi, 2.0) < 0.5;
        vec2 q = offset * ((even ? turnA : turnB) * (p - drift * z * z));
        offset = nextOffset * offset;
        float m = -1e9;
        for (int k = 0; k < 7; k++) {
            if (float(k) >= sides) break;
            m = max(m, dot(q, nrm[k]));
        }
        float d = abs(m - R * inner);
        float w = 0.012 * R + uAA * 0.5;
        float core = exp(-d * d / (w * w));
        float halo = exp(-d / (w * 3.0 + 0.006)) * 0.5;
        float fade = smoothstep(1.0, 0.55, z) * (1.0 - smoothstep(0.7, 1.3, R));
        vec3 c = even ? uColA : uColB;
        col += (mix(c, vec3(1.0), 0.35 * core) * core * 1.4 + c * halo) * fade;
    }
    return tone(col * (1.0 + 0.9 * uBeat));
)";

}  // namespace zul
