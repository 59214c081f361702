// control/midi_bindings.cpp: see midi_bindings.h. Dispatch and learn join with the MIDI work.
#include "control/midi_bindings.h"

#include "core/app.h"

namespace zul {

void midiTick(App&, double) {}

void midiGates(App& app) {
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) slice.gate = 1;
}

}  // namespace zul
