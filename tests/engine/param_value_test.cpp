// tests/engine/param_value_test.cpp: the value in use of an animatable parameter for every
// modulation mode at known beats, depths and audio values (engine/param_value.cpp).
#include <gtest/gtest.h>

#include "engine/engine.h"

namespace zul {
namespace {

struct ValueCase {
    const char* what;
    Param p;
    float lo, hi;
    double beat;
    float level, bass, kick;
    float want;
};

TEST(ParamValue, EveryModeAtKnownBeats) {
    const ValueCase cases[] = {
        {"off", {0.3f, ModOff, 0.5f, 4}, 0, 1, 1.7, 0.9f, 0.9f, 0.9f, 0.3f},
        {"off clamps high", {1.5f, ModOff, 0.5f, 4}, 0, 1, 0, 0, 0, 0, 1},
        {"off clamps low", {-2, ModOff, 0.5f, 4}, -1, 1, 0, 0, 0, 0, -1},
        // Sine, depth 0.5 over -1..1: swings +-0.5 around the value.
        {"sine start", {0, ModSine, 0.5f, 4}, -1, 1, 0, 0, 0, 0, 0},
        {"sine quarter", {0, ModSine, 0.5f, 4}, -1, 1, 1, 0, 0, 0, 0.5f},
        {"sine three quarters", {0, ModSine, 0.5f, 4}, -1, 1, 3, 0, 0, 0, -0.5f},
        {"sine next cycle", {0, ModSine, 0.5f, 4}, -1, 1, 5, 0, 0, 0, 0.5f},
        {"saw quarter", {0.5f, ModSaw, 1, 2}, 0, 1, 0.5, 0, 0, 0, 0.25f},
        {"saw three quarters", {0.5f, ModSaw, 1, 2}, 0, 1, 1.5, 0, 0, 0, 0.75f},
        {"saw at a negative beat", {0.5f, ModSaw, 1, 1}, 0, 1, -0.75, 0, 0, 0, 0.25f},
        {"square first half", {0.5f, ModSquare, 0.5f, 4}, 0, 1, 1, 0, 0, 0, 0.75f},
        {"square second half", {0.5f, ModSquare, 0.5f, 4}, 0, 1, 3, 0, 0, 0, 0.25f},
        // beats 0 is used as 0.0625: beat 0.03 is 0.48 of a cycle, 0.04 is 0.64.
        {"square, beats 0, first half", {0.5f, ModSquare, 0.5f, 0}, 0, 1, 0.03, 0, 0, 0, 0.75f},
        {"square, beats 0, second half", {0.5f, ModSquare, 0.5f, 0}, 0, 1, 0.04, 0, 0, 0, 0.25f},
        {"square clamps", {0.9f, ModSquare, 0.5f, 4}, 0, 1, 1, 0, 0, 0, 1},
        // Random, depth 1 from 0.5 over 0..1: the value is the cycle's random level itself.
        // Cycle 0: sin(0) = 0, level 0.
        {"random cycle 0", {0.5f, ModRandom, 1, 1}, 0, 1, 0.2, 0, 0, 0, 0},
        // Cycle 8: sin(8 * 12.9898) is negative; its fraction must still be taken as x - floor(x).
        {"random cycle 8", {0.5f, ModRandom, 1, 1}, 0, 1, 8.1, 0, 0, 0, 0.329111f},
        {"random cycle 8, later", {0.5f, ModRandom, 1, 1}, 0, 1, 8.9, 0, 0, 0, 0.329111f},
        {"random cycle -1", {0.5f, ModRandom, 1, 1}, 0, 1, -0.5, 0, 0, 0, 0.078310f},
        // Audio modes add the raw value times depth times the range: upwards only.
        {"level", {0.9f, ModLevel, 1, 4}, 0, 1, 0, 0.05f, 0, 0, 0.95f},
        {"level clamps", {0.9f, ModLevel, 1, 4}, 0, 1, 0, 0.3f, 0, 0, 1},
        {"bass over 0..10", {0.2f, ModBass, 0.5f, 4}, 0, 10, 0, 0.9f, 0.4f, 0.9f, 2.2f},
        {"beat envelope", {0, ModBeat, 1, 4}, 0, 1, 0, 0.9f, 0.9f, 0.6f, 0.6f},
        {"unknown mode", {0.4f, 12, 1, 4}, 0, 1, 1, 1, 1, 1, 0.4f},
    };
    for (const ValueCase& c : cases) {
        Engine e;
        e.clock.beat = c.beat;
        e.level = c.level;
        e.bass = c.bass;
        e.kick = c.kick;
        EXPECT_NEAR(e.value(c.p, c.lo, c.hi), c.want, 1e-4) << c.what;
    }
}

}  // namespace
}  // namespace zul
