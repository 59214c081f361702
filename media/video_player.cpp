// media/video_player.cpp: the main-thread side of VideoPlayer: opening and taking the probe, the
// playhead, taking due frames, loops and the end, seeks, the sound level and the texture upload.
// The decode thread, which opens and probes the file, lives in video_decode.cpp.
#include "media/video_player.h"

#include <algorithm>
#include <chrono>

#include "core/media_file.h"
#include "engine/gl_objects.h"
#include "media/sound_output.h"

namespace zul {

VideoPlayer::~VideoPlayer() {
    {
        std::lock_guard lk(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();  // opening and probing give up as soon as stop_ is set
    if (sound_) soundDetach(sound_.get());
    if (tex_ && gGlAlive) deleteTexture(tex_);
}

bool VideoPlayer::open(const std::string& file, std::string* err) {
    path = file;
    if (!mediaFileUsable(file, &failure)) {  // a FIFO, a folder or a device is never opened
        opening = false;
        broken = true;
    } else {
        thread_ = std::thread([this] { run(); });
        std::unique_lock lk(lock_);
        wake_.wait_for(lk, std::chrono::duration<double>(std::max(openWait, 0.0)), [&] { return probe_.done; });
    }
    poll();
    if (broken && err) *err = failure;
    return !broken;
}

void VideoPlayer::poll() {
    if (broken) return;
    Probe found;
    {
        std::lock_guard lk(lock_);
        if (!lateFailure_.empty()) {
            broken = true;
            failure = lateFailure_;
            return;
        }
        if (!opening || !probe_.done) return;
        found = probe_;
    }
    opening = false;
    if (!found.ok) {
        broken = true;
        failure = found.failure;
        return;
    }
    width = found.width;
    height = found.height;
    duration = found.duration;
    hasSound = found.hasSound;
    codecName = found.codecName;
    if (hasSound) {
        sound_ = std::make_shared<SoundStream>(3.0);
        sound_->gain = soundGain;  // a level given before opening counts from the first packet
        soundAttach(sound_);
    }
    {
        std::lock_guard lk(lock_);
        probeTaken_ = true;
    }
    wake_.notify_all();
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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(frameWait);
    if (opening && frameWait > 0) {  // a repeatable render waits for the probe too
        std::unique_lock lk(lock_);
        wake_.wait_until(lk, deadline, [&] { return probe_.done || !lateFailure_.empty(); });
    }
    poll();
    if (opening || broken) return;
    std::unique_lock lk(lock_);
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
