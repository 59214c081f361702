// core/show.h: the show: everything a show file holds, as one plain struct. The program's root owns
// the one being played; the engine plays its composition and the outputs draw its screens. Files,
// the undo history and the Easy shape operations take a Show, never the root. Main thread.
// Floor: core/, the ground; includes core/ alone.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace zul {

struct Show {
    Composition comp;  // the deck: layers and clips, with the show's OSC and Art-Net settings
    std::vector<Screen> screens;
    std::vector<MidiBinding> bindings;
    std::vector<std::string> midiDevices;  // MIDI inputs to keep open
};

}  // namespace zul
