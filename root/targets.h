// root/targets.h: the one table of the program's controllable targets: everything a MIDI link, an
// OSC address or a lighting console channel may move or press, with its checks and its action. A
// target is a path of elements: "bpm", "col/3", "clip/0/2", "slice/0/1", "param/L/0/C/2/speed".
// MIDI links and learn, OSC and the Art-Net console all act through it. Main thread.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zul {

struct App;
struct MidiBinding;
struct Slice;

using TargetPath = std::vector<std::string>;

// One kind of target, named by the path's first element.
struct ControlTarget {
    const char* head;
    int indexes;    // whole numbers after the head; -1: a parameter path ("param/...")
    bool value;     // moved across a range (a fader), else pressed (a key)
    bool follows;   // a key that an OSC control holds: on while the value is 1
    bool held;      // a key MIDI learn links as held (the key's velocity gates it while down)
    float lo, hi;   // a value's sweep for OSC; a parameter's own range is looked up
    // Whether the path names something of this show, exactly (no element more or less).
    bool (*exists)(App& app, const TargetPath& e);
    // A value target set to v; lenient about what follows a parameter's path.
    void (*set)(App& app, const TargetPath& e, float v);
    // A key target pressed (down) or released; velocity 0..1. Lenient about trailing elements.
    void (*press)(App& app, const MidiBinding& b, const TargetPath& e, bool down, float velocity);
};

// Every kind of target, in the order the help lists them.
const std::vector<ControlTarget>& controlTargets();
// The kind a path's first element names, or null.
const ControlTarget* controlTarget(const TargetPath& e);

// A target's elements ("col/3" -> {"col", "3"}); element `index` as a decimal integer, -1 when it
// is missing or is not a whole number.
TargetPath targetElements(const std::string& target);
int targetIndex(const TargetPath& e, size_t index);

// True for a target moved across a range ("param/...", "bpm", "xfade", "master", "videoVolume").
bool isValueTarget(const std::string& target);
// The value of the parameter a "param/..." target names (elements of the whole target), or null.
float* findParam(App& app, const TargetPath& path);
// The slice a "slice/S/K" target names, or null.
Slice* targetSlice(App& app, const TargetPath& e);

// The range of a value target that names something of this show exactly; false otherwise.
bool valueRange(App& app, const TargetPath& e, float* lo, float* hi);
// Whether a key target names something of this show exactly.
bool keyExists(App& app, const TargetPath& e);

// Fires a column of the deck, however it was asked for (the deck's column button, the number keys,
// MIDI, the Art-Net console): every layer in Pro mode; in Easy mode only the layers the
// composition shows, never a shape's own layer, whose content sits alone in its first slot.
void fireColumn(App& app, int column);
// A held column let go: the layers fireColumn fires that still play that column stop.
void releaseColumn(App& app, int column);

// A value target moved to min + (max - min) * x, x in 0..1. Unknown targets do nothing.
void applyValue(App& app, const MidiBinding& b, float x);
// A key target pressed (down) or released; velocity 0..1. A value target pressed goes to the
// velocity (to 0 when a held link is released).
void applyKey(App& app, const MidiBinding& b, bool down, float velocity);

}  // namespace zul
