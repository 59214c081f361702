// root/midi_bindings.h: MIDI links, learn, the quick key links and the shapes' gates: glue between
// the MIDI port (control/midi.h) and the program, beside the root; targets act through the targets
// table (root/targets.h). Run once a frame on the main thread (midiTick, then midiGates, between
// the engine's update and render).
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include <string>
#include <vector>

#include "root/targets.h"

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

// Quick links: every shape of the screen being edited that is not a mask gets a note from C3 up,
// in `mode` (0 toggle, 1 held, 2 flash); returns how many.
int linkShapeKeys(App& app, int mode);
// Every column gets a note from C2 up that fires it.
void linkColumnKeys(App& app);

}  // namespace zul
