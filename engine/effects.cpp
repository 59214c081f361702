// engine/effects.cpp: the effect table (names, groups, parameters, GLSL), the assembly of each
// effect's fragment program, its lazy build and new effect slots. The chain runner is in
// effect_chain.cpp. Main thread for everything that touches OpenGL.
#include "engine/effects.h"

#include <algorithm>
#include <string>

#include "engine/effects_glsl_blur.h"
#include "engine/effects_glsl_colour.h"
#include "engine/effects_glsl_distort.h"
#include "engine/effects_glsl_stylize.h"
#include "engine/effects_glsl_time_mask.h"
#include "engine/engine.h"

namespace zul {

// The uniforms and helpers every effect may use besides its input and parameters; also the start
// of a fused run's code (engine/effect_fusion.cpp), which renames them.
const char* const kFxCommon = R"(
uniform vec2 uRes;
uniform float uTime;
uniform float uBeats;
uniform float uBeat;
uniform float uLevel;
uniform float uBass;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 rgb2hsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 hsv2rgb(vec3 c) {
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}
vec2 aspect() { return vec2(uRes.x / uRes.y, 1.0); }
vec4 stored(vec4 v) { return roundEven(clamp(v, 0.0, 1.0) * 255.0) / 255.0; }
)";

// Builds the complete effect header once and keeps it in a function-local static. It holds the
// version line, the quad's texture coordinate, the output, the input and previous-frame samplers,
// uMix and the six parameters, src and srcM, and then kFxCommon appended.
static const std::string& fxHeaderText() {
    // srcM folds coordinates back into the picture like a mirror. For t = 1.25, mod gives 1.25,
    // and 1 - abs(1 - 1.25) = 0.75. For t = -0.25, mod gives 1.75, which maps to 0.25.
    static const std::string text = std::string(R"(#version 330 core
in vec2 vTex;
out vec4 fragColor;
uniform sampler2D uTex;
uniform sampler2D uPrev;
uniform float uMix;
uniform float uP[6];
vec4 src(vec2 t) { return texture(uTex, t); }
vec4 srcM(vec2 t) { return texture(uTex, 1.0 - abs(1.0 - mod(t, 2.0))); }   // mirrored repeat
)") + kFxCommon;
    // The static string lives until the program ends and is never changed, so pointers into its
    // buffer stay valid.
    return text;
}

// Points at the static header text built by fxHeaderText. The header text is built during this
// file's dynamic initialisation, when fxHeaderText is first called.
const char* const kFxHeader = fxHeaderText().c_str();

// The ordinary main samples the input with filtering at vTex and blends in fx by uMix clamped to
// [0, 1]. For example, uMix 0 passes the input through, 1 shows only the effect, and 0.5 gives
// half of each.
static constexpr const char* kFxMain = R"(
void main() {
    vec4 i = texture(uTex, vTex);
    fragColor = mix(i, fx(vTex), clamp(uMix, 0.0, 1.0));
}
)";

// A per-pixel effect starts from the 8-bit value it reads and rounds what it writes in the shader,
// as its run fused into one pass does between effects, so both give the same picture. It reads
// its own texel of a picture its own size: a fetch, with no filtering to run.
static constexpr const char* kFxPixelSource = R"(
vec4 srcStored(vec2 t) { return stored(texelFetch(uTex, ivec2(gl_FragCoord.xy), 0)); }
#define src srcStored
)";

// The undef ends the src macro from kFxPixelSource, so nothing after the effect's code is renamed.
// Both the input and the blended output go through stored(). For example, 0.5 becomes
// roundEven(127.5) = 128, then 128/255. This keeps the pass at the values an 8-bit target would
// hold between effects.
static constexpr const char* kFxPixelMain = R"(
#undef src
void main() {
    vec4 i = stored(texelFetch(uTex, ivec2(gl_FragCoord.xy), 0));
    fragColor = stored(mix(i, fx(vTex), clamp(uMix, 0.0, 1.0)));
}
)";

namespace {

// One table row, holding the same data as FxDef but with literal strings. fxLibrary copies the
// names into std::string and moves the parameter list out.
struct FxRow {
    const char* name;
    const char* group;
    // True for effects that read the previous frame through uPrev. Such an effect is never treated
    // as per-pixel.
    bool prev;
    // Each entry is {name, min, max, default}. Parameter i reaches the shader as uP[i], so the
    // order here is the order the GLSL indexes.
    std::vector<FxParamDef> params;
    // Text defining vec4 fx(vec2 t), placed after the header.
    const char* glsl;
};

// The library in index order; indices are stable (show files name effects, chains index them).
std::vector<FxRow> fxRows() {
    using namespace fxglsl;
    // Row position is the effect index, so inserting or reordering rows shifts every later index
    // that chains hold. Trails, Feedback, Stutter and Echo are the rows with prev set. Duotone,
    // Transform, Chroma key and Rectangle mask use all six parameter slots.
    return {
        {"Hue", "Colour", false, {{"Shift", 0, 1, 0.25f}, {"Cycle speed", 0, 1, 0}}, kHue},
        {"Colour correct", "Colour", false,
         {{"Brightness", -1, 1, 0}, {"Contrast", 0, 3, 1}, {"Saturation", 0, 3, 1}}, kColourCorrect},
        {"Invert", "Colour", false, {}, kInvert},
        {"Colorize", "Colour", false, {{"Red", 0, 1, 0.1f}, {"Green", 0, 1, 0.8f}, {"Blue", 0, 1, 1}}, kColorize},
        {"Posterize", "Colour", false, {{"Levels", 2, 16, 4}}, kPosterize},
        {"Threshold", "Colour", false, {{"Level", 0, 1, 0.5f}, {"Softness", 0, 0.5f, 0.05f}}, kThreshold},
        {"Blur", "Blur", false, {{"Radius", 0, 40, 8}}, kBlur},
        {"Glow", "Blur", false,
         {{"Radius", 0, 60, 18}, {"Strength", 0, 4, 1.4f}, {"Threshold", 0, 1, 0.35f}, {"Beat boost", 0, 2, 0.5f}},
         kGlow},
        {"Kaleidoscope", "Distort", false,
         {{"Segments", 2, 16, 6}, {"Rotate", 0, 1, 0}, {"Zoom", 0.2f, 3, 1}, {"Spin speed", -1, 1, 0.05f}},
         kKaleidoscope},
        {"Mirror", "Distort", false, {{"Mode", 0, 3, 0}}, kMirror},
        {"Wave", "Distort", false, {{"Amount", 0, 0.1f, 0.02f}, {"Frequency", 0.5f, 12, 3}, {"Speed", 0, 2, 0.4f}},
         kWave},
        {"Zoom & rotate", "Distort", false,
         {{"Zoom", 0.25f, 4, 1}, {"Rotate", -1, 1, 0}, {"Spin speed", -2, 2, 0}, {"Beat pulse", 0, 1, 0.3f}},
         kZoomRotate},
        {"Tile", "Distort", false, {{"Count", 1, 8, 2}}, kTile},
        {"Pixelate", "Stylize", false, {{"Size", 1, 80, 12}}, kPixelate},
        {"RGB split", "Stylize", false, {{"Amount", 0, 0.05f, 0.008f}, {"Angle", 0, 1, 0}, {"Beat react", 0, 2, 1}},
         kRgbSplit},
        {"Edges", "Stylize", false, {{"Strength", 1, 20, 6}, {"Keep colour", 0, 1, 1}}, kEdges},
        {"Vignette", "Stylize", false, {{"Size", 0, 1, 0.45f}, {"Softness", 0.01f, 1, 0.35f}}, kVignette},
        {"Glitch", "Stylize", false,
         {{"Amount", 0, 0.3f, 0.08f}, {"Rows", 2, 60, 18}, {"Changes per beat", 0.25f, 4, 1}}, kGlitch},
        {"Strobe", "Time", false, {{"Beats per flash", 0.0625f, 4, 0.5f}, {"Duty", 0.05f, 0.95f, 0.5f}}, kStrobe},
        {"Shake", "Time", false, {{"Amount", 0, 0.1f, 0.03f}, {"Without music", 0, 1, 0.1f}}, kShake},
        {"Trails", "Time", true, {{"Length", 0, 0.98f, 0.85f}}, kTrails},
        {"Circle mask", "Mask", false, {{"Radius", 0, 1, 0.4f}, {"Softness", 0, 0.5f, 0.05f}}, kCircleMask},
        {"Luma key", "Mask", false, {{"Threshold", 0, 1, 0.08f}, {"Softness", 0, 0.5f, 0.1f}}, kLumaKey},
        {"Levels", "Colour", false, {{"Black point", 0, 0.9f, 0}, {"White point", 0.1f, 1, 1}, {"Gamma", 0.2f, 3, 1}},
         kLevels},
        {"Sepia", "Colour", false, {{"Amount", 0, 1, 1}}, kSepia},
        {"Duotone", "Colour", false,
         {{"Dark red", 0, 1, 0.1f}, {"Dark green", 0, 1, 0.05f}, {"Dark blue", 0, 1, 0.35f},
          {"Light red", 0, 1, 1}, {"Light green", 0, 1, 0.75f}, {"Light blue", 0, 1, 0.2f}},
         kDuotone},
        {"Gradient map", "Colour", false, {{"Palette", 0, 4, 0}, {"Shift", 0, 1, 0}, {"Cycle speed", 0, 1, 0}},
         kGradientMap},
        {"Zoom blur", "Blur", false,
         {{"Amount", 0, 0.5f, 0.15f}, {"Centre X", 0, 1, 0.5f}, {"Centre Y", 0, 1, 0.5f}, {"Beat boost", 0, 2, 0.5f}},
         kZoomBlur},
        {"Motion blur", "Blur", false, {{"Length", 0, 60, 16}, {"Angle", 0, 1, 0}}, kMotionBlur},
        {"Sharpen", "Blur", false, {{"Amount", 0, 4, 1}}, kSharpen},
        {"Tilt shift", "Blur", false, {{"Focus", 0, 1, 0.5f}, {"Focus size", 0, 0.5f, 0.12f}, {"Blur", 0, 30, 10}},
         kTiltShift},
        {"Transform", "Distort", false,
         {{"Move X", -1, 1, 0}, {"Move Y", -1, 1, 0}, {"Scale", 0.1f, 4, 1}, {"Rotate", -1, 1, 0},
          {"Flip X", 0, 1, 0}, {"Flip Y", 0, 1, 0}},
         kTransform},
        {"Bulge", "Distort", false,
         {{"Amount", -1, 1, 0.5f}, {"Radius", 0.05f, 1, 0.4f}, {"Centre X", 0, 1, 0.5f}, {"Centre Y", 0, 1, 0.5f},
          {"Beat pulse", 0, 1, 0.3f}},
         kBulge},
        {"Swirl", "Distort", false, {{"Amount", -4, 4, 1.5f}, {"Radius", 0.05f, 1, 0.5f}, {"Wobble speed", 0, 2, 0}},
         kSwirl},
        {"Ripple", "Distort", false,
         {{"Amount", 0, 0.05f, 0.012f}, {"Rings", 1, 40, 12}, {"Speed", 0, 4, 1}, {"Beat boost", 0, 3, 1}},
         kRipple},
        {"Polar", "Distort", false, {{"Mode", 0, 1, 0}, {"Zoom", 0.25f, 4, 1}, {"Turn speed", -1, 1, 0}}, kPolar},
        {"Liquid", "Distort", false, {{"Amount", 0, 0.1f, 0.025f}, {"Size", 0.5f, 12, 3}, {"Speed", 0, 2, 0.4f}},
         kLiquid},
        {"Scroll", "Distort", false, {{"Speed X", -2, 2, 0.2f}, {"Speed Y", -2, 2, 0}, {"Beat jump", 0, 1, 0}},
         kScroll},
        {"Halftone", "Stylize", false, {{"Dot size", 3, 40, 10}, {"Angle", 0, 1, 0.125f}, {"Keep colour", 0, 1, 1}},
         kHalftone},
        {"Scanlines", "Stylize", false,
         {{"Lines", 50, 800, 300}, {"Strength", 0, 1, 0.5f}, {"Screen curve", 0, 0.3f, 0.08f}, {"Roll speed", 0, 2, 0.2f}},
         kScanlines},
        {"Film grain", "Stylize", false, {{"Amount", 0, 0.5f, 0.12f}, {"Size", 1, 4, 1.5f}, {"Flicker", 0, 0.3f, 0.04f}},
         kFilmGrain},
        {"VHS", "Stylize", false,
         {{"Wobble", 0, 0.02f, 0.004f}, {"Colour bleed", 0, 0.02f, 0.006f}, {"Noise", 0, 0.5f, 0.15f},
          {"Tracking", 0, 1, 0.3f}},
         kVhs},
        {"LED wall", "Stylize", false, {{"Cell size", 4, 48, 12}, {"Gap", 0, 0.8f, 0.3f}, {"Round", 0, 1, 1}}, kLedWall},
        {"Emboss", "Stylize", false, {{"Strength", 0, 8, 2}, {"Keep colour", 0, 1, 0.5f}}, kEmboss},
        {"Hexagons", "Stylize", false, {{"Size", 4, 80, 18}, {"Outline", 0, 1, 0.2f}}, kHexagons},
        {"Cartoon", "Stylize", false, {{"Colours", 2, 12, 5}, {"Outlines", 0, 20, 8}}, kCartoon},
        {"Chromatic", "Stylize", false, {{"Amount", 0, 0.05f, 0.01f}, {"Beat react", 0, 3, 1}}, kChromatic},
        {"Feedback", "Time", true,
         {{"Amount", 0, 0.98f, 0.8f}, {"Zoom", 0.9f, 1.1f, 1.02f}, {"Rotate", -0.05f, 0.05f, 0.005f},
          {"Hue shift", 0, 0.1f, 0.01f}},
         kFeedback},
        {"Stutter", "Time", true, {{"Beats", 0.25f, 4, 1}, {"Hold", 0, 0.95f, 0.5f}}, kStutter},
        {"Echo", "Time", true, {{"Length", 0, 0.95f, 0.7f}, {"Drift X", -0.02f, 0.02f, 0.004f}, {"Drift Y", -0.02f, 0.02f, 0}},
         kEcho},
        {"Beat flash", "Time", false,
         {{"Amount", 0, 1, 0.5f}, {"Red", 0, 1, 1}, {"Green", 0, 1, 1}, {"Blue", 0, 1, 1}, {"With BPM", 0, 1, 1}},
         kBeatFlash},
        {"Chroma key", "Mask", false,
         {{"Key red", 0, 1, 0}, {"Key green", 0, 1, 1}, {"Key blue", 0, 1, 0}, {"Tolerance", 0, 1, 0.3f},
          {"Softness", 0, 0.5f, 0.1f}, {"Spill", 0, 1, 0.5f}},
         kChromaKey},
        {"Rectangle mask", "Mask", false,
         {{"Left", 0, 1, 0.1f}, {"Top", 0, 1, 0.1f}, {"Right", 0, 1, 0.9f}, {"Bottom", 0, 1, 0.9f},
          {"Softness", 0, 0.3f, 0.02f}, {"Invert", 0, 1, 0}},
         kRectangleMask},
        {"Wipe", "Mask", false,
         {{"Position", 0, 1, 0.5f}, {"Angle", 0, 1, 0}, {"Softness", 0, 0.5f, 0.05f}, {"Invert", 0, 1, 0}}, kWipe},
        {"Edge fade", "Mask", false,
         {{"Left", 0, 0.5f, 0.1f}, {"Right", 0, 0.5f, 0.1f}, {"Top", 0, 0.5f, 0}, {"Bottom", 0, 0.5f, 0}}, kEdgeFade},
    };
}

}  // namespace

const std::vector<FxDef>& fxLibrary() {
    // The lambda runs once on the first call. The static's initialisation is guarded by the
    // language, so later calls return the same vector.
    static const std::vector<FxDef> library = [] {
        std::vector<FxDef> out;
        // fxRows returns a fresh temporary, so moving params out of its rows loses nothing. Rows
        // are appended in order, so library index i is table row i.
        for (FxRow& row : fxRows()) out.push_back({row.name, row.group, std::move(row.params), row.glsl, row.prev});
        return out;
    }();
    return library;
}

// Per-pixel status is matched by name, not by index, so reordering the table does not change which
// effects qualify.
bool fxPerPixel(int index) {
    // Each reads src() once, at the position it writes; position, time and audio are free to use.
    static const std::vector<std::string> names{
        "Hue",        "Colour correct", "Invert",     "Colorize",  "Posterize",   "Threshold",      "Levels",
        "Sepia",      "Duotone",        "Gradient map", "Vignette", "Film grain", "Strobe",        "Beat flash",
        "Circle mask", "Luma key",      "Chroma key", "Rectangle mask", "Wipe",   "Edge fade"};
    // Built once, parallel to fxLibrary, with entry i for effect i. A listed name that is absent
    // from the library marks nothing. An effect that is not listed stays false.
    static const std::vector<bool> perPixel = [] {
        const std::vector<FxDef>& lib = fxLibrary();
        std::vector<bool> out(lib.size(), false);
        for (size_t i = 0; i < lib.size(); ++i)
            out[i] = std::find(names.begin(), names.end(), lib[i].name) != names.end() && !lib[i].prev;
        return out;
    }();
    // The bounds check comes first, so a negative or too-large index returns false instead of
    // reading outside the vector.
    return index >= 0 && index < static_cast<int>(perPixel.size()) && perPixel[index];
}

const std::vector<std::string>& fxGroups() {
    // These strings must match the group names used in the table rows for a menu to place each
    // effect under its group.
    static const std::vector<std::string> groups{"Colour", "Blur", "Distort", "Stylize", "Time", "Mask"};
    return groups;
}

// Assembles the effect's fragment source by plain concatenation; an out-of-range index gives an
// empty string.
std::string fxShader(int index) {
    const std::vector<FxDef>& lib = fxLibrary();
    if (index < 0 || index >= static_cast<int>(lib.size())) return {};
    // For a per-pixel effect, kFxPixelSource renames src to srcStored, which ignores its argument
    // and fetches the 8-bit-rounded texel under the fragment. This matches the rule that these
    // effects read src only at the pixel they write.
    if (fxPerPixel(index)) return std::string(kFxHeader) + kFxPixelSource + lib[index].glsl + kFxPixelMain;
    return std::string(kFxHeader) + lib[index].glsl + kFxMain;
}

// Builds each effect's program lazily, on the first request for that index, and must run where
// OpenGL is current. It returns the program, or nullptr when the index is out of range or no build
// has succeeded.
Program* Engine::fxProgram(int index) {
    const std::vector<FxDef>& lib = fxLibrary();
    if (index < 0 || index >= static_cast<int>(lib.size())) return nullptr;
    // Sizes the program and attempt vectors to the library on the first call. Afterwards they stay
    // equal, so the block is skipped.
    if (fxPrograms.size() != lib.size()) {
        fxPrograms.resize(lib.size());
        fxTried.resize(lib.size(), false);
    }
    // Each index is marked as tried before building, so a program that fails to compile is
    // attempted once rather than on every frame.
    if (!fxTried[index]) {
        fxTried[index] = true;
        std::string log;
        if (!buildProgram(fxPrograms[index], kQuadVertexShader, fxShader(index), &log)) {
            // Counts the failure and appends the effect's name with the start of the build log,
            // cut to kBuildLogChars characters.
            ++buildFailures;
            buildErrors += lib[index].name + ": " + log.substr(0, kBuildLogChars) + "\n";
        }
    }
    // A zero id means no usable program. Callers must handle nullptr and skip the effect.
    return fxPrograms[index].id ? &fxPrograms[index] : nullptr;
}

// Makes a slot for effect index with its parameters set to the table defaults.
FxSlot Engine::newFx(int index) const {
    FxSlot slot;
    // The index is stored even when it is out of range; only the parameter defaults depend on it
    // being valid.
    slot.effect = index;
    const std::vector<FxDef>& lib = fxLibrary();
    if (index >= 0 && index < static_cast<int>(lib.size())) {
        const std::vector<FxParamDef>& defs = lib[index].params;
        // Copies as many defaults as both the table row and the slot hold. Any further slot
        // parameters keep the values FxSlot starts with.
        for (size_t i = 0; i < defs.size() && i < slot.params.size(); ++i) slot.params[i].v = defs[i].def;
    }
    return slot;
}

}  // namespace zul
