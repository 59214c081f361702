// engine/generators_glsl_christmas.h: bodies of the "Christmas" generators 62..70, which may use
// the functions of kXmas (bulbColour, the figure space, star, leaf, ball and bulb drawing). See-through
// ones end with seeThrough(); those transparent around what they draw set gCut to its coverage.
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// Four layers of flakes in colour A; far layers hold more, smaller, dimmer and sharper flakes, near
// ones are large and soft. Each flake sways on its own inside its cell, so one cell per layer is read.
inline constexpr const char* kBodySnowfall = R"(
    vec2 p0 = vec2(uv.x * uAspect, uv.y);
    vec3 col = vec3(0.0);
    for (int i = 0; i < 4; i++) {
        float fi = float(i);                                   // 0 nearest .. 3 farthest
        float n = (1.2 + sc * 0.3) * (1.0 + fi * 0.85);        // cells per unit of height
        vec2 p = p0 + vec2(0.025 * sin(p0.y * 3.0 + t * 0.4 + fi * 2.0), -t * 0.2 / (1.0 + fi * 0.5));
        vec2 g = (p + vec2(fi * 7.31, fi * 3.17)) * n;
        vec2 id = floor(g);
        vec2 f = fract(g) - 0.5;
        vec2 h = hash2(id + fi * 19.7);
        vec2 c = (h - 0.5) * 0.4 + vec2(0.15 * sin(t * (0.6 + h.y) + h.x * 6.28), 0.0);
        float r = (0.05 + 0.08 * h.y) * (1.4 - fi * 0.13);
        float soft = max(r * mix(0.75, 0.25, fi / 3.0), n * uAA);   // near flakes are out of focus
        float flake = 1.0 - smoothstep(r - soft, r, length(f - c));
        flake *= step(0.22, hash(id + fi * 3.3));
        col += uColA * flake * (1.0 - fi * 0.2);
    }
    return seeThrough(col);
)";

// Wires drooping between hooks, one row above the other, with a bulb every 0.2 units hanging below
// them in the five bulbColour colours; each bulb twinkles, a chase runs along the rows, the beat
// brightens all of them.
inline constexpr const char* kBodyFairyLights = R"(
    vec2 p = vec2(uv.x * uAspect, uv.y);
    float rows = floor(2.0 + uScale * 4.0);
    float rh = 1.0 / rows;
    float span = 0.8;                                          // hooks this far apart: four bulbs a span
    float r = 0.025;
    vec3 wireCol = mix(uColB, vec3(0.2), 0.5);
    float row0 = floor(p.y / rh);
    vec3 col = vec3(0.0);
    vec3 haze = vec3(0.0);
    float nearD = 1e9, nearOn = 0.0;
    vec2 nearQ = vec2(1.0);
    vec3 nearC = vec3(0.0);
    // this row and the nearer of the ones above and below: each lends a soft band of light blended
    // from its two nearest bulbs; the nearest bulb of all is drawn in full
    float rowN = fract(p.y / rh) < 0.5 ? -1.0 : 1.0;
    for (int j = 0; j < 2; j++) {
        float row = row0 + float(j) * rowN;
        float y0 = (row + 0.12) * rh;
        float sag = rh * 0.42;
        float off = hash(vec2(row, 4.0)) * span;
        float w = p.x + off;                                   // position along the wire
        if (j == 0) {                                          // a wire stays inside its own row
            float fx = fract(w / span) * 2.0 - 1.0;
            float slope = -4.0 * fx * sag / span;
            float dw = abs(p.y - y0 - sag * (1.0 - fx * fx)) / sqrt(1.0 + slope * slope);
            col += wireCol * 0.45 * (1.0 - smoothstep(0.0015, 0.0015 + uAA, dw));
        }
        float k0 = floor(w / 0.2);
        float kn = fract(w / 0.2) < 0.5 ? -1.0 : 1.0;          // the nearer neighbour; farther ones are too dim
        for (int k = 0; k < 2; k++) {
            float kb = k0 + float(k) * kn;
            float bw = (kb + 0.5) * 0.2;
            float bfx = fract(bw / span) * 2.0 - 1.0;
            vec2 q = p - vec2(bw - off, y0 + sag * (1.0 - bfx * bfx) + 0.048);
            float hb = hash(vec2(kb, row + 0.5));
            float tw = 0.5 + 0.5 * sin(t * (1.3 + 2.0 * hb) + hb * 40.0);
            float chase = pow(0.5 + 0.5 * sin(kb * 0.7 - t * 3.0 + row * 1.3), 6.0);
            float on = 0.5 + 0.45 * tw + 0.8 * chase + 0.7 * uBeat;
            vec3 c = bulbColour(kb + row * 3.0);
            vec2 eq = q / vec2(1.0, 1.35);                     // the glass is an egg, longer downwards
            float d = length(eq);
            float wgt = max(1.0 - abs(q.x) / 0.2, 0.0);        // the two nearest bulbs blend along the row
            haze += c * on * wgt * (0.12 * exp(-abs(q.y) / (0.2 * rh)) + 0.3 * exp(-length(q) / r * 0.45));
            if (d < nearD) { nearD = d; nearQ = q; nearC = c; nearOn = on; }
        }
    }
    float cap = sdRBox(nearQ + vec2(0.0, 0.034), vec2(0.0095, 0.012), 0.002);
    col = mix(col, wireCol * 0.6, 1.0 - smoothstep(-uAA, uAA, cap));
    col = xmasBulb(col, nearQ / vec2(1.0, 1.35), r, nearC, nearOn, 0.0);
    return seeThrough(col + haze * smoothstep(r * 0.8, r * 1.2, nearD));
)";

// A tree of three scalloped tiers in B with tinsel in A and twinkling bulbs, a trunk in a pot and a
// gold star on top. The size zooms it; around it is transparent except for the star's glow.
inline constexpr const char* kBodyChristmasTree = R"(
    float zoom = mix(0.74, 1.04, uScale);
    vec2 p = xmasFigure(uv, zoom);
    vec3 col = vec3(0.0);
    float cov = 0.0;
    paint(col, cov, sdRBox(p - vec2(0.0, 0.31), vec2(0.045, 0.07), 0.01) * zoom, vec3(0.3, 0.17, 0.09) * (1.1 - 0.5 * smoothstep(-0.05, 0.05, p.x)));
    // the pot, in A with a gold rim
    vec2 pq = p - vec2(0.0, 0.405);
    float pot = max(sdRBox(pq, vec2(0.1, 0.045), 0.008), abs(pq.x) - 0.1 + (pq.y + 0.045) * 0.3);
    vec3 potCol = uColA * (1.15 - 0.6 * smoothstep(-0.1, 0.1, pq.x));
    potCol = mix(potCol, kGold * (1.1 - 0.5 * smoothstep(-0.1, 0.1, pq.x)), step(pq.y, -0.022));
    paint(col, cov, (pot - 0.005) * zoom, uColA * 0.25);
    paint(col, cov, pot * zoom, potCol);
    float tree = 1e9;
    float needles = vnoise(p * vec2(70.0, 30.0));
    vec2 gc = floor(p * 160.0);                                // glitter cells of the tinsel
    float glit = step(0.75, hash(gc)) * (0.5 + 0.5 * sin(t * 6.0 + hash(gc + 3.0) * 40.0));
    for (int i = 2; i >= 0; i--) {                             // the lowest tier first, the others over it
        float fi = float(i);
        float top = -0.34 + fi * 0.15;
        float h = 0.23 + fi * 0.03;
        float w = 0.15 + fi * 0.08;
        vec2 q = vec2(abs(p.x), p.y - top);
        float side = dot(q, normalize(vec2(h, -w)));
        float sw = w / (2.5 + fi);                             // scallops along the hem
        float sx = (fract(p.x / (2.0 * sw) + 0.5) - 0.5) * 2.0;
        float hem = q.y - h - 0.04 * sqrt(max(1.0 - sx * sx, 0.0));
        float d = max(side, hem);
        tree = min(tree, d);
        float v = clamp(q.y / h, 0.0, 1.0);
        vec3 g = uColB * (0.45 + 0.55 * v + 0.25 * needles) * (1.0 - 0.35 * smoothstep(-0.05, 0.25, p.x + 0.1 * v));
        g *= 0.7 + 0.3 * smoothstep(0.0, 0.08, v);             // shade under the tier above
        paint(col, cov, (d - 0.005) * zoom, uColB * 0.22);
        paint(col, cov, d * zoom, g);
        // tinsel: a garland sagging across the tier, glittering
        float ty = top + h * 0.74 + 0.09 * p.x + 0.05 * (1.0 - (p.x * p.x) / (w * w));   // droops in the middle
        float tin = abs(p.y - ty) - 0.017;
        vec3 tc = uColA * (0.75 + 0.45 * (1.0 - smoothstep(-0.011, 0.011, p.y - ty))) + vec3(0.8) * glit;
        float inTier = 1.0 - smoothstep(-uAA, uAA, (d + 0.004) * zoom);
        col = mix(col, tc, (1.0 - smoothstep(-uAA, uAA, tin * zoom)) * inTier);
    }
    // bulbs on a jittered grid, kept to those whose centre sits well inside the tree
    float cs = mix(0.1, 0.065, uScale);
    vec2 id = floor(p / cs);
    vec2 hb = hash2(id + 2.3);
    vec2 bc = (id + 0.5 + (hb - 0.5) * 0.45) * cs;
    float inside = 1e9;
    for (int i = 0; i < 3; i++) {
        float fi = float(i);
        float top = -0.34 + fi * 0.15;
        float h = 0.23 + fi * 0.03;
        float w = 0.15 + fi * 0.08;
        vec2 q = vec2(abs(bc.x), bc.y - top);
        inside = min(inside, max(dot(q, normalize(vec2(h, -w))), q.y - h));
    }
    float twk = 0.15 + 1.45 * pow(0.5 + 0.5 * sin(t * (1.5 + hb.y * 2.0) + hb.x * 30.0), 2.0) + 0.8 * uBeat;
    vec3 bulb = xmasBulb(col, (p - bc) * zoom, 0.028 * zoom, bulbColour(floor(hb.x * 5.0 + id.x * 2.0 + id.y)), twk, 0.0);
    col = mix(col, bulb, step(inside, -0.03) * step(0.15, hb.y) * (1.0 - smoothstep(-uAA, uAA, tree * zoom)));
    // the star, turning a little, and its glow
    vec2 sp = rot(0.12 * sin(t * 1.3)) * (p - vec2(0.0, -0.37));
    float star = xmasStar(sp, 0.075, 0.45);
    float pulse = 0.8 + 0.2 * sin(t * 2.7) + 0.3 * uBeat;
    paint(col, cov, (star - 0.004) * zoom, kGold * 0.45);
    paint(col, cov, star * zoom, kGold * (1.15 - 4.0 * length(sp) + 0.35 * pulse) + vec3(0.35) * (1.0 - smoothstep(-0.06, -0.02, star)));
    float beams = 0.35 + 0.65 * pow(abs(cos(atan(sp.y, sp.x) * 2.5 - t * 0.6)), 4.0);   // soft turning beams
    float glow = clamp((0.55 * exp(-max(star, 0.0) * 22.0) + 0.5 * beams * exp(-length(sp) * 5.0)) * pulse, 0.0, 1.0);
    float a = cov + glow * (1.0 - cov);
    col = (col * cov + kGold * glow * (1.0 - cov)) / max(a, 0.001);
    gCut = a;
    return col;
)";

// Baubles hanging on threads of different lengths, swinging side by side (more of them on wider
// pictures and with the size): shiny balls in A, B, gold and silver with a cap, a band and glitter.
inline constexpr const char* kBodyBaubles = R"(
    vec2 p = vec2(uv.x * uAspect, uv.y);
    float n = floor(uAspect * (1.2 + uScale * 3.5)) + 1.0;
    float cw = uAspect / n;
    float R = min(cw * 0.34, 0.16);
    vec3 col = vec3(0.0);
    float cov = 0.0;
    float c0 = floor(p.x / cw);
    // threads of this column and its neighbours; only the nearest ball is shaded
    float best = 1e9, bid = 0.0, bh = 0.0, brb = 1.0;
    vec2 bc = vec2(0.0), bdir = vec2(0.0, 1.0);
    for (int j = -1; j <= 1; j++) {
        float id = c0 + float(j);
        if (id < 0.0 || id >= n) continue;
        float h = hash(vec2(id, 5.3));
        float rb = R * (0.8 + 0.25 * hash(vec2(id, 1.9)));
        float L = min(0.05 + 0.6 * fract(id * 0.618 + h * 0.3), 0.92 - 2.1 * rb);   // thread length
        float th = (0.1 + 0.06 * hash(vec2(id, 8.1))) * sin(t * 2.0 / sqrt(L + rb) + h * 6.28);
        vec2 dir = vec2(sin(th), cos(th));
        vec2 anchor = vec2((id + 0.5) * cw, -0.01);
        vec2 c = anchor + dir * (L + rb);
        paint(col, cov, sdSeg(p, anchor, c - dir * rb) - 0.0012, vec3(0.85, 0.75, 0.5));
        float d = length(p - c) - rb;
        if (d < best) { best = d; bid = id; bh = h; brb = rb; bc = c; bdir = dir; }
    }
    float k6 = mod(bid, 6.0);                                   // A, B, gold, A, B, silver
    float kind = k6 < 2.5 ? k6 : k6 < 4.5 ? k6 - 3.0 : 3.0;
    vec3 base = kind < 1.0 ? uColA : kind < 2.0 ? uColB : kind < 3.0 ? kGold : vec3(0.78, 0.8, 0.86);
    float metal = step(1.5, kind);
    vec2 side = vec2(bdir.y, -bdir.x);
    vec2 nq = (p - bc) / brb;
    vec2 nl = vec2(dot(nq, side), dot(nq, bdir));              // the ball turns with its thread
    float z = sqrt(max(1.0 - dot(nl, nl), 0.0));
    float style = kind > 1.5 ? 0.0 : mod(bid + floor(bh * 2.0), 3.0);   // 0 a wavy band, 1 glitter, 2 plain
    float band = (1.0 - smoothstep(0.08, 0.11, abs(nl.y + 0.04 * sin(atan(nl.x, z) * 8.0 + bh * 6.0)))) * step(style, 0.5);
    vec3 deco = kind < 2.0 ? kGold : kind < 3.0 ? uColB : uColA;
    vec3 ball = xmasBall(mix(base, deco, band), nq, max(metal, band));
    vec2 gg = nl * 20.0 + bid * 7.0;
    vec2 gid = floor(gg);
    float glit = step(0.6, hash(gid)) * (1.0 - smoothstep(0.15, 0.3, length(fract(gg) - 0.5))) * pow(0.5 + 0.5 * sin(t * 4.0 + hash(gid + 1.0) * 30.0), 6.0) * step(0.5, style) * step(style, 1.5);
    paint(col, cov, best, ball + vec3(1.0) * glit * z);
    vec2 l = p - (bc - bdir * brb);
    vec2 lq = vec2(dot(l, side), dot(l, bdir));                // across and along the thread at the cap
    float cap = sdRBox(lq - vec2(0.0, 0.004), vec2(brb * 0.22, 0.016), 0.004);
    paint(col, cov, cap, vec3(0.85, 0.82, 0.75) * (0.75 + 0.5 * (1.0 - smoothstep(-brb * 0.2, brb * 0.2, lq.x))));
    paint(col, cov, abs(length(lq + vec2(0.0, 0.018)) - 0.007) - 0.0015, vec3(0.8, 0.75, 0.6));
    gCut = cov;
    return col;
)";

// Diagonal stripes of white and A with a thin B stripe in the white, scrolling; each stripe is a
// little rounded and a soft sheen runs across them.
inline constexpr const char* kBodyCandyCane = R"(
    vec2 p = vec2(uv.x * uAspect, uv.y);
    float k = 0.6 + sc * 0.35;                                 // periods per unit
    float s = (p.x + p.y) * k - t * 0.4;
    float aa = uAA * k * 1.5;
    float dr = abs(fract(s - 0.22 + 0.5) - 0.5) - 0.22;        // the broad stripe of A
    float dg = abs(fract(s - 0.72 + 0.5) - 0.5) - 0.035;       // the thin stripe of B in the white
    float red = 1.0 - smoothstep(-aa, aa, dr);
    float green = 1.0 - smoothstep(-aa, aa, dg);
    vec3 col = mix(vec3(0.97, 0.95, 0.92), uColA, red);
    col = mix(col, uColB, green);
    float ridge = red > 0.5 ? clamp(-dr / 0.22, 0.0, 1.0) : clamp(min(-dr, 0.56 + dr) / 0.28, 0.0, 1.0);
    col *= 0.82 + 0.18 * sqrt(ridge);
    float sheen = exp(-pow((p.x - p.y) * 1.3 - fract(t * 0.06) * 4.0 + 1.5, 2.0) * 6.0);
    col += vec3(1.0) * 0.18 * sheen + vec3(1.0) * 0.08 * (1.0 - uv.y);
    return col;
)";

// Presents in a grid, standing on their shadows: paper in A, B, gold or blue with dots or stripes, a
// ribbon both ways and a bow, each hopping now and then and all of them on the beat.
inline constexpr const char* kBodyGiftBoxes = R"(
    vec2 p = vec2(uv.x * uAspect, uv.y);
    float rows = floor(1.0 + uScale * 3.0);
    float cols = max(floor(uAspect * rows * 1.1), 1.0);
    vec2 cell = vec2(uAspect / cols, 1.0 / rows);
    vec2 id = floor(p / cell);
    vec2 l = (p - (id + vec2(0.5, 1.0)) * cell) / cell.y;   // row heights, origin at the cell's floor
    float h1 = hash(id + 0.3), h2 = hash(id + 7.7), h3 = hash(id + 3.1);
    float bw = mix(0.19, 0.33, h1) * min(cell.x / cell.y, 1.3);
    float bh = mix(0.28, 0.5, h2);                           // with the lid, bow and highest hop: under one row
    float hop = uBeat * (0.06 + 0.08 * h3) + 0.08 * pow(max(sin(t * 1.7 + h3 * 6.28), 0.0), 10.0);
    vec2 b = l - vec2(0.0, -0.07 - hop);                     // origin at the bottom of the box
    b.x += 0.015 * sin(t * 1.7 + h3 * 6.28) * smoothstep(0.0, 0.03, hop);   // a little wobble in the air
    float u = cell.y;                                         // row heights to picture units
    vec3 col = vec3(0.0);                                     // the shadow on the floor, smaller in the air
    float cov = 0.45 * (1.0 - smoothstep(0.3, 1.0, length((l - vec2(0.0, -0.065)) / vec2(max(bw * 1.15 - hop * 0.4, 0.01), 0.03))));
    float kind = mod(id.x + id.y * 3.0, 4.0);
    vec3 paper = kind < 1.0 ? uColA : kind < 2.0 ? uColB : kind < 3.0 ? kGold : vec3(0.18, 0.38, 0.95);
    vec3 ribbon = kind < 2.0 ? kGold : kind < 3.0 ? uColA : vec3(0.95, 0.95, 0.9);
    vec3 pattern = mix(paper, vec3(1.0), 0.3);
    float dots = 1.0 - smoothstep(0.014, 0.02, length(fract(b * 12.0 + vec2(0.0, 0.5) * mod(floor(b.y * 12.0), 2.0)) - 0.5) / 12.0);
    float stripes = smoothstep(-1.0, 1.0, (abs(fract((b.x + b.y) * 9.0) - 0.5) - 0.25) / (9.0 * uAA / u));
    float deco = h2 > 0.5 ? dots : stripes * 0.6;
    float body = sdRBox(b - vec2(0.0, -bh * 0.5), vec2(bw, bh * 0.5), 0.008);
    vec3 pc = mix(paper, pattern, deco) * (1.0 - 0.3 * smoothstep(-bw, bw, b.x)) * (1.0 - 0.15 * smoothstep(-bh, 0.0, b.y));
    float rv = abs(b.x) - 0.035;
    float rh = abs(b.y + bh * 0.45) - 0.03;
    float rib = min(rv, h1 > 0.4 ? rh : 1.0);
    pc = mix(pc, ribbon * (0.95 - 0.25 * smoothstep(-0.035, 0.035, b.x)), 1.0 - smoothstep(-0.004, 0.004, rib));
    paint(col, cov, (body - 0.006) * u, pc * 0.35);
    paint(col, cov, body * u, pc);
    col *= 1.0 - 0.4 * (1.0 - smoothstep(0.0, 0.05, b.y + bh)) * step(body, 0.0);   // the lid's shadow
    float lid = sdRBox(b - vec2(0.0, -bh - 0.03), vec2(bw + 0.02, 0.04), 0.01);
    vec3 lc = mix(paper, pattern, deco) * (1.1 - 0.3 * smoothstep(-bw, bw, b.x));
    lc = mix(lc, ribbon * 1.05, 1.0 - smoothstep(-0.004, 0.004, rv));
    paint(col, cov, (lid - 0.006) * u, paper * 0.3);
    paint(col, cov, lid * u, lc);
    float bs = 1.4;                                          // the bow, drawn at this scale
    vec2 bq = (b - vec2(0.0, -bh - 0.1)) / bs;
    vec2 bx = vec2(abs(bq.x), bq.y);
    float loops = (length((rot(-0.45) * (bx - vec2(0.058, -0.025))) / vec2(0.068, 0.038)) - 1.0) * 0.038;
    float tails = sdSeg(bx, vec2(0.0, 0.01), vec2(0.045, 0.05)) - 0.012;
    float knot = length(bq - vec2(0.0, 0.0)) - 0.022;
    float bow = min(min(loops, tails), knot);
    paint(col, cov, (bow * bs - 0.005) * u, ribbon * 0.35);
    paint(col, cov, bow * bs * u, ribbon * (1.05 - 0.35 * smoothstep(-0.06, 0.06, bq.x) + 0.2 * step(knot, 0.0)));
    float hole = (length((rot(-0.45) * (bx - vec2(0.062, -0.028))) / vec2(0.038, 0.014)) - 1.0) * 0.014;
    col = mix(col, ribbon * 0.45, (1.0 - smoothstep(-uAA, uAA, hole * bs * u)) * step(0.0, knot));   // inside the loops
    gCut = cov;
    return col;
)";

// Large six-armed flakes in A with side branches, a ring round the middle and a bead on each tip,
// each turning slowly as its column falls at its own speed.
inline constexpr const char* kBodySnowflakes = R"(
    vec2 p = vec2(uv.x * uAspect, uv.y);
    float n = 1.3 + uScale * 5.0;                              // flakes per unit of height
    float column = floor(p.x * n);
    float fall = 0.05 + 0.06 * hash(vec2(column, 2.0));
    vec2 g = vec2(p.x * n, (p.y - t * fall) * n + hash(vec2(column, 9.0)) * 10.0);
    vec2 id = floor(g);
    float h = hash(id + 0.7);
    vec2 cf = fract(g) - 0.5;
    vec2 f = cf - (hash2(id) - 0.5) * 0.06 - vec2(0.04 * sin(t * 0.7 + h * 6.28), 0.0);
    vec2 q = rot(t * (h - 0.5) * 0.9 + h * 6.28) * f;
    float R = 0.24 + 0.12 * hash(id + 4.1);
    float hb = hash(id + 8.3);                                 // how this flake grew its branches
    float r = length(q);
    float a = mod(atan(q.y, q.x) + 0.5236, 1.0472) - 0.5236;   // one sixth, centred on an arm
    vec2 s = r * vec2(cos(a), abs(sin(a)));                    // and mirrored onto one side of it
    float w = 0.018;
    vec2 b60 = vec2(0.5, 0.866);
    float d = sdSeg(s, vec2(0.0), vec2(R, 0.0)) - w;
    d = min(d, sdSeg(s, vec2(R * 0.42, 0.0), vec2(R * 0.42, 0.0) + b60 * R * (0.18 + 0.2 * hb)) - w * 0.85);
    d = min(d, sdSeg(s, vec2(R * 0.68, 0.0), vec2(R * 0.68, 0.0) + b60 * R * (0.26 - 0.12 * hb)) - w * 0.75);
    d = min(d, abs(r - R * 0.2) - w * 0.7);
    d = min(d, length(s - vec2(R, 0.0)) - w * 1.7);
    float aa = n * uAA;
    float core = 1.0 - smoothstep(-aa, aa, d);
    float glow = 0.35 * exp(-max(d, 0.0) / 0.025) * (1.0 - smoothstep(0.44, 0.5, max(abs(cf.x), abs(cf.y))));
    float show = step(0.3, h);
    vec3 col = uColA * (core + glow) * show;
    return seeThrough(col + vec3(0.25) * core * show * (1.0 - smoothstep(0.0, R * 0.3, r)));
)";

// A round wreath: two rings of pointed leaves tinted by B rustling a little, eight clusters of three
// berries in A, 24 twinkling lights that flash on the beat and a bow in A at the bottom; the size
// zooms it, transparent around it.
inline constexpr const char* kBodyWreath = R"(
    float zoom = mix(0.74, 1.0, uScale);
    vec2 p = xmasFigure(uv, zoom);
    float r = length(p);
    vec2 bp = rot(0.06 * sin(t * 1.2)) * (p - vec2(0.0, 0.33));   // the bow, swaying from its knot
    if (abs(r - 0.325) > 0.125 && length(bp - vec2(0.0, 0.06)) > 0.16) { gCut = 0.0; return vec3(0.0); }   // nothing out here
    float a = atan(p.y, p.x);
    vec3 col = vec3(0.0);
    float cov = 0.0;
    float bed = abs(r - 0.325) - 0.06 - 0.008 * sin(a * 40.0);   // the dark bed the leaves sit on
    paint(col, cov, bed * zoom, uColB * 0.22 * (0.7 + 0.3 * vnoise(p * 60.0)));
    for (int ring = 0; ring < 2; ring++) {                     // the outer ring first, the inner over it
        float fr = float(ring);
        float rr = 0.36 - fr * 0.075;
        float N = 36.0 - fr * 6.0;
        float k0 = floor(a / 6.28318 * N + fr * 0.5);
        vec2 dir = vec2(cos((k0 - 1.5 - fr * 0.5) / N * 6.28318), sin((k0 - 1.5 - fr * 0.5) / N * 6.28318));
        mat2 next = rot(6.28318 / N);                          // from one leaf's direction to the next
        for (int j = -2; j <= 2; j++) {                        // leaves reach over two neighbours
            float k = mod(k0 + float(j), N);                  // the same leaf on both sides of angle pi
            float hk = hash(vec2(k, fr + 1.0));
            float tilt = (mod(k, 2.0) < 1.0 ? 1.0 : -1.0) * (0.45 + 0.35 * hk) + 0.1 * sin(t * 1.4 + k * 1.7);
            vec2 root = dir * (rr + (hk - 0.5) * 0.03);
            vec2 u = rot(tilt) * vec2(-dir.y, dir.x);          // along the ring, then tilted
            dir = next * dir;
            vec2 l = p - root;
            vec2 lq = vec2(dot(l, u), dot(l, vec2(-u.y, u.x))) - vec2(0.05, 0.0);
            float len = 0.058 + 0.014 * hk;
            float d = xmasLeaf(lq, len, 0.026);
            vec3 leaf = uColB * (0.5 + 0.45 * hk + 0.25 * fr) * (0.8 + 0.35 * smoothstep(-0.02, 0.02, lq.y * sign(tilt)));
            leaf = mix(leaf, uColB * 1.3 + 0.1, (1.0 - smoothstep(0.0015, 0.004, abs(lq.y))) * step(abs(lq.x), len * 0.8));
            leaf *= 0.75 + 0.35 * (1.0 - smoothstep(-0.35, 0.35, p.x + p.y));
            paint(col, cov, (d - 0.004) * zoom, uColB * 0.15);
            paint(col, cov, d * zoom, leaf);
        }
    }
    // berries: eight clusters of three
    float ci = mod(floor(a / 6.28318 * 8.0 + 0.5), 8.0);
    float ac = ci / 8.0 * 6.28318 + 0.2;
    vec2 cc = vec2(cos(ac), sin(ac)) * 0.325;
    float bd = 1e9;
    vec2 bn = vec2(1.0);
    for (int i = 0; i < 3; i++) {                              // only the nearest berry is shaded
        float ai = float(i) * 2.094 + ci;
        vec2 nq = (p - cc - vec2(cos(ai), sin(ai)) * 0.024) / 0.023;
        float d = (length(nq) - 1.0) * 0.023;
        if (d < bd) { bd = d; bn = nq; }
    }
    paint(col, cov, (bd - 0.003) * zoom, uColA * 0.25);
    paint(col, cov, bd * zoom, xmasBall(uColA, bn, 0.0));
    // lights: 24 around the ring, alternately nearer the inside and the outside
    float li = mod(floor(a / 6.28318 * 24.0), 24.0);
    float al = (li + 0.5) / 24.0 * 6.28318;
    vec2 lc = vec2(cos(al), sin(al)) * (0.325 + 0.045 * (mod(li, 2.0) * 2.0 - 1.0));
    float hl = hash(vec2(li, 7.0));
    float on = 0.3 + 1.3 * pow(0.5 + 0.5 * sin(t * (1.5 + hl * 2.5) + hl * 30.0), 2.0) + 1.0 * uBeat;
    vec3 warm = mix(vec3(1.0, 0.82, 0.45), vec3(1.0, 0.95, 0.85), hl);
    vec3 light = xmasBulb(vec3(0.0), (p - lc) * zoom, 0.019 * zoom, warm, on, 0.0);
    float glow = clamp(max(light.r, max(light.g, light.b)), 0.0, 1.0);
    col = col * smoothstep(0.019 * zoom - uAA, 0.019 * zoom + uAA, length(p - lc) * zoom) + light;   // glass hides what is under it
    float alpha = cov + glow * (1.0 - cov);                   // the glow reaches past the leaves
    col = (col * cov + light * (1.0 - cov)) / max(alpha, 0.001);
    // the bow over everything: two loops, two tails with forked ends and a knot
    cov = alpha;
    vec2 bx = vec2(abs(bp.x), bp.y);
    float loops = (length((rot(0.35) * (bx - vec2(0.075, -0.012))) / vec2(0.075, 0.045)) - 1.0) * 0.045;
    vec2 td = normalize(vec2(0.048, 0.12));
    vec2 te = bx - vec2(0.06, 0.13);
    float along = dot(te, td);
    float across = abs(dot(te, vec2(-td.y, td.x)));
    float tail = max(sdSeg(bx, vec2(0.012, 0.01), vec2(0.06, 0.13)) - 0.022, (along + 0.02 - 1.2 * across) * 0.64);
    float knot = sdRBox(bp, vec2(0.026, 0.028), 0.01);
    vec3 rib = uColA * (0.85 + 0.35 * (1.0 - smoothstep(-0.04, 0.04, bp.y + bp.x * 0.3)));
    paint(col, cov, (min(tail, loops) - 0.004) * zoom, uColA * 0.3);
    paint(col, cov, tail * zoom, rib * 0.85);
    paint(col, cov, loops * zoom, rib);
    float hole = (length((rot(0.35) * (bx - vec2(0.085, -0.014))) / vec2(0.045, 0.016)) - 1.0) * 0.016;
    col = mix(col, uColA * 0.4, 1.0 - smoothstep(-uAA, uAA, hole * zoom));
    paint(col, cov, (knot - 0.004) * zoom, uColA * 0.3);
    paint(col, cov, knot * zoom, rib * 1.1);
    gCut = cov;
    return col;
)";

// A glowing star in A: four long and four short soft rays round a bright core, twinkling and
// turning slowly, with sparkles coming and going around it; the size sets how big it is.
inline constexpr const char* kBodyChristmasStar = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) / mix(0.45, 1.5, uScale);
    float r = length(p);
    float tw = 0.7 + 0.3 * sin(t * 2.3) * sin(t * 1.3 + 1.0);
    float tw2 = 0.7 + 0.3 * sin(t * 3.7 + 2.0);                // the short rays twinkle on their own
    vec2 q = rot(0.08 * sin(t * 0.3)) * p;
    float dl = min(abs(q.x), abs(q.y));
    vec2 q2 = rot(0.7854) * q;
    float ds = min(abs(q2.x), abs(q2.y));
    float longRays = exp(-dl / (0.002 + 0.02 * r)) * exp(-r * 2.6 / tw);
    float shortRays = 0.75 * exp(-ds / (0.002 + 0.018 * r)) * exp(-r * 6.5 / tw2);
    float core = 1.3 * exp(-r * 20.0) + 0.45 * exp(-r * 5.0) + 0.12 * exp(-r * 1.5);
    vec3 col = uColA * (longRays + shortRays + core) * tw + vec3(1.0) * exp(-r * 45.0) * 0.9;
    vec2 g = p * 5.0;
    vec2 id = floor(g);
    vec2 hs = hash2(id + 0.5);
    vec2 f = fract(g) - 0.5 - (hs - 0.5) * 0.6;
    float life = pow(0.5 + 0.5 * sin(t * (1.2 + hs.x * 2.0) + hs.y * 30.0), 4.0);
    float dd = length(f);
    float glint = (exp(-dd * 30.0) + exp(-min(abs(f.x), abs(f.y)) * 100.0) * exp(-dd * 8.0)) * life;
    float ring = smoothstep(0.06, 0.16, r) * (1.0 - smoothstep(0.4, 0.75, r));
    col += mix(uColA, vec3(1.0), 0.5) * glint * ring * step(0.2, hs.x);
    return seeThrough(col);
)";

}  // namespace zul
