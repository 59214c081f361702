// control/midi_bindings.h: MIDI links, learn and gates, run once a frame on the main thread.
#pragma once

#include <string>

namespace zul {

struct App;
struct MidiBinding;

// Device scan, learn capture, dispatch of received messages.
void midiTick(App& app, double dt);
// Resets every slice's gate to 1, then lowers it by the gate links.
void midiGates(App& app);
// "CC 7", "C4", "C#4 ch10": how the interface names a link's message.
std::string midiMessageName(const MidiBinding& b);

}  // namespace zul
