// engine/reference_card.cpp: see reference_card.h. Main thread; one program per process, made in
// the context current at the first call (tools and tests use a single context).
#include "engine/reference_card.h"

#include "engine/gl.h"

namespace zul {

// Rows top to bottom (vUv, y down): hue sweep, eight colour bars (pure primaries and secondaries,
// white and near black) with a face-sized disc, text-like marks about 10 x 14 pixels each, a grey
// ramp, a black strip and 2-pixel checks.
static const char* const kCardShader = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform vec2 uRes;
uniform float uShift;
vec3 hue(float h) { return clamp(abs(fract(h + vec3(0.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0) - 1.0, 0.0, 1.0); }
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
void main() {
    vec2 uv = vec2(fract(vUv.x + uShift), vUv.y);
    vec2 px = uv * uRes;
    vec3 c;
    if (uv.y < 0.14) {
        c = hue(uv.x) * mix(0.35, 1.0, uv.y / 0.14);
    } else if (uv.y < 0.56) {
        vec3 bars[8] = vec3[8](vec3(1.0), vec3(1.0, 1.0, 0.0), vec3(0.0, 1.0, 1.0), vec3(0.0, 1.0, 0.0),
                               vec3(1.0, 0.0, 1.0), vec3(1.0, 0.0, 0.0), vec3(0.0, 0.0, 1.0), vec3(0.06));
        c = bars[min(int(uv.x * 8.0), 7)];
    } else if (uv.y < 0.74) {
        vec2 g = vec2(px.x / 10.0, (px.y - 0.56 * uRes.y) / 14.0);
        vec2 cell = floor(g);
        vec2 q = (fract(g) - vec2(0.15, 0.2)) / vec2(0.7, 0.6);
        float on = 0.0;
        bool space = hash(vec2(cell.x * 0.37, cell.y * 1.91)) < 0.16;
        if (!space && q.x >= 0.0 && q.y >= 0.0 && q.x < 1.0 && q.y < 1.0)
            on = step(0.45, hash(cell * 7.3 + floor(q * vec2(3.0, 5.0)) * 1.7));
        c = mix(vec3(0.05, 0.08, 0.25), vec3(0.95), on);
    } else if (uv.y < 0.86) {
        c = vec3(uv.x);
    } else if (uv.y < 0.93) {
        c = vec3(0.0);
    } else {
        c = vec3(mod(floor(px.x / 2.0) + floor(px.y / 2.0), 2.0));
    }
    vec2 p = (uv - vec2(0.5, 0.36)) * vec2(uRes.x / uRes.y, 1.0);
    float r = length(p);
    float face = clamp((0.17 - r) * uRes.y, 0.0, 1.0);
    if (face > 0.0) {
        vec3 skin = vec3(0.93, 0.72, 0.58) * (1.05 - 0.5 * length(p - vec2(-0.06, -0.07)) / 0.23);
        float eyes = step(length(vec2(abs(p.x) - 0.055, p.y + 0.03)), 0.02);
        float mouth = step(abs(length(p - vec2(0.0, -0.01)) - 0.09), 0.012) * step(0.05, p.y);
        c = mix(c, mix(skin, vec3(0.15, 0.05, 0.05), max(eyes, mouth)), face);
    }
    fragColor = vec4(c, 1.0);
}
)";

bool drawReferenceCard(Target& target, float shift, std::string* err) {
    static Program program;
    if (!program.id) {
        std::string log;
        if (!buildProgram(program, kQuadVertexShader, kCardShader, &log)) {
            if (err) *err = "The reference card did not build: " + log;
            return false;
        }
    }
    target.bind();
    glDisable(GL_BLEND);
    glUseProgram(program.id);
    glUniform2f(program.u("uRes"), static_cast<float>(target.w), static_cast<float>(target.h));
    glUniform1f(program.u("uShift"), shift);
    drawQuad();
    return true;
}

}  // namespace zul
