// tests/support/video_readback.h: a written video read back with the ffmpeg and ffprobe commands,
// as any player would read it: its pictures as RGBA, its sound as 48 kHz stereo floats, and what
// its streams say of themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zul::test {

struct ReadVideo {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> frames;  // RGBA, rows top to bottom, every frame as stored
    std::vector<float> sound;                   // interleaved stereo, 48 kHz, from the file's start
    std::string videoCodec, audioCodec;         // "h264", "ffv1", "aac", "flac"; empty when none
    double duration = 0;                        // seconds, as the container states it
    long frameCount = 0;                        // pictures decoded
};

// Reads the whole file; false with ffmpeg's complaint in *err when it cannot be read. Without
// `pictures` the frames are decoded and counted (frameCount) but not kept: long, large videos.
bool readVideo(const std::string& path, ReadVideo* out, std::string* err, bool pictures = true);
// Mean absolute difference of the red, green and blue of two RGBA pictures of `pixels` pixels,
// in 0..255 steps.
double meanRgbDifference(const uint8_t* a, const uint8_t* b, size_t pixels);
// The largest such difference of one channel of one pixel.
int maxRgbDifference(const uint8_t* a, const uint8_t* b, size_t pixels);
// The first stereo frame at or after `from` whose left or right sample reaches `level`, or -1.
long firstLoudFrame(const std::vector<float>& stereo, float level, long from = 0);

}  // namespace zul::test
