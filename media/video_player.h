// media/video_player.h: one open video file, decoded on a thread of its own. Decoding, playback and
// sound join here with the video work; until then open() refuses every file with a clear message
// and clips of kind video draw nothing.
#pragma once

#include <cstdint>
#include <string>

namespace zul {

class VideoPlayer {
public:
    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    // Read by the engine and the inspector on the main thread.
    int width = 0, height = 0;
    double duration = 0;  // seconds, 0 when unknown
    double playhead = 0;  // seconds
    bool hardwareDecoding = false;
    bool hasSound = false;
    std::string codecName = "unknown";
    bool ended = false;        // holding at the end (loop modes 1 and 2)
    bool stopRequest = false;  // loop mode 2 reached the end
    float soundGain = 0;       // the gain last given to setSound

    // False with a sentence for the user when the file cannot be played.
    bool open(const std::string& path, std::string* err);
    // Advances the playhead by dt at `speed` between in and out (seconds) with the clip's loop mode.
    void update(double dt, float speed, double in, double out, int loopMode);
    // Seeks to `time` seconds; clears `ended` and `stopRequest`.
    void restart(double time);
    // The gain of the sound stream, 0..1.
    void setSound(float gain);
    // The current frame's texture, rows top first; 0 before the first frame.
    uint32_t texture();
};

}  // namespace zul
