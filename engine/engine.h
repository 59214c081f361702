// engine/engine.h: the rendering engine: the composition and its deck, the tempo clock, audio
// analysis values, every shader program, render target and thumbnail the picture depends on.
// Main thread only. Built empty; init() makes its GL objects once a context exists, shutdown()
// releases them before the context goes.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/model.h"
#include "engine/gl_objects.h"
#include "media/audio_input.h"

namespace zul {

inline constexpr int kGeneratorCount = 71;
inline constexpr int kThumbWidth = 192, kThumbHeight = 108;

// What the output screens draw from, built fresh every frame.
struct Sources {
    GLname comp = 0;  // the finished composition, 0 before the first render
    float gain = 1;   // master level in use
    std::vector<GLname> layerTex;  // per layer: its own picture when rendered alone this frame, else 0
    std::vector<float> layerGain;  // per layer: master gain x layer visibility
    GLname testPattern = 0;        // the test-pattern texture while it is on, else 0
};

// Art-Net console tint of the finished composition.
struct ConsoleTint {
    bool on = false;
    Rgb color{1, 1, 1};
};

// State of the dancing figure generator.
struct DanceState {
    double phase = 0;
    double rate = 1.5;
    double correction = 0;
    double lastBeat = 0;
    float energy = 0.6f;
    float springPos = 0;
    float springVel = 0;
};

class Engine {
public:
    Composition comp;
    Clock clock;
    AudioInput audio;
    float level = 0, bass = 0;  // this frame's audio, 0..1
    std::array<float, 8> bands{};
    bool beatHit = false;
    float micGain = 1;
    float kick = 0;  // beat envelope: 1 on a beat, decaying by e^(-7 dt)
    int beatCount = 0;
    double time = 0;  // seconds since start, the sum of the clamped frame durations
    int buildFailures = 0;
    std::string buildErrors;  // one line per failed generator or effect
    std::vector<bool> layerNeeded;  // per layer: some slice shows it alone
    bool testPatternOn = false;
    ConsoleTint consoleTint;
    int consoleGenerator = -1;
    float consoleSpeed = 1;
    float strobe = 0;  // Hz, 0 off
    float consoleReact = -1;
    float layerAspect = 0;  // while a layer renders: its aspect; 0 otherwise

    std::array<Program, kGeneratorCount> genPrograms;
    std::array<bool, kGeneratorCount> genTried{};
    std::vector<Program> fxPrograms;
    std::vector<bool> fxTried;
    Program mediaProgram, blendProgram, mixProgram, textMaskProgram, tintProgram;

    std::vector<std::vector<unsigned char>> fonts;  // the three font files, read on first use
    std::array<Target, 2> accum;        // composition accumulators
    std::array<Target, 4> clipTargets;
    Target readTarget;
    Target testTarget;
    std::map<std::string, Clip> labels;  // text clips that draw name labels, one per text
    int warmPos = 0;
    Target* output = nullptr;  // this frame's finished composition
    std::array<Target, kGeneratorCount> thumbs;
    std::array<bool, kGeneratorCount> thumbDrawn{};
    GLname logo = 0;  // premultiplied
    DanceState dance;
    double frameDt = 0;

    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Builds the fixed programs and the first layers. False with the compiler's log on failure.
    bool init(std::string* err);
    // Releases every GL object of the engine; the context must still be current.
    void shutdown();
    // Per-frame state; dt in seconds, clamped to 0..0.1 for the picture.
    void update(double dt);
    void render();
    Sources sources() const;
    // Works on the warm-up for at most `budget` seconds; returns the finished fraction 0..1.
    float warmUp(double budget);
    int warmTotal() const;
    // The letter texture of a name label, cached in `labels`; 0 when none can be drawn.
    GLname label(const std::string& text, int* w, int* h);

    // --- Generators (engine/generators.cpp)

    // --- Effects (engine/effects.cpp)
    // The effect's program, built on the first request; null out of range or when it failed.
    Program* fxProgram(int index);
};

}  // namespace zul
