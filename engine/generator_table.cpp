// engine/generator_table.cpp: the table of the 71 generators (names and pattern bodies), their menu
// groups and the lookup by name. Constant data; any thread may read it.
#include "engine/generators.h"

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

// The position in this table is the index clips store, so moving or removing an entry changes what
// stored clips show; entries 31 and 36 use the same body, kBodyDiyas.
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

// Each `count` must equal the number of listed indices; the rest of the 15 items are zero, so
// reading past `count` would show generator 0. For example Tools has count 1 and items {14, 0, 0,
// ...}.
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

// A linear, exact and case-sensitive comparison; the first match wins. A name that matches no
// entry, the empty one included, gives -1.
int generatorIndex(std::string_view name) {
    for (int i = 0; i < kGeneratorCount; ++i)
        if (name == kEffects[i].name) return i;
    return -1;
}

}  // namespace zul
