// mapping/output_glsl.h: the shaders of the output drawing: the slice program (warped, shaped,
// coloured and faded slices, masks), the outline field, the point program (grid overlay) and the
// edge-blend ramp.
#pragma once

namespace zul {

inline constexpr const char* kSliceVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;   // x, y in clip space before the divide; w: perspective weight (1 on meshes)
layout(location = 1) in vec2 aUv;
uniform vec2 uIn[4];       // the input quad TL, TR, BR, BL in texture coordinates (y up)
out vec2 vUv;
out vec2 vTex;             // where the picture is read: exact between vertices when the input quad is a parallelogram
void main() {
    vUv = aUv;
    vTex = mix(mix(uIn[0], uIn[1], aUv.x), mix(uIn[3], uIn[2], aUv.x), aUv.y);
    gl_Position = vec4(aPos.xy * aPos.z, 0.0, aPos.z);
}
)";

// The signed distance from an outline polygon, negative inside, in the slice's height with its
// width scaled by uAspectS. Shared by the outline field program and the per-pixel measure.
inline constexpr const char* kOutlineDistanceGlsl = R"(
uniform vec2 uPoly[64];
uniform float uPolyN;
uniform vec2 uPolyLast;
uniform float uAspectS;    // the slice's width / height on screen: rectangles and polygons are measured in its height
float sdPoly(vec2 p) {
    vec2 sc = vec2(uAspectS, 1.0);
    p *= sc;
    vec2 b = uPolyLast * sc;
    float d = 1e5;
    float s = 1.0;
    for (int i = 0; i < 64; i++) {
        if (float(i) >= uPolyN) break;
        vec2 a = uPoly[i] * sc;
        vec2 ed = b - a;
        vec2 w = p - a;
        vec2 q = w - ed * clamp(dot(w, ed) / max(dot(ed, ed), 1e-8), 0.0, 1.0);
        d = min(d, dot(q, q));
        bool c1 = p.y >= a.y;
        bool c2 = p.y < b.y;
        bool c3 = ed.x * w.y > ed.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        b = a;
    }
    return s * sqrt(d);
}
)";

// One texel per point of a lattice over the slice's unit square whose outer texels lie on its
// border, so that linear filtering is exact up to the slice's own edges. Red: the distance; green:
// 1 where the distance bends within a texel (creases, sharp corners), where linear filtering is
// off and the slice program measures per pixel instead.
inline constexpr const char* kOutlineFieldShader = R"(
out vec2 fragField;
uniform vec2 uFieldSize;   // texels across and down
uniform float uFieldBend;  // the discrete Laplacian above which a texel is marked, in distance units
void main() {
    vec2 step = 1.0 / (uFieldSize - 1.0);
    vec2 uv = (gl_FragCoord.xy - 0.5) * step;
    float d = sdPoly(uv);
    float bend = sdPoly(uv + vec2(step.x, 0.0)) + sdPoly(uv - vec2(step.x, 0.0)) + sdPoly(uv + vec2(0.0, step.y)) +
                 sdPoly(uv - vec2(0.0, step.y)) - 4.0 * d;
    fragField = vec2(d, abs(bend) > uFieldBend ? 1.0 : 0.0);
}
)";

// The slice program, assembled from the parts a slice needs by the lines the drawing code puts in
// front (kOutlineDistanceGlsl too when EDGE is 2 or 3):
// EDGE 0: a rectangle without feather, 1: rectangles, circles and rings measured here,
//      2: a polygon read from its outline field (measured where the field is marked and the
//         distance shows), 3: a polygon measured at every pixel;
// LINE 1: the outline-only band; COLOUR 1: saturation and contrast; BILINEAR 1: the input quad is
// not a parallelogram and is blended per pixel.
inline constexpr const char* kSliceFragmentShader = R"(
in vec2 vUv;
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
#if BILINEAR
uniform vec2 uIn[4];
#endif
uniform vec4 uLook;        // gain, opacity, saturation, contrast
uniform vec3 uTint;
uniform vec2 uKind;        // mask (1: black), layer (1: the source is a single layer: keep its transparency)
#if EDGE > 0
uniform vec4 uShape;       // kind (0 rectangle, 1 circle, 2 ring, 3 polygon), ring, antialiasing width, feather
uniform vec2 uLine;        // outline width in output pixels (0: filled), the slice's height in output pixels
#if EDGE == 1
uniform float uAspectS;
float shapeDist(vec2 uv) {
    if (uShape.x < 0.5) return -min(min(uv.x, 1.0 - uv.x) * uAspectS, min(uv.y, 1.0 - uv.y));
    float r = length(uv - 0.5);
    if (uShape.x < 1.5) return r - 0.5;
    return abs(r - (0.5 - uShape.y * 0.5)) - uShape.y * 0.5;
}
#elif EDGE == 2
uniform sampler2D uField;  // the outline field (kOutlineFieldShader)
uniform vec4 uFieldMap;    // unit square -> field texture coordinates: scale, offset
uniform vec2 uFieldShows;  // the distances that change the picture, with a texel's margin: least, most
float shapeDist(vec2 uv) {
    vec2 f = texture(uField, uv * uFieldMap.xy + uFieldMap.zw).rg;
    if (f.g > 0.0 && f.r > uFieldShows.x && f.r < uFieldShows.y) return sdPoly(uv);
    return f.r;
}
#else
float shapeDist(vec2 uv) { return sdPoly(uv); }
#endif
#endif
void main() {
    float e = 1.0;
#if EDGE > 0
    float d = -shapeDist(vUv);
    float feather = uShape.w;
    if (uShape.x > 0.5 || feather > 0.001) e = smoothstep(0.0, max(feather, uShape.z), d);
#if LINE
    if (uLine.x > 0.0) {   // outline only: a band just inside the edge, measured in output pixels
        float px = d * uLine.y;   // rectangles and polygons are measured in the slice's height
        if (uShape.x > 0.5 && uShape.x < 2.5) {   // circles and rings: along the radius, in screen pixels
            vec2 g = (vUv - 0.5) / max(length(vUv - 0.5), 1e-5);
            px = d / max(length(vec2(dot(g, dFdx(vUv)), dot(g, dFdy(vUv)))), 1e-6);
        }
        e = clamp(px, 0.0, 1.0) * (1.0 - smoothstep(uLine.x - 1.0, uLine.x, px));
    }
#endif
#endif
    float opacity = uLook.y * e;
    if (uKind.x > 0.5) { fragColor = vec4(0.0, 0.0, 0.0, opacity); return; }
#if BILINEAR
    vec4 t = texture(uTex, mix(mix(uIn[0], uIn[1], vUv.x), mix(uIn[3], uIn[2], vUv.x), vUv.y));
#else
    vec4 t = texture(uTex, vTex);
#endif
    float a = opacity * (uKind.y > 0.5 ? t.a : 1.0);
    vec3 col = t.rgb;
#if COLOUR
    col = mix(vec3(dot(col, vec3(0.299, 0.587, 0.114))), col, uLook.z);   // colour per slice
    col = clamp((col - 0.5) * uLook.w + 0.5, 0.0, 1.0);
#endif
    fragColor = vec4(col * uTint * uLook.x * a, a);
}
)";

inline constexpr const char* kPointVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform float uSize;
void main() { gl_Position = vec4(aPos, 0.0, 1.0); gl_PointSize = uSize; }
)";

inline constexpr const char* kPointFragmentShader = R"(#version 330 core
out vec4 fragColor;
uniform vec4 uColor;
uniform float uRound;
void main() {
    if (uRound > 0.5 && length(gl_PointCoord - 0.5) > 0.5) discard;
    fragColor = uColor;
}
)";

inline constexpr const char* kEdgeBlendShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform vec4 uEdge;    // left, right, top, bottom widths
uniform float uGamma;
float ramp(float x, float w) { return w <= 0.0 ? 1.0 : smoothstep(0.0, 1.0, clamp(x / w, 0.0, 1.0)); }
void main() {
    float f = ramp(vTex.x, uEdge.x) * ramp(1.0 - vTex.x, uEdge.y) * ramp(1.0 - vTex.y, uEdge.z) * ramp(vTex.y, uEdge.w);
    f = pow(f, 1.0 / max(uGamma, 0.1));
    fragColor = vec4(f, f, f, 1.0);
}
)";

}  // namespace zul
