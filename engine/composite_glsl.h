// engine/composite_glsl.h: the blend arithmetic of the composite, shared word for word by the
// one-pass composite (every visible layer over opaque black, or over the accumulation of the
// layers before past kCompositeLayers, in one draw) and the blend pass per layer (the fallback
// and the reference the one-pass picture is checked against). Both round to 8 bits between
// layers in the shader and start each layer from the 8-bit step of the picture so far, so the
// driver's own float-to-8-bit conversion never decides a step and both give the same picture.
// Assembled by compositeShader in engine/compositing.cpp and blendPassShader below.
#pragma once

#include <string>

namespace zul {

// Texture units beside the base: at most this many layers are blended in one draw.
inline constexpr int kCompositeLayers = 8;

// over(): the blend modes (index as in the model's blend list); blendOnto(): one layer at its
// opacity over the picture so far, as an 8-bit target stores it.
inline constexpr const char* kBlendFunctions = R"(
vec3 stored(vec3 v) { return roundEven(clamp(v, 0.0, 1.0) * 255.0) / 255.0; }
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
vec3 blendOnto(vec3 b, vec4 l, int m, float opacity) {
    b = stored(b);   // a sampled 8-bit value and the same value kept in a register alike
    float a = l.a * opacity;
    if (m == 9) a *= clamp(dot(l.rgb, vec3(0.299, 0.587, 0.114)) * 1.5, 0.0, 1.0);   // luma key: black is see-through
    return stored(mix(b, over(b, l.rgb, m), a));
}
)";

inline constexpr const char* kCompositeHead = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uBase;
uniform int uHasBase;
uniform int uMode[8];
uniform float uOpacity[8];
)";

// The blend pass of one layer: uLayer at uOpacity in mode uMode over uBase.
inline std::string blendPassShader() {
    return std::string(R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uBase;
uniform sampler2D uLayer;
uniform float uOpacity;
uniform int uMode;
)") + kBlendFunctions +
           R"(
void main() { fragColor = vec4(blendOnto(texture(uBase, vTex).rgb, texture(uLayer, vTex), uMode, uOpacity), 1.0); }
)";
}

}  // namespace zul
