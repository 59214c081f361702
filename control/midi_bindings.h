// control/midi_bindings.h: MIDI links, learn and gates, run once a frame on the main thread.
#pragma once

namespace zul {

struct App;

// Device scan, learn capture, dispatch of received messages.
void midiTick(App& app, double dt);
// Resets every slice's gate to 1, then lowers it by the gate links.
void midiGates(App& app);

}  // namespace zul
