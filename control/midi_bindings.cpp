// control/midi_bindings.cpp: see midi_bindings.h. Dispatch and learn join with the MIDI work.
#include "control/midi_bindings.h"

#include "core/app.h"

namespace zul {

void midiTick(App&, double) {}

std::string midiMessageName(const MidiBinding& b) {
    static const char* const kNotes[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string name = b.cc ? "CC " + std::to_string(b.number)
                            : std::string(kNotes[((b.number % 12) + 12) % 12]) + std::to_string(b.number / 12 - 1);
    if (b.channel != 0) name += " ch" + std::to_string(b.channel + 1);
    return name;
}

void midiGates(App& app) {
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) slice.gate = 1;
}

}  // namespace zul
