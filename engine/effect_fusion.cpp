// engine/effect_fusion.cpp: fused runs of per-pixel effects: their shader text (each effect's own
// code, renamed so that several effects and a generator live in one program), their programs and
// uniforms, and the chain runner that draws a run in one pass. Main thread, the editor's context
// current.
#include "engine/effect_fusion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>

#include "engine/clip_source.h"
#include "engine/effects.h"
#include "engine/generators.h"
#include "engine/gl.h"

namespace zul {

// x mod m for m > 0, also for negative x (x - floor(x / m) * m).
static double wrap(double x, double m) { return x - std::floor(x / m) * m; }

// The names kFxCommon gives, renamed in a fused run: a generator has its own uTime, hash and the like.
static const char* const kCommonNames[] = {"uRes", "uTime",   "uBeats",  "uBeat",  "uLevel", "uBass",
                                           "hash", "luma",    "rgb2hsv", "hsv2rgb", "aspect", "stored"};

// uTime -> uFxTime, hash -> fxHash.
static std::string fxName(const std::string& name) {
    // Uniform names, a 'u' followed by a capital, keep the 'u' and gain "Fx" ("uRes" becomes
    // "uFxRes"); other names get "fx" plus their first letter in upper case.
    if (name.size() > 1 && name[0] == 'u' && std::isupper(static_cast<unsigned char>(name[1])))
        return "uFx" + name.substr(1);
    // For example, "rgb2hsv" becomes "fxRgb2hsv" and "luma" becomes "fxLuma".
    return "fx" + std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))) +
           name.substr(1);
}

// The functions an effect's code defines (fx and its helpers).
static std::vector<std::string> definedFunctions(const std::string& glsl) {
    // The regex matches a line that starts, after optional indentation, with one of these return
    // types followed by a name and '('. Functions returning any other type are not listed and so
    // are not renamed.
    static const std::regex head(R"((?:^|\n)[ \t]*(?:float|int|bool|void|[iu]?vec[234]|mat[234])[ \t]+(\w+)[ \t]*\()");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(glsl.begin(), glsl.end(), head); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1].str();
        // A prototype and its later definition yield one name, and first-seen order is kept.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string fusedCode(const std::vector<int>& effects) {
    const std::vector<FxDef>& lib = fxLibrary();
    std::string s = "\n";
    // These defines come before kFxCommon, so its uniforms and helpers are declared under the fx
    // names. A generator's own uTime, hash and the rest, written earlier in the same source, then
    // do not clash with them.
    for (const char* n : kCommonNames) s += "#define " + std::string(n) + " " + fxName(n) + "\n";
    s += kFxCommon;
    // src() ignores its coordinate and returns the run's colour at this pixel. This is why only
    // per-pixel effects can share the pass.
    s += "vec4 fxCur;   // the run's colour so far at this pixel: what src() reads\n"
         "vec4 fxSrc(vec2 t) { return fxCur; }\n"
         "float fxP[6];   // the parameters of the effect running\n"
         "#define src fxSrc\n#define uP fxP\n";
    std::vector<int> written;
    for (int index : effects) {
        // An effect that appears twice in a run is written once. fxRun calls its fx function once
        // for each occurrence.
        if (std::find(written.begin(), written.end(), index) != written.end()) continue;
        written.push_back(index);
        const std::string& glsl = lib[index].glsl;
        const std::vector<std::string> names = definedFunctions(glsl);
        // Effect 3's fx becomes fx3_fx and a helper named blur becomes fx3_blur. This lets two
        // effects define helpers with the same name.
        const std::string prefix = "fx" + std::to_string(index) + "_";
        for (const std::string& n : names) s += "#define " + n + " " + prefix + n + "\n";
        s += glsl;
        s += "\n";
        for (const std::string& n : names) s += "#undef " + n + "\n";
    }
    const std::string n = std::to_string(effects.size());
    s += "#undef src\n#undef uP\n";
    // Parameters are flattened: parameter i of the run's k-th effect sits at k * kFxMaxParams + i,
    // the same layout setFusedUniforms fills.
    s += "uniform float uFxParams[" + std::to_string(effects.size() * kFxMaxParams) + "];\n";
    s += "uniform float uFxMix[" + n + "];\n";
    s += "vec4 fxRun(vec4 c) {\n    c = stored(c);\n";
    for (size_t k = 0; k < effects.size(); ++k) {
        for (int i = 0; i < kFxMaxParams; ++i)
            s += "    fxP[" + std::to_string(i) + "] = uFxParams[" + std::to_string(k * kFxMaxParams + i) + "];\n";
        // Each step loads its own parameters into fxP and sets fxCur. It then mixes its output
        // with the incoming colour by uFxMix[k] and rounds with stored again.
        s += "    fxCur = c;\n    c = stored(mix(c, fx" + std::to_string(effects[k]) + "_fx(vTex), clamp(uFxMix[" +
             std::to_string(k) + "], 0.0, 1.0)));\n";
    }
    s += "    return c;\n}\n";
    // The renames end here, so the main() appended after this code sees the generator's own names.
    for (const char* name : kCommonNames) s += "#undef " + std::string(name) + "\n";
    return s;
}

std::string fusedShader(const std::vector<int>& effects) {
    // texelFetch at gl_FragCoord reads exactly the source pixel under this fragment, which needs
    // uTex to be the same size as the target.
    return "#version 330 core\nin vec2 vTex;\nout vec4 fragColor;\nuniform sampler2D uTex;\n" + fusedCode(effects) +
           "void main() { fragColor = fxRun(texelFetch(uTex, ivec2(gl_FragCoord.xy), 0)); }\n";
}

std::string fusedGeneratorShader(int generator, const std::vector<int>& effects) {
    // The generator's main (kMain) without its rounding, which fxRun does first.
    return generatorCode(generator) + "in vec2 vTex;\nout vec4 fragColor;\n" + fusedCode(effects) +
           "void main() {\n    vec4 c = finish(gen(vUv));\n    c.a *= gCut;\n    fragColor = fxRun(c);\n}\n";
}

Program* fusedProgram(Engine& e, int generator, const std::vector<int>& effects) {
    // Null for an empty run, more than kFusedMost effects, a generator index past the last, or any
    // effect that is not per-pixel.
    if (effects.empty() || static_cast<int>(effects.size()) > kFusedMost || generator >= kGeneratorCount)
        return nullptr;
    for (int index : effects)
        if (!fxPerPixel(index)) return nullptr;
    // For example, "fused run 2 5" or "fused generator 3 2 5"; each order and generator gets its
    // own cached program.
    std::string key = generator < 0 ? "run" : "generator " + std::to_string(generator);
    for (int index : effects) key += " " + std::to_string(index);
    AssembledProgram& f = e.assembled["fused " + key];
    if (!f.tried) {
        // tried is set before building, so a program that fails is not rebuilt each frame; its id
        // stays 0 and the call returns null.
        f.tried = true;
        // A run that does not build (which the tests rule out) costs its passes, nothing else.
        std::string log;
        buildProgram(f.program, kQuadVertexShader,
                     generator < 0 ? fusedShader(effects) : fusedGeneratorShader(generator, effects), &log);
    }
    return f.program.id ? &f.program : nullptr;
}

size_t fusedRun(std::vector<FxSlot>& chain, size_t first, std::vector<FxSlot*>& run) {
    run.clear();
    const int count = static_cast<int>(fxLibrary().size());
    size_t i = first;
    for (; i < chain.size(); ++i) {
        FxSlot& slot = chain[i];
        // Off or out-of-range slots are passed over but still advance i. So [A per-pixel, B off, C
        // per-pixel, D not per-pixel] from 0 gives run {A, C} and returns 3.
        if (!slot.on || slot.effect < 0 || slot.effect >= count) continue;
        if (!fxPerPixel(slot.effect) || static_cast<int>(run.size()) == kFusedMost) break;
        run.push_back(&slot);
    }
    // An empty run returns `first`, so the caller's `after > i` test fails and it draws that slot
    // in a pass of its own.
    return run.empty() ? first : i;
}

std::vector<int> runEffects(const std::vector<FxSlot*>& run) {
    std::vector<int> out;
    for (const FxSlot* s : run) out.push_back(s->effect);
    return out;
}

void setFusedUniforms(Engine& e, Program& p, const std::vector<FxSlot*>& run, int w, int h) {
    const std::vector<FxDef>& lib = fxLibrary();
    glUniform2f(p.u("uFxRes"), static_cast<float>(w), static_cast<float>(h));
    glUniform1f(p.u("uFxTime"), static_cast<float>(wrap(e.time, 10000)));
    glUniform1f(p.u("uFxBeats"), static_cast<float>(wrap(e.clock.beat, 4096)));
    glUniform1f(p.u("uFxBeat"), e.kick);
    glUniform1f(p.u("uFxLevel"), e.level);
    glUniform1f(p.u("uFxBass"), e.bass);
    // Zero-filled, so an effect with fewer parameters than kFxMaxParams reads 0 in its unused
    // entries.
    std::vector<float> params(run.size() * kFxMaxParams, 0.0f), mix(run.size(), 0.0f);
    for (size_t k = 0; k < run.size(); ++k) {
        const FxSlot& slot = *run[k];
        const FxDef& def = lib[slot.effect];
        for (size_t i = 0; i < def.params.size() && i < kFxMaxParams; ++i)
            params[k * kFxMaxParams + i] = e.value(slot.params[i], def.params[i].min, def.params[i].max);
        mix[k] = std::clamp(e.value(slot.mix, 0, 1), 0.0f, 1.0f);
    }
    glUniform1fv(p.u("uFxParams"), static_cast<int>(params.size()), params.data());
    glUniform1fv(p.u("uFxMix"), static_cast<int>(mix.size()), mix.data());
}

}  // namespace zul
