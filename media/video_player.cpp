// media/video_player.cpp: the main-thread side of VideoPlayer: the playhead, taking due frames,
// loops and the end, seeks, the sound level and the texture upload. The decode thread and probing
// live in video_decode.cpp.
#include "media/video_player.h"

#include <algorithm>
#include <chrono>

#include "engine/gl_objects.h"
#include "media/sound_output.h"

namespace zul {

VideoPlayer::~VideoPlayer() {
    if (sound_) soundDetach(sound_.get());
    {
        std::lock_guard lk(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (tex_ && gGlAlive) deleteTexture(tex_);
}

// Moves every frame due at the playhead to the current frame (only the newest is ever uploaded)
// and drops frames of older seeks. True when the queue ended up empty.
bool VideoPlayer::takeDueFrames() {
    while (!queue_.empty()) {
        Frame& f = queue_.front();
        if (f.generation == generation_) {
            if (f.time > playhead + 0.005) break;
            if (!current_.pixels.empty()) freeBuffers_.push_back(std::move(current_.pixels));
            if (uploadPending_) ++framesDropped;  // replaced before it reached the screen
            ++framesTaken;
            current_ = std::move(f);
            lastFrameTime_ = current_.time;
            uploadPending_ = true;
        } else {
            freeBuffers_.push_back(std::move(f.pixels));
        }
        queue_.pop_front();
    }
    return queue_.empty();
}

void VideoPlayer::update(double dt, float speed, double in, double out, int loopMode) {
    std::unique_lock lk(lock_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(frameWait);
    if (frameWait > 0) wake_.wait_until(lk, deadline, [&] { return !seekRequested_ || decoderGone_; });
    if (seekRequested_) return;

    if (!ended) playhead += dt * speed;
    bool drained = takeDueFrames();
    // Repeatable play: the frame due now is known once a later frame waits in the queue or no
    // more frames come.
    while (frameWait > 0 && drained && !atEnd_ && !decoderGone_) {
        wake_.notify_all();  // the decoder may be waiting for room
        if (wake_.wait_until(lk, deadline) == std::cv_status::timeout) break;
        drained = takeDueFrames();
    }

    // Without a stated duration the file ends one frame after the last frame shown so far.
    const double end = duration > 0 ? duration : lastFrameTime_ + 0.04;
    const double b = out > end || out <= in + 0.01 ? end : out;
    if (!ended) {
        const bool reached = b < end - 0.05 ? playhead >= b : drained && atEnd_ && playhead >= b;
        if (reached && loopMode == 0) {
            seekRequested_ = true;
            seekTarget_ = std::max(in, 0.0);
            playhead = seekTarget_;
        } else if (reached) {
            ended = true;
            playhead = std::min(b, playhead);
            stopRequest = loopMode == 2;
        }
    }
    if (playhead > b + 1) playhead = b;
    const double clock = playhead;
    lk.unlock();
    if (sound_) sound_->setClock(clock);
    wake_.notify_all();
}

void VideoPlayer::restart(double time) {
    {
        std::lock_guard lk(lock_);
        seekRequested_ = true;
        seekTarget_ = std::max(time, 0.0);
        playhead = seekTarget_;
        ended = stopRequest = false;
    }
    wake_.notify_all();
}

void VideoPlayer::setSound(float gain) {
    soundGain = gain;
    if (sound_) sound_->gain = gain;
}

uint32_t VideoPlayer::texture() {
    const uint8_t* pixels = nullptr;
    {
        std::lock_guard lk(lock_);
        if (uploadPending_ && !current_.pixels.empty()) pixels = current_.pixels.data();
        uploadPending_ = false;
    }
    // Only this thread moves the current frame's buffer, so it stays valid without the lock.
    if (pixels) {
        if (!tex_)
            tex_ = makeTexture(width, height, pixels, true);
        else
            uploadTexture(tex_, width, height, pixels);
    }
    return tex_;
}

}  // namespace zul
