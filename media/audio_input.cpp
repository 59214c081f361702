// media/audio_input.cpp: see audio_input.h. Capture through the PulseAudio client (PipeWire serves
// it too) on its threaded main loop: the loop's thread runs the stream callbacks and writes the
// ring; the main thread connects, lists, starts, stops and analyses.
#include "media/audio_input.h"
#include "media/audio_input_news.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace zul {

// Longest wait for the sound server to answer one request; a server that never answers must not
// hang the program.
static constexpr double kServerWait = 3.0;
// The capture stream delivers about 20 ms at a time.
static constexpr pa_usec_t kFragment = 20000;

struct AudioInput::State {
    std::mutex lock;  // guards ring and writePos
    std::array<float, kAudioRing> ring{};
    size_t writePos = 0;  // index of the next sample to write

    // Main thread only.
    Spectrum spectrum;
    AnalysisHistory history;
    std::vector<std::string> names;         // listed inputs: the server's source names
    std::vector<std::string> descriptions;  // and what devices() shows for them
    pa_threaded_mainloop* loop = nullptr;   // made with the context, on first need
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;

    std::atomic<bool> broken{false};  // the open stream or the connection failed; set by the loop
    bool reconnecting = false;        // the input broke and is started again; main thread
    double retryAt = 0;               // steady seconds of the next attempt
};

// Between attempts to start an input again whose sound server went away.
static constexpr double kRetrySeconds = 0.5;

static std::string gInputNews;  // main thread; until taken

std::string takeAudioInputNews() { return std::exchange(gInputNews, std::string()); }

static double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// With the loop locked: lets the loop's thread run until done() or kServerWait has passed.
template <class Done>
static bool waitUntil(pa_threaded_mainloop* loop, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kServerWait);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        pa_threaded_mainloop_unlock(loop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(loop);
    }
    return true;
}

// With the loop locked: waits for an operation; on timeout cancels it, so its callback (which
// points at the caller's stack) is never called.
static bool finish(pa_threaded_mainloop* loop, pa_operation* op) {
    if (!op) return false;
    const bool done = waitUntil(loop, [&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
    if (!done) pa_operation_cancel(op);
    pa_operation_unref(op);
    return done;
}

static void contextState(pa_context* c, void* user) {
    const pa_context_state_t s = pa_context_get_state(c);
    if (s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED) static_cast<std::atomic<bool>*>(user)->store(true);
}

static void streamState(pa_stream* s, void* user) {
    const pa_stream_state_t st = pa_stream_get_state(s);
    if (st == PA_STREAM_FAILED || st == PA_STREAM_TERMINATED) static_cast<std::atomic<bool>*>(user)->store(true);
}

// The capture callback: hands every readable fragment to the ring. A hole in the record stream
// (no data for some bytes) is dropped unread.
static void streamRead(pa_stream* s, size_t, void* user) {
    auto* input = static_cast<AudioInput*>(user);
    while (pa_stream_readable_size(s) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0) return;
        if (data) input->write(static_cast<const float*>(data), bytes / sizeof(float));
        pa_stream_drop(s);
    }
}

static void disconnect(AudioInput::State& st);

// Connects to the sound server unless connected. A connection that failed or broke is made anew,
// so a server started after the program is found on the next request.
static bool connect(AudioInput::State& st) {
    if (st.context && pa_context_get_state(st.context) == PA_CONTEXT_READY) return true;
    disconnect(st);
    st.loop = pa_threaded_mainloop_new();
    if (!st.loop || pa_threaded_mainloop_start(st.loop) < 0) {
        disconnect(st);
        return false;
    }
    pa_threaded_mainloop_lock(st.loop);
    st.context = pa_context_new(pa_threaded_mainloop_get_api(st.loop), "Mervok Visual Engine");
    bool ready = false;
    if (st.context) {
        pa_context_set_state_callback(st.context, contextState, &st.broken);
        // Never start a sound server of our own: without one there is simply no audio.
        if (pa_context_connect(st.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            waitUntil(st.loop, [&] {
                const pa_context_state_t s = pa_context_get_state(st.context);
                return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
            });
            ready = pa_context_get_state(st.context) == PA_CONTEXT_READY;
        }
    }
    pa_threaded_mainloop_unlock(st.loop);
    if (!ready) disconnect(st);
    return ready;
}

static void closeStream(AudioInput::State& st) {
    if (!st.stream) return;
    pa_threaded_mainloop_lock(st.loop);
    pa_stream_set_read_callback(st.stream, nullptr, nullptr);
    pa_stream_set_state_callback(st.stream, nullptr, nullptr);
    pa_stream_disconnect(st.stream);
    pa_stream_unref(st.stream);
    st.stream = nullptr;
    pa_threaded_mainloop_unlock(st.loop);
}

static void disconnect(AudioInput::State& st) {
    closeStream(st);
    if (st.context) {
        pa_threaded_mainloop_lock(st.loop);
        pa_context_set_state_callback(st.context, nullptr, nullptr);
        pa_context_disconnect(st.context);
        pa_context_unref(st.context);
        st.context = nullptr;
        pa_threaded_mainloop_unlock(st.loop);
    }
    if (st.loop) {
        pa_threaded_mainloop_stop(st.loop);
        pa_threaded_mainloop_free(st.loop);
        st.loop = nullptr;
    }
}

AudioInput::AudioInput() : state(std::make_unique<State>()) {}

AudioInput::~AudioInput() {
    stop();
    disconnect(*state);
}

struct SourceList {
    std::vector<std::string> names, descriptions;
    bool failed = false;
};

static void listSource(pa_context*, const pa_source_info* info, int eol, void* user) {
    auto* list = static_cast<SourceList*>(user);
    if (eol < 0) list->failed = true;
    if (eol != 0 || !info) return;
    if (info->monitor_of_sink != PA_INVALID_INDEX) return;  // what an output plays: the system sound
    list->names.emplace_back(info->name ? info->name : "");
    list->descriptions.emplace_back(info->description && *info->description ? info->description : list->names.back());
}

std::vector<std::string> AudioInput::devices() {
    State& st = *state;
    SourceList list;
    if (connect(st)) {
        pa_threaded_mainloop_lock(st.loop);
        const bool done = finish(st.loop, pa_context_get_source_info_list(st.context, listSource, &list));
        pa_threaded_mainloop_unlock(st.loop);
        if (!done || list.failed) list = {};
    }
    st.names = std::move(list.names);
    st.descriptions = std::move(list.descriptions);
    std::vector<std::string> out{kSystemSound};
    out.insert(out.end(), st.descriptions.begin(), st.descriptions.end());
    return out;
}

static void setError(std::string* err, const char* text) {
    if (err) *err = text;
}

static void operationDone(pa_stream*, int success, void* user) { *static_cast<int*>(user) = success; }

bool AudioInput::start(int index, std::string* err) {
    stop();
    State& st = *state;
    if (!connect(st)) {
        setError(err, "No audio system");
        return false;
    }
    if (st.names.empty()) devices();
    const bool system = index <= 0;
    const int listed = static_cast<int>(st.names.size());
    // The monitor of the default output is what the computer plays; no name is the default input.
    const char* source = system ? "@DEFAULT_MONITOR@" : index <= listed ? st.names[index - 1].c_str() : nullptr;
    const char* openFailure = system ? "System sound capture is not available" : "Could not open this input";

    pa_threaded_mainloop_lock(st.loop);
    const pa_sample_spec format{PA_SAMPLE_FLOAT32NE, kAudioRate, 1};
    st.stream = pa_stream_new(st.context, "Visuals listening", &format, nullptr);
    bool open = false, started = false;
    if (st.stream) {
        st.broken = false;
        pa_stream_set_state_callback(st.stream, streamState, &st.broken);
        pa_stream_set_read_callback(st.stream, streamRead, this);
        pa_buffer_attr attr;
        std::memset(&attr, 0xff, sizeof attr);  // every field: the server's choice
        attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragment, &format));
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
        if (pa_stream_connect_record(st.stream, source, &attr, flags) >= 0) {
            waitUntil(st.loop, [&] {
                const pa_stream_state_t s = pa_stream_get_state(st.stream);
                return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
            });
            open = pa_stream_get_state(st.stream) == PA_STREAM_READY;
        }
        if (open) {
            int success = 0;
            started = finish(st.loop, pa_stream_cork(st.stream, 0, operationDone, &success)) && success;
        }
    }
    pa_threaded_mainloop_unlock(st.loop);
    if (!started) {
        closeStream(st);
        setError(err, open ? "Could not start audio input" : openFailure);
        return false;
    }
    running = true;
    device = index;
    return true;
}

bool AudioInput::start(const std::string& name, std::string* err) {
    if (name == kSystemSound) return start(0, err);
    State& st = *state;
    auto find = [&] { return std::find(st.descriptions.begin(), st.descriptions.end(), name) - st.descriptions.begin(); };
    if (find() == static_cast<long>(st.descriptions.size())) devices();
    const long at = find();
    if (at == static_cast<long>(st.descriptions.size())) {
        stop();
        setError(err, "Could not open this input");
        return false;
    }
    return start(static_cast<int>(at) + 1, err);
}

void AudioInput::stop() {
    closeStream(*state);
    state->reconnecting = false;
    running = false;
}

void AudioInput::write(const float* samples, size_t count) {
    State& st = *state;
    // Only the newest kAudioRing samples of a longer block survive; they land where writing the
    // whole block would have put them.
    const size_t skip = count > kAudioRing ? count - kAudioRing : 0;
    std::lock_guard<std::mutex> hold(st.lock);
    size_t at = (st.writePos + skip) % kAudioRing;
    for (size_t left = count - skip, from = skip; left > 0;) {
        const size_t n = std::min(left, kAudioRing - at);
        std::memcpy(&st.ring[at], samples + from, n * sizeof(float));
        at = (at + n) % kAudioRing;
        from += n;
        left -= n;
    }
    st.writePos = (st.writePos + count) % kAudioRing;
}

AudioAnalysis AudioInput::analyse(float gain, double now) {
    State& st = *state;
    // An input whose device went away or whose server ended stops here, and is started again every
    // half second until it runs; a stop() or start() of the user's ends those attempts.
    if (st.broken.exchange(false) && running) {
        stop();
        st.reconnecting = true;
        st.retryAt = steadySeconds() + kRetrySeconds;
        gInputNews = kInputLostMessage;
    }
    if (st.reconnecting && steadySeconds() >= st.retryAt) {
        if (start(device)) {
            gInputNews = kInputBackMessage;
        } else {
            st.reconnecting = true;
            st.retryAt = steadySeconds() + kRetrySeconds;
        }
    }
    if (!running) return {};
    float* samples = st.spectrum.input();
    {
        std::lock_guard<std::mutex> hold(st.lock);
        const size_t first = (kAudioRing + st.writePos - kAnalysisSize) % kAudioRing;
        const size_t n = std::min<size_t>(kAnalysisSize, kAudioRing - first);
        std::memcpy(samples, &st.ring[first], n * sizeof(float));
        std::memcpy(samples + n, &st.ring[0], (kAnalysisSize - n) * sizeof(float));
    }
    return analyseSamples(st.spectrum, gain, now, st.history);
}

}  // namespace zul
