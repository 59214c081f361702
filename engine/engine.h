// engine/engine.h: the rendering engine: the composition and its deck, the tempo clock, audio
// analysis values, every shader program, render target and thumbnail the picture depends on.
// Main thread only. Built empty; init() makes its GL objects once a context exists, shutdown()
// releases them before the context goes.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/model.h"
#include "engine/frame_profile.h"
#include "engine/gl_objects.h"
#include "engine/render_scale.h"
#include "media/audio_input.h"

namespace zul {

inline constexpr int kGeneratorCount = 71;
inline constexpr int kThumbWidth = 192, kThumbHeight = 108;
inline constexpr int kDancingFigure = 37;  // the generator that wears the logo and dances
inline constexpr size_t kBuildLogChars = 600;  // of each compiler log kept in buildErrors

// The fractional part x - floor(x), also of a negative x: 0 up to 1.
inline double fract(double x) { return x - std::floor(x); }

// What the output screens draw from, built fresh every frame.
struct Sources {
    GLname comp = 0;  // the finished composition, 0 before the first render
    float gain = 1;   // master level in use
    std::vector<GLname> layerTex;  // per layer: its own picture when rendered alone this frame, else 0
    std::vector<float> layerGain;  // per layer: master gain x layer visibility
    GLname testPattern = 0;        // the test-pattern texture while it is on, else 0
};

// Copies playSpeed, fit, loop, in, out, beatsLen, jumpBeats, flips, rotate, crop, volume, mute
// (engine/clip_setup.cpp).
void copyMediaOptions(Clip& to, const Clip& from);

// One layer's finished picture as the composite reads it.
struct LayerPicture {
    GLname tex = 0;
    int mode = 0;       // blend mode
    float opacity = 1;  // the layer's visibility 0..1
    std::string name;   // for the Performance window
    int w = 0, h = 0;   // its size: one the size of the composite is read texel by texel
};

// A program assembled for one use: a run of per-pixel effects fused into one pass, alone or in a
// generator's own pass (engine/effect_fusion.cpp), or a variant of the one-pass composite. Built
// on first use, never retried once it failed.
struct AssembledProgram {
    Program program;
    bool tried = false;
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
    Composition ownComp;  // the composition of an engine built on its own (tools, tests)
    Composition& comp = ownComp;  // the composition played: the show's (see core/show.h)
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
    std::array<Program, 8> compositePrograms;  // one-pass composite of 1..8 layers, built on first use
    std::array<bool, 8> compositeTried{};
    // All visible layers blended in one draw (true), or a blend pass per layer (false: the
    // reference the one-pass composite is checked against).
    bool onePass = true;
    // Runs of per-pixel effects drawn in one pass with their input (true), or a pass per effect
    // (false: the reference the fused pictures are checked against).
    bool fuseEffects = true;
    std::map<std::string, AssembledProgram> assembled;  // by what they do (a key of their user's)
    std::vector<std::array<Target, 2>> layerPairs;  // per layer: the targets its picture is made in

    std::vector<std::vector<unsigned char>> fonts;  // the three font files, read on first use
    std::array<Target, 2> accum;        // composition accumulators
    std::array<Target, 4> clipTargets;
    std::array<Target, 4> scaledTargets;  // the clip targets of layers drawn at the render scale
    RenderScale quality;                  // how many pixels the generators draw this frame
    FrameProfile profile;                 // GPU time per pass while someone looks
    std::string passOwner;                // the layer (or "Composition") whose passes run now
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
    // Seconds that update() may wait for each playing video's due frame, so a render of a given
    // time does not depend on decoding speed; 0 in live play.
    double videoFrameWait = 0;

    Engine() = default;
    explicit Engine(Composition& shown) : comp(shown) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Builds the fixed programs and the first layers (engine/engine_life.cpp). False with the
    // compiler's log on failure.
    bool init(std::string* err);
    // Releases every GL object of the engine and stops the audio input; the context must still be
    // current.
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

    // --- Parameter animation (engine/param_value.cpp)
    // The modulation wave of a parameter this frame: -0.5..0.5 for the tempo modes, the raw audio
    // value 0..1 for the audio modes, 0 when off.
    float wave(const Param& p) const;
    // The value in use: v + (hi - lo) * depth * wave, clamped to lo..hi.
    float value(const Param& p, float lo, float hi) const;

    // --- Deck and playback (engine/deck.cpp)
    Layer& addLayer();
    void removeLayer(int index);
    void ensureGrid();
    void trigger(int layer, int column);
    void stopLayer(int layer);
    void triggerColumn(int column);
    float masterGain() const;
    float layerVisibility(int layer) const;

    // --- Clip set-up and media (engine/clip_setup.cpp)
    // Makes the clip a generator clip for `index` (clamped to 0..70) with that generator's colours;
    // its effects stay, every other field goes back to the defaults.
    void setGenerator(Clip& clip, int index);
    // Makes the clip a text clip; its effects stay, every other field goes back to the defaults.
    void setText(Clip& clip, const std::string& text);
    // Makes the clip a picture or video clip and opens the file; false (with the reason in the
    // clip's `error`) when it cannot be opened. The clip keeps its kind and path either way.
    bool setMedia(Clip& clip, const std::string& path);
    // Empties the clip in place; its effects stay.
    void clearClip(Clip& clip);
    // Opens a picture or video clip afresh from its path, keeping its name, effects and media
    // options, so it no longer shares its media with copies; false (with the clip's `error` set)
    // when the file cannot be opened. Other clips are left as they are and give true.
    bool reopenMedia(Clip& clip);
    // Reopens every picture and video clip of the deck from its path (reloadClip).
    void reloadMedia();
    // Reopens one clip (reopenMedia); a reopened video stands at its in point.
    bool reloadClip(Clip& clip);
    // A video clip whose player has shown no frame yet.
    bool clipLoading(const Clip& clip) const;
    // The uScale pair of the media and text-mask programs for a source on a target.
    static std::array<float, 2> mediaScale(const Clip& clip, float sourceW, float sourceH, float targetW,
                                           float targetH);

    // --- One clip's picture (engine/clip_draw.cpp)
    // Clears the target, draws the clip into it and runs its effects; returns the target holding
    // the result (target or spare).
    Target* renderClip(Clip& clip, Target* target, Target* spare);
    // Draws a picture, video or text clip's own picture (fit, crop, flips, turns) into the bound
    // framebuffer of size w x h; nothing when it has no picture yet.
    void drawMedia(Clip& clip, int w, int h);

    // --- Compositing (engine/compositing.cpp; render() and sources() above)
    GLname blank = 0;  // 1 x 1 transparent black: "no picture" in a transition
    GLname testPattern() const;
    // The program blending n layers (1..8) in one draw; null when it failed to build (counted and
    // logged in buildFailures / buildErrors once).
    Program* compositeProgram(int n);
    // Blends the pictures in order over opaque black, into acc or spare; returns the one holding
    // the result. Blending is left off. `then`: a run of per-pixel effects (see effect_fusion.h)
    // the last one-pass draw goes on with; *applied tells whether it did (else they are still to run).
    Target* compositeLayers(const std::vector<LayerPicture>& pics, Target* acc, Target* spare,
                            const std::vector<FxSlot*>& then = {}, bool* applied = nullptr);

    // --- Read-back (engine/readback.cpp)
    // The composition scaled to w x h, RGBA, rows bottom first; zeros before the first render.
    void readback(int w, int h, std::vector<uint8_t>& bytes);

    // --- Letters (engine/text_texture.cpp)
    // The clip's letter texture, rendered again when its font or text changed; 0 without a font.
    GLname textTexture(Clip& clip);

    // --- Generator programs (engine/generator_programs.cpp)
    // The program of generator `index`, built on the first request; null outside 0..70 or when it
    // failed to build. A failure is counted in buildFailures and logged in buildErrors once; it is
    // never retried.
    Program* generator(int index);
    // Requests every generator, then every effect program. *failures = buildFailures; true when 0.
    bool compileAll(int* failures = nullptr);

    // --- Thumbnails (engine/thumbnails.cpp)
    // The thumbnail texture of a generator (192 x 108, bottom row first) once drawn, else 0.
    GLname genThumb(int index) const;
    // Draws the thumbnail of generator `index` unless it is drawn: at time 7, default colours, on
    // opaque black, with the reactions neutral (see quietReactions in engine/generators.h).
    void drawThumb(int index);
    // Draws up to `most` thumbnails not drawn yet, in index order (after the warm-up, per frame).
    void drawMissingThumbs(int most);
    // What the deck shows for a clip: the generator's thumbnail (*flipped set: stored bottom row
    // first), the video's frame, the picture or the letters; 0 for an empty clip or none yet.
    GLname clipThumb(Clip& clip, bool* flipped);

    // --- The dancing figure (engine/dance.cpp, engine/logo.cpp)
    // Advances the dancing figure once per frame; dt: the clamped frame time, beat: a beat was
    // detected this frame. Returns the spring velocity.
    float updateDance(double dt, bool beat);
    // Makes the logo texture (premultiplied) if there is none yet.
    void ensureLogo();

    // --- Clip sources (engine/clip_source.cpp)
    // Draws the clip's own picture, without its effects, into the bound framebuffer and viewport;
    // w x h is the size of that picture. Nothing when the clip has nothing to draw.
    void drawSource(Clip& clip, int w, int h);
    // Draws the clip's generator (or the console's) with the uniforms every generator understands.
    void drawGenerator(const Clip& clip, int w, int h);

    // --- Effects (engine/effects.cpp, engine/effect_chain.cpp)
    // The effect's program, built on the first request; null out of range or when it failed.
    // A failure is counted in buildFailures and logged in buildErrors once; it is never retried.
    Program* fxProgram(int index);
    // A new slot of library effect `index`: on, mix 1, the effect's parameter defaults (0 beyond
    // its parameter count), no previous frame.
    FxSlot newFx(int index) const;
    // Runs the chain over `in`, ping-ponging with `spare` (made the size of `in`), and returns the
    // target holding the result: `in` itself when no slot ran. Blending is left off. Slots that
    // read their previous frame get their own `prev` target; one still shared with a copy of the
    // slot (use count above one) is replaced by a private copy first, so copies never see each
    // other's pictures. Pass the chain stored in the show, not a temporary copy of it.
    Target* runChain(std::vector<FxSlot>& chain, Target* in, Target* spare);
};

// Where a clip starts playing, in seconds: its in point for a video, else the beginning.
double clipStartPoint(const Clip& clip);

}  // namespace zul
