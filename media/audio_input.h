// media/audio_input.h: audio capture from an input device or from what the computer plays.
// The capture device joins here with the audio work; until then it never runs.
#pragma once

#include <string>

namespace zul {

class AudioInput {
public:
    AudioInput() = default;
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    bool running = false;  // main thread
    std::string device;    // name of the open input, empty when stopped
};

}  // namespace zul
