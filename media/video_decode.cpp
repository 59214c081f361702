// media/video_decode.cpp: everything of VideoPlayer that talks to the video library: probing a file
// in open() (main thread) and the decode thread, which reads, decodes and scales frames into the
// player's queue and resamples the sound into its SoundStream. The main-thread side is video_player.cpp.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <mutex>

#include "media/sound_output.h"
#include "media/video_player.h"

namespace zul {

namespace {

void quietLibraryLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// Paths from show files and drops name local files only: every other protocol of the library
// (network addresses, pipes, "concat:", ...) is refused, also for files that a container names.
int openLocalInput(const std::string& path, AVFormatContext** fmt) {
    AVDictionary* opts = nullptr;
    av_dict_set(&opts, "protocol_whitelist", "file", 0);
    const int r = avformat_open_input(fmt, path.c_str(), nullptr, &opts);
    av_dict_free(&opts);
    return r;
}

// A stream whose start time is unknown starts at 0.
int64_t startOf(const AVStream* st) { return st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time; }

// The frame's best-effort timestamp, else its presentation timestamp; AV_NOPTS_VALUE when none.
int64_t stampOf(const AVFrame* f) {
    return f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
}

AVPixelFormat pickVaapi(AVCodecContext*, const AVPixelFormat* offered) {
    for (const AVPixelFormat* p = offered; *p != AV_PIX_FMT_NONE; ++p)
        if (*p == AV_PIX_FMT_VAAPI) return *p;
    return offered[0];
}

}  // namespace

bool VideoPlayer::open(const std::string& file, std::string* err) {
    quietLibraryLogs();
    path = file;
    auto fail = [&](const char* text) {
        if (err) *err = text;
        return false;
    };
    AVFormatContext* fmt = nullptr;
    if (openLocalInput(file, &fmt) < 0) return fail("Could not open the file");
    avformat_find_stream_info(fmt, nullptr);
    const int vs = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (vs < 0) {
        avformat_close_input(&fmt);
        return fail("No video in this file");
    }
    const AVStream* st = fmt->streams[vs];
    width = st->codecpar->width;
    height = st->codecpar->height;
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        duration = st->duration * av_q2d(st->time_base);
    else if (fmt->duration != AV_NOPTS_VALUE && fmt->duration > 0)
        duration = fmt->duration / double(AV_TIME_BASE);
    else
        duration = 0;
    const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
    codecName = decoder ? decoder->name : "unknown";
    const int as = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, vs, nullptr, 0);
    hasSound = as >= 0 && avcodec_find_decoder(fmt->streams[as]->codecpar->codec_id) != nullptr;
    avformat_close_input(&fmt);
    if (!decoder || width <= 0 || height <= 0) return fail("This video format is not supported");

    if (hasSound) {
        sound_ = std::make_shared<SoundStream>(3.0);
        sound_->gain = soundGain;  // a level given before opening counts from the first packet
        soundAttach(sound_);
    }
    thread_ = std::thread([this] { run(); });
    return true;
}

// The decode thread's state; everything here belongs to that thread.
struct VideoDecoder {
    VideoPlayer& p;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVBufferRef* hwDevice = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* systemFrame = nullptr;  // a hardware frame copied to memory
    AVPacket* packet = nullptr;
    int videoIndex = -1, audioIndex = -1;
    AVRational videoBase{1, 1}, audioBase{1, 1};
    int64_t videoStart = 0;        // stream time base units
    double videoStartSeconds = 0;
    double skipUntil = -1;         // frames (and sound) before this media time are dropped after a seek
    double frameStep = 0.04;       // seconds per frame, from the stream's frame rate
    double nextUnstamped = 0;      // the time given to a frame without a timestamp
    std::vector<float> pcm;        // resampled sound of one frame, interleaved stereo

    explicit VideoDecoder(VideoPlayer& player) : p(player) {}
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    ~VideoDecoder() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_frame_free(&systemFrame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_buffer_unref(&hwDevice);
        avformat_close_input(&fmt);
    }

    bool setUp();
    void setUpSound();
    void loop();
    void seek(double target);
    void receiveVideo();
    void convert(AVFrame* f);
    void decodeSound(const AVPacket* pkt);
    bool soundWanted() const {
        return audio && p.sound_->gain.load(std::memory_order_relaxed) > kSilentGain && soundDeviceOk();
    }
};

bool VideoDecoder::setUp() {
    frame = av_frame_alloc();
    systemFrame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !systemFrame || !packet || openLocalInput(p.path, &fmt) < 0) return false;
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* decoder = nullptr;
    videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (videoIndex < 0 || !decoder) return false;
    const AVStream* st = fmt->streams[videoIndex];
    videoBase = st->time_base;
    videoStart = startOf(st);
    videoStartSeconds = videoStart * av_q2d(videoBase);
    const AVRational rate = av_guess_frame_rate(fmt, fmt->streams[videoIndex], nullptr);
    if (rate.num > 0 && rate.den > 0) frameStep = av_q2d(av_inv_q(rate));
    video = avcodec_alloc_context3(decoder);
    if (!video || avcodec_parameters_to_context(video, st->codecpar) < 0) return false;

    for (int i = 0;; ++i) {
        const AVCodecHWConfig* config = avcodec_get_hw_config(decoder, i);
        if (!config) break;
        if (!(config->methods & AV_CODEC_HW_CONFIG_METHOD_HW_DEVICE_CTX) ||
            config->device_type != AV_HWDEVICE_TYPE_VAAPI)
            continue;
        if (av_hwdevice_ctx_create(&hwDevice, AV_HWDEVICE_TYPE_VAAPI, nullptr, nullptr, 0) >= 0) {
            video->hw_device_ctx = av_buffer_ref(hwDevice);
            video->get_format = pickVaapi;
        }
        break;
    }
    if (!hwDevice) video->thread_count = 0;  // software: as many threads as the library sees fit
    if (avcodec_open2(video, decoder, nullptr) < 0) return false;
    p.hardwareDecoding = hwDevice != nullptr;
    if (p.sound_) setUpSound();
    return true;
}

// Any failure here leaves the video without sound.
void VideoDecoder::setUpSound() {
    const AVCodec* decoder = nullptr;
    audioIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, videoIndex, &decoder, 0);
    bool ok = audioIndex >= 0 && decoder && (audio = avcodec_alloc_context3(decoder)) != nullptr &&
              avcodec_parameters_to_context(audio, fmt->streams[audioIndex]->codecpar) >= 0 &&
              avcodec_open2(audio, decoder, nullptr) >= 0;
    if (ok) {
        audioBase = fmt->streams[audioIndex]->time_base;
        if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&audio->ch_layout, audio->ch_layout.nb_channels);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        ok = swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, &audio->ch_layout,
                                 audio->sample_fmt, audio->sample_rate, 0, nullptr) >= 0 &&
             swr_init(resampler) >= 0;
    }
    if (!ok) {
        avcodec_free_context(&audio);
        swr_free(&resampler);
        audioIndex = -1;
    }
}

void VideoDecoder::loop() {
    while (!p.stop_) {
        std::unique_lock lk(p.lock_);
        if (p.seekRequested_) {
            p.seekRequested_ = false;
            ++p.generation_;
            p.atEnd_ = false;
            for (VideoPlayer::Frame& f : p.queue_) p.freeBuffers_.push_back(std::move(f.pixels));
            p.queue_.clear();
            const double target = p.seekTarget_;
            lk.unlock();
            p.wake_.notify_all();  // a repeatable update may wait for the seek to be taken
            seek(target);
            continue;
        }
        if (p.atEnd_) {
            p.wake_.wait(lk, [&] { return p.seekRequested_ || p.stop_; });
            continue;
        }
        lk.unlock();
        if (av_read_frame(fmt, packet) < 0) {  // end of file or a read error: drain the decoder
            avcodec_send_packet(video, nullptr);
            receiveVideo();
            {
                std::lock_guard g(p.lock_);
                p.atEnd_ = true;
            }
            if (p.sound_) p.sound_->ended = true;
            p.wake_.notify_all();
            continue;
        }
        if (packet->stream_index == videoIndex) {
            if (avcodec_send_packet(video, packet) >= 0) receiveVideo();
        } else if (packet->stream_index == audioIndex && soundWanted()) {
            decodeSound(packet);
        }
        av_packet_unref(packet);
    }
}

void VideoDecoder::seek(double target) {
    const int64_t ts = videoStart + static_cast<int64_t>(target / av_q2d(videoBase));
    if (av_seek_frame(fmt, videoIndex, ts, AVSEEK_FLAG_BACKWARD) < 0 && target <= 0.001)
        av_seek_frame(fmt, -1, 0, AVSEEK_FLAG_BYTE);  // streams without an index restart from byte 0
    avcodec_flush_buffers(video);
    if (audio) {
        avcodec_flush_buffers(audio);
        swr_init(resampler);
    }
    if (p.sound_) {
        p.sound_->flush();
        p.sound_->ended = false;
    }
    skipUntil = target > 0.001 ? target : -1;
    nextUnstamped = target;
}

void VideoDecoder::receiveVideo() {
    while (!p.stop_ && avcodec_receive_frame(video, frame) == 0) {
        convert(frame);
        av_frame_unref(frame);
    }
}

void VideoDecoder::convert(AVFrame* f) {
    // A stream without timestamps (a raw elementary stream) plays at its frame rate.
    const int64_t stamp = stampOf(f);
    const double time = stamp == AV_NOPTS_VALUE ? nextUnstamped : stamp * av_q2d(videoBase) - videoStartSeconds;
    nextUnstamped = time + frameStep;
    if (time < skipUntil - 0.001) return;  // between the key frame and the seek target
    AVFrame* src = f;
    if (f->format == AV_PIX_FMT_VAAPI) {
        av_frame_unref(systemFrame);
        if (av_hwframe_transfer_data(systemFrame, f, 0) < 0) return;
        src = systemFrame;
    }
    const int w = p.width, h = p.height;
    scaler = sws_getCachedContext(scaler, src->width, src->height, static_cast<AVPixelFormat>(src->format), w, h,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return;

    std::vector<uint8_t> pixels;
    {
        std::unique_lock lk(p.lock_);
        p.wake_.wait(lk, [&] { return p.queue_.size() <= 3 || p.seekRequested_ || p.stop_; });
        if (p.stop_ || p.seekRequested_) return;
        if (!p.freeBuffers_.empty()) {
            pixels = std::move(p.freeBuffers_.back());
            p.freeBuffers_.pop_back();
        }
    }
    pixels.resize(static_cast<size_t>(w) * h * 4);
    uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
    const int stride[4] = {w * 4, 0, 0, 0};
    sws_scale(scaler, src->data, src->linesize, 0, src->height, dst, stride);
    {
        std::lock_guard lk(p.lock_);
        p.queue_.push_back({time, p.generation_, std::move(pixels)});
    }
    p.wake_.notify_all();  // a repeatable update may wait for this frame
}

void VideoDecoder::decodeSound(const AVPacket* pkt) {
    if (avcodec_send_packet(audio, pkt) < 0) return;
    SoundStream& sound = *p.sound_;
    while (!p.stop_ && avcodec_receive_frame(audio, frame) == 0) {
        const int64_t stamp = stampOf(frame);
        const double time = stamp == AV_NOPTS_VALUE ? -1 : stamp * av_q2d(audioBase) - videoStartSeconds;
        const int room = swr_get_out_samples(resampler, frame->nb_samples);
        pcm.resize(static_cast<size_t>(std::max(room, 0)) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data());
        const int n = room > 0 ? swr_convert(resampler, &out, room, const_cast<const uint8_t**>(frame->extended_data),
                                             frame->nb_samples)
                               : 0;
        av_frame_unref(frame);
        if (n <= 0 || (time >= 0 && time < skipUntil - 0.05)) continue;
        // Wait for room only while the output drains the stream; without a working output the
        // sound is dropped instead, so the picture never waits for it.
        bool dropped = false;
        while (!dropped && sound.gain.load(std::memory_order_relaxed) > kSilentGain && sound.space() < n &&
               soundDraining()) {
            {
                std::lock_guard lk(p.lock_);
                dropped = p.seekRequested_;
            }
            if (p.stop_) return;
            if (!dropped) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        if (!dropped && sound.gain.load(std::memory_order_relaxed) > kSilentGain) sound.push(pcm.data(), n, time);
    }
}

void VideoPlayer::run() {
    {
        VideoDecoder decoder(*this);
        if (decoder.setUp()) decoder.loop();
    }
    {
        std::lock_guard lk(lock_);
        decoderGone_ = true;
    }
    wake_.notify_all();
}

}  // namespace zul
