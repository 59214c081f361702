// media/sound_output.h: the sound of videos. A SoundStream is one video's queue of 48 kHz stereo
// float frames stamped with media time (filled by its decode thread); the one mixer plays every
// attached stream on the default output from the sound server's callback thread. Lock order:
// mixer before stream.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zul {

constexpr int kSoundRate = 48000;  // frames per second; a frame is one left and one right float
// A gain at or below this is silence: the mixer skips the stream and the decoder decodes no sound.
constexpr float kSilentGain = 0.0001f;
// Sound further than this from its media clock is corrected: late sound is dropped, early sound
// waits, both to the frame, so the picture and its sound stay within a video frame or so. Less
// than this is left alone: the two clocks drift apart slowly, and each correction is heard.
constexpr double kSoundTolerance = 0.02;

// A monotonic clock in seconds.
double soundNow();

class SoundStream {
public:
    // A queue of `seconds` × 48000 frames (truncated), silent until the gain is set.
    explicit SoundStream(double seconds);
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    std::atomic<float> gain{0};  // 0..1, set by the video player every frame
    // The decoder has read the whole file: no more sound comes until a seek (decode thread).
    std::atomic<bool> ended{false};

    // Free room in frames (decode thread).
    int space();
    // Frames queued now.
    int queued();
    // Forgets everything queued (decode thread, after a seek).
    void flush();
    // The media time the picture shows now (main thread, every frame).
    void setClock(double mediaTime);
    // Queues `frames` interleaved stereo frames whose first has media time `time` (-1: unknown, it
    // continues the queue). A block that does not continue the queue within 0.1 s replaces it;
    // frames beyond the free room are lost.
    void push(const float* samples, int frames, double time);
    // Adds this stream's frames due at wall time `now` (soundNow units) × gain into `out`
    // (interleaved stereo, `frames` frames), `now` being when the first of them will be heard.
    // Late sound is dropped, early sound waits behind silence.
    void mixInto(float* out, int frames, double now);
    // The same for the frames heard from `after` seconds past the moment the clock was last set
    // (offline rendering, where the clock is the render's and not the wall's).
    void mixFromClock(float* out, int frames, double after);
    // Whether the queue holds the sound up to `after` seconds past the clock (or is full, or the
    // decoder ended), so that mixing it now gives what a listener would hear.
    bool holds(double after);

private:
    std::mutex lock_;
    std::vector<float> ring_;
    uint32_t capacity_ = 0;  // frames
    uint32_t readPos_ = 0;   // frame index of the oldest queued frame
    uint32_t fill_ = 0;      // frames queued
    double headTime_ = 0;    // media time of the oldest queued frame
    double clock_ = 0, clockWall_ = 0;
    bool clockSet_ = false;

    void dropFront(uint32_t frames);
    void mixLocked(float* out, int frames, double now, float g, double tolerance);
};

// Adds a stream to the mixer; the first call opens the output device (once: a failure is final).
void soundAttach(std::shared_ptr<SoundStream> stream);
// Removes every entry of that stream.
void soundDetach(const SoundStream* stream);
// The master gain, clamped to 0..1 (the composition's video volume, 0 during blackout).
void soundSetMaster(float gain);
float soundMaster();
// False once opening the output device failed ("No sound output device found"), and while a lost
// connection is being made again; true before the first attach.
bool soundDeviceOk();

inline constexpr const char* kSoundLostMessage = "The sound output stopped: reconnecting to the sound server";
inline constexpr const char* kSoundBackMessage = "The sound output is back";
// Main thread, once a frame: notices an output whose sound server went away (killed, restarted)
// and tries to reach it again every half second; videos play on without sound meanwhile. Returns
// kSoundLostMessage or kSoundBackMessage when that happens, else empty text.
std::string soundCheck();
// True while the output device runs and has asked for sound within the last half second: only
// then does waiting for room in a stream make sense.
bool soundDraining();
// Seconds from the output's writing a frame to its being heard, as last measured; -1 before.
double soundLatency();
// Offline rendering: from now on no output device is opened, and nothing plays by itself; the
// renderer takes the mix with soundMixOffline. Streams count as drained, so decoders wait for
// room instead of dropping sound. Main thread, before the first video opens.
void soundUseOffline();
// Offline: waits (up to `waitSeconds`) until every audible stream holds the sound of the next
// `frames` frames, then mixes them from each stream's clock on, as the output would have. False
// when a stream was still short when the wait ran out (its missing part is silence).
bool soundMixOffline(float* out, int frames, double waitSeconds);

// A listener to everything the output device writes: `frames` interleaved stereo frames and the
// wall time (soundNow units) at which the first is heard. Called on the sound server's thread,
// under the mixer's lock: it must be quick and allocate nothing. Empty to remove.
using SoundTap = void (*)(void* user, const float* stereo, int frames, double heardAt);
void soundSetTap(SoundTap tap, void* user);
// Whether the output device is playing (sound reaches a tap only then).
bool soundPlaying();

// What the output callback does for `frames` frames to be heard from wall time `now`: silence,
// every stream mixed in list order, times the master gain, clamped to -1..1. Allocates nothing.
void mixSounds(const std::vector<std::shared_ptr<SoundStream>>& streams, float master, float* out, int frames,
               double now);

}  // namespace zul
