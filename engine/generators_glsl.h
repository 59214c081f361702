// engine/generators_glsl.h: the shader parts every generator program is assembled from (see
// generatorSource in engine/generator_programs.cpp): the common uniforms and functions, the parts
// only some generators include, the function head and the output. The bodies live in generators_glsl_*.h.
#pragma once

namespace zul {

// The surface position, the uniforms the engine sets for every generator draw, and the shared
// functions.
inline constexpr const char* kCommon = R"(in vec2 vUv;   // surface position, 0..1, y down

uniform float uTime;       // seconds of generator time
uniform vec3 uColA;
uniform vec3 uColB;
uniform float uScale;      // size, 0..1
uniform float uLevel;      // audio level, 0..1
uniform float uBass;       // 0..1
uniform float uBeat;       // beat envelope: 1 on a beat, decaying
uniform float uBands[8];   // band levels, low to high
uniform float uReact;      // how much the audio drives the brightness, 0..1
uniform float uOpacity;
uniform float uGain;
uniform float uFeather;    // soft edge width in surface units; 0 = hard
uniform float uMask;       // > 0.5: draw only the shape's coverage, in black
uniform float uShape;      // 0 quad, 1 circle, 2 ring, 3 polygon
uniform float uRing;       // ring thickness (radius of the circle is 0.5)
uniform float uPolyN;      // number of used points of uPoly, 3..24
uniform vec2 uPoly[24];    // polygon outline in the unit square, y down
uniform vec2 uPolyLast;    // uPoly[uPolyN - 1]: the closing edge needs no computed index
uniform float uEffect;     // index of the generator being drawn
uniform vec4 uCrop;        // x, y, width, height of the part of the surface in use
uniform float uAA;         // about one and a half pixels in surface units
uniform float uAspect;     // width / height of the picture being drawn

// Signed distance to the polygon uPoly: negative inside.
float sdPoly(vec2 p) {
    vec2 prev = uPolyLast;
    float d = 1e9;   // squared distance to the nearest edge so far
    float s = 1.0;
    for (int i = 0; i < 24; i++) {
        if (float(i) >= uPolyN) break;
        vec2 cur = uPoly[i];
        vec2 edge = prev - cur;
        vec2 w = p - cur;
        vec2 b = w - edge * clamp(dot(w, edge) / max(dot(edge, edge), 1e-12), 0.0, 1.0);
        d = min(d, dot(b, b));
        // Crossing count of a ray towards +x decides inside or outside.
        bvec3 c = bvec3(p.y >= cur.y, p.y < prev.y, edge.x * w.y > edge.y * w.x);
        if (all(c) || all(not(c))) s = -s;
        prev = cur;
    }
    return s * sqrt(d);
}

// Distance from uv to the edge of the surface's shape, positive inside.
float shapeDist(vec2 uv) {
    if (uShape < 0.5) return min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y));
    float r = length(uv - 0.5);
    if (uShape < 1.5) return 0.5 - r;
    if (uShape < 2.5) return min(0.5 - r, r - (0.5 - uRing));
    return -sdPoly(uv);
}

// Coverage of the surface's shape at this fragment, with a soft edge.
float edgeAlpha() {
    if (uShape < 0.5 && uFeather <= 0.0) return 1.0;
    float w = uShape < 0.5 ? uFeather : max(uFeather, uAA);
    return smoothstep(0.0, w, shapeDist(vUv));
}

float reactGain() {
    float a = clamp(0.25 + uLevel * 1.2 + uBeat * 0.6, 0.0, 1.6);
    return mix(1.0, a, uReact);
}

vec4 finish(vec3 c) {
    if (uMask > 0.5) return vec4(0.0, 0.0, 0.0, uOpacity * edgeAlpha());
    return vec4(c * uGain * reactGain(), uOpacity * edgeAlpha());
}

// The surface position inside the part of the picture in use.
vec2 cropUv(vec2 uv) { return uCrop.xy + uv * uCrop.zw; }

vec3 hsv2rgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Neighbouring noise cells must get exactly the same corner values or seams show. hash() amplifies the
// last bit of its input, and compilers round i + 1 differently from one cell to the next, so noise uses this.
float cornerHash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(cornerHash(i), cornerHash(i + vec2(1.0, 0.0)), f.x),
               mix(cornerHash(i + vec2(0.0, 1.0)), cornerHash(i + vec2(1.0, 1.0)), f.x), f.y);
}

float fbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < 5; i++) { v += a * vnoise(p); p *= 2.0; a *= 0.5; }
    return v;
}

vec2 hash2(vec2 p) {
    return fract(sin(vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)))) * 43758.5453);
}

// rot(a) * p turns p by a radians, counter-clockwise with y up.
mat2 rot(float a) {
    float c = cos(a);
    float s = sin(a);
    return mat2(c, s, -s, c);
}

vec3 testGrid(vec2 uv) {
    vec2 g = fract(uv * 10.0);
    float line = step(g.x, 0.03) + step(0.97, g.x) + step(g.y, 0.03) + step(0.97, g.y);
    float crs = step(abs(uv.x - 0.5), 0.004) + step(abs(uv.y - 0.5), 0.004);
    float border = step(min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y)), 0.012);
    vec3 c = vec3(0.06) + vec3(0.6) * clamp(line, 0.0, 1.0);
    c = mix(c, vec3(1.0, 0.25, 0.25), clamp(crs, 0.0, 1.0));
    c = mix(c, vec3(0.2, 1.0, 0.35), border);
    if (uv.x < 0.08 && uv.y < 0.08) c = vec3(0.0, 0.9, 1.0);   // top-left marker
    return c;
}

// The level of the band under horizontal position x, 0..1 left to right.
float band(float x) {
    int idx = int(clamp(floor(x * 8.0), 0.0, 7.0));
    float r = 0.0;
    for (int i = 0; i < 8; i++) { if (i == idx) r = uBands[i]; }
    return r;
}

float gCut = 1.0;   // effects with a see-through background lower this

// Signed distance to a box of half size b centred on the origin, corners rounded by r.
float sdRBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// Distance to the segment from a to b.
float sdSeg(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    return length(pa - ba * clamp(dot(pa, ba) / max(dot(ba, ba), 1e-12), 0.0, 1.0));
}

// Draws a shape, given by its signed distance d (negative inside, surface units), in colour c over
// col with an edge softened over uAA; cov keeps the largest coverage painted, for gCut.
void paint(inout vec3 col, inout float cov, float d, vec3 c) {
    float a = 1.0 - smoothstep(-uAA, uAA, d);
    col = mix(col, c, a);
    cov = max(cov, a);
}

// See-through where dark: glows, flakes and lights sit on top of other content without a black box.
vec3 seeThrough(vec3 c) {
    float a = clamp(max(c.r, max(c.g, c.b)), 0.0, 1.0);
    gCut = a;
    return c / max(a, 0.001);
}
)";

// Generator 37 only: the dancing figure's uniforms and drawing functions. The figure is drawn in
// its own units: the shorter side of the picture spans 1, y down, feet near y = 0.39. Its feet stay
// planted; everything above them hops, leans and squashes as one, so its parts are drawn in "body
// space" (the figure before those moves). The spring peaks near 0.08 after a beat, so the squash
// is twice the spring position (still clamped to +-0.22) and the eyes turn happy when that squash
// passes about 0.13.
inline constexpr const char* kBuddy = R"(
uniform sampler2D uLogo;   // the maker's logo, premultiplied
uniform float uDance;      // dance phase in radians; a beat lands on every multiple of pi
uniform float uKick;       // spring position, about -0.3..0.3
uniform float uEnergy;     // 0..1
uniform float uClock;      // engine seconds, modulo 1000

float gBudAA;              // the soft edge in figure units
vec3 gBudInk;              // outline colour
const float kBudLine = 0.007;

// Lays colour c with coverage a over the figure so far (rgb straight colour, a coverage).
vec4 budBlend(vec4 dst, vec3 c, float a) {
    return vec4(mix(dst.rgb, c, a), a + dst.a * (1.0 - a));
}

float budCover(float d) { return 1.0 - smoothstep(-gBudAA, gBudAA, d); }

// Signed distance to the ellipse with centre c and radii r (close to exact near its edge).
float budEllipseD(vec2 p, vec2 c, vec2 r) {
    vec2 q = p - c;
    float k0 = length(q / r);
    float k1 = length(q / (r * r));
    return k0 * (k0 - 1.0) / max(k1, 1e-5);
}

// Soft-edged coverage of the ellipse with centre c and radii r.
float budEllipse(vec2 p, vec2 c, vec2 r) { return budCover(budEllipseD(p, c, r)); }

// Signed distance to a heart of size s (about its width) centred on c, point down.
float budHeartD(vec2 p, vec2 c, float s) {
    vec2 q = (p - c) / s;
    q.y = 0.5 - q.y;
    q.x = abs(q.x);
    float d;
    if (q.y + q.x > 1.0) {
        d = length(q - vec2(0.25, 0.75)) - 0.3536;
    } else {
        d = min(dot(q - vec2(0.0, 1.0), q - vec2(0.0, 1.0)),
                dot(q - 0.5 * max(q.x + q.y, 0.0), q - 0.5 * max(q.x + q.y, 0.0)));
        d = sqrt(d) * sign(q.x - q.y);
    }
    return d * s;
}

// Soft-edged coverage of a heart of size s (about its width) centred on c, point down.
float budHeart(vec2 p, vec2 c, float s) { return budCover(budHeartD(p, c, s)); }

// A part with an ink outline: fill colour c inside the distance d.
vec4 budPart(vec4 f, float d, vec3 c) {
    f = budBlend(f, gBudInk, budCover(d - kBudLine));
    return budBlend(f, c, budCover(d));
}

// Distance to a limb from a to b of radius w, ending in a round paw of radius pw.
float budLimbD(vec2 p, vec2 a, vec2 b, float w, float pw) {
    return min(sdSeg(p, a, b) - w, length(p - b) - pw);
}

// Distance to an ear rooted at root, leaning by angle a from upright (side -1 left, +1 right);
// k scales it (1 the outer ear).
float budEarD(vec2 q, vec2 root, float a, float side, float k) {
    vec2 u = vec2(side * sin(a), -cos(a));       // along the ear, towards its tip
    vec2 v = vec2(-u.y, u.x);
    vec2 l = q - root - u * 0.105;
    return budEllipseD(vec2(dot(l, v), dot(l, u)), vec2(0.0, 0.01 * (1.0 - k)), vec2(0.05, 0.125) * k);
}

// The figure at surface position uv: straight colour and coverage.
vec4 buddy(vec2 uv, float zoom, float t) {
    vec2 p = (uv - 0.5) * vec2(max(uAspect, 1.0), max(1.0 / uAspect, 1.0)) / zoom;
    if (abs(p.x) > 0.5 || abs(p.y) > 0.56) return vec4(0.0);   // nothing of the figure out here
    gBudAA = uAA / zoom;
    gBudInk = mix(uColA * 0.18, vec3(0.05, 0.04, 0.1), 0.6);
    float en = clamp(uEnergy, 0.0, 1.0);
    float squash = clamp(uKick * 2.0, -0.22, 0.22);
    float beat = clamp(uBeat, 0.0, 1.0);
    float hop = abs(sin(uDance)) * 0.055 * en;   // up between beats, landing on each beat
    float sway = sin(uDance) * 0.03 * en;
    float lean = sin(uDance) * 0.1 * en;
    vec2 hips = vec2(0.0, 0.33);

    // body space: undo the sway and hop, the lean about the hips and the squash about the body's bottom
    vec2 q = p - vec2(sway, -hop) - hips;
    q = rot(lean) * q + hips;
    q.y = 0.31 + (q.y - 0.31) / (1.0 - squash);
    q.x /= 1.0 + squash;
    // Limbs, ears, eyes and side hearts never cross the middle, so each pixel draws those of its own side.
    float ps = p.x < 0.0 ? -1.0 : 1.0;
    float qs = q.x < 0.0 ? -1.0 : 1.0;

    vec4 f = vec4(0.0);
    // shadow on the floor, smaller while in the air
    f = budBlend(f, vec3(0.0), 0.35 * (1.0 - smoothstep(-0.6, 1.0, length((p - vec2(0.0, 0.42)) / vec2(0.24 - hop, 0.035)))));

    // legs and sneakers (colour B), planted
    vec3 bodyCol = uColA;
    vec3 dark = uColA * 0.72;
    f = budPart(f, sdSeg(p, hips + vec2(sway + ps * 0.09, -hop - 0.02), vec2(ps * 0.1, 0.37)) - 0.03, dark);
    float shoe = max(budEllipseD(p, vec2(ps * 0.115, 0.385), vec2(0.075, 0.038)), p.y - 0.405);
    f = budPart(f, shoe, uColB);
    f = budBlend(f, vec3(1.0), 0.8 * budCover(max(shoe + 0.012, abs(p.y - 0.395) - 0.006)));   // soles

    // ears: flop with the dance, perk up on the beat
    float ea = (0.42 + 0.38 * sin(uDance + qs * 0.9)) * (1.0 - 0.75 * beat) + 0.08;
    f = budPart(f, budEarD(q, vec2(qs * 0.1, -0.16), ea, qs, 1.0), bodyCol);
    f = budBlend(f, mix(uColB, vec3(1.0), 0.25), 0.9 * budCover(budEarD(q, vec2(qs * 0.1, -0.16), ea, qs, 0.55)));

    // arms wave in turn
    float wave = 0.5 - 0.5 * qs * sin(uDance);                   // the left arm is up while the right is down
    float aa = mix(0.45, 2.55, wave * (0.35 + 0.65 * en)) + 0.18 * sin(uDance * 2.0 + qs);
    vec2 shoulder = vec2(qs * 0.205, 0.07);
    f = budPart(f, budLimbD(q, shoulder, shoulder + vec2(qs * sin(aa), cos(aa)) * 0.12, 0.03, 0.042), bodyCol);

    // the body: a soft pear, lit from the upper left, with a rim of shade
    vec2 bc = vec2(0.0, 0.045);
    vec2 bq = q - bc;
    bq.x /= 1.0 + 0.09 * clamp(bq.y / 0.265, -1.0, 1.0);
    float body = budEllipseD(bq, vec2(0.0), vec2(0.255, 0.265));
    vec2 n = bq / vec2(0.255, 0.265);
    float shade = 0.88 + 0.22 * dot(n, vec2(-0.55, -0.65)) - 0.28 * smoothstep(0.55, 1.0, length(n));
    vec3 skin = bodyCol * shade + vec3(0.9) * 0.35 * exp(-dot(n - vec2(-0.42, -0.55), n - vec2(-0.42, -0.55)) * 14.0);
    f = budPart(f, body, skin);

    // tummy patch with the logo
    float tum = budEllipseD(q, vec2(0.0, 0.175), vec2(0.135, 0.115));
    f = budBlend(f, mix(uColB, vec3(1.0), 0.62), budCover(tum));
    vec2 lu = (q - vec2(0.0, 0.175)) / 0.17 + 0.5;
    if (all(greaterThan(lu, vec2(0.0))) && all(lessThan(lu, vec2(1.0)))) {
        vec4 logo = texture(uLogo, lu);
        f = budBlend(f, logo.rgb / max(logo.a, 0.001), logo.a * budCover(tum));
    }

    // cheeks
    vec2 cq = vec2(abs(q.x) - 0.158, q.y - 0.028) / vec2(0.04, 0.024);
    f = budBlend(f, mix(uColB, vec3(1.0, 0.3, 0.4), 0.25), 0.75 * (1.0 - smoothstep(0.2, 1.0, length(cq))));

    // eyes: glance around, blink about every 3.7 s, happy arcs at the top of a bounce
    float g = floor(uClock / 1.7);
    vec2 look = mix(hash2(vec2(g - 1.0, 3.0)), hash2(vec2(g, 3.0)), smoothstep(0.0, 0.12, fract(uClock / 1.7))) * 2.0 - 1.0;
    look *= vec2(0.014, 0.009);
    float blink = 1.0 - smoothstep(0.0, 0.025, abs(fract(uClock / 3.7) - 0.5));
    float happy = smoothstep(0.12, 0.13, squash);
    vec2 ec = vec2(qs * 0.085, -0.045);
    float eye = budEllipseD(q, ec + look, vec2(0.04, mix(0.056, 0.006, blink)));
    f = budBlend(f, gBudInk, budCover(eye) * (1.0 - happy));
    float spark = min(length(q - ec - look - vec2(-0.013, -0.022) * (1.0 - blink)) - 0.013,
                      length(q - ec - look - vec2(0.014, 0.02)) - 0.006);
    f = budBlend(f, vec3(1.0), budCover(spark) * (1.0 - happy) * (1.0 - blink));
    vec2 hq = q - ec - vec2(0.0, 0.02);
    f = budBlend(f, gBudInk, budCover(max(abs(length(hq) - 0.036) - 0.009, hq.y)) * happy);

    // mouth: a smile that opens on the beat
    float open = smoothstep(0.12, 0.55, beat);
    vec2 mq = q - vec2(0.0, 0.03);
    float smile = max(abs(length(mq) - 0.03) - 0.0065, -mq.y);
    f = budBlend(f, gBudInk, budCover(smile) * (1.0 - open));
    float mouth = budEllipseD(q, vec2(0.0, 0.05 + 0.012 * beat), vec2(0.036, 0.008 + 0.03 * beat));
    f = budBlend(f, mix(gBudInk, vec3(0.35, 0.02, 0.06), 0.6), budCover(mouth) * open);
    f = budBlend(f, mix(uColB, vec3(1.0, 0.4, 0.45), 0.5), budCover(max(mouth, budEllipseD(q, vec2(0.0, 0.058 + 0.035 * beat), vec2(0.024, 0.015)))) * open);

    // hearts float up while the music has energy
    float love = smoothstep(0.3, 0.42, en);
    for (int i = 0; i < 2; i++) {                               // the heart of this side, then the top one
        float fi = i == 0 ? 0.5 + 0.5 * ps : 2.0;
        float ph = fract(t * 0.28 + fi / 3.0);
        vec2 hc = i == 1 ? vec2(0.03 * sin(ph * 7.0), -0.36 - ph * 0.16)
                         : vec2(ps * (0.34 + 0.035 * sin(ph * 8.0 + fi)), 0.02 - ph * 0.4);
        float fade = (1.0 - smoothstep(0.65, 1.0, ph)) * love;
        float s = (0.05 + 0.03 * ph + 0.015 * beat) * smoothstep(0.0, 0.12, ph) + 0.001;   // pops in, fades out
        float hd = budHeartD(p, hc, s);
        vec3 hcol = mix(uColB, vec3(1.0), 0.12);
        vec4 h = budBlend(vec4(0.0), mix(hcol, gBudInk, fade), budCover(hd - kBudLine));   // the outline fades first
        h = budBlend(h, hcol, budCover(hd));
        h = budBlend(h, vec3(1.0), 0.7 * budCover(length(p - hc - vec2(-0.013, -0.012) * s / 0.05) - 0.008 * s / 0.05) * h.a);
        f = budBlend(f, h.rgb, h.a * fade);
    }
    return f;
}
)";

// Generators 52..61, the showpieces.
inline constexpr const char* kShow = R"(
vec3 tone(vec3 c) { return 1.0 - exp(-c * 1.35); }   // soft highlights that roll off into white
vec3 ramp(float x) {
    float s = 0.5 + 0.5 * cos(x * 6.2831);
    return mix(uColA, uColB, s * s * (3.0 - 2.0 * s));
}

// A grid of boxes, walked one cell at a time so edges stay perfectly sharp at any distance.
vec2 gCell;
float gFace;   // 0 top, 1 side facing x, 2 side facing z
float boxHeight(vec2 id, float wall, float t) {
    if (wall > 0.5) {                                // Pop-out wall
        float d = length(id);
        float wave = 0.5 + 0.5 * sin(d * 0.55 - t * 2.4);
        float sweep = 0.5 + 0.5 * sin(id.x * 0.45 + t * 1.3) * cos(id.y * 0.38 - t * 0.9);
        float r = hash(id + floor(t * 1.5) * 3.0);
        return 0.12 + 1.3 * wave * sweep + step(0.9, r) * 0.8 + uBeat * 1.5 * hash(id);
    }
    if (abs(id.x) < 1.5) return 0.0;                 // Neon city: the avenue we fly down
    if (mod(id.y, 4.0) < 0.5 || mod(id.x, 3.0) < 0.5) return 0.0;
    float r = hash(id);
    return (1.0 + r * r * 5.0) * (1.0 + 0.9 * band(fract(r * 5.0)));
}
float gridTrace(vec3 ro, vec3 rd, float wall, float t) {
    vec2 cell = floor(ro.xz);
    vec2 sg = vec2(rd.x < 0.0 ? -1.0 : 1.0, rd.z < 0.0 ? -1.0 : 1.0);
    vec2 inv = sg / max(abs(rd.xz), vec2(0.00001));
    vec2 tMax = (cell + max(sg, vec2(0.0)) - ro.xz) * inv;
    vec2 tD = abs(inv);
    float tIn = 0.0;
    float face = 0.0;
    for (int i = 0; i < 40; i++) {
        float h = boxHeight(cell, wall, t);
        float tOut = min(tMax.x, tMax.y);
        if (ro.y + rd.y * tIn < h) { gCell = cell; gFace = face; return tIn; }
        if (ro.y + rd.y * tOut < h) { gCell = cell; gFace = 0.0; return (h - ro.y) / rd.y; }
        if (tMax.x < tMax.y) { tMax.x += tD.x; cell.x += sg.x; face = 1.0; }
        else { tMax.y += tD.y; cell.y += sg.y; face = 2.0; }
        tIn = tOut;
        if (rd.y >= 0.0 && ro.y + rd.y * tIn > 13.0) break;
    }
    return -1.0;
}
float liquid(vec2 p, float t) {
    vec2 q = p;
    float h = 0.0;
    for (int i = 0; i < 4; i++) {
        float fi = float(i);
        q += 0.55 * sin(q.yx * (1.1 + fi * 0.35) + t * (0.5 + fi * 0.2) + fi * 1.7);
        h += sin(q.x + q.y * 0.7) / (1.0 + fi);
    }
    return h;
}
float cloth(vec2 p, float t) {
    vec2 q = p;
    q += 0.45 * sin(q.yx * 1.7 + t * 0.6);
    q += 0.25 * sin(q.yx * 3.1 - t * 0.8);
    return sin(q.x * 2.0 + q.y * 1.2 + t * 0.5) + 0.5 * sin(q.y * 3.1 - q.x * 0.7 - t * 0.4);
}
)";

// Generators 62..70.
inline constexpr const char* kXmas = R"(
// Christmas effects. They sit in their own shader, like the showpiece ones, so the main one stays small.
// Effects with a see-through background end with seeThrough(), so they can sit on top of other content.
vec3 bulbColour(float k) {
    float m = mod(k, 5.0);
    return m < 1.0 ? uColA : m < 2.0 ? uColB : m < 3.0 ? vec3(1.0, 0.78, 0.25) : m < 4.0 ? vec3(0.25, 0.5, 1.0) : vec3(1.0, 0.95, 0.85);
}

const vec3 kGold = vec3(1.0, 0.76, 0.26);

// The space of the centred figures (tree, wreath): the shorter side of the picture spans 1, y down;
// a larger zoom draws the figure larger.
vec2 xmasFigure(vec2 uv, float zoom) {
    return (uv - 0.5) * vec2(max(uAspect, 1.0), max(1.0 / uAspect, 1.0)) / zoom;
}

// Signed distance to a five-pointed star with outer radius r, one point up (y down); rf sets how
// deep the notches between the points are (about 0.4..0.6).
float xmasStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p = vec2(abs(p.x), -p.y);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

// Signed distance to a leaf pointed at both ends, lying along x, centred on the origin.
float xmasLeaf(vec2 p, float halfLen, float halfWid) {
    float r = 0.5 * (halfLen * halfLen / halfWid + halfWid);   // two circles of radius r ...
    float d = r - halfWid;                                    // ... whose centres are d off the axis
    p = abs(p.yx);
    float b = halfLen;
    return (p.y - b) * d > p.x * b ? length(p - vec2(0.0, b)) : length(p + vec2(d, 0.0)) - r;
}

// Colour of a shiny ball of colour c at n (position on the unit disc, y down), lit from the upper
// left, with a sharp window highlight; metal > 0.5 for the gold and silver ones.
vec3 xmasBall(vec3 c, vec2 n, float metal) {
    float z = sqrt(max(1.0 - dot(n, n), 0.0));
    vec3 nn = vec3(n.x, -n.y, z);
    vec3 l = normalize(vec3(-0.5, 0.65, 0.6));
    float diff = max(dot(nn, l), 0.0);
    float specular = pow(max(dot(reflect(-l, nn), vec3(0.0, 0.0, 1.0)), 0.0), 36.0);
    float rim = pow(1.0 - z, 2.0);
    vec3 col = c * (0.18 + 0.82 * diff) + c * rim * (0.35 + 0.4 * metal);
    col = mix(col, col * (0.7 + 0.6 * smoothstep(-0.2, 0.5, nn.y)), metal);   // metal mirrors a light sky, dark floor
    return col + vec3(1.0) * specular * (0.7 + 0.3 * metal);
}

// A small bulb of colour c and brightness on, at offset q from its centre, radius r, laid over the
// colour under it: glass that keeps some colour when dim, a hot core, a halo within three radii and
// a haze within four, scaled by haze.
vec3 xmasBulb(vec3 under, vec2 q, float r, vec3 c, float on, float haze) {
    float d = length(q);
    float glass = 1.0 - smoothstep(r - uAA, r + uAA, d);
    vec3 lit = c * (0.3 + 0.7 * on) * (1.0 - 0.45 * smoothstep(0.0, r, d)) + vec3(1.0) * on * 0.5 * (1.0 - smoothstep(0.0, r * 0.7, length(q + vec2(0.25, 0.3) * r)));
    vec3 halo = c * on * (0.45 * exp(-d / r * 1.3) * (1.0 - smoothstep(2.0 * r, 3.0 * r, d)) + haze * 0.15 * exp(-d / r * 0.5) * (1.0 - smoothstep(2.5 * r, 4.0 * r, d)));
    return mix(under, lit, glass) + halo * (1.0 - glass);
}
)";

// Opens the generator's function; its body follows, then "}\n".
inline constexpr const char* kGenHead =
    "vec3 gen(vec2 uv) {\n float t = uTime;\n float sc = mix(1.0, 20.0, uScale);\n float e = uEffect;\n";

// Ends the program after gen()'s closing brace. finish(gen(vUv)) calls gen() first, so a gCut
// lowered by seeThrough() inside gen() is already set when it scales the alpha. The final rounding
// matches what an 8-bit target would store: 0.5 × 255 = 127.5 rounds to even, 128, and is stored
// as 128 / 255 ≈ 0.502.
inline constexpr const char* kMain = R"(
out vec4 fragColor;
void main() {
    vec4 c = finish(gen(vUv));
    c.a *= gCut;
    // Rounded here as an 8-bit target stores it: a pass that goes on with this colour in the same
    // draw (a fused effect run) starts from the very value a separate pass would read.
    fragColor = roundEven(clamp(c, 0.0, 1.0) * 255.0) / 255.0;
}
)";

// The body of every generator whose artwork is still to come: colour A.
inline constexpr const char* kPlaceholderBody = "    return uColA;\n";

}  // namespace zul
