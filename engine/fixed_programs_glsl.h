// engine/fixed_programs_glsl.h: the fragment shaders of the engine's fixed programs (media,
// text mask, transition mix, tint; the blend pass is in composite_glsl.h), all drawn with the shared quad vertex shader.
#pragma once

namespace zul {

// uScale maps the quad onto the picture, and anything outside 0..1 stays transparent. The flips
// apply before the turns. Each turn maps (x, y) to (y, -x) about the centre; for example, with
// uRot 1, m = (1, 0.5) becomes (0, -0.5) after centring and (0.5, 0) after the turn. uCrop then
// maps m into the chosen rectangle.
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

// The picture uTex is read unscaled; only the letter texture is scaled and read with Y turned
// over. Its alpha multiplies the picture's alpha, so outside the letters, and outside the letter
// texture, the result is transparent.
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

// uT 0 gives the old picture and 1 the new, with a linear mix in between; 0.25 takes three
// quarters of the old.
inline constexpr const char* kMixShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uNew;
uniform sampler2D uOld;
uniform float uT;
void main() { fragColor = mix(texture(uOld, vTex), texture(uNew, vTex), uT); }
)";

// The colour channels are multiplied by uTint, and alpha passes through unchanged.
inline constexpr const char* kTintShader = R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec3 uTint;
void main() { vec4 c = texture(uTex, vTex); fragColor = vec4(c.rgb * uTint, c.a); }
)";

}  // namespace zul
