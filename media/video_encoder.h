// media/video_encoder.h: writes pictures and their sound to a video file on a thread of its own.
// The caller hands over RGBA pictures through a queue of three buffers and 48 kHz stereo sound
// stamped with its time; the thread converts, encodes and writes them. The video library stays
// inside video_encoder.cpp. Pictures and sound are placed by their time stamps, so a picture that
// could not be taken (dropped) leaves a gap in time, never a shift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zul {

enum class VideoFormat {
    Mp4H264,  // H.264 (yuv420p, the `fast` preset, constant-quality) with AAC sound in MP4
    MkvFfv1,  // FFV1 (lossless RGB) with FLAC sound in Matroska
};

struct EncoderSettings {
    std::string path;
    VideoFormat format = VideoFormat::Mp4H264;
    int width = 1280, height = 720;  // of the pictures handed over; H.264 drops an odd last column or row
    int fps = 30;                    // 1..240
    int quality = 20;                // H.264's constant rate factor: 0 (lossless) .. 51 (worst); not FFV1
    bool sound = true;               // a 48 kHz stereo track
    // Disk room set aside while recording, given back when the disk fills so that the rest of the
    // encoded pictures and the container's index can still be written.
    size_t reserveBytes = size_t(24) << 20;
};

// "MP4 (H.264)", "MKV (FFV1, lossless)".
const char* formatLabel(VideoFormat f);
// ".mp4", ".mkv".
const char* formatExtension(VideoFormat f);
// MKV for a name ending in ".mkv" (any case), else MP4.
VideoFormat formatForPath(const std::string& path);
// Whether this build of the video library has the format's picture and sound encoders.
bool formatAvailable(VideoFormat f);
// For tests: an encoder of this name is taken as missing from the library ("" for none).
void pretendEncoderMissing(const std::string& name);

class VideoEncoder {
public:
    VideoEncoder();
    ~VideoEncoder();  // finishes the file if still open
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Creates the file and starts the thread. When the format's encoders are missing the other
    // format is used, the file's extension changed to match, and `note` says so. False with a
    // sentence and no file left behind when the file or an encoder cannot be set up.
    bool open(const EncoderSettings& settings, std::string* err);
    // The settings in use (after a fallback: the other format and path).
    const EncoderSettings& settings() const;
    // A fallback's sentence, else empty.
    const std::string& note() const;

    // Hands over picture number `index` (shown at index / fps seconds): width × height RGBA, rows
    // from the top, or from the bottom (OpenGL's order) when `bottomUp`. Copies the picture into a
    // free buffer; with none free it is dropped and counted (false), unless `wait`, which waits for
    // one (offline rendering, where every picture counts). Pictures must come in rising order; an
    // index not above the last one is ignored. Caller's thread (one at a time).
    bool pushFrame(const uint8_t* rgba, bool bottomUp, int64_t index, bool wait = false);
    // Counts a picture that the caller could not take in time.
    void countDropped(int frames = 1);
    // Hands over `frames` interleaved stereo float frames whose first is heard at `time` seconds
    // from the start of the recording. Sound that continues the last block within 20 ms is joined
    // to it; a gap is filled with silence, an overlap dropped. Any thread; allocates nothing.
    void pushSound(const float* stereo, int frames, double time);

    // Finishes the file: encodes what is queued, flushes the encoders and writes the container's
    // index. False with a sentence when the file could not be finished. Safe to call twice.
    bool finish(std::string* err);

    // True from open() until finish() or a failure of the thread.
    bool running() const;
    // Why the thread stopped early ("The disk is full: ..."), else empty. The file is finished.
    std::string failure() const;
    int64_t framesWritten() const;
    int64_t framesDropped() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zul
