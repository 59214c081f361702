// engine/composite_glsl.h: the one-pass composite: every visible layer blended over opaque black
// (or over the accumulation of the layers before, past kCompositeLayers) in a single draw, with
// the per-layer blend pass's arithmetic and its rounding to 8 bits between layers, so both give
// the same picture to within the last bit the driver may round otherwise. Assembled by compositeShader in engine/compositing.cpp.
#pragma once

namespace zul {

// Texture units beside the base: at most this many layers are blended in one draw.
inline constexpr int kCompositeLayers = 8;

inline constexpr const char* kCompositeHead = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uBase;
uniform int uHasBase;
uniform int uMode[8];
uniform float uOpacity[8];
vec3 over(vec3 b, vec3 l, int m) {
    if (m == 1) return b + l;
    if (m == 2) return 1.0 - (1.0 - b) * (1.0 - l);
    if (m == 3) return b * l;
    if (m == 4) return max(b, l);
    if (m == 5) return min(b, l);
    if (m == 6) return abs(b - l);
    if (m == 7) return mix(2.0 * b * l, 1.0 - 2.0 * (1.0 - b) * (1.0 - l), step(0.5, b));
    if (m == 8) return max(b - l, 0.0);
    return l;
}
// One layer over the picture so far; rounded as an 8-bit target would store it.
vec3 blendLayer(vec3 b, vec4 l, int i) {
    int m = uMode[i];
    float a = l.a * uOpacity[i];
    if (m == 9) a *= clamp(dot(l.rgb, vec3(0.299, 0.587, 0.114)) * 1.5, 0.0, 1.0);
    vec3 c = clamp(mix(b, over(b, l.rgb, m), a), 0.0, 1.0);
    return roundEven(c * 255.0) / 255.0;
}
)";

}  // namespace zul
