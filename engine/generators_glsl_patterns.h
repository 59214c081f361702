// engine/generators_glsl_patterns.h: bodies of the "Patterns" generators (5 Rings, 6 Plasma,
// 16 Tunnel, 17 Kaleido, 19 Code rain, 20 Hex pulse, 21 Cells, 30 Bricks, 38 Neon grid, 44 Spiral,
// 47 Halftone, 48 Maze).
#pragma once

#include "engine/generators_glsl.h"

namespace zul {

// Concentric rings centred on (0.5, 0.5), measured in uv units with no aspect correction as other
// bodies apply, so they follow the picture's own proportions. The phase d * sc * 3 - t * 6 stays
// constant where d grows with t, so the rings travel outwards at 2 / sc per unit of t and repeat
// every 2π / (3 sc) in d; with sc = 10 that is about 0.21 apart. The sine's -1..1 is mapped to
// 0..1, giving pure B in the troughs and pure A on the crests.
inline constexpr const char* kBodyRings = R"(
    float d = length(uv - 0.5);
    return mix(uColB, uColA, 0.5 + 0.5 * sin(d * sc * 3.0 - t * 6.0));
)";

// Four sines of different directions and speeds, the last radial from the centre, add to a value v
// in -4..4. Scaling by 0.125 maps that to -0.5..0.5, and fract wraps it onto the hue circle, so v
// = -4 and v = +4 meet at hue 0.5. The t * 0.05 term turns every hue once per 20 units of t.
// Unlike the other bodies, the colour comes only from hsv2rgb at saturation 0.8 and full value, so
// uColA and uColB play no part here.
inline constexpr const char* kBodyPlasma = R"(
    float v = sin(uv.x * sc + t * 2.0) + sin(uv.y * sc * 0.8 + t * 1.3)
            + sin((uv.x + uv.y) * sc * 0.6 + t * 1.7) + sin(length(uv - 0.5) * sc * 1.5 - t * 2.2);
    return hsv2rgb(vec3(fract(v * 0.125 + t * 0.05), 0.8, 1.0));
)";

// A checkered tunnel rushing towards the viewer: tiles of A and B on the wall of a cylinder seen
// from inside, seams glowing, light bands running along, the far end lost in a glow.
inline constexpr const char* kBodyTunnel = R"(
    // The vanishing point drifts a little so the flight feels steered.
    vec2 c = vec2(0.5) + vec2(0.07 * sin(t * 0.37), 0.05 * cos(t * 0.29));
    vec2 p = (uv - c) * vec2(uAspect, 1.0);
    float r = max(length(p), 1e-4);
    float px = uAA / 1.5;                         // one pixel in these units
    float n = 2.0 * floor(3.0 + sc * 0.6);        // tiles round the wall; even, so the checker closes
    float k = n / 6.2831;
    float depth = 0.3 / r;                        // distance down the tunnel, wall radius 1
    float z = (depth + t * 1.1) * k * 1.6;        // rings of tiles, rushing towards the viewer
    // atan(0, 0) is undefined in GLSL: the point at the origin takes angle 0.
    float around = atan(p.y, p == vec2(0.0) ? 1.0 : p.x) * k + depth * 0.5 + t * 0.15;   // a slow twist
    // Pixels to the nearest seam across each direction, from the derivatives worked out by hand
    // (fwidth would jump where atan wraps round).
    float dA = abs(fract(around + 0.5) - 0.5) / max(k * px / r, 1e-5);
    float dZ = abs(fract(z + 0.5) - 0.5) / max(depth / r * k * 1.6 * px, 1e-5);
    float sA = mod(floor(around), 2.0) * 2.0 - 1.0;
    float sZ = mod(floor(z), 2.0) * 2.0 - 1.0;
    float check = 0.5 + 0.5 * clamp(sA * dA, -1.0, 1.0) * clamp(sZ * dZ, -1.0, 1.0);
    float fine = clamp(depth / r * k * 1.6 * px * 3.0, 0.0, 1.0);   // tiles smaller than a few pixels
    check = mix(check, 0.5, fine);
    float line = (1.0 - smoothstep(0.5, 1.8, min(dA, dZ))) * (1.0 - fine);
    // Light bands travel down the walls with the flight.
    float lamp = 0.55 + 0.45 * pow(0.5 + 0.5 * cos(3.14159 * z * 0.25), 3.0);
    vec3 tile = mix(uColB, uColA, check) * lamp;
    vec3 col = tile + mix(tile, vec3(1.0), 0.5) * line * 0.7;
    float fog = exp(-depth * 0.4);
    vec3 glow = mix(uColA, uColB, 0.5 + 0.5 * sin(t * 0.7)) / (1.0 + r * r * 250.0);
    return col * fog + glow;
)";

// An eight-fold kaleidoscope: four interfering sines folded into mirrored wedges, coloured between
// A and B with bright contour lines.
inline constexpr const char* kBodyKaleido = R"(
    vec2 p = rot(t * 0.12) * ((uv - 0.5) * vec2(uAspect, 1.0));
    float r = length(p);
    // Eight mirrored wedges: fold the angle into the first half-wedge.
    float wedge = 6.2831 / 8.0;
    float a = abs(mod(atan(p.y, p == vec2(0.0) ? 1.0 : p.x), wedge) - wedge * 0.5);
    vec2 q = r * vec2(cos(a), sin(a)) * (1.5 + sc * 0.55);
    float v = sin(q.x * 2.1 + t * 1.1) + sin(q.y * 3.3 - t * 0.8)
            + sin((q.x + q.y) * 1.6 + t * 0.6) + sin(length(q - vec2(2.5, 0.6)) * 2.4 - t * 1.4);
    float hue = 0.5 + 0.5 * sin(v * 1.3 + r * 3.0 - t * 0.5);
    vec3 col = mix(uColA, uColB, smoothstep(0.15, 0.85, hue));
    // Bright contour lines where the sum crosses whole values, softened by its own slope.
    float w = abs(fract(v * 1.2) - 0.5);
    float fw = max(fwidth(v * 1.2), 1e-4);
    float contour = 1.0 - smoothstep(0.0, 0.05 + fw, w);
    float body = 0.35 + 0.65 * smoothstep(-0.5, 2.0, v);
    col = col * body + mix(col, vec3(1.0), 0.45) * contour * 0.6;
    return col * (1.0 - 0.35 * smoothstep(0.45, 0.9, r));
)";

// Falling columns of glyph cells: each column drops at its own speed, a bright head leaving a
// fading trail in A that turns towards B; the glyphs are strokes of a small lattice.
inline constexpr const char* kBodyCodeRain = R"(
    float rows = floor(4.0 + sc * 0.95);                      // cells down the height
    float cols = max(floor(rows * uAspect * 1.25), 1.0);      // cells a little taller than wide
    vec2 p = uv * vec2(cols, rows);
    vec2 cell = floor(p);
    vec2 f = fract(p);
    // Each column drops at its own speed; a drop steps one cell at a time and leaves a fading trail.
    float hc = hash(vec2(cell.x, 7.0));
    float speed = 5.0 + 9.0 * hc;
    float trail = 5.0 + 10.0 * hash(vec2(cell.x, 3.0));
    float period = trail * (1.4 + 1.2 * hash(vec2(cell.x, 11.0)));
    float head = floor(t * speed + hc * 97.0);
    float behind = mod(head - cell.y, period);                // cells behind the head, 0 = the head
    float lit = behind < trail ? pow(1.0 - behind / trail, 1.6) : 0.0;
    // Glyph: strokes between the points of a 3 x 4 lattice, picked by the bits of two hashes; the
    // glyph changes now and then.
    float change = floor(t * (0.3 + 2.0 * hash(cell + 0.5)) + hash(cell) * 9.0);
    float bitsA = floor(hash(cell + change * 1.37) * 4096.0);
    float bitsB = floor(hash(cell - change * 2.11 + 31.0) * 4096.0);
    vec2 g = (f - vec2(0.5, 0.5)) * vec2(3.1, 4.0) + vec2(1.0, 1.5);   // lattice units, 0..2 by 0..3
    if (bitsB >= 2048.0) g.x = 2.0 - g.x;                      // mirrored glyphs
    float px = max(fwidth(g.x), 1e-4);
    float d = 9.0;
    // Twelve strokes: the top, middle and bottom bars, four halves of the sides, the centre stem,
    // two diagonals and two hooks.
    vec2 from[12] = vec2[12](vec2(0.0, 0.0), vec2(0.0, 1.5), vec2(0.0, 3.0), vec2(0.0, 0.0), vec2(0.0, 1.5), vec2(2.0, 0.0),
                             vec2(2.0, 1.5), vec2(1.0, 0.0), vec2(0.0, 0.0), vec2(2.0, 1.5), vec2(1.0, 1.5), vec2(1.0, 0.0));
    vec2 to[12] = vec2[12](vec2(2.0, 0.0), vec2(2.0, 1.5), vec2(2.0, 3.0), vec2(0.0, 1.5), vec2(0.0, 3.0), vec2(2.0, 1.5),
                           vec2(2.0, 3.0), vec2(1.0, 3.0), vec2(2.0, 1.5), vec2(0.0, 3.0), vec2(2.0, 3.0), vec2(0.0, 1.0));
    for (int i = 0; i < 12; i++) {
        if (mod(floor(bitsA / exp2(float(i))), 2.0) > 0.5) d = min(d, sdSeg(g, from[i], to[i]));
    }
    float ink = 1.0 - smoothstep(0.2 - px, 0.2 + px, d);
    float age = clamp(behind / trail, 0.0, 1.0);
    vec3 glyph = behind < 0.5 ? mix(uColA, vec3(1.0), 0.7) : mix(uColA, uColB, age * age * 0.7);
    // Glyphs waiting in the dark, faintly in colour B, take the trail's colour as a drop passes.
    return ink * (glyph * lit * 1.1 + uColB * 0.12 * (1.0 - lit));
)";

// Hexagon tiles in dim B; rings of a pulse run out from a wandering source and light them in A.
inline constexpr const char* kBodyHexPulse = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) * (1.5 + sc * 0.9);
    // Hexagon tiles: the nearer of the centres of two offset rectangular lattices.
    vec2 s = vec2(1.0, 1.7320508);
    vec2 ca = (floor(p / s) + 0.5) * s;
    vec2 cb = (floor((p - s * 0.5) / s) + 0.5) * s + s * 0.5;
    vec2 centre = dot(p - ca, p - ca) < dot(p - cb, p - cb) ? ca : cb;
    vec2 q = abs(p - centre);
    float hex = max(q.x, dot(q, vec2(0.5, 0.8660254)));       // 0.5 at the tile's edge
    float px = max(fwidth(p.x), 1e-4);
    // The pulse: rings running out from a slowly wandering source, and a second, weaker set crossing them.
    vec2 src = vec2(2.5 * sin(t * 0.23), 1.5 * cos(t * 0.31));
    float d = length(centre - src);
    float pulse = pow(0.5 + 0.5 * cos(d * 0.7 - t * 3.2), 8.0);
    pulse = max(pulse, 0.45 * pow(0.5 + 0.5 * cos(dot(centre, vec2(0.6, 0.8)) * 0.5 + t * 1.7), 8.0));
    float gap = 0.06 + 0.06 * (1.0 - pulse);                   // lit tiles swell
    float inside = 1.0 - smoothstep(0.5 - gap - px, 0.5 - gap + px, hex);
    float rim = 1.0 - smoothstep(0.0, 2.5 * px + 0.03, abs(hex - (0.5 - gap - 0.04)));
    vec3 tile = mix(uColB * 0.45, uColA, pulse);
    tile *= 0.75 + 0.35 * (0.5 - (p.y - centre.y));            // light from above
    vec3 col = tile * inside + mix(uColA, vec3(1.0), 0.4) * rim * (0.25 + 0.75 * pulse) * inside;
    col += uColA * 0.35 * pulse * (1.0 - inside);              // glow leaks into the gaps
    return col;
)";

// A moving Voronoi pattern: cells in shades between A and B, each a lit dome, dark walls between.
inline constexpr const char* kBodyCells = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) * (1.5 + sc * 0.55);
    vec2 ip = floor(p);
    vec2 fp = fract(p);
    // Nearest and second-nearest moving seed among the 3 x 3 neighbouring cells.
    float d1 = 8.0;
    float d2 = 8.0;
    vec2 id = vec2(0.0);
    vec2 toSeed = vec2(0.0);
    for (int j = -1; j <= 1; j++) {
        for (int i = -1; i <= 1; i++) {
            vec2 g = vec2(float(i), float(j));
            vec2 o = hash2(ip + g);
            vec2 r = g + 0.5 + 0.4 * sin(t * (0.5 + 0.4 * o.yx) + 6.2831 * o) - fp;
            float d = dot(r, r);
            if (d < d1) { d2 = d1; d1 = d; id = ip + g; toSeed = r; }
            else if (d < d2) { d2 = d; }
        }
    }
    float wallD = sqrt(d2) - sqrt(d1);                // about the distance to the cell wall
    float px = max(fwidth(p.x), 1e-4);
    float h = hash(id + 0.3);
    vec3 base = mix(uColA, uColB, smoothstep(0.2, 0.8, h));
    float inner = smoothstep(0.0, 0.35, wallD);
    // Each cell is a lit dome: brighter towards its seed, with a highlight up and to the left.
    float dome = 1.0 - clamp(sqrt(d1) * 0.9, 0.0, 1.0);
    float specular = pow(clamp(1.0 - length(toSeed + vec2(0.12, 0.12)) * 2.2, 0.0, 1.0), 4.0);
    vec3 col = base * (0.25 + 0.85 * dome) * inner + vec3(1.0) * specular * 0.35 * inner;
    float wall = 1.0 - smoothstep(0.0, 0.06 + 1.5 * px, wallD);
    col += mix(uColA, uColB, 0.5) * 0.15 * wall;
    return col;
)";

// A brick wall of clay in B; waves of light cross it and the bricks they reach glow in A.
inline constexpr const char* kBodyBricks = R"(
    vec2 p = uv * vec2(uAspect, 1.0) * (1.2 + sc * 0.5);
    vec2 size = vec2(1.0, 0.45);                               // one brick, mortar included
    float row = floor(p.y / size.y);
    float shift = mod(row, 2.0) * 0.5;                         // running bond
    vec2 id = vec2(floor(p.x / size.x + shift), row);
    vec2 local = vec2(fract(p.x / size.x + shift) - 0.5, fract(p.y / size.y) - 0.5) * size;
    vec2 centre = (id + vec2(0.5 - shift, 0.5)) * size;
    float px = max(fwidth(p.x), 1e-4);
    float d = sdRBox(local, size * 0.5 - 0.035, 0.03);          // negative inside the brick
    float brick = 1.0 - smoothstep(-px, px, d);
    // Waves of light cross the wall; each brick catches them a little late or early.
    float h = hash(id + 0.7);
    float wave = 0.5 + 0.5 * sin(centre.x * 0.55 + centre.y * 0.9 - t * 2.2 + h * 0.8);
    float wave2 = 0.5 + 0.5 * sin(length(centre - vec2(3.0, 2.0)) * 0.8 + t * 1.3);
    float lit = smoothstep(0.55, 1.0, wave * (0.6 + 0.4 * wave2) + 0.25 * h);
    // Fired clay in colour B with a grainy face and a bevelled rim; lit bricks glow in colour A.
    float grain = vnoise(p * 9.0 + h * 50.0) * 0.6 + vnoise(p * 23.0) * 0.4;
    float bevel = smoothstep(-0.06, 0.0, d);
    vec3 clay = uColB * (0.22 + 0.22 * grain) * (1.0 - 0.5 * bevel);
    vec3 glow = mix(uColA, vec3(1.0), 0.35 * (1.0 - smoothstep(0.0, 0.3, length(local / size)))) * (0.8 + 0.2 * grain);
    vec3 face = mix(clay, glow, lit * (1.0 - 0.6 * bevel));
    vec3 mortar = vec3(0.05) + uColA * 0.25 * lit;             // light spills into the joints
    return mix(mortar, face, brick);
)";

// A perspective floor grid in A scrolling towards the viewer, under a horizon glowing in B and a
// striped setting sun.
inline constexpr const char* kBodyNeonGrid = R"(
    float horizon = 0.42;
    vec3 col;
    if (uv.y > horizon) {
        // The floor: a grid at height 1 below the eye, seen in perspective and scrolling towards us.
        float dy = max(uv.y - horizon, 1e-4);
        float z = 0.35 / dy;
        float density = 0.6 + sc * 0.16;
        vec2 g = vec2((uv.x - 0.5) * uAspect * z, z + t * 1.3) * density;
        vec2 fw = max(fwidth(g), vec2(1e-4));
        vec2 dist = abs(fract(g + 0.5) - 0.5) / fw;            // pixels to the nearest line
        float line = 1.0 - smoothstep(0.3, 1.6, min(dist.x, dist.y));
        float halo = exp(-min(dist.x, dist.y) * 0.35);
        // Far away the lines get denser than pixels: fade them into an even glow.
        float dense = smoothstep(0.15, 0.5, max(fw.x, fw.y));
        float grid = mix(line + 0.35 * halo, 0.45, dense);
        float fade = exp(-z * 0.045);
        col = uColA * grid * (0.35 + 0.9 * fade) + mix(uColA, vec3(1.0), 0.5) * line * fade * 0.6 * (1.0 - dense);
        col += uColB * (0.05 + 0.25 * exp(-dy * 12.0));       // the floor catches the sky's glow
    } else {
        // The sky: dark above, glowing towards the horizon, with a striped setting sun.
        float h = (horizon - uv.y) / horizon;                   // 0 at the horizon, 1 at the top
        col = mix(uColB * 0.45, vec3(0.02, 0.0, 0.06), smoothstep(0.0, 0.8, h));
        vec2 s = (uv - vec2(0.5, horizon - 0.13)) * vec2(uAspect, 1.0);
        float r = length(s);
        float sunR = 0.24;
        float stripes = step(s.y / sunR * 2.2, 0.5 + 0.5 * sin(s.y * 150.0 - t * 2.0));   // gaps widen downwards
        float px = uAA;
        float disc = (1.0 - smoothstep(sunR - px, sunR + px, r)) * stripes;
        vec3 sun = mix(vec3(1.0, 0.85, 0.35), uColB, smoothstep(-0.25, 0.02, s.y));
        col = mix(col, sun, disc);
        col += uColB * 0.35 * exp(-max(r - sunR, 0.0) * 10.0) * (1.0 - disc);
        // A few faint stars.
        vec2 sq = uv * vec2(uAspect, 1.0) * 60.0;
        vec2 sp = floor(sq);
        float st = step(0.97, hash(sp)) * smoothstep(0.3, 0.8, h) * (1.0 - disc)
                 * (1.0 - smoothstep(0.05, 0.18, length(fract(sq) - 0.5)));
        col += vec3(0.85) * st * (0.55 + 0.45 * sin(t * 2.0 + hash(sp + 3.0) * 20.0));
    }
    // The glowing horizon line.
    float hz = abs(uv.y - horizon);
    col += mix(uColB, vec3(1.0), 0.4) * (exp(-hz * 90.0) + 0.4 * exp(-hz * 14.0));
    return col;
)";

// Rotating spiral arms, alternately A and B, round a glowing hub.
inline constexpr const char* kBodySpiral = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float r = max(length(p), 1e-4);
    float n = 2.0 * floor(1.0 + sc * 0.16);        // arms, even so that A and B alternate all round
    float k = 1.2 + sc * 0.12;                      // how tightly the arms wind
    float v = atan(p.y, p == vec2(0.0) ? 1.0 : p.x) / 6.2831 * n + log(r) * k - t * 0.5;
    // Change of v per pixel, worked out by hand (fwidth would jump where atan wraps round).
    float dv = length(vec2(n / 6.2831, k)) / r * uAA / 1.5;
    float fine = smoothstep(0.08, 0.3, dv);       // near the centre the arms get finer than pixels
    float arm = pow(0.5 + 0.5 * cos(6.2831 * v), 1.5);
    float edge = pow(0.5 + 0.5 * cos(6.2831 * v), 30.0);
    vec3 tint = mix(uColA, uColB, 0.5 + 0.5 * cos(3.14159 * v));
    float shade = mix(arm, 0.5, fine);
    vec3 col = tint * shade * (0.45 + 0.55 * smoothstep(0.0, 0.25, r));
    col += mix(tint, vec3(1.0), 0.35) * edge * (1.0 - fine) * 0.35;
    col += mix(uColA, uColB, 0.5 + 0.5 * sin(t)) * 0.6 / (1.0 + r * r * 400.0);   // the hub glow
    return col * (1.0 - 0.3 * smoothstep(0.4, 1.0, r));
)";

// Rotated halftone dots, one screen in A and one in B; the dots breathe with a noise field and
// swell with the bass.
inline constexpr const char* kBodyHalftone = R"(
    // Two screens of dots, one per colour, at different angles like printing plates; where their
    // dots overlap the colours add up.
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0);
    float cells = 5.0 + sc * 1.6;                   // dots across the height
    vec3 col = vec3(0.0);
    for (int layer = 0; layer < 2; layer++) {
        float ang = layer == 0 ? 0.26 : 1.31;       // 15 and 75 degrees
        vec2 q = rot(ang) * p * cells;
        vec2 id = floor(q);
        vec2 f = fract(q) - 0.5;
        vec2 c = rot(-ang) * (id + 0.5) / cells;     // the dot's centre on the surface
        float fl = float(layer);
        float n = vnoise(c * 3.0 + vec2(t * 0.25, -t * 0.18) + fl * 7.3) * 0.65
                + vnoise(c * 7.0 - vec2(t * 0.4, t * 0.1) + fl * 3.1) * 0.35;
        float breathe = 0.08 * sin(t * 1.6 - length(c) * 7.0 + fl * 1.5);
        float rad = clamp((n - 0.3) * 1.1 + breathe + uBass * 0.14, 0.0, 0.6);
        float px = max(fwidth(q.x), 1e-4);
        float dotCov = 1.0 - smoothstep(rad - px, rad + px, length(f));
        col += (layer == 0 ? uColA : uColB) * dotCov;
    }
    return min(col, vec3(1.0)) + vec3(0.015);
)";

// A truchet maze of glowing diagonals in A; waves of B run through it and tiles now and then turn.
inline constexpr const char* kBodyMaze = R"(
    vec2 p = (uv - 0.5) * vec2(uAspect, 1.0) * (3.0 + sc * 1.1);
    float px = max(fwidth(p.x), 1e-4);
    float w = 0.07;
    // Each tile holds one of its two diagonals; now and then it fades over to the other one,
    // re-routing the maze. The four tiles round the nearest corner are drawn so the lines join.
    vec2 corner = floor(p + 0.5);
    float core = 0.0;
    float glow = 0.0;
    for (int k = 0; k < 4; k++) {
        vec2 id = corner - 1.0 + vec2(float(k - (k / 2) * 2), float(k / 2));
        float phase = t * 0.12 + hash(id) * 17.0;
        float swap = smoothstep(0.93, 1.0, fract(phase));
        float now = mod(floor(phase) + step(0.5, hash(id + 5.3)), 2.0);
        float dMain = sdSeg(p, id, id + 1.0);
        float dOther = sdSeg(p, id + vec2(1.0, 0.0), id + vec2(0.0, 1.0));
        float dNow = now < 0.5 ? dMain : dOther;
        float dNext = now < 0.5 ? dOther : dMain;
        core = max(core, mix(1.0 - smoothstep(w - px, w + px, dNow), 1.0 - smoothstep(w - px, w + px, dNext), swap));
        glow = max(glow, mix(exp(-max(dNow - w, 0.0) * 18.0), exp(-max(dNext - w, 0.0) * 18.0), swap));
    }
    // Light runs through the maze in waves; B takes over in their crests.
    float wave = pow(0.5 + 0.5 * sin(dot(p, vec2(0.45, 0.3)) - t * 2.0), 6.0);
    float wave2 = pow(0.5 + 0.5 * sin(length(p) * 0.6 + t * 1.4), 8.0);
    float hot = max(wave, wave2);
    vec3 tint = mix(uColA, uColB, hot);
    vec3 col = tint * glow * (0.3 + 0.5 * hot) + mix(tint, vec3(1.0), 0.3 + 0.4 * hot) * core * (0.7 + 0.3 * hot);
    return col + uColA * 0.02;
)";

}  // namespace zul
