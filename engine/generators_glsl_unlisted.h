// engine/generators_glsl_unlisted.h: bodies of the generators no menu offers (31 Diyas, 32 Rangoli,
// 35 Marigolds, 36 Diya); shows, imported shows and the lighting console can still select them.
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// Shared by 31 and 36: with uEffect >= 35.5 it draws one large lamp instead of rows. Clay lamps in
// colour B with painted gold dots, flames in A that sway and flicker, lighting the dark around them.
inline constexpr const char* kBodyDiyas = R"(
    // 31 draws rows of lamps, 36 one large lamp. b: the position inside one lamp's box (0..1, y
    // down, the lamp's proportions as the "Diya" shape preset draws it); unit: one box in surface
    // units, for the edge softening of paint().
    vec2 p = uv * vec2(uAspect, 1.0);
    bool single = e > 35.5;
    float rows = single ? 1.0 : floor(2.0 + sc * 0.2);
    float cols = single ? 1.0 : max(floor(uAspect * rows + 0.5), 1.0);
    vec2 cell = vec2(uAspect / cols, 1.0 / rows);
    vec2 id = floor(p / cell);
    float unit = single ? mix(0.55, 1.05, uScale) * min(uAspect, 1.0) : min(cell.x, cell.y) * 0.86;
    vec2 b = (p - (id + 0.5) * cell) / unit + 0.5;
    vec3 col = uColB * 0.05 * (1.0 - 0.6 * length(uv - 0.5));  // warm dark night
    {
        // Far lamps out of focus drift slowly upwards behind the near ones.
        vec2 q = p * (single ? 3.5 : 5.0) + vec2(0.0, t * 0.25);
        vec2 cid = floor(q);
        vec2 o = 0.3 + 0.4 * hash2(cid + 0.5);
        float rb = 0.12 + 0.12 * hash(cid + 4.0);
        float bokeh = 1.0 - smoothstep(rb * 0.7, rb, length(fract(q) - o));
        float tw = 0.6 + 0.4 * sin(t * 1.1 + hash(cid) * 30.0);
        col += mix(uColA, uColB, hash(cid + 9.0)) * bokeh * tw * (single ? 0.22 : 0.08);
    }
    // Each flame flickers with a few unrelated sines and a slow breath; the lamps' light reaches into the next cells, so
    // the glow sums the neighbours' flames (fixed at the flame's middle) before the lamp is drawn.
    float flick = 0.0;
    for (int j = -1; j <= 1; j++) {
        for (int i = -1; i <= 1; i++) {
            if (single && (i != 0 || j != 0)) continue;
            vec2 nid = id + vec2(float(i), float(j));
            float s = cornerHash(nid + 0.37) * 40.0;
            float fl = 0.45 + 0.22 * sin(t * 7.1 + s) * sin(t * 4.3 + s * 2.3) + 0.13 * sin(t * 12.7 + s * 1.7)
                     + 0.3 * sin(t * 1.3 + s);
            if (i == 0 && j == 0) flick = fl;
            vec2 fc = ((nid + 0.5) * cell + (vec2(0.7, 0.4) - 0.5) * unit);
            vec2 dv = (p - fc) / unit;
            float fd = length(vec2(dv.x, dv.y * 0.7));
            float wide = exp(-fd * 1.8);
            col += uColA * (0.5 + 0.5 * fl) * (0.5 * wide * wide * wide + (single ? 0.2 : 0.05) * wide);
        }
    }
    float light = 0.5 + 0.5 * flick;
    float cov = 0.0;
    // The flame: a teardrop that sways and flickers, its base in the lamp's opening.
    float seed = cornerHash(id + 0.37) * 40.0;
    float sway = (vnoise(vec2(t * 1.7, seed + 3.0)) - 0.5) * 0.22;
    float tall = 0.34 * (0.85 + 0.3 * flick);
    vec2 f = vec2(b.x - 0.7, 0.5 - b.y);                     // flame space, y up
    float up = clamp(f.y / tall, 0.0, 1.0);
    f.x -= sway * up * up;
    float r1 = 0.075;
    float r2 = 0.004;
    float slope = (r1 - r2) / tall;
    float sa = sqrt(1.0 - slope * slope);
    vec2 fa = vec2(abs(f.x), f.y);
    float k = dot(fa, vec2(-slope, sa));
    float flame = k < 0.0 ? length(fa) - r1                   // round bottom
                : k > sa * tall ? length(fa - vec2(0.0, tall)) - r2   // tip
                : dot(fa, vec2(sa, slope)) - r1;                      // tapering sides
    // The clay bowl in colour B, lit from above by the flame, with a pinched spout and a foot.
    vec2 c = vec2(0.48, 0.6);
    vec2 rb = vec2(0.46, 0.35);
    vec2 en = (b - c) / rb;
    float bowl = max((length(en) - 1.0) * 0.35, c.y - b.y);
    vec2 sa0 = vec2(0.8, 0.63);
    vec2 sb0 = vec2(0.98, 0.53);
    float sh = clamp(dot(b - sa0, sb0 - sa0) / dot(sb0 - sa0, sb0 - sa0), 0.0, 1.0);
    float spout = length(b - sa0 - (sb0 - sa0) * sh) - mix(0.09, 0.02, sh);
    float foot = sdRBox(b - vec2(0.48, 0.95), vec2(0.13, 0.03), 0.02);
    float body = min(min(bowl, spout), foot);
    float litClay = 0.35 + 0.65 * clamp(1.0 - length(b - vec2(0.62, 0.45)) * 1.5, 0.0, 1.0);
    vec3 clay = uColB * (0.3 + 0.6 * litClay) * (1.0 - 0.35 * smoothstep(0.6, 1.0, length(en)));
    if (body < 0.01) {
        // A painted band of gold dots between two thin lines, following the bowl's curve.
        float ang = atan(en.x, en == vec2(0.0) ? 1.0 : en.y);   // atan(0, 0) is undefined
        float aq = (floor(ang / 0.3) + 0.5) * 0.3;
        float dots = length((en - 0.62 * vec2(sin(aq), cos(aq))) * rb) - 0.022;
        float lines = abs(abs(length(en) - 0.62) - 0.14) * 0.35 - 0.005;
        float orn = min(dots, lines);
        clay = mix(clay, uColA * (0.5 + 0.5 * litClay), (1.0 - smoothstep(-0.006, 0.006, orn)) * step(c.y + 0.04, b.y));
    }
    paint(col, cov, body * unit, clay);
    // The opening: the back of the rim and the oil, lit by the flame, then the front lip.
    float lip = (length((b - c) / vec2(0.46, 0.065)) - 1.0) * 0.065;
    vec3 oil = mix(uColB * 0.18, uColA * 0.75, light * exp(-length(b - vec2(0.7, 0.58)) * 7.0));
    paint(col, cov, max(lip, b.y - c.y) * unit, oil);
    float front = max(abs(lip + 0.008) - 0.008, c.y - b.y);
    paint(col, cov, front * unit, mix(uColB, uColA, 0.55) * (0.45 + 0.55 * litClay));
    // The wick and the flame: colour B at the edges and tip, A inside, a white-hot core.
    paint(col, cov, (sdSeg(b, vec2(0.685, 0.58), vec2(0.71, 0.5)) - 0.006) * unit, vec3(0.08, 0.04, 0.02));
    float inner = clamp(-flame / r1, 0.0, 1.0);
    vec3 fire = mix(uColB, uColA, smoothstep(0.0, 0.35, inner) * (1.0 - 0.5 * up));
    fire = mix(fire, vec3(1.0, 0.96, 0.8), smoothstep(0.35, 0.9, inner) * (1.0 - up) * smoothstep(0.0, 0.1, up));
    paint(col, cov, flame * unit, fire * (0.9 + 0.25 * flick) * (0.75 + 0.25 * smoothstep(0.0, 0.08, up)));
    col += mix(uColA, vec3(1.0), 0.3) * 0.35 * exp(-max(flame, 0.0) * 28.0) * light;
    if (single) {
        // A few embers rise from the flame's tip, drifting and fading.
        for (int i = 0; i < 6; i++) {
            float fi = float(i);
            float age = fract(t * 0.35 + fi / 6.0);
            float cycle = floor(t * 0.35 + fi / 6.0);
            float side = cornerHash(vec2(fi, cycle)) - 0.5;
            vec2 at = vec2(0.7 + sway + side * 0.5 * age + 0.03 * sin(age * 9.0 + fi), 0.5 - tall - age * 0.45);
            float glow = 1.0 / (1.0 + dot(b - at, b - at) * 40000.0);
            col += mix(uColA, uColB, age) * glow * (1.0 - age) * smoothstep(0.0, 0.1, age) * 1.2;
        }
    }
    return col;
)";

// A rangoli rosette of powder colours on an earth floor: three rings of petals (A, B, gold and
// green) outlined in white, rings of dots, turning in alternate directions.
inline constexpr const char* kBodyRangoli = R"(
    // Radius 1 is the rosette's edge; it fits the surface's shorter side. Distances are in rosette
    // units, times unit in surface units for paint().
    float unit = 0.47 * min(uAspect, 1.0);                   // the rosette's radius in surface units
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) / unit;
    float r = length(p);
    float a = atan(p.y, p == vec2(0.0) ? 1.0 : p.x);
    float n = 4.0 + 2.0 * floor(sc * 0.3);                   // petals in each ring
    // A floor of packed earth with a powdery grain; the powder's grain shows in the colours too.
    float grain = vnoise(p * 60.0) * 0.5 + vnoise(p * 150.0) * 0.5;
    vec3 col = vec3(0.09, 0.065, 0.05) * (0.8 + 0.4 * grain);
    float cov = 0.0;
    vec3 gold = vec3(1.0, 0.78, 0.15);
    vec3 white = vec3(0.97, 0.95, 0.9);
    vec3 green = vec3(0.15, 0.7, 0.3);
    // Three rings of petals, each outlined in white with a second colour inside; the rings turn
    // in alternate directions.
    for (int ring = 0; ring < 3; ring++) {
        float fr = float(ring);
        float count = ring == 2 ? n * 2.0 : n;
        float r0 = ring == 0 ? 0.1 : ring == 1 ? 0.3 : 0.72;
        float r1 = ring == 0 ? 0.5 : ring == 1 ? 0.78 : 0.93;
        float spin = (ring == 1 ? -1.0 : 1.0) * t * (0.12 + fr * 0.03) + (ring == 1 ? 3.14159 / count : 0.0);
        float sector = 6.2831 / count;
        float la = mod(a - spin + sector * 0.5, sector) - sector * 0.5;
        float petal = floor((a - spin + sector * 0.5) / sector);
        // A pointed leaf (the lens between two circles) along the radius, and a smaller one inside it.
        float len = (r1 - r0) * 0.5;
        float wid = (ring == 0 ? 0.62 : ring == 1 ? 0.78 : 0.5) * sector * 0.5 * (r0 + len);
        vec2 q = vec2(abs(la) * r, r - r0 - len);
        float rc = (len * len + wid * wid) / (2.0 * wid);
        float d = length(vec2(q.x + rc - wid, q.y)) - rc;
        float lenC = len * 0.55;
        float widC = wid * 0.42;
        float rcC = (lenC * lenC + widC * widC) / (2.0 * widC);
        float dc = length(vec2(q.x + rcC - widC, q.y - len * 0.12)) - rcC;
        vec3 body = ring == 0 ? uColA : ring == 1 ? uColB : (mod(petal, 2.0) < 0.5 ? gold : uColA);
        vec3 core = ring == 0 ? mix(uColA, white, 0.6) : ring == 1 ? gold : (mod(petal, 2.0) < 0.5 ? white : green);
        paint(col, cov, (d - 0.02) * unit, white);
        paint(col, cov, d * unit, body * (0.85 + 0.3 * grain));
        paint(col, cov, dc * unit, core * (0.85 + 0.3 * grain));
    }
    // Rings of dots: between the inner and middle petals, and round the edge.
    for (int ring = 0; ring < 2; ring++) {
        float rr = ring == 0 ? 0.6 : 0.98;
        float count = ring == 0 ? n : n * 4.0;
        // The inner dots sit in the gaps between the middle petals and turn with them.
        float spin = ring == 0 ? -t * 0.15 : t * 0.08;
        float sector = 6.2831 / count;
        float la = mod(a - spin + sector * 0.5, sector) - sector * 0.5;
        float d = length(vec2(la * r, r - rr)) - (ring == 0 ? 0.045 : 0.022);
        paint(col, cov, d * unit, ring == 0 ? gold : white);
    }
    // The centre: a gold disc with a ring of colour B and a white dot.
    paint(col, cov, (r - 0.12) * unit, uColB);
    paint(col, cov, (r - 0.09) * unit, gold * (0.85 + 0.3 * grain));
    paint(col, cov, (r - 0.03) * unit, white);
    return col;
)";

// Strings of marigolds hanging from a rope of mango leaves, swinging; runs of flowers alternate
// between A and B.
inline constexpr const char* kBodyMarigolds = R"(
    vec2 p = uv * vec2(uAspect, 1.0);                        // surface units, height 1, y down
    float spacing = 1.0 / (1.5 + sc * 0.35);                 // between the strings
    float fr = spacing * 0.2;                                 // flower radius
    vec3 col = mix(uColB * 0.1, vec3(0.02, 0.01, 0.015), uv.y);   // warm dusk behind the garlands
    float cov = 0.0;
    vec3 leafGreen = vec3(0.12, 0.45, 0.12);
    // The two strings nearest to this point; each hangs from the top edge and swings like a rope,
    // more the further down it goes.
    float xi = p.x / spacing - 0.5;
    for (int s = 0; s < 2; s++) {
        float i = floor(xi) + float(s);
        float ph = cornerHash(vec2(i, 1.7)) * 6.2831;
        float swing = 0.07 * sin(t * (0.9 + 0.3 * cornerHash(vec2(i, 4.1))) + ph) + 0.015 * sin(t * 2.1 + ph * 1.7);
        float x0 = (i + 0.5) * spacing;
        float across = p.x - x0 - swing * p.y * (0.6 + 0.4 * p.y);   // from the thread at this height
        if (abs(across) > fr * 1.2 + 0.01) continue;                 // far from this string
        float len = 0.55 + 0.42 * cornerHash(vec2(i, 8.3));
        float count = max(floor(len / (2.0 * fr)), 1.0);
        if (p.y > count * 2.0 * fr + fr) continue;                   // below its end
        // The thread, then the bead at its end.
        float thread = abs(across) - 0.002;
        paint(col, cov, max(thread, p.y - count * 2.0 * fr), vec3(0.55, 0.4, 0.15));
        float yEnd = count * 2.0 * fr + fr * 0.45;
        paint(col, cov, length(p - vec2(x0 + swing * yEnd * (0.6 + 0.4 * yEnd), yEnd)) - fr * 0.4, vec3(1.0, 0.8, 0.3));
        // The two flowers nearest along the string.
        float kk = floor(p.y / (2.0 * fr) - 0.5);
        for (int f = 0; f < 2; f++) {
            float k = kk + float(f);
            if (k < 0.0 || k >= count) continue;
            float yc = (k + 0.5) * 2.0 * fr;
            vec2 d = p - vec2(x0 + swing * yc * (0.6 + 0.4 * yc), yc);
            if (abs(d.y) > fr * 1.1) continue;
            float rr = length(d);
            float th = atan(d.y, d == vec2(0.0) ? 1.0 : d.x);
            float hk = cornerHash(vec2(i, k) + 0.5);
            // The string twists back and forth as it swings, turning its flowers.
            float ruffle = abs(sin(th * 7.0 + hk * 6.2831 + 2.5 * sin(t * 0.8 + ph + k * 0.3)));
            float edge = fr * (0.98 + 0.08 * ruffle);                 // scalloped outline
            // Runs of three flowers alternate between the two colours.
            vec3 base = mod(floor(k / 3.0) + i, 2.0) < 0.5 ? uColA : uColB;
            float x = clamp(rr / edge, 0.0, 1.0);
            vec3 n3 = vec3(d / edge, sqrt(1.0 - x * x));
            float lambert = clamp(dot(n3, normalize(vec3(-0.45, -0.55, 0.7))), 0.0, 1.0);
            // Layers of petals: rings broken up by the ruffle.
            float petals = 0.5 + 0.5 * sin(x * 24.0 + 3.0 * ruffle + x * 4.0);
            vec3 c = base * (0.3 + 0.85 * lambert) * (0.78 + 0.22 * petals);
            c = mix(c * 0.6, c, smoothstep(0.0, 0.35, x));        // the deeper heart of the flower
            float l4 = lambert * lambert * lambert * lambert;
            c += vec3(1.0, 0.9, 0.6) * l4 * l4 * l4 * 0.25;
            paint(col, cov, rr - edge, c);
        }
    }
    // Along the top: a rope with mango leaves hanging between the strings.
    if (p.y > 0.15) return col;
    float li = floor(p.x / spacing + 0.5);
    vec2 lq = vec2(p.x - li * spacing, p.y - 0.07);
    float lw = spacing * 0.12;
    float lr = (0.06 * 0.06 + lw * lw) / (2.0 * lw);
    float leaf = length(vec2(abs(lq.x) + lr - lw, lq.y)) - lr;
    paint(col, cov, leaf, leafGreen * (0.7 + 0.6 * smoothstep(-lw, lw, lq.x)));
    paint(col, cov, abs(p.y - 0.012) - 0.006, vec3(0.6, 0.42, 0.16));
    return col;
)";

}  // namespace zul
