// tests/support/video_fixtures.h: test videos made with the ffmpeg command, kept in a cache folder
// shared by the test processes, and the frame number that numbered videos carry in their pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zul::test {

struct VideoSpec {
    std::string extension = "mp4";  // the container: "mp4", "mkv", "h264" (raw, no timing), "wav"
    double seconds = 10;
    int fps = 25;
    int width = 320, height = 180;
    bool picture = true;   // false: sound only
    bool tone = true;      // a 440 Hz sine at half scale
    bool numbered = true;  // the frame number as 12 vertical bars (else a moving test card)
    // Instead of the bars and the tone: a black picture that turns white, and silence that beeps
    // (1 kHz), together for 0.1 s at half past every second. Use a frame rate that has a frame at
    // every half second, so the flash starts exactly when the beep does.
    bool flashes = false;
};

// The path of a video made to `spec` (made on first request; empty with `*log` when ffmpeg fails).
std::string testVideo(const VideoSpec& spec, std::string* log = nullptr);

// The frame number in a picture of a numbered video (RGBA, either row order), or -1 when the
// bars are not clean black and white.
int frameNumberIn(const uint8_t* rgba, int width, int height);

// Runs a program (looked up on PATH) with the arguments, output discarded; its exit status.
int runQuiet(const std::string& program, const std::vector<std::string>& args);

}  // namespace zul::test
