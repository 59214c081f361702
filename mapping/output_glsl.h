// mapping/output_glsl.h: the shaders of the output drawing: the slice program (warped, shaped,
// coloured and faded slices, masks), the point program (grid overlay) and the edge-blend ramp.
#pragma once

namespace zul {

inline constexpr const char* kSliceVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aTex;
layout(location = 2) in vec2 aUv;
out vec2 vTex;
out vec2 vUv;
void main() { vTex = aTex; vUv = aUv; gl_Position = vec4(aPos, 0.0, 1.0); }
)";

inline constexpr const char* kSliceFragmentShader = R"(#version 330 core
in vec2 vTex;
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform float uGain;
uniform float uOpacity;
uniform float uFeather;
uniform float uShape;      // 0 rectangle, 1 circle, 2 ring, 3 polygon
uniform float uRing;
uniform float uAA;
uniform float uMask;
uniform float uLayer;      // 1 when the source is a single layer: keep its transparency
uniform vec2 uPoly[64];
uniform vec3 uTint;
uniform float uContrast;
uniform float uSat;
uniform float uLine;       // outline only: line width in output pixels (0: filled)
uniform float uPolyN;
uniform vec2 uPolyLast;
uniform float uAspectS;    // the slice's width / height on screen: rectangles and polygons are measured in its height
uniform float uHeightPx;   // the slice's height in output pixels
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
float shapeDist(vec2 uv) {
    if (uShape < 0.5) return -min(min(uv.x, 1.0 - uv.x) * uAspectS, min(uv.y, 1.0 - uv.y));
    float r = length(uv - 0.5);
    if (uShape < 1.5) return r - 0.5;
    if (uShape < 2.5) return abs(r - (0.5 - uRing * 0.5)) - uRing * 0.5;
    return sdPoly(uv);
}
void main() {
    float d = -shapeDist(vUv);
    float e = uShape < 0.5 && uFeather <= 0.001 ? 1.0 : smoothstep(0.0, max(uFeather, uAA), d);
    if (uLine > 0.0) {   // outline only: a band just inside the edge, measured in output pixels
        float px = d * uHeightPx;   // rectangles and polygons are measured in the slice's height
        if (uShape > 0.5 && uShape < 2.5) {   // circles and rings: along the radius, in screen pixels
            vec2 g = (vUv - 0.5) / max(length(vUv - 0.5), 1e-5);
            px = d / max(length(vec2(dot(g, dFdx(vUv)), dot(g, dFdy(vUv)))), 1e-6);
        }
        e = clamp(px, 0.0, 1.0) * (1.0 - smoothstep(uLine - 1.0, uLine, px));
    }
    vec4 t = texture(uTex, vTex);
    if (uMask > 0.5) { fragColor = vec4(0.0, 0.0, 0.0, uOpacity * e); return; }
    float a = uOpacity * e * (uLayer > 0.5 ? t.a : 1.0);
    vec3 col = mix(vec3(dot(t.rgb, vec3(0.299, 0.587, 0.114))), t.rgb, uSat);   // colour per slice
    col = clamp((col - 0.5) * uContrast + 0.5, 0.0, 1.0) * uTint;
    fragColor = vec4(col * uGain * a, a);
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
