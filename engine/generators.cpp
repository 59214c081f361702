// engine/generators.cpp: the generator table and groups, program assembly and building, the
// warm-up behind the splash, thumbnails, generator clip set-up, the dancing figure's state and the
// logo. Main thread only.
// --- Tables  --- Sources  --- Programs  --- Warm-up  --- Thumbnails  --- Clips  --- Dance  --- Logo
#include "engine/generators.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/effects.h"
#include "engine/gl.h"
#include "engine/generators_glsl.h"
#include "engine/generators_glsl_atmosphere.h"
#include "engine/generators_glsl_basics.h"
#include "engine/generators_glsl_christmas.h"
#include "engine/generators_glsl_light.h"
#include "engine/generators_glsl_music.h"
#include "engine/generators_glsl_patterns.h"
#include "engine/generators_glsl_showpiece.h"
#include "engine/generators_glsl_tools.h"
#include "engine/generators_glsl_unlisted.h"

namespace zul {

// --- Tables

const std::array<GeneratorDef, kGeneratorCount> kEffects = {{
    {"Solid", kBodySolid},
    {"Gradient", kBodyGradient},
    {"Rainbow", kBodyRainbow},
    {"Stripes", kBodyStripes},
    {"Strobe", kBodyStrobe},
    {"Rings", kBodyRings},
    {"Plasma", kBodyPlasma},
    {"Checker", kBodyChecker},
    {"Outline chase", kBodyOutlineChase},
    {"Fire", kBodyFire},
    {"Spectrum", kBodySpectrum},  // 10
    {"Scan line", kBodyScanLine},
    {"Sparkle", kBodySparkle},
    {"Wave", kBodyWave},
    {"Test grid", kBodyTestGrid},
    {"Aurora", kBodyAurora},
    {"Tunnel", kBodyTunnel},
    {"Kaleido", kBodyKaleido},
    {"Electric", kBodyElectric},
    {"Code rain", kBodyCodeRain},
    {"Hex pulse", kBodyHexPulse},  // 20
    {"Cells", kBodyCells},
    {"Starfield", kBodyStarfield},
    {"Liquid", kBodyLiquid},
    {"Lasers", kBodyLasers},
    {"Radial EQ", kBodyRadialEq},
    {"Comets", kBodyComets},
    {"Glitch", kBodyGlitch},
    {"Beat ripple", kBodyBeatRipple},
    {"Radar", kBodyRadar},
    {"Bricks", kBodyBricks},  // 30
    {"Diyas", kBodyDiyas},
    {"Rangoli", kBodyRangoli},
    {"Fireworks", kBodyFireworks},
    {"Sparkler", kBodySparkler},
    {"Marigolds", kBodyMarigolds},
    {"Diya", kBodyDiyas},
    {"Mervok Buddy", kBodyBuddy},
    {"Neon grid", kBodyNeonGrid},
    {"Smoke", kBodySmoke},
    {"Caustics", kBodyCaustics},  // 40
    {"Bubbles", kBodyBubbles},
    {"Rain", kBodyRain},
    {"Galaxy", kBodyGalaxy},
    {"Spiral", kBodySpiral},
    {"Scope", kBodyScope},
    {"LED meter", kBodyLedMeter},
    {"Halftone", kBodyHalftone},
    {"Maze", kBodyMaze},
    {"Lava lamp", kBodyLavaLamp},
    {"Spotlights", kBodySpotlights},  // 50
    {"Confetti", kBodyConfetti},
    {"Hyperspace", kBodyHyperspace},
    {"Liquid chrome", kBodyLiquidChrome},
    {"Neon city", kBodyNeonCity},
    {"Fractal", kBodyFractal},
    {"Plasma globe", kBodyPlasmaGlobe},
    {"Silk", kBodySilk},
    {"Crystal", kBodyCrystal},
    {"Pop-out wall", kBodyPopOutWall},
    {"Black hole", kBodyBlackHole},  // 60
    {"Portal", kBodyPortal},
    {"Snowfall", kBodySnowfall},
    {"Fairy lights", kBodyFairyLights},
    {"Christmas tree", kBodyChristmasTree},
    {"Baubles", kBodyBaubles},
    {"Candy cane", kBodyCandyCane},
    {"Gift boxes", kBodyGiftBoxes},
    {"Snowflakes", kBodySnowflakes},
    {"Wreath", kBodyWreath},
    {"Christmas star", kBodyChristmasStar},  // 70
}};

// `count` must match the listed indices, as the rest of the 15 items read as 0; the order here is
// the menu order, not the table order.
const std::array<GeneratorGroup, 8> kGroups = {{
    {"Christmas", 9, {64, 62, 63, 65, 68, 69, 70, 67, 66}},
    {"Showpiece", 10, {59, 54, 60, 53, 57, 58, 56, 52, 61, 55}},
    {"Basics", 6, {0, 1, 2, 3, 7, 4}},
    {"Patterns", 12, {5, 6, 20, 21, 17, 30, 16, 19, 38, 44, 47, 48}},
    {"Light", 11, {8, 11, 24, 50, 29, 26, 18, 12, 22, 33, 34}},
    {"Atmosphere", 10, {9, 15, 23, 39, 40, 41, 42, 43, 49, 51}},
    {"Music", 8, {37, 10, 13, 25, 28, 27, 45, 46}},
    {"Tools", 1, {14}},
}};

// Exact, case-sensitive match over the whole table; returns the first match, -1 when none.
int generatorIndex(std::string_view name) {
    for (int i = 0; i < kGeneratorCount; ++i)
        if (name == kEffects[i].name) return i;
    return -1;
}

// --- Sources

static constexpr int kBuddyGenerator = 37;
// These ranges decide which extra shader parts generatorSource adds; setGenerator also uses
// kFirstChristmas for the Christmas colours.
static constexpr int kFirstShowpiece = 52, kLastShowpiece = 61;
static constexpr int kFirstChristmas = 62;

static std::array<const char*, kGeneratorCount>& testBodies() {
    // Null entries mean a generator's own body is used.
    static std::array<const char*, kGeneratorCount> bodies{};
    return bodies;
}

void setGeneratorBodyForTest(int index, const char* body) {
    if (index >= 0 && index < kGeneratorCount) testBodies()[index] = body;
}

std::string generatorSource(int index) {
    // A test body, when set, replaces the table's body; `index` must be in range, as it is not
    // checked.
    const char* body = testBodies()[index] ? testBodies()[index] : kEffects[index].body;
    std::string s = "#version 330 core\n";
    s += kCommon;
    // The dancing figure's parts are added for index 37 only, the showpiece and Christmas parts
    // for their ranges.
    if (index == kBuddyGenerator) s += kBuddy;
    if (index >= kFirstShowpiece && index <= kLastShowpiece) s += kShow;
    if (index >= kFirstChristmas) s += kXmas;
    s += kGenHead;
    s += body;
    s += "}\n";
    // kMain comes after the closing brace of gen(), as it defines main(), which calls gen().
    s += kMain;
    return s;
}

// --- Programs

static constexpr size_t kLogChars = 600;  // of each compiler log kept in buildErrors

Program* Engine::generator(int index) {
    if (index < 0 || index >= kGeneratorCount) return nullptr;
    if (!genTried[index]) {
        // Marked before the build, so a failing program is built and counted once only; later
        // calls return null without trying again.
        genTried[index] = true;
        std::string log;
        if (!buildProgram(genPrograms[index], kQuadVertexShader, generatorSource(index), &log)) {
            ++buildFailures;
            // Only the first kLogChars characters of each log are kept, so one long log does not
            // swamp buildErrors.
            buildErrors += std::string(kEffects[index].name) + ": " + log.substr(0, kLogChars) + "\n";
        }
    }
    // An id of zero means the build failed.
    return genPrograms[index].id ? &genPrograms[index] : nullptr;
}

bool Engine::compileAll(int* failures) {
    for (int i = 0; i < kGeneratorCount; ++i) generator(i);
    const int effects = static_cast<int>(fxLibrary().size());
    for (int i = 0; i < effects; ++i) fxProgram(i);
    if (failures) *failures = buildFailures;
    return buildFailures == 0;
}

// --- Warm-up

int Engine::warmTotal() const { return 2 * kGeneratorCount + static_cast<int>(fxLibrary().size()); }

// Positions follow warmUp's order: generators, then effects, then thumbnails. With 71 generators
// and 20 effects, position 80 gives "Building the effects" and 91 gives "Drawing previews".
const char* warmLabel(int position, int effectCount) {
    if (position < kGeneratorCount) return "Building the visuals";
    if (position < kGeneratorCount + effectCount) return "Building the effects";
    return "Drawing previews";
}

// Mesa's software driver generates a program's machine code at its first draw (about 0.2 s), so
// each new program is drawn once into a 1 x 1 target here, behind the splash, with blending off
// as the composition passes draw.
static void firstDraw(const Program* p, Target& probe) {
    // A program that failed to build is skipped, but warmUp still moves past its position.
    if (!p) return;
    probe.ensure(1, 1);
    probe.bind();
    glUseProgram(p->id);
    drawQuad();
}

float Engine::warmUp(double budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const int total = warmTotal();
    const int effects = total - 2 * kGeneratorCount;
    Target probe;
    // The budget is checked before each step and a step always runs to the end, so a call can
    // overrun by one step; warmPos persists between calls, so the next call carries on where this
    // one stopped.
    while (warmPos < total && std::chrono::duration<double>(Clock::now() - start).count() < budget) {
        const int p = warmPos;
        if (p < kGeneratorCount) {
            firstDraw(generator(p), probe);
        } else if (p < kGeneratorCount + effects) {
            firstDraw(fxProgram(p - kGeneratorCount), probe);
        } else {
            // Positions past the effects map to thumbnail indices 0..kGeneratorCount-1.
            drawThumb(p - kGeneratorCount - effects);
        }
        ++warmPos;
        // Sends each step's commands to the driver right away instead of letting them collect
        // until the splash is drawn.
        glFlush();
    }
    // The probe target exists only if some program was drawn; the default framebuffer is bound
    // again afterwards.
    if (probe.fbo) {
        probe.release();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // For example, warmPos 71 of 162 gives about 0.44; the result never exceeds 1.
    return std::min(static_cast<float>(warmPos) / static_cast<float>(total), 1.0f);
}

// --- Thumbnails

Reactions quietReactions(Engine& engine) {
    Reactions saved{engine.level,       engine.bass,           engine.bands,          engine.beatHit, engine.kick,
                    engine.consoleGenerator, engine.consoleSpeed, engine.consoleReact};
    // Reactions{} holds the neutral defaults, so restoring it quiets the engine.
    restoreReactions(engine, Reactions{});
    return saved;
}

void restoreReactions(Engine& engine, const Reactions& saved) {
    engine.level = saved.level;
    engine.bass = saved.bass;
    engine.bands = saved.bands;
    engine.beatHit = saved.beatHit;
    engine.kick = saved.kick;
    engine.consoleGenerator = saved.consoleGenerator;
    engine.consoleSpeed = saved.consoleSpeed;
    engine.consoleReact = saved.consoleReact;
}

GLname Engine::genThumb(int index) const {
    // Returns 0 until drawThumb has run for this index, so callers can tell a missing thumbnail
    // from a drawn one.
    if (index < 0 || index >= kGeneratorCount || !thumbDrawn[index]) return 0;
    return thumbs[index].tex;
}

void Engine::drawThumb(int index) {
    if (index < 0 || index >= kGeneratorCount || thumbDrawn[index]) return;
    // Set before drawing, so each thumbnail is drawn at most once, even when its program failed to
    // build.
    thumbDrawn[index] = true;
    Target& target = thumbs[index];
    target.ensure(kThumbWidth, kThumbHeight);
    target.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Clip clip;
    setGenerator(clip, index);
    // A fixed generator time, so every thumbnail shows the same moment of its animation.
    clip.genTime = 7;
    clip.react = Param{0};  // no audio reaction, even while the audio input runs
    // The live audio values and console overrides are set aside for this draw and put back after
    // it, so they do not show in the thumbnail.
    const Reactions saved = quietReactions(*this);
    // Blending is on only for this draw and off again afterwards, as the composition passes
    // expect.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawSource(clip, kThumbWidth, kThumbHeight);
    glDisable(GL_BLEND);
    restoreReactions(*this, saved);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Engine::drawMissingThumbs(int most) {
    // Draws at most `most` missing thumbnails; ones already drawn are skipped without counting.
    for (int i = 0; i < kGeneratorCount && most > 0; ++i) {
        if (thumbDrawn[i]) continue;
        drawThumb(i);
        --most;
    }
}

// --- Clips

void Engine::setGenerator(Clip& clip, int index) {
    // The clip's effect chain survives the reset; every other field goes back to its default.
    std::vector<FxSlot> effects = std::move(clip.effects);
    clip = Clip{};
    clip.effects = std::move(effects);
    clip.kind = KindGenerator;
    // Out-of-range indices are clamped: -5 becomes 0 and 100 becomes kGeneratorCount - 1.
    clip.generator = std::clamp(index, 0, kGeneratorCount - 1);
    clip.name = kEffects[clip.generator].name;
    const int g = clip.generator;
    if (g == 31 || g == 34 || g == 35 || g == 36) {  // lamps, sparkler and marigolds: warm flame colours
        clip.colorA = {1, 0.67f, 0.16f};
        clip.colorB = {0.92f, 0.24f, 0.12f};
    } else if (g >= kFirstChristmas) {
        clip.colorB = {0.1f, 0.6f, 0.27f};
        const bool icy = g == 62 || g == 68 || g == 70;  // snowfall, snowflakes, star
        clip.colorA = icy ? Rgb{0.78f, 0.9f, 1} : Rgb{0.9f, 0.12f, 0.16f};
    }
}

// --- Dance

static constexpr double kPi = 3.14159265358979323846;
static constexpr double kPhaseWrap = 628.3185;  // 200 half turns; a multiple of pi keeps the beat grid
// With unit mass these give a natural frequency of √150 ≈ 12.2 rad/s (about 1.9 Hz) and a damping
// ratio of 15 / (2 × 12.2) ≈ 0.61, so a kick overshoots once and settles.
static constexpr float kStiffness = 150, kDamping = 15;

float Engine::updateDance(double dt, bool beat) {
    DanceState& d = dance;
    // With audio, level 0.2 aims at 1.5 × 0.2 + 0.35 = 0.65; without audio the aim is a fixed 0.6.
    const float aim = audio.running ? std::clamp(1.5f * level + 0.35f, 0.0f, 1.0f) : 0.6f;
    // Eases energy towards the aim at a rate of 5 per second: at dt = 0.1 s it covers 1 - e^-0.5 ≈
    // 39 % of the gap.
    d.energy += static_cast<float>(1 - std::exp(-5 * dt)) * (aim - d.energy);

    const double halfTurns = d.phase / kPi;
    const double before = std::floor(halfTurns);
    double correction = d.correction;
    if (beat) {
        const double since = time - d.lastBeat;
        // Only gaps of 0.25 to 1.2 s count and the first beat is skipped (lastBeat is 0); a 0.5 s
        // gap moves `rate` 20 % of the way towards 2 beats per second, one half turn per beat.
        if (d.lastBeat > 0 && since >= 0.25 && since <= 1.2) d.rate += 0.2 * (1 / since - d.rate);
        d.lastBeat = time;
        d.springVel += 1.9f;
        // For example phase 3.3π gives halfTurns 3.3, which rounds to 3, so the correction is
        // -0.3π.
        correction = std::round(halfTurns) * kPi - d.phase;  // land the beat on a half turn
    }
    // Only part of the correction is applied each frame, and the rest is kept in d.correction: at
    // dt = 1/60 s about 11 % goes in.
    const double pull = (1 - std::exp(-7 * dt)) * correction;
    d.phase += d.rate * kPi * dt + pull;
    d.correction = correction - pull;
    // Without audio, each half-turn boundary the phase crosses gives the spring a smaller kick,
    // standing in for a beat.
    if (!audio.running && std::floor(d.phase / kPi) != before) d.springVel += 1;  // a beat every half turn
    // Subtracting whole half turns leaves the beat positions in place while keeping the phase
    // small.
    if (d.phase > kPhaseWrap) d.phase -= kPhaseWrap;

    // Two half steps; each updates the velocity first and then moves the position with the new
    // velocity, which keeps the stiff spring stable at ordinary frame rates.
    const float h = static_cast<float>(dt) / 2;
    for (int i = 0; i < 2; ++i) {
        d.springVel += (-kStiffness * d.springPos - kDamping * d.springVel) * h;
        d.springPos += d.springVel * h;
    }
    // The spring velocity is returned, after the spring has been stepped.
    return d.springVel;
}

// --- Logo

static constexpr int kLogoSize = 128;

// Distance from p to the segment a-b, all in the same units.
static float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    // k is the projection of p onto a-b, clamped to 0..1 so the nearest point stays on the
    // segment.
    const float k = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - k * dx, py - ay - k * dy);
}

// A round gold badge with a teal "M", drawn from distances so its edges are smooth at any size.
std::vector<uint8_t> logoPixels(int size) {
    static constexpr float kM[5][2] = {{0.31f, 0.69f}, {0.31f, 0.31f}, {0.5f, 0.55f}, {0.69f, 0.31f}, {0.69f, 0.69f}};
    static constexpr float kGold[3] = {0.98f, 0.66f, 0.13f}, kTeal[3] = {0.2f, 0.86f, 0.8f};
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const float pixel = 1.0f / static_cast<float>(size);
    // Coverage from distance: 0 at the edge gives 0.5, half a pixel inside gives 1, half a pixel
    // outside gives 0.
    auto cover = [pixel](float distanceOutside) { return std::clamp(0.5f - distanceOutside / pixel, 0.0f, 1.0f); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Samples each pixel at its centre in 0..1 units.
            const float u = (static_cast<float>(x) + 0.5f) * pixel, v = (static_cast<float>(y) + 0.5f) * pixel;
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            // The ring follows radius 0.42 with a half thickness of 0.055, so it spans radii 0.365
            // to 0.475.
            const float ring = cover(std::abs(r - 0.42f) - 0.055f);
            float stroke = 1e9f;
            // The five points of kM give four strokes, each drawn as the distance to its segment.
            for (int i = 0; i < 4; ++i)
                stroke = std::min(stroke, segmentDistance(u, v, kM[i][0], kM[i][1], kM[i + 1][0], kM[i + 1][1]));
            const float m = cover(stroke - 0.055f);
            // The letter lies over the ring: with m = 0.5 and ring = 1 the alpha is 0.5 + 1 × 0.5
            // = 1.
            const float a = m + ring * (1 - m);  // the letter over the ring
            uint8_t* out = &px[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c)  // premultiplied: the colour already carries the coverage
                out[c] = static_cast<uint8_t>(std::lround(255 * (kGold[c] * ring * (1 - m) + kTeal[c] * m)));
            out[3] = static_cast<uint8_t>(std::lround(255 * a));
        }
    }
    return px;
}

void Engine::ensureLogo() {
    // The texture is made once; a nonzero `logo` means it already exists.
    if (logo) return;
    const std::vector<uint8_t> px = logoPixels(kLogoSize);
    logo = makeTexture(kLogoSize, kLogoSize, px.data(), true);
}

}  // namespace zul
