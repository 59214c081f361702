// engine/fixed_programs_glsl.h: the fragment shaders of the engine's fixed programs (media,
// text mask, blend, transition mix, tint), all drawn with the shared quad vertex shader.
#pragma once

namespace zul {

inline constexpr const char* kMediaShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec2 uScale;
uniform vec4 uTint;
uniform vec4 uCrop;   // x, y, width, height of the picture to use (top-down)
uniform vec2 uFlip;
uniform int uRot;     // quarter turns clockwise
void main() {
    vec2 t = (vTex - 0.5) * uScale + 0.5;
    if (t.x < 0.0 || t.y < 0.0 || t.x > 1.0 || t.y > 1.0) { fragColor = vec4(0.0); return; }
    vec2 m = vec2(t.x, 1.0 - t.y);   // media textures are stored top row first
    if (uFlip.x > 0.5) m.x = 1.0 - m.x;   // flips act on the picture as it appears
    if (uFlip.y > 0.5) m.y = 1.0 - m.y;
    m -= 0.5;
    for (int i = 0; i < uRot; i++) m = vec2(m.y, -m.x);
    m += 0.5;
    fragColor = texture(uTex, uCrop.xy + m * uCrop.zw) * uTint;
}
)";

inline constexpr const char* kTextMaskShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2D uText;
uniform vec2 uScale;
void main() {
    vec4 g = texture(uTex, vTex);
    vec2 t = (vTex - 0.5) * uScale + 0.5;
    float m = (t.x < 0.0 || t.y < 0.0 || t.x > 1.0 || t.y > 1.0) ? 0.0 : texture(uText, vec2(t.x, 1.0 - t.y)).a;
    fragColor = vec4(g.rgb, g.a * m);
}
)";

inline constexpr const char* kBlendShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uBase;
uniform sampler2D uLayer;
uniform float uOpacity;
uniform int uMode;
vec3 over(vec3 b, vec3 l) {
    if (uMode == 1) return b + l;
    if (uMode == 2) return 1.0 - (1.0 - b) * (1.0 - l);
    if (uMode == 3) return b * l;
    if (uMode == 4) return max(b, l);
    if (uMode == 5) return min(b, l);
    if (uMode == 6) return abs(b - l);
    if (uMode == 7) return mix(2.0 * b * l, 1.0 - 2.0 * (1.0 - b) * (1.0 - l), step(0.5, b));
    if (uMode == 8) return max(b - l, 0.0);
    return l;
}
void main() {
    vec4 b = texture(uBase, vTex);
    vec4 l = texture(uLayer, vTex);
    float a = l.a * uOpacity;
    if (uMode == 9) a *= clamp(dot(l.rgb, vec3(0.299, 0.587, 0.114)) * 1.5, 0.0, 1.0);   // luma key: black is see-through
    fragColor = vec4(clamp(mix(b.rgb, over(b.rgb, l.rgb), a), 0.0, 1.0), 1.0);
}
)";

inline constexpr const char* kMixShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uNew;
uniform sampler2D uOld;
uniform float uT;
void main() { fragColor = mix(texture(uOld, vTex), texture(uNew, vTex), uT); }
)";

inline constexpr const char* kTintShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec3 uTint;
void main() { vec4 c = texture(uTex, vTex); fragColor = vec4(c.rgb * uTint, c.a); }
)";

}  // namespace zul
