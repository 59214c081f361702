// media/camera.cpp: webcam capture through the media library's device inputs (video4linux2 here):
// the listing on a short-lived thread, and the capture loop on one thread per open camera that
// decodes, converts to RGBA and publishes the newest frame. The Camera members run on the main
// thread; captureLoop on the capture thread.
#include "media/camera.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace zul {

struct Camera::State {
    std::atomic<bool> stop{false}, running{true};
    mutable std::mutex lock;  // guards everything below
    std::condition_variable ended;
    bool finished = false;
    std::vector<uint8_t> frame;  // RGBA, rows top to bottom
    int w = 0, h = 0;
    uint64_t serial = 0;
    std::string error;
};

std::string cameraName(const char* description, int index) {
    std::string name;
    for (const char* c = description; c && *c; ++c) {
        const bool space = static_cast<unsigned char>(*c) <= ' ' || *c == 0x7f;
        if (!space) name += *c;
        else if (!name.empty() && name.back() != ' ') name += ' ';
    }
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "Camera " + std::to_string(index + 1) : name;
}

namespace {

constexpr const char* kDeviceInput = "video4linux2";

void registerDevices() {
    static std::once_flag once;
    std::call_once(once, [] { avdevice_register_all(); });
}

// The capture devices as (name to show, name to open) pairs, in device order.
std::vector<std::pair<std::string, std::string>> devices() {
    registerDevices();
    std::vector<std::pair<std::string, std::string>> out;
    const AVInputFormat* input = av_find_input_format(kDeviceInput);
    AVDeviceInfoList* list = nullptr;
    if (!input || avdevice_list_input_sources(input, nullptr, nullptr, &list) < 0 || !list) return out;
    for (int i = 0; i < list->nb_devices; ++i) {
        const AVDeviceInfo* d = list->devices[i];
        out.emplace_back(cameraName(d->device_description, i), d->device_name ? d->device_name : "");
    }
    avdevice_free_list_devices(&list);
    return out;
}

int interrupted(void* opaque) { return static_cast<Camera::State*>(opaque)->stop.load() ? 1 : 0; }

void fail(Camera::State& st, const char* text) {
    std::lock_guard<std::mutex> g(st.lock);
    st.error = text;
}

// Reads, decodes and publishes frames until stop, an error or the end of the input.
void readFrames(Camera::State& st, AVFormatContext* fc, int stream, AVCodecContext* dec) {
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<uint8_t> bgrx, rgba;
    while (!st.stop) {
        const int r = av_read_frame(fc, pkt);
        if (r == AVERROR(EAGAIN)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        if (r == AVERROR_EOF) break;
        if (r < 0) {
            if (!st.stop) fail(st, "The camera stopped");
            break;
        }
        if (pkt->stream_index == stream && avcodec_send_packet(dec, pkt) >= 0) {
            while (!st.stop && avcodec_receive_frame(dec, frame) == 0) {
                const int w = frame->width, h = frame->height;
                sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGR0,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (!sws || w <= 0 || h <= 0) continue;
                bgrx.resize(static_cast<size_t>(w) * h * 4);
                uint8_t* planes[4] = {bgrx.data(), nullptr, nullptr, nullptr};
                const int strides[4] = {w * 4, 0, 0, 0};
                sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
                if (!bgrxToRgba(bgrx.data(), bgrx.size(), w * 4, w, h, rgba)) continue;
                std::lock_guard<std::mutex> g(st.lock);
                if (st.stop) break;  // a closed camera publishes nothing more
                st.frame.swap(rgba);
                st.w = w;
                st.h = h;
                ++st.serial;
            }
        }
        av_packet_unref(pkt);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
}

void captureLoop(std::shared_ptr<Camera::State> state, int index, std::string format, std::string url) {
    Camera::State& st = *state;
    registerDevices();
    if (url.empty()) {
        const auto found = devices();
        if (found.empty()) {
            fail(st, "No camera found");
        } else {
            url = found[index >= 0 && index < static_cast<int>(found.size()) ? index : 0].second;
            format = kDeviceInput;
        }
    }
    if (!url.empty()) {
        AVFormatContext* fc = avformat_alloc_context();
        fc->interrupt_callback = {interrupted, &st};
        AVCodecContext* dec = nullptr;
        int stream = -1;
        if (avformat_open_input(&fc, url.c_str(), av_find_input_format(format.c_str()), nullptr) < 0) {
            fail(st, "The camera is busy or blocked");  // fc is freed on failure
        } else if ((stream = av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0)) < 0) {
            fail(st, "Could not read from the camera");
        } else {
            const AVCodecParameters* par = fc->streams[stream]->codecpar;
            const AVCodec* codec = avcodec_find_decoder(par->codec_id);
            dec = codec ? avcodec_alloc_context3(codec) : nullptr;
            if (!dec || avcodec_parameters_to_context(dec, par) < 0 || avcodec_open2(dec, codec, nullptr) < 0)
                fail(st, "The camera's picture format is not supported");
            else
                readFrames(st, fc, stream, dec);
        }
        avcodec_free_context(&dec);
        avformat_close_input(&fc);
    }
    st.running = false;
    std::lock_guard<std::mutex> g(st.lock);
    st.finished = true;
    st.ended.notify_all();
}

}  // namespace

Camera::~Camera() { close(); }

std::vector<std::string> Camera::list() {
    // The listing opens the device nodes; it gets a thread of its own and is waited for.
    std::vector<std::string> names;
    std::thread([&names] {
        for (const auto& d : devices()) names.push_back(d.first);
    }).join();
    return names;
}

bool Camera::open(int index) { return start(index, "", ""); }

bool Camera::openInput(const std::string& format, const std::string& url) { return start(0, format, url); }

bool Camera::start(int index, const std::string& format, const std::string& url) {
    close();
    state_ = std::make_shared<State>();  // a fresh state: no error or frame of the previous opening
    thread_ = std::thread(captureLoop, state_, index, format, url);
    return true;
}

void Camera::close() {
    if (!thread_.joinable()) return;
    State& st = *state_;
    st.stop = true;
    bool done;
    {
        // The read in progress sees the stop through the interrupt callback; a device stalled
        // inside its driver may still keep it, and the interface never waits for that.
        std::unique_lock<std::mutex> g(st.lock);
        done = st.ended.wait_for(g, std::chrono::milliseconds(300), [&] { return st.finished; });
    }
    if (done)
        thread_.join();
    else
        thread_.detach();  // it holds its own reference to the state
    st.running = false;
}

bool Camera::isOpen() const { return state_ && state_->running; }

bool Camera::latest(std::vector<uint8_t>& pixels, int* w, int* h, uint64_t* serial) {
    if (!state_) return false;
    std::lock_guard<std::mutex> g(state_->lock);
    if (state_->serial == 0) return false;
    if (state_->serial != *serial) {
        pixels = state_->frame;
        *w = state_->w;
        *h = state_->h;
        *serial = state_->serial;
    }
    return true;
}

std::string Camera::error() const {
    if (!state_) return {};
    std::lock_guard<std::mutex> g(state_->lock);
    return state_->error;
}

}  // namespace zul
