// core/model.h: the show's plain data (parameters, effects, clips, layers, composition, screens,
// slices, grids, MIDI links, tempo clock). Main thread only; worker threads never see these types.
// Field names are the show file's keys wherever a field is saved; runtime fields are never saved.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace zul {

using GLname = uint32_t;           // an OpenGL object name; 0 means none
using Rgb = std::array<float, 3>;  // red, green, blue in 0..1

struct Target;
struct TextureRef;
class VideoPlayer;

// A texture shared by copies of a clip; the last reference deletes it (see engine/gl_objects.h).
using SharedTexture = std::shared_ptr<TextureRef>;

// Modulation modes of a Param.
enum ModMode { ModOff, ModSine, ModSaw, ModSquare, ModRandom, ModLevel, ModBass, ModBeat };
const char* modName(int mode);  // "?" outside 0..7

// The one animatable value. The value in use is Engine::value(param, lo, hi); `v` never changes by itself.
struct Param {
    float v = 0;
    int mode = ModOff;
    float depth = 0.5f;  // modulation amount as a fraction of the field's range
    float beats = 4;     // cycle length in beats for the tempo-following modes
};

// One effect of an effect chain; chains run first to last. New slots come from Engine::newFx.
struct FxSlot {
    int effect = 0;  // index into the effect library
    bool on = true;
    Param mix{1};    // 0 = the input, 1 = the effect's result
    std::array<Param, 6> params{};
    std::shared_ptr<Target> prev;  // runtime: the slot's output of the previous frame
};

enum ClipKind { KindEmpty, KindGenerator, KindVideo, KindImage, KindText };

// The content of one deck slot. Copies share `player`, `image` and `textTexture`.
struct Clip {
    int kind = KindEmpty;
    std::string name;
    int generator = 6;  // "Plasma"
    Rgb colorA{0, 0.9f, 1};
    Rgb colorB{1, 0.18f, 0.58f};
    Param speed{0.35f};  // 0..1
    Param scale{0.4f};   // 0..1, "Size"
    Param react{0.5f};   // 0..1, "Audio react"
    bool beatSync = false;
    std::string path;
    Param playSpeed{1};  // 0..4
    int fit = 0;         // 0 fill, 1 fit, 2 stretch
    int loop = 0;        // 0 loop, 1 play once and hold, 2 play once and stop the layer
    float in = 0;        // 0..0.99 of the duration
    float out = 1;       // 0.01..1, kept at least in + 0.01 when used
    float beatsLen = 0;  // >= 0 beats, 0 = off
    int jumpBeats = 0;   // 0..64, 0 = off
    bool flipX = false;
    bool flipY = false;
    int rotate = 0;                       // quarter turns clockwise, 0..3
    std::array<float, 4> crop{0, 0, 0, 0};  // left, top, right, bottom; used clamped to 0..0.45
    Param volume{1};                      // 0..1
    bool mute = false;
    std::string text = "MERVOK";
    int font = 2;  // 0..2, lighter to heavier
    bool fill = false;
    std::vector<FxSlot> effects;

    // Runtime.
    double genTime = 0;  // 0..1000
    std::shared_ptr<VideoPlayer> player;
    SharedTexture image;
    int imageWidth = 0, imageHeight = 0;
    SharedTexture textTexture;
    int textWidth = 0, textHeight = 0;
    std::string textKey;
    std::string error;
    int lastJump = -1;
};

enum BlendMode {
    BlendAlpha, BlendAdd, BlendScreen, BlendMultiply, BlendLighten,
    BlendDarken, BlendDifference, BlendOverlay, BlendSubtract, BlendLumaKey
};
const char* blendName(int mode);  // "?" outside 0..9

// One row of the deck.
struct Layer {
    std::string name;
    std::vector<Clip> clips;  // exactly `columns` long after Engine::ensureGrid
    int active = -1;          // playing column, -1 none
    int previous = -1;        // runtime: column being faded out, -1 none
    float progress = 1;       // runtime: transition progress, 1 = none running
    float transition = 0;     // seconds, 0 = cut
    Param opacity{1};
    int blend = BlendAlpha;
    int side = 0;  // crossfader side: 0 none, 1 A, 2 B
    bool bypass = false;
    bool solo = false;  // runtime
    bool inComp = true;
    std::vector<FxSlot> effects;
    std::shared_ptr<Target> target;  // runtime: the layer alone, while a slice shows it alone
    float aspect = 0;                // runtime: width / height of the surface showing it alone, 0 = comp's
};

struct ArtNetSettings {
    bool outOn = false;
    std::string outIp = "255.255.255.255";
    int outUniverse = 0;
    int pixels = 32;
    bool inOn = false;
    int inUniverse = 0;
    int inProfile = 0;
    int inStart = 1;  // 1-based
};

// Remote control over OSC: the server listens on 127.0.0.1 (all interfaces only when the user's
// settings say so); the state goes out to one IPv4 address.
struct OscSettings {
    bool on = false;
    int port = 8000;  // 1..65535
    bool outOn = false;
    std::string outIp = "127.0.0.1";
    int outPort = 9000;
};

struct Composition {
    std::string name = "Untitled";
    int width = 1920;  // 64..8192
    int height = 1080;
    int columns = 8;   // 1..64
    std::vector<std::string> columnNames;
    std::vector<Layer> layers;  // the first layer is blended first (bottom of the stack)
    Param master{1};
    float crossfade = 0.5f;  // 0 all A, 1 all B
    bool blackout = false;   // runtime
    std::vector<FxSlot> effects;
    float bpm = 120;  // 20..300
    float videoVolume = 1;
    int renderScale = 0;  // the generators' size: 0 Automatic, 1 Full, 2 3/4, 3 Half, 4 a third
    ArtNetSettings artnet;
    OscSettings osc;
};

// A slice's warp lattice: cols x rows points, row by row from the top, in output coordinates.
struct Grid {
    int cols = 2;
    int rows = 2;
    std::vector<float> points{0, 0, 1, 0, 0, 1, 1, 1};
};

enum ShapeType { ShapeRect, ShapeCircle, ShapeRing, ShapePolygon };

// One mapped surface on a screen.
struct Slice {
    std::string name = "Slice 1";
    bool on = true;
    bool locked = false;
    int source = -1;  // -1 the composition, n >= 0 layer n alone
    std::array<float, 8> inputQuad{0, 0, 1, 0, 1, 1, 0, 1};  // TL, TR, BR, BL in source 0..1, y down
    Grid grid;
    float opacity = 1;
    float feather = 0;
    int shapeType = ShapeRect;
    std::string shape = "Rectangle";
    std::vector<float> poly;  // x, y pairs in the slice's unit square, 3..64 points
    float ring = 0.16f;
    bool mask = false;
    bool invert = false;
    float round = 0;
    float line = 0;  // outline width as a fraction of the output height, 0 = filled
    Rgb tint{1, 1, 1};
    float contrast = 1;
    float saturation = 1;  // 0..3
    float gate = 1;        // runtime: MIDI gate; at most 0.001 is not drawn
    GLname labelTexture = 0;  // runtime
    float labelAspect = 1;    // runtime
};

// One output (projector or display).
struct Screen {
    std::string name = "Screen 1";
    int monitor = -1;  // display index; -1 or out of range = a 1280 x 720 window
    bool enabled = false;
    bool gridOnOutput = false;  // runtime
    bool test = false;          // runtime
    bool showNames = false;
    std::array<float, 4> blend{0, 0, 0, 0};  // edge-blend widths left, right, top, bottom
    float blendGamma = 2.2f;
    std::vector<Slice> slices = std::vector<Slice>(1);  // one default slice
    std::string photo;
    float photoOpacity = 0.55f;
    std::string photoLoaded;  // runtime
    GLname photoTexture = 0;  // runtime
    GLFWwindow* window = nullptr;  // runtime
    int openedOn = -3;             // runtime: -1 a plain window, -3 no window
    std::array<GLname, 4> contextObjects{};  // runtime: the output window's own vertex arrays and buffers
    GLname labelTexture = 0;  // runtime
    float labelAspect = 1;    // runtime
};

struct MidiBinding {
    std::string target;  // a link with an empty target is not kept
    std::string label;
    bool cc = false;  // true: controller message, false: note
    int channel = 0;  // 0..15
    int number = 0;   // 0..127
    int mode = 0;     // 0..2
    float min = 0;
    float max = 1;
};

// The tempo clock.
struct Clock {
    double bpm = 120;
    double beat = 0;  // grows by bpm / 60 per second
    std::vector<double> taps;  // times of the recent taps, at most 8

    // Registers a tap at `now` seconds: three or more taps set the tempo (40..240), a pause of
    // more than 2 seconds starts a new series. The next beat starts now; returns the new beat.
    double tap(double now);
};

}  // namespace zul
