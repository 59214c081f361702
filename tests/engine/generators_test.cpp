// The generator library: tables, program assembly (checked by Mesa and by glslangValidator), the
// warm-up and thumbnails, drawing generator clips with pixel read-back, clip set-up, the dance.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/clip_source.h"
#include "engine/effects.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// The dance phase counts a half turn as kPi, so a rate of 1.5 half turns a second adds 1.5 * kPi
// of phase each second.
constexpr double kPi = 3.14159265358979323846;

// --- Tables and sources (no OpenGL)

TEST(GeneratorTable, NamesAreUniqueAndEveryListedGeneratorIsInExactlyOneGroup) {
    // The set collapses duplicates, so its size equals kGeneratorCount only when every name is
    // different.
    std::set<std::string> names;
    for (const GeneratorDef& g : kEffects) {
        ASSERT_NE(g.name, nullptr);
        ASSERT_NE(g.body, nullptr);
        names.insert(g.name);
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kGeneratorCount));

    // seen[i] counts how many groups list generator i; at() throws on an index outside
    // 0..kGeneratorCount-1, so a bad group entry fails the test instead of writing past the
    // vector.
    std::vector<int> seen(kGeneratorCount, 0);
    std::vector<std::string> groupNames;
    for (const GeneratorGroup& group : kGroups) {
        groupNames.push_back(group.name);
        ASSERT_LE(group.count, 15);
        for (int i = 0; i < group.count; ++i) ++seen.at(group.items[i]);
    }
    // The group order is checked as well as the names.
    EXPECT_EQ(groupNames, (std::vector<std::string>{"Christmas", "Showpiece", "Basics", "Patterns", "Light",
                                                    "Atmosphere", "Music", "Tools"}));
    for (int i = 0; i < kGeneratorCount; ++i) {
        // Four generators belong to no group and must be listed zero times; every other one
        // exactly once.
        const bool unlisted = i == 31 || i == 32 || i == 35 || i == 36;
        EXPECT_EQ(seen[i], unlisted ? 0 : 1) << i << " " << kEffects[i].name;
    }
    EXPECT_EQ(kEffects[31].body, kEffects[36].body);  // one lamp body, two looks
}

TEST(GeneratorTable, FindsGeneratorsByExactName) {
    // Lookup is exact and case-sensitive: "diya" and "Solid " (trailing space) miss, and so does
    // the empty name.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Solid", 0}, {"Test grid", 14}, {"Diya", 36}, {"Mervok Buddy", 37}, {"Christmas star", 70},
        {"diya", -1}, {"", -1}, {"Solid ", -1}};
    for (const auto& [name, index] : cases) EXPECT_EQ(generatorIndex(name), index) << name;
}

// The search restarts one character after each hit, so overlapping hits count: "aa" occurs twice
// in "aaa".
size_t countOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(GeneratorSource, IncludesEachSharedPartOnlyWhereItIsNeeded) {
    for (int i = 0; i < kGeneratorCount; ++i) {
        const std::string s = generatorSource(i);
        // rfind with position 0 can only match at the start, so this checks that the source opens
        // with the version line.
        EXPECT_EQ(s.rfind("#version 330 core\n", 0), 0u) << i;
        // Each shared helper may appear only in its own range: budEllipse only in 37, gridTrace
        // only in 52..61, bulbColour only from 62 on, and never more than once.
        EXPECT_EQ(countOf(s, "float budEllipse("), i == 37 ? 1u : 0u) << i;
        EXPECT_EQ(countOf(s, "float gridTrace("), i >= 52 && i <= 61 ? 1u : 0u) << i;
        EXPECT_EQ(countOf(s, "vec3 bulbColour("), i >= 62 ? 1u : 0u) << i;
        // Letters cut a generator out in a pass of their own: no generator samples a texture it
        // does not use (the software renderer runs the fetch whatever the branch).
        EXPECT_EQ(countOf(s, "uniform sampler2D uTex;"), 0u) << i;
        // The assembled source must begin with the text generatorCode gives for the same index.
        EXPECT_EQ(s.find(generatorCode(i)), 0u) << i;
        // The body sits between the head and main.
        const size_t head = s.find("vec3 gen(vec2 uv) {\n float t = uTime;");
        const size_t body = s.find(kEffects[i].body);
        ASSERT_NE(head, std::string::npos) << i;
        EXPECT_GT(body, head) << i;
        EXPECT_LT(body, s.find("void main()")) << i;
    }
}

// Catches shaders that only one driver accepts: every assembled source must pass the reference
// compiler as a fragment stage too.
TEST(GeneratorSource, EverySourcePassesTheReferenceCompiler) {
    // Every source is written as "<index>.frag" into one temporary directory, and the paths are
    // joined with spaces into a single validator command.
    test::TempDir dir;
    std::string files;
    for (int i = 0; i < kGeneratorCount; ++i) {
        files += ' ';
        files += dir.write(std::to_string(i) + ".frag", generatorSource(i));
    }
    const std::string log = dir.str() + "glslang.log";
    std::string command = "glslangValidator";
    command += files;
    // Both output streams go to a log file so its text can be shown when the check fails.
    command += " > " + log + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // std::system returns -1 when no shell could be started; a shell exit code of 127 means the
    // command was not found.
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 127) << "glslangValidator is not installed (package glslang-tools)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.str();
    // The log is also searched for "ERROR", so an error is caught even if the exit code is 0.
    EXPECT_EQ(text.str().find("ERROR"), std::string::npos) << text.str();
}

TEST(GeneratorWarmUp, TotalAndSplashLabels) {
    Engine e;
    const int effects = static_cast<int>(fxLibrary().size());
    // The total is one step for each of the 71 programs, one for each library effect, and one for
    // each of the 71 thumbnails.
    EXPECT_EQ(e.warmTotal(), 142 + effects);
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Building the visuals"}, {70, "Building the visuals"}, {71, effects ? "Building the effects" : "Drawing previews"},
        {71 + effects, "Drawing previews"}, {141 + effects, "Drawing previews"}};
    for (const auto& [position, label] : cases) EXPECT_EQ(warmLabel(position, effects), label) << position;
    // With 40 effects, positions 71..110 build effects and 111 = 71 + 40 starts the previews; with
    // no effects, position 71 already draws previews.
    EXPECT_STREQ(warmLabel(75, 40), "Building the effects");
    EXPECT_STREQ(warmLabel(111, 40), "Drawing previews");
}

// --- Clip set-up and the dance (no OpenGL)

TEST(GeneratorClip, SetUpKeepsEffectsResetsTheRestAndPicksColours) {
    // Expected colour pairs: the defaults, a warm pair for the lamp and firework group, and icy,
    // red and green pairs for the Christmas generators.
    const Rgb defA{0, 0.9f, 1}, defB{1, 0.18f, 0.58f};
    const Rgb warmA{1, 0.67f, 0.16f}, warmB{0.92f, 0.24f, 0.12f};
    const Rgb icy{0.78f, 0.9f, 1}, red{0.9f, 0.12f, 0.16f}, green{0.1f, 0.6f, 0.27f};
    struct Case {
        int index, expected;
        const char* name;
        Rgb a, b;
    };
    // Indexes outside the table are clamped: -3 gives Solid and 71 gives Christmas star.
    const std::vector<Case> cases = {
        {0, 0, "Solid", defA, defB},          {-3, 0, "Solid", defA, defB},
        {30, 30, "Bricks", defA, defB},       {31, 31, "Diyas", warmA, warmB},
        {34, 34, "Sparkler", warmA, warmB},   {35, 35, "Marigolds", warmA, warmB},
        {36, 36, "Diya", warmA, warmB},       {61, 61, "Portal", defA, defB},
        {62, 62, "Snowfall", icy, green},     {63, 63, "Fairy lights", red, green},
        {67, 67, "Gift boxes", red, green},   {68, 68, "Snowflakes", icy, green},
        {69, 69, "Wreath", red, green},       {70, 70, "Christmas star", icy, green},
        {71, 70, "Christmas star", icy, green}};
    Engine e;
    for (const Case& c : cases) {
        // The clip starts with stale state from another kind, so the test can see which parts
        // setGenerator resets and which it keeps.
        Clip clip;
        clip.kind = KindText;
        clip.path = "/tmp/old.png";
        clip.genTime = 55;
        clip.colorA = {0.5f, 0.5f, 0.5f};
        clip.speed.v = 0.9f;
        clip.effects.resize(2);
        clip.effects[1].effect = 4;
        e.setGenerator(clip, c.index);
        EXPECT_EQ(clip.kind, KindGenerator) << c.index;
        EXPECT_EQ(clip.generator, c.expected) << c.index;
        EXPECT_EQ(clip.name, c.name) << c.index;
        EXPECT_EQ(clip.colorA, c.a) << c.index;
        EXPECT_EQ(clip.colorB, c.b) << c.index;
        ASSERT_EQ(clip.effects.size(), 2u) << c.index;
        EXPECT_EQ(clip.effects[1].effect, 4);
        EXPECT_EQ(clip.path, "");
        EXPECT_EQ(clip.genTime, 0);
        EXPECT_EQ(clip.speed.v, Clip{}.speed.v);
    }
}

TEST(GeneratorDance, WithoutAudioItTurnsAtItsRateAndKicksEveryHalfTurn) {
    Engine e;
    const double dt = 0.01;
    int kicks = 0;
    float v = 0;
    for (int i = 0; i < 1005; ++i) {  // 10.05 s at 1.5 half turns a second
        e.time += dt;
        const float next = e.updateDance(dt, false);
        if (next - v > 0.5f) ++kicks;
        v = next;
    }
    // 10.05 s * 1.5 = 15.075 half turns, so 15 jumps are counted.
    EXPECT_EQ(kicks, 15);
    EXPECT_NEAR(e.dance.phase, 1.5 * kPi * 10.05, 1e-6);
    EXPECT_DOUBLE_EQ(e.dance.rate, 1.5);
    EXPECT_FLOAT_EQ(e.dance.energy, 0.6f);
    EXPECT_LT(std::abs(e.dance.springPos), 0.1f);

    e.dance.phase = 628.3;  // wraps by 200 half turns
    e.updateDance(dt, false);
    // One step adds 1.5 * kPi * 0.01 ≈ 0.0471, taking the phase to about 628.3471; that is past
    // 200 * kPi ≈ 628.3185, so 628.3185 is subtracted, leaving about 0.0286.
    EXPECT_NEAR(e.dance.phase, 628.3 + 1.5 * kPi * dt - 628.3185, 1e-9);
}

TEST(GeneratorDance, BeatsSetTheRateAndPullThePhaseOntoAHalfTurn) {
    Engine e;
    // With audio running, only beats kick the dance, so the loop below measures the phase
    // correction alone.
    e.audio.running = true;  // no half-turn kicks of its own
    e.time = 1.0;
    // 3.3 is about 0.16 past kPi, so the beat pulls the phase back onto the first half turn.
    e.dance.phase = 3.3;  // just past one half turn
    const float before = e.dance.springVel;
    e.updateDance(0.01, true);
    EXPECT_DOUBLE_EQ(e.dance.rate, 1.5);  // no earlier beat to measure against
    EXPECT_DOUBLE_EQ(e.dance.lastBeat, 1.0);
    EXPECT_GT(e.dance.springVel - before, 1.5f);  // 1.9 less one step of the spring

    const double phaseAfterBeat = e.dance.phase;
    // rest is the part of the correction still unapplied after the beat step; it is spread over
    // the following steps.
    double rest = e.dance.correction;
    for (int i = 0; i < 300; ++i) e.updateDance(0.01, false);  // 3 s
    // After 3 s the correction has run out, and the phase equals kPi plus 3.01 s of turning: the
    // beat step and 300 further steps.
    EXPECT_NEAR(e.dance.correction, 0, 1e-6);
    EXPECT_NEAR(e.dance.phase, phaseAfterBeat + 1.5 * kPi * 3 + rest, 1e-6);
    EXPECT_NEAR(e.dance.phase, kPi + 1.5 * kPi * 3.01, 1e-6);  // the beat landed on the first half turn

    e.time = 1.5;  // 0.5 s after the last beat: 2 half turns a second
    e.updateDance(0.01, true);
    // A beat 0.5 s after the last one means 2 half turns a second, and the rate moves a fifth of
    // the way there: 1.5 + 0.2 * 0.5 = 1.6.
    EXPECT_NEAR(e.dance.rate, 1.5 + 0.2 * (2 - 1.5), 1e-12);
    e.time = 3.0;  // 1.5 s: too long to be a tempo
    e.updateDance(0.01, true);
    // A 1.5 s gap is rejected as a tempo, so the rate stays at 1.6.
    EXPECT_NEAR(e.dance.rate, 1.6, 1e-12);

    // Energy follows the level while the audio runs.
    e.level = 0.5f;
    const float energy = e.dance.energy;
    e.updateDance(0.1, false);
    // At dt = 0.1 and level 0.5, the energy covers the fraction 1 - exp(-0.5) ≈ 0.39 of its
    // distance to 1.
    EXPECT_NEAR(e.dance.energy, energy + (1 - std::exp(-0.5)) * (1 - energy), 1e-5);
}

TEST(GeneratorLogo, IsPremultipliedWithTransparentCorners) {
    const int n = 64;
    const std::vector<uint8_t> px = logoPixels(n);
    ASSERT_EQ(px.size(), static_cast<size_t>(n * n * 4));
    int opaque = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        // In premultiplied pixels no colour channel can exceed alpha.
        for (int c = 0; c < 3; ++c) ASSERT_LE(px[i + c], px[i + 3]) << i;
        opaque += px[i + 3] == 255;
    }
    // At n = 64, more than 409 pixels must be fully opaque.
    EXPECT_GT(opaque, n * n / 10);
    EXPECT_EQ(px[3], 0);                 // top-left corner
    EXPECT_EQ(px[px.size() - 1], 0);     // bottom-right corner
}

// --- On OpenGL

// One engine per test process whose warm-up has run to the end: every program is compiled once.
Engine& warmed() {
    // The engine is allocated once and kept for the whole process, and warmUp is called with a
    // budget of 10 until it reports 1, so every GL test shares programs built a single time.
    static Engine* e = [] {
        auto* engine = new Engine;
        while (engine->warmUp(10) < 1) {}
        return engine;
    }();
    return *e;
}

class GeneratorGl : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is skipped rather than failed when no display with OpenGL 3.3 is available.
        if (!test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << test::glFailure();
        Engine& e = warmed();
        // The shared engine carries state from one test to the next, so each test starts with
        // neutral reactions, audio off and layerAspect 0.
        restoreReactions(e, Reactions{});
        e.audio.running = false;
        e.layerAspect = 0;
    }
    void TearDown() override {
        // Without a window SetUp skipped, so there is nothing to restore or release.
        if (!test::glWindow()) return;
        restoreReactions(warmed(), Reactions{});
        warmed().audio.running = false;
        target.release();
    }

    // Generator `index` with colours A, B at `time` and size `scale`, drawn into a w x h target;
    // RGBA rows top to bottom.
    std::vector<uint8_t> draw(int index, double time, float scale = 0.4f, int w = 40, int h = 4) {
        Clip clip;
        warmed().setGenerator(clip, index);
        clip.colorA = kA;
        clip.colorB = kB;
        clip.genTime = time;
        clip.scale.v = scale;
        return drawClip(clip, w, h);
    }
    std::vector<uint8_t> drawClip(Clip& clip, int w, int h) {
        // The target is cleared to transparent black, so any pixel the source does not write reads
        // back as 0,0,0,0.
        target.ensure(w, h);
        target.bind();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        warmed().drawSource(clip, w, h);
        width = w;
        return readTarget(target);
    }
    static std::array<int, 4> at(const std::vector<uint8_t>& px, int w, int x, int y) {
        // Pixels are stored row after row, 4 bytes each: (x, y) starts at byte (y * w + x) * 4.
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {px[i], px[i + 1], px[i + 2], px[i + 3]};
    }
    // Within 2/255 of the colour (0..1), alpha opaque.
    static ::testing::AssertionResult near(const std::array<int, 4>& got, const Rgb& want) {
        // Each channel may be off by up to 2 on the 0..255 scale, and alpha must be at least 253.
        for (int c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c] * 255) > 2)
                return ::testing::AssertionFailure() << "got " << got[0] << "," << got[1] << "," << got[2]
                                                     << " want " << want[0] * 255 << "," << want[1] * 255 << ","
                                                     << want[2] * 255;
        if (got[3] < 253) return ::testing::AssertionFailure() << "alpha " << got[3];
        return ::testing::AssertionSuccess();
    }

    static constexpr Rgb kA{0.2f, 0.4f, 0.8f}, kB{0.9f, 0.1f, 0.3f};
    static constexpr float kSizeTwo = 1.0f / 19;  // sc = mix(1, 20, size) = 2
    Target target;
    int width = 0;
};

TEST_F(GeneratorGl, WarmUpBuildsEveryProgramAndThumbnailOnceAndStaysDone) {
    Engine fresh;
    // A fresh engine with a budget of 0 neither moves its position nor tries generator 0.
    EXPECT_EQ(fresh.warmUp(0), 0.0f);  // a budget of 0 takes no step
    EXPECT_EQ(fresh.warmPos, 0);
    EXPECT_FALSE(fresh.genTried[0]);

    Engine& e = warmed();
    EXPECT_EQ(e.warmPos, e.warmTotal());
    EXPECT_EQ(e.buildFailures, 0) << e.buildErrors;
    EXPECT_EQ(e.buildErrors, "");
    for (int i = 0; i < kGeneratorCount; ++i) {
        EXPECT_TRUE(e.genTried[i]) << i;
        EXPECT_NE(e.generator(i), nullptr) << kEffects[i].name;
        EXPECT_NE(e.genThumb(i), 0u) << i;
        EXPECT_EQ(e.thumbs[i].w, kThumbWidth);
        EXPECT_EQ(e.thumbs[i].h, kThumbHeight);
    }
    // Indexes outside 0..kGeneratorCount-1 give no program and thumbnail 0.
    EXPECT_EQ(e.generator(-1), nullptr);
    EXPECT_EQ(e.generator(kGeneratorCount), nullptr);
    EXPECT_EQ(e.genThumb(-1), 0u);
    EXPECT_EQ(e.genThumb(kGeneratorCount), 0u);
    // Once warm-up is done, it reports 1 whatever the budget and its position does not move.
    EXPECT_EQ(e.warmUp(0), 1.0f);
    EXPECT_EQ(e.warmUp(10), 1.0f);
    EXPECT_EQ(e.warmPos, e.warmTotal());
    int failures = -1;
    EXPECT_TRUE(e.compileAll(&failures));
    EXPECT_EQ(failures, 0);
}

TEST_F(GeneratorGl, ThumbnailShowsTimeSevenOnBlackWithDefaultColours) {
    Engine& e = warmed();
    // Pixel (96, 54) of the Solid thumbnail must show the default colour A.
    const std::vector<uint8_t> solid = readTarget(e.thumbs[0]);
    EXPECT_TRUE(near(at(solid, kThumbWidth, 96, 54), Clip{}.colorA));
    // Strobe at 7 s is between flashes: black.
    EXPECT_TRUE(near(at(readTarget(e.thumbs[4]), kThumbWidth, 96, 54), {0, 0, 0}));
}

TEST_F(GeneratorGl, LateThumbnailsDrawTwoAtATimeWithReactionsNeutralAndRestored) {
    Engine& e = warmed();
    // Three thumbnails are marked as not drawn; with a limit of 2 per call, indexes 0 and 3 are
    // drawn first and 4 on the second call.
    for (int i : {0, 3, 4}) e.thumbDrawn[i] = false;
    // These settings would change the thumbnails if drawing used them; after drawing, all of them
    // must be back as set here.
    e.kick = 1;                // would light the strobe
    e.consoleGenerator = 0;    // would turn every thumbnail into Solid
    e.consoleReact = 1;
    e.level = 0.7f;
    e.bands.fill(0.5f);
    e.drawMissingThumbs(2);
    EXPECT_NE(e.genThumb(0), 0u);
    EXPECT_NE(e.genThumb(3), 0u);
    EXPECT_EQ(e.genThumb(4), 0u);
    e.drawMissingThumbs(2);
    EXPECT_NE(e.genThumb(4), 0u);

    // The strobe thumbnail stays black even with kick at 1, which shows the kick was neutral while
    // it was drawn.
    EXPECT_TRUE(near(at(readTarget(e.thumbs[4]), kThumbWidth, 96, 54), {0, 0, 0}));
    const std::vector<uint8_t> stripes = readTarget(e.thumbs[3]);
    std::set<std::array<int, 4>> colours;
    // Row 54 of the stripes thumbnail is scanned for distinct pixel values.
    for (int x = 0; x < kThumbWidth; ++x) colours.insert(at(stripes, kThumbWidth, x, 54));
    EXPECT_GE(colours.size(), 2u);  // both stripe colours: not the console's Solid

    EXPECT_EQ(e.kick, 1);
    EXPECT_EQ(e.consoleGenerator, 0);
    EXPECT_EQ(e.consoleReact, 1);
    EXPECT_EQ(e.level, 0.7f);
    EXPECT_EQ(e.bands[7], 0.5f);
}

TEST_F(GeneratorGl, SolidStripesAndCheckerMatchTheirFormulas) {
    // Solid: colour A everywhere.
    std::vector<uint8_t> px = draw(0, 3.7);
    for (int x : {0, 20, 39}) EXPECT_TRUE(near(at(px, 40, x, 2), kA)) << x;

    // Stripes of A and B, moving sideways: at size sc = 2, A on the right half at t = 0, and a
    // quarter turn later (t = 0.125) A at both edges, B in the middle.
    struct Column {
        int x;
        bool aAtZero, aLater;
    };
    // Columns sampled across the 40-pixel width, with the colour expected at t = 0 and at t =
    // 0.125.
    const std::vector<Column> columns = {{3, false, true}, {15, false, false}, {24, true, false}, {36, true, true}};
    const std::vector<uint8_t> t0 = draw(3, 0, kSizeTwo);
    const std::vector<uint8_t> t1 = draw(3, 0.125, kSizeTwo);
    for (const Column& c : columns) {
        EXPECT_TRUE(near(at(t0, 40, c.x, 2), c.aAtZero ? kA : kB)) << c.x;
        EXPECT_TRUE(near(at(t1, 40, c.x, 2), c.aLater ? kA : kB)) << c.x;
    }

    // Checker: the cells swap twice a second.
    const std::vector<uint8_t> early = draw(7, 0.2, kSizeTwo);
    const std::vector<uint8_t> late = draw(7, 0.7, kSizeTwo);
    // Between t = 0.2 and t = 0.7 the cells at both sampled columns swap colours.
    EXPECT_TRUE(near(at(early, 40, 3, 1), kB));
    EXPECT_TRUE(near(at(early, 40, 36, 1), kA));
    EXPECT_TRUE(near(at(late, 40, 3, 1), kA));
    EXPECT_TRUE(near(at(late, 40, 36, 1), kB));
}

TEST_F(GeneratorGl, TestGridHasItsMarkerCrossBorderAndLinesInPlace) {
    const int n = 500;  // one pixel is 0.002 of the surface
    const std::vector<uint8_t> px = draw(14, 1, 0.4f, n, n);
    struct Spot {
        int x, y;
        Rgb want;
        const char* what;
    };
    const Rgb cyan{0, 0.9f, 1}, red{1, 0.25f, 0.25f}, green{0.2f, 1, 0.35f}, line{0.66f, 0.66f, 0.66f},
        ground{0.06f, 0.06f, 0.06f};
    const std::vector<Spot> spots = {
        {20, 20, cyan, "top-left marker"},   {2, 2, cyan, "marker over the border"},
        {249, 125, red, "vertical centre line"}, {125, 250, red, "horizontal centre line"},
        {2, 230, green, "left border"},      {497, 230, green, "right border"},
        {230, 498, green, "bottom border"},  {150, 230, line, "grid line at x = 0.3"},
        {230, 350, line, "grid line at y = 0.7"}, {125, 230, ground, "between lines"},
        {480, 20, ground, "top-right: no marker"}};
    for (const Spot& s : spots) EXPECT_TRUE(near(at(px, n, s.x, s.y), s.want)) << s.what;
}

TEST_F(GeneratorGl, StrobeFlashesFourTimesASecondAndWhenTheBeatEnvelopeReachesHalf) {
    Engine& e = warmed();
    struct Case {
        double time;
        float kick;
        bool lit;
    };
    // Without a kick the strobe is lit at 0.15 s and 0.4 s and dark at 0.1 s and 0.3 s; at 0.1 s a
    // kick below 0.5 leaves it dark, and 0.5 or more lights it.
    const std::vector<Case> cases = {
        {0.1, 0, false}, {0.1, 0.49f, false}, {0.1, 0.5f, true}, {0.1, 1, true}, {0.15, 0, true}, {0.3, 0, false}, {0.4, 0, true}};
    for (const Case& c : cases) {
        e.kick = c.kick;
        EXPECT_TRUE(near(at(draw(4, c.time), 40, 20, 2), c.lit ? kA : Rgb{0, 0, 0})) << c.time << " " << c.kick;
    }
}

TEST_F(GeneratorGl, AudioReactionAndConsoleOverrides) {
    Engine& e = warmed();
    struct Case {
        bool audio;
        float react, consoleReact, level;
        float gain;
        const char* what;
    };
    // Gain is the factor colour A is scaled by; a console value of -1 leaves the clip's react
    // alone, while 0 or 1 forces it.
    const std::vector<Case> cases = {
        {false, 1, -1, 0.8f, 1, "audio off: react changes nothing"},
        {true, 0, -1, 0, 1, "react 0"},
        {true, 1, -1, 0, 0.25f, "react 1, silence"},
        {true, 1, -1, 0.5f, 0.85f, "react 1, level 0.5"},
        {true, 1, 0, 0, 1, "the console forces react 0"},
        {true, 0, 1, 0, 0.25f, "the console forces react 1"}};
    for (const Case& c : cases) {
        e.audio.running = c.audio;
        e.consoleReact = c.consoleReact;
        e.level = c.level;
        Clip clip;
        e.setGenerator(clip, 0);
        clip.colorA = kA;
        clip.react.v = c.react;
        const Rgb want{kA[0] * c.gain, kA[1] * c.gain, kA[2] * c.gain};
        EXPECT_TRUE(near(at(drawClip(clip, 8, 8), 8, 4, 4), want)) << c.what;
    }
    // The reactions are reset so the console test below sees no gain.
    restoreReactions(e, Reactions{});
    e.audio.running = false;

    // The console's generator replaces the clip's; out of range it is ignored.
    Clip stripes;
    e.setGenerator(stripes, 3);
    stripes.colorA = kA;
    stripes.colorB = kB;
    stripes.scale.v = kSizeTwo;
    e.consoleGenerator = 0;
    EXPECT_TRUE(near(at(drawClip(stripes, 40, 4), 40, 3, 2), kA));
    // 71 is outside the table, so the override is ignored and the clip's own stripes show B at x =
    // 3.
    e.consoleGenerator = 71;
    EXPECT_TRUE(near(at(drawClip(stripes, 40, 4), 40, 3, 2), kB));
    // shownGenerator still reports the clip's own generator, 3.
    EXPECT_EQ(shownGenerator(e, stripes), 3);
}

TEST_F(GeneratorGl, AnEmptyClipDrawsNothing) {
    Clip empty;
    // A default clip leaves the cleared transparent black untouched.
    EXPECT_EQ(at(drawClip(empty, 4, 4), 4, 1, 1), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(GeneratorGl, ABrokenBodyIsCountedOnceAndNeverRetried) {
    Engine e;
    // A fresh engine is used so the broken build does not touch the shared warmed one, and the
    // body is restored right after so other tests build the real one.
    setGeneratorBodyForTest(5, "    return broken;\n");
    EXPECT_EQ(e.generator(5), nullptr);
    setGeneratorBodyForTest(5, nullptr);
    EXPECT_EQ(e.buildFailures, 1);
    EXPECT_EQ(e.buildErrors.rfind("Rings: ", 0), 0u) << e.buildErrors;
    EXPECT_EQ(e.buildErrors.back(), '\n');
    // The error entry is the name prefix, at most 600 characters of the log, and a closing
    // newline.
    EXPECT_LE(e.buildErrors.size(), std::string("Rings: ").size() + 600 + 1);

    EXPECT_EQ(e.generator(5), nullptr);  // the good body is back, but a failure is final
    EXPECT_EQ(e.buildFailures, 1);

    // Its clips draw nothing at all.
    Clip clip;
    e.setGenerator(clip, 5);
    Target t;
    t.ensure(4, 4);
    t.bind();
    e.drawSource(clip, 4, 4);
    // Alpha 0 at the first pixel shows that nothing was drawn.
    EXPECT_EQ(readTarget(t)[3], 0);
    t.release();
}

TEST_F(GeneratorGl, TheFigureGetsTheLogoOnUnitOne) {
    Engine e;
    Clip clip;
    // Generator 37 uses the logo texture, which drawing makes on demand.
    e.setGenerator(clip, 37);
    Target t;
    t.ensure(8, 8);
    t.bind();
    e.drawSource(clip, 8, 8);
    EXPECT_NE(e.logo, 0u);
    const GLname logo = e.logo;
    GLint bound = 0;
    // The unit-1 binding is read, then unit 0 is made active again so later queries and passes are
    // not affected.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(static_cast<GLname>(bound), logo);
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    EXPECT_EQ(active, GL_TEXTURE0);  // other passes keep binding unit 0
    e.ensureLogo();
    EXPECT_EQ(e.logo, logo);  // made once
    // The logo texture and program 37 of this local engine are deleted here before e goes out of
    // scope.
    deleteTexture(e.logo);
    e.genPrograms[37].release();
    t.release();
}

}  // namespace
}  // namespace zul
