// media/video_player.h: one open video file, looked into and decoded on a thread of its own into a
// queue of at most four RGBA frames; the main thread advances the playhead (update), takes the
// frames that are due and uploads the newest one when the clip is drawn (texture). The sound goes
// to a SoundStream. The main thread never waits on the file for long: a file that takes longer
// than `openWait` to look into stays `opening` until poll() takes what the decode thread found.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/media_file.h"

namespace zul {

class SoundStream;

class VideoPlayer {
public:
    struct Frame {
        double time = 0;        // seconds of media time
        uint32_t generation = 0;  // the seek it belongs to
        std::vector<uint8_t> pixels;  // width × height × 4, RGBA, rows top to bottom
    };

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;
    // Stops the decoder, detaches the sound and deletes the texture (main thread, context current).
    ~VideoPlayer();

    // Main thread. Set by open(), or when the file took longer to look into, by the poll() that
    // takes the decode thread's findings; then only read. width x height is the size of the frames
    // handed over: the video's own, scaled down to fit within maxSide.
    std::string path;
    int width = 0, height = 0;
    double duration = 0;  // seconds, 0 when the file states none
    bool hasSound = false;
    std::string codecName = "unknown";
    bool opening = true;   // the decode thread is still looking into the file
    bool broken = false;   // the file cannot be played; `failure` says why, for the user
    std::string failure;
    // Set before open(), then only read (by both threads): seconds open() waits for the decode
    // thread to look into the file, seconds the decode thread may take for it before giving up,
    // the longest side of a frame handed over (the largest texture; larger frames are scaled down
    // to fit) and the most pixels a frame may have to be decoded at all.
    double openWait = 1;
    double openLimit = 10;
    int maxSide = 16384;
    int64_t maxPixels = kMaxMediaPixels;
    // Written by update() and restart() on the main thread.
    double playhead = 0;       // seconds of media time
    bool ended = false;        // holding at the end (loop modes 1 and 2)
    bool stopRequest = false;  // loop mode 2 reached the end
    float soundGain = 0;       // the gain last given to setSound
    int framesTaken = 0;       // decoded frames taken for display since opening (main thread)
    int framesDropped = 0;     // of those, frames replaced by a later one before being shown
    // Written by the decode thread once its decoder is set up.
    std::atomic<bool> hardwareDecoding{false};
    // Seconds that update() may wait for the frames due at the new playhead (repeatable renders
    // that must not depend on decoding speed); 0 in live play, where update() never waits.
    double frameWait = 0;

    // Refuses what is not a regular file with something in it (without opening it), then starts
    // the decode thread, which opens and probes the file within `openLimit` seconds, and waits up
    // to `openWait` for its findings. False with a sentence for the user (also in `failure`) when
    // the file turned out unplayable by then; true when it plays or is still `opening`. Only
    // local files are opened, never a file that a container names.
    bool open(const std::string& file, std::string* err);
    // Takes what the decode thread found out since: the probe (fills the fields above, clears
    // `opening`) or that nothing could be decoded (sets `broken`). Main thread, any time.
    void poll();
    // Advances the playhead by dt × speed between in and out (seconds) with the clip's loop mode
    // (0 loop, 1 play once and hold, 2 play once and stop), takes the due frames, handles the end.
    void update(double dt, float speed, double in, double out, int loopMode);
    // Seeks to `time` seconds; clears `ended` and `stopRequest`.
    void restart(double time);
    // The gain of the sound stream, 0..1 (nothing without sound).
    void setSound(float gain);
    // Uploads the current frame if it is new; the texture (rows top first), 0 before the first frame.
    uint32_t texture();
    // Whether a frame has been uploaded yet.
    bool hasTexture() const { return tex_ != 0; }
    // Time of the frame shown last (main thread).
    double lastFrameTime() const { return lastFrameTime_; }

private:
    // What the decode thread found when it looked into the file.
    struct Probe {
        bool done = false, ok = false;
        std::string failure;
        int width = 0, height = 0;
        double duration = 0;
        bool hasSound = false;
        std::string codecName = "unknown";
    };

    void run();
    // Decode-thread side of the hand-over (video_decode.cpp).
    friend struct VideoDecoder;

    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::atomic<bool> stop_{false};
    // Guarded by lock_.
    Probe probe_;              // written once by the decode thread
    bool probeTaken_ = false;  // the main thread took the probe; only then does decoding start
    std::string lateFailure_;  // set by the decode thread: the file gave no picture at all
    std::deque<Frame> queue_;
    std::vector<std::vector<uint8_t>> freeBuffers_;
    bool seekRequested_ = false;
    double seekTarget_ = 0;
    uint32_t generation_ = 0;
    bool atEnd_ = false;         // the decoder read the whole file and drained itself
    bool decoderGone_ = false;   // the decode thread ended (or never got a decoder)
    Frame current_;
    bool uploadPending_ = false;
    double lastFrameTime_ = 0;
    // Main thread.
    uint32_t tex_ = 0;
    // Made and attached by the main thread when it takes the probe, before probeTaken_ is set;
    // the decode thread touches it only after it saw probeTaken_.
    std::shared_ptr<SoundStream> sound_;

    bool takeDueFrames();
};

}  // namespace zul
