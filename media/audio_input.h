// media/audio_input.h: audio capture from an input device or from what the computer plays, kept
// in a ring of the newest samples and analysed once a frame. The sound server's thread writes the
// ring (write); everything else is called from the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "media/audio_analysis.h"

namespace zul {

inline constexpr int kAudioRate = 48000;  // mono float samples per second
inline constexpr int kAudioRing = 8192;   // samples kept, 170 ms

class AudioInput {
public:
    bool running = false;  // a device is open and delivering samples
    int device = -1;       // index in devices() of the device last started; stop() keeps it

    AudioInput();
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

    // kSystemSound first, then the descriptions of the capture devices (monitors of outputs left
    // out) in the sound server's order. Refreshes the list that start() indexes. With no sound
    // server only the first entry.
    std::vector<std::string> devices();
    // Opens and starts entry `index` of the last devices() list (listed on first use): 0 or below
    // the system sound, beyond the list the default input. A running input is stopped first.
    // False with "No audio system", "System sound capture is not available", "Could not open this
    // input" or "Could not start audio input"; the input is then not running.
    bool start(int index, std::string* err = nullptr);
    // The same for the entry with this name; an unknown name fails with "Could not open this input".
    bool start(const std::string& name, std::string* err = nullptr);
    void stop();
    // The newest kAnalysisSize samples times `gain`, analysed at `now` (seconds). All zero and
    // nothing changed while not running. An input whose stream broke stops here.
    AudioAnalysis analyse(float gain, double now);

    // Appends mono samples to the ring: the capture callback's one write, from any thread. Takes
    // the ring's lock only for the copy and never allocates.
    void write(const float* samples, size_t count);

    static constexpr const char* kSystemSound = "System sound (what the PC plays)";

    struct State;  // the ring, the analysis history and the sound-server connection; in the .cpp

private:
    std::unique_ptr<State> state;
};

}  // namespace zul
