// control/midi_bindings.h: MIDI links, learn, the quick key links and the shapes' gates, run once a
// frame on the main thread (midiTick, then midiGates, between the engine's update and render).
#pragma once

#include <string>
#include <vector>

namespace zul {

struct App;
struct MidiBinding;

// Device scan (every 3 s), the monitor line, learn capture, dispatch of every received message to
// the links that match it, the decay of flashed shapes. dt in seconds.
void midiTick(App& app, double dt);
// Resets every slice's gate to 1, then sets the gated slices from their keys.
void midiGates(App& app);
// "CC 7", "C4", "C#4 ch10": how the interface names a link's message.
std::string midiMessageName(const MidiBinding& b);

// A value target moved to min + (max - min) * x, x in 0..1. Unknown targets do nothing.
void applyValue(App& app, const MidiBinding& b, float x);
// A key target pressed (down) or released; velocity 0..1.
void applyKey(App& app, const MidiBinding& b, bool down, float velocity);
// The value of the parameter a "param/..." target names (elements of the whole target), or null.
float* findParam(App& app, const std::vector<std::string>& path);

// A target's elements ("col/3" -> {"col", "3"}); element `index` as a decimal integer, -1 when it
// is missing or is not a whole number.
std::vector<std::string> targetElements(const std::string& target);
int targetIndex(const std::vector<std::string>& elements, size_t index);

// Quick links: every shape of the screen being edited that is not a mask gets a note from C3 up,
// in `mode` (0 toggle, 1 held, 2 flash); returns how many.
int linkShapeKeys(App& app, int mode);
// Every column gets a note from C2 up that fires it.
void linkColumnKeys(App& app);

}  // namespace zul
