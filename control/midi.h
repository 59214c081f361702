// control/midi.h: the MIDI input devices. Device access joins here with the MIDI work; until then
// no device is ever open.
#pragma once

namespace zul {

class Midi {
public:
    Midi() = default;
    Midi(const Midi&) = delete;
    Midi& operator=(const Midi&) = delete;

    // Closes every open device (called at shutdown).
    void closeAll() {}
};

}  // namespace zul
