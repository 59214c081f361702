// media/sound_output.cpp: see sound_output.h. The output device is a playback stream on the sound
// server's default sink, fed from its write callback on the client library's own thread; the
// stream queues run under their own locks.
#include "media/sound_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace zul {

double soundNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// --- SoundStream

// Offline the clock is exact and nothing is heard while mixing, so the sound is placed to the
// millisecond: closer would correct the rounding of frames to samples at every picture.
constexpr double kOfflineTolerance = 0.001;

SoundStream::SoundStream(double seconds)
    : capacity_(static_cast<uint32_t>(std::max(seconds, 0.0) * kSoundRate)) {
    ring_.assign(static_cast<size_t>(capacity_) * 2, 0.0f);
}

int SoundStream::space() {
    std::lock_guard lk(lock_);
    return static_cast<int>(capacity_ - fill_);
}

int SoundStream::queued() {
    std::lock_guard lk(lock_);
    return static_cast<int>(fill_);
}

void SoundStream::flush() {
    std::lock_guard lk(lock_);
    readPos_ = fill_ = 0;
}

void SoundStream::setClock(double mediaTime) {
    std::lock_guard lk(lock_);
    clock_ = mediaTime;
    clockWall_ = soundNow();
    clockSet_ = true;
}

void SoundStream::push(const float* samples, int frames, double time) {
    if (frames <= 0 || capacity_ == 0) return;
    std::lock_guard lk(lock_);
    if (time >= 0) {
        if (fill_ == 0) {
            headTime_ = time;
        } else if (std::fabs(headTime_ + fill_ / double(kSoundRate) - time) > 0.1) {
            readPos_ = fill_ = 0;  // the block does not continue the queue
            headTime_ = time;
        }
    }
    const uint32_t m = std::min(capacity_ - fill_, static_cast<uint32_t>(frames));
    uint32_t at = (readPos_ + fill_) % capacity_;
    for (uint32_t i = 0; i < m; ++i) {
        ring_[2 * at] = samples[2 * i];
        ring_[2 * at + 1] = samples[2 * i + 1];
        if (++at == capacity_) at = 0;
    }
    fill_ += m;
}

void SoundStream::dropFront(uint32_t frames) {
    readPos_ = (readPos_ + frames) % capacity_;
    fill_ -= frames;
    headTime_ += frames / double(kSoundRate);
}

void SoundStream::mixInto(float* out, int frames, double now) {
    const float g = gain.load(std::memory_order_relaxed);
    if (g <= kSilentGain || frames <= 0) return;  // a muted stream keeps its queue
    std::lock_guard lk(lock_);
    mixLocked(out, frames, now, g, kSoundTolerance);
}

void SoundStream::mixFromClock(float* out, int frames, double after) {
    const float g = gain.load(std::memory_order_relaxed);
    if (g <= kSilentGain || frames <= 0) return;
    std::lock_guard lk(lock_);
    mixLocked(out, frames, clockWall_ + after, g, kOfflineTolerance);
}

bool SoundStream::holds(double after) {
    if (gain.load(std::memory_order_relaxed) <= kSilentGain || ended) return true;
    std::lock_guard lk(lock_);
    return !clockSet_ || fill_ == capacity_ || headTime_ + fill_ / double(kSoundRate) >= clock_ + after - 0.001;
}

void SoundStream::mixLocked(float* out, int frames, double now, float g, double tolerance) {
    if (!clockSet_ || fill_ == 0) return;
    const double expected = now - clockWall_ + clock_;
    if (headTime_ < expected - tolerance) {
        const double late = (expected - headTime_) * kSoundRate;
        dropFront(static_cast<uint32_t>(std::min<double>(fill_, late)));
        if (fill_ == 0) return;
    }
    // Early: silence until the clock reaches the queue, which then starts on time.
    uint32_t skip = 0;
    if (headTime_ > expected + tolerance) {
        const double early = (headTime_ - expected) * kSoundRate;
        if (early >= frames) return;
        skip = static_cast<uint32_t>(early);
    }
    const uint32_t m = std::min(fill_, static_cast<uint32_t>(frames) - skip);
    uint32_t at = readPos_;
    for (uint32_t i = skip; i < skip + m; ++i) {
        out[2 * i] += ring_[2 * at] * g;
        out[2 * i + 1] += ring_[2 * at + 1] * g;
        if (++at == capacity_) at = 0;
    }
    dropFront(m);
}

// --- Mixer

namespace {

struct Mixer {
    std::mutex lock;  // guards streams
    std::vector<std::shared_ptr<SoundStream>> streams;
    std::atomic<float> master{1};
    std::atomic<bool> started{false}, failed{false};
    std::atomic<bool> broken{false};  // the connection or the stream failed; set on the client's thread
    std::atomic<bool> lost{false};    // a connection that worked broke and is being made again
    double retryAt = 0;               // soundNow() of the next attempt; main thread only
    std::atomic<double> lastRequest{-1};  // soundNow() of the device's last request for sound
    std::atomic<double> latency{-1};      // seconds from writing a frame to hearing it, last measured
    bool offline = false;                 // no device: the renderer pulls the mix
    SoundTap tap = nullptr;               // under lock
    void* tapUser = nullptr;
    bool tried = false;                   // main thread only
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
};

// Created on first use and never destroyed: the callback thread may run until the process ends.
Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

constexpr pa_sample_spec kSpec{PA_SAMPLE_FLOAT32LE, kSoundRate, 2};
constexpr pa_usec_t kTargetLatency = 40000;  // microseconds of sound buffered ahead of the speaker
constexpr double kConnectSeconds = 3;
constexpr double kRetrySeconds = 0.5;  // between attempts to reach a sound server that went away

void contextState(pa_context* c, void* user) {
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(c))) static_cast<Mixer*>(user)->broken = true;
}

void streamState(pa_stream* s, void* user) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(s))) static_cast<Mixer*>(user)->broken = true;
}

// Writes exactly what the server asks for: more would pile up in its buffer, beyond the latency
// the stream was set up with, and every video would be heard that much later than it is seen. The
// frames written now are heard after the stream's latency (the server's buffer and the sink's), so
// they are mixed for that moment.
void writeCallback(pa_stream* s, size_t asked, void* user) {
    Mixer& m = *static_cast<Mixer*>(user);
    constexpr size_t kFrameBytes = 2 * sizeof(float);
    const double now = soundNow();
    m.lastRequest.store(now, std::memory_order_relaxed);
    pa_usec_t latency = 0;
    int negative = 0;
    const double ahead = pa_stream_get_latency(s, &latency, &negative) == 0 && !negative
                             ? latency / 1e6
                             : kTargetLatency / 1e6;  // no timing yet: the latency asked for
    m.latency.store(ahead, std::memory_order_relaxed);
    size_t left = asked / kFrameBytes * kFrameBytes;
    double heardAt = now + ahead;
    while (left > 0) {
        void* data = nullptr;
        size_t bytes = left;
        if (pa_stream_begin_write(s, &data, &bytes) < 0 || !data) return;
        const int frames = static_cast<int>(std::min(bytes, left) / kFrameBytes);
        if (frames == 0) {
            pa_stream_cancel_write(s);
            return;
        }
        {
            std::lock_guard lk(m.lock);
            mixSounds(m.streams, m.master.load(std::memory_order_relaxed), static_cast<float*>(data), frames, heardAt);
            if (m.tap) m.tap(m.tapUser, static_cast<const float*>(data), frames, heardAt);
        }
        const size_t written = static_cast<size_t>(frames) * kFrameBytes;
        if (pa_stream_write(s, data, written, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
        left -= written;
        heardAt += double(frames) / kSoundRate;
    }
}

// Polls `ready` (under the client library's lock) until it says yes or no, for a few seconds.
template <class Check>
bool waitFor(pa_threaded_mainloop* loop, Check check) {
    const double end = soundNow() + kConnectSeconds;
    while (soundNow() < end) {
        pa_threaded_mainloop_lock(loop);
        const int state = check();  // 1 ready, 0 not yet, -1 failed
        pa_threaded_mainloop_unlock(loop);
        if (state != 0) return state > 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void closeDevice(Mixer& m) {
    if (m.loop) {
        pa_threaded_mainloop_lock(m.loop);
        if (m.stream) {
            pa_stream_set_state_callback(m.stream, nullptr, nullptr);
            pa_stream_set_write_callback(m.stream, nullptr, nullptr);
            pa_stream_disconnect(m.stream);
            pa_stream_unref(m.stream);
        }
        if (m.context) {
            pa_context_set_state_callback(m.context, nullptr, nullptr);
            pa_context_disconnect(m.context);
            pa_context_unref(m.context);
        }
        pa_threaded_mainloop_unlock(m.loop);
        pa_threaded_mainloop_stop(m.loop);
        pa_threaded_mainloop_free(m.loop);
    }
    m.stream = nullptr;
    m.context = nullptr;
    m.loop = nullptr;
}

// A float stereo 48 kHz playback stream on the default sink. Never starts a sound server.
bool openDevice(Mixer& m) {
    m.loop = pa_threaded_mainloop_new();
    if (!m.loop) return false;
    m.context = pa_context_new(pa_threaded_mainloop_get_api(m.loop), "Mervok Visual Engine");
    if (m.context) pa_context_set_state_callback(m.context, contextState, &m);
    if (!m.context || pa_context_connect(m.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m.loop) < 0)
        return false;
    const bool connected = waitFor(m.loop, [&] {
        const pa_context_state_t st = pa_context_get_state(m.context);
        return st == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(st) ? 0 : -1;
    });
    if (!connected) return false;

    pa_threaded_mainloop_lock(m.loop);
    pa_channel_map map;
    pa_channel_map_init_stereo(&map);
    m.stream = pa_stream_new(m.context, "Video sound", &kSpec, &map);
    bool ok = m.stream != nullptr;
    if (ok) {
        pa_stream_set_state_callback(m.stream, streamState, &m);
        pa_stream_set_write_callback(m.stream, writeCallback, &m);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatency, &kSpec));
        attr.prebuf = static_cast<uint32_t>(-1);
        attr.minreq = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(-1);
        // Timing updates let the write callback know when what it writes will be heard.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                          PA_STREAM_AUTO_TIMING_UPDATE);
        ok = pa_stream_connect_playback(m.stream, nullptr, &attr, flags, nullptr, nullptr) >= 0;
    }
    pa_threaded_mainloop_unlock(m.loop);
    return ok && waitFor(m.loop, [&] {
               const pa_stream_state_t st = pa_stream_get_state(m.stream);
               return st == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(st) ? 0 : -1;
           });
}

}  // namespace

static void applyMaster(float* out, int frames, float master) {
    for (size_t i = 0, n = static_cast<size_t>(frames) * 2; i < n; ++i)
        out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void mixSounds(const std::vector<std::shared_ptr<SoundStream>>& streams, float master, float* out, int frames,
               double now) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (const auto& s : streams) s->mixInto(out, frames, now);
    applyMaster(out, frames, master);
}

void soundAttach(std::shared_ptr<SoundStream> stream) {
    Mixer& m = mixer();
    {
        std::lock_guard lk(m.lock);
        m.streams.push_back(std::move(stream));
    }
    if (m.tried || m.offline) return;
    m.tried = true;
    if (openDevice(m)) {
        m.started = true;
    } else {
        closeDevice(m);
        m.failed = true;
    }
}

void soundDetach(const SoundStream* stream) {
    Mixer& m = mixer();
    std::lock_guard lk(m.lock);
    std::erase_if(m.streams, [&](const std::shared_ptr<SoundStream>& s) { return s.get() == stream; });
}

void soundSetMaster(float gain) {
    mixer().master = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
}

float soundMaster() { return mixer().master; }

bool soundDeviceOk() { return !mixer().failed && !mixer().lost; }

std::string soundCheck() {
    Mixer& m = mixer();
    if (m.started && m.broken) {
        closeDevice(m);
        m.started = false;
        m.lost = true;
        m.retryAt = soundNow() + kRetrySeconds;
        return kSoundLostMessage;
    }
    if (!m.lost || soundNow() < m.retryAt) return {};
    m.broken = false;
    if (openDevice(m) && !m.broken) {
        m.lost = false;
        m.started = true;
        return kSoundBackMessage;
    }
    closeDevice(m);
    m.broken = false;
    m.retryAt = soundNow() + kRetrySeconds;
    return {};
}

double soundLatency() { return mixer().latency.load(std::memory_order_relaxed); }

bool soundDraining() {
    Mixer& m = mixer();
    if (m.offline) return true;
    return m.started && !m.failed && soundNow() - m.lastRequest.load(std::memory_order_relaxed) < 0.5;
}

void soundUseOffline() { mixer().offline = true; }

bool soundMixOffline(float* out, int frames, double waitSeconds) {
    Mixer& m = mixer();
    const double seconds = double(frames) / kSoundRate;
    const double until = soundNow() + waitSeconds;
    auto allHeld = [&] {
        std::lock_guard lk(m.lock);
        return std::all_of(m.streams.begin(), m.streams.end(),
                           [&](const std::shared_ptr<SoundStream>& s) { return s->holds(seconds); });
    };
    bool held = allHeld();
    while (!held && soundNow() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        held = allHeld();
    }
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lk(m.lock);
    for (const auto& s : m.streams) s->mixFromClock(out, frames, 0);
    applyMaster(out, frames, m.master.load(std::memory_order_relaxed));
    return held;
}

void soundSetTap(SoundTap tap, void* user) {
    Mixer& m = mixer();
    std::lock_guard lk(m.lock);
    m.tap = tap;
    m.tapUser = user;
}

bool soundPlaying() {
    Mixer& m = mixer();
    return m.started && !m.failed && !m.lost;
}

}  // namespace zul
