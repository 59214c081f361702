// media/video_decode.cpp: everything of VideoPlayer that talks to the video library: the decode
// thread, which opens and probes the file within a time limit, hands its findings to the main
// thread, then reads, decodes and scales frames into the player's queue and resamples the sound
// into its SoundStream. The main-thread side is video_player.cpp.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/hwcontext.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

#include "core/media_file.h"
#include "core/paths.h"

#include "media/sound_output.h"
#include "media/video_player.h"

namespace zul {

namespace {

void quietLibraryLogs() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

constexpr const char* kNotAVideoMessage = "This is not a video the program can read";
constexpr const char* kNothingDecodedMessage = "Nothing in this video could be decoded";
constexpr const char* kSoundOnlyMessage = "This file holds only sound: the program plays sound with a video's picture only";
constexpr const char* kUnsupportedMessage = "This video format is not supported";

// Files that a container names (playlists, references to other files) are never opened.
int refuseNamedFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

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

// The decode thread's state; everything here belongs to that thread.
struct VideoDecoder {
    VideoPlayer& p;
    int fd = -1;
    AVIOContext* io = nullptr;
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
    int outWidth = 0, outHeight = 0;  // the frames handed over
    std::vector<std::pair<int, int>> statedSizes;  // each stream's picture size as the container states it
    bool decodedAny = false;       // a picture came out of the decoder since opening
    // Opening and probing end at `deadline`; every call into the library ends once stop_ is set.
    bool probing = false;
    bool timedOut = false;
    std::chrono::steady_clock::time_point deadline;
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
        avformat_close_input(&fmt);  // leaves our own reader alone
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        if (fd >= 0) close(fd);
    }

    static int interrupted(void* self) {
        auto* d = static_cast<VideoDecoder*>(self);
        if (d->p.stop_) return 1;
        if (d->probing && std::chrono::steady_clock::now() > d->deadline) d->timedOut = true;
        return d->timedOut ? 1 : 0;
    }
    // The library reads the file through a descriptor of ours (opened by openMediaFile, so a FIFO
    // or a device never gets that far) and never through a protocol of its own: no network
    // address, pipe or "concat:" of a show file or a drop is ever followed. Every read first asks
    // whether to give up, so a file that keeps the library busy ends at the time limit.
    static int readFromFile(void* self, uint8_t* buf, int size) {
        auto* d = static_cast<VideoDecoder*>(self);
        if (interrupted(self)) return AVERROR_EXIT;
        for (;;) {
            const ssize_t n = read(d->fd, buf, static_cast<size_t>(size));
            if (n > 0) return static_cast<int>(n);
            if (n == 0) return AVERROR_EOF;
            if (errno != EINTR) return AVERROR(errno);
        }
    }
    static int64_t seekInFile(void* self, int64_t offset, int whence) {
        const int fd = static_cast<VideoDecoder*>(self)->fd;
        if (whence == AVSEEK_SIZE) {
            struct stat st {};
            return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : AVERROR(errno);
        }
        const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
    }

    bool setUp(std::string* why);
    bool openFile(std::string* why);
    void setUpSound();
    void loop();
    void seek(double target);
    void receiveVideo();
    void convert(AVFrame* f);
    void decodeSound(const AVPacket* pkt);
    bool soundWanted() const {
        return audio && p.sound_ && p.sound_->gain.load(std::memory_order_relaxed) > kSilentGain && soundDeviceOk();
    }
};

// Opens the file and reads enough of it to know its streams, within the time limit.
bool VideoDecoder::openFile(std::string* why) {
    fd = openMediaFile(p.path, why);
    if (fd < 0) return false;
    constexpr int kBufferBytes = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    if (buffer) io = avio_alloc_context(buffer, kBufferBytes, 0, this, readFromFile, nullptr, seekInFile);
    if (!io) av_free(buffer);
    fmt = avformat_alloc_context();
    if (!io || !fmt) {
        *why = kCouldNotOpenMessage;
        return false;
    }
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    fmt->io_open = refuseNamedFiles;
    fmt->interrupt_callback = {&VideoDecoder::interrupted, this};
    const std::string tooSlow = "Opening this video took longer than " +
                                std::to_string(static_cast<int>(p.openLimit + 0.5)) + " s, so it was given up";
    probing = true;
    deadline = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(p.openLimit));
    if (avformat_open_input(&fmt, p.path.c_str(), nullptr, nullptr) < 0) {  // frees fmt on failure
        *why = timedOut ? tooSlow : kNotAVideoMessage;
        return false;
    }
    // The size the container states, before probing: a stream whose first picture is refused
    // for its size may come out of probing without any.
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        statedSizes.push_back({fmt->streams[i]->codecpar->width, fmt->streams[i]->codecpar->height});
    // Probing decodes a little of every stream: none may decode a frame beyond the size limit.
    std::vector<AVDictionary*> options(fmt->nb_streams, nullptr);
    for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", p.maxPixels, 0);
    avformat_find_stream_info(fmt, options.data());
    for (AVDictionary*& o : options) av_dict_free(&o);
    probing = false;
    if (timedOut) {
        *why = tooSlow;
        return false;
    }
    return true;
}

bool VideoDecoder::setUp(std::string* why) {
    quietLibraryLogs();
    frame = av_frame_alloc();
    systemFrame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!frame || !systemFrame || !packet) {
        *why = kCouldNotOpenMessage;
        return false;
    }
    if (!openFile(why)) return false;
    const AVCodec* decoder = nullptr;
    videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (videoIndex == AVERROR_DECODER_NOT_FOUND || (videoIndex >= 0 && !decoder)) {
        *why = kUnsupportedMessage;
        return false;
    }
    if (videoIndex < 0) {
        const bool sound = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
        *why = sound ? kSoundOnlyMessage : kNothingDecodedMessage;
        return false;
    }
    const AVStream* st = fmt->streams[videoIndex];
    const int64_t w = st->codecpar->width, h = st->codecpar->height;
    const auto stated = static_cast<size_t>(videoIndex) < statedSizes.size() ? statedSizes[videoIndex]
                                                                              : std::pair<int, int>{0, 0};
    if (int64_t{stated.first} * stated.second > std::max(p.maxPixels, w * h)) {
        *why = tooManyPixelsMessage("video", stated.first, stated.second, p.maxPixels);
        return false;
    }
    if (w * h > p.maxPixels) {
        *why = tooManyPixelsMessage("video", w, h, p.maxPixels);
        return false;
    }
    if (w <= 0 || h <= 0) {  // probing could not decode a single picture to learn its size
        *why = kNothingDecodedMessage;
        return false;
    }
    // Larger than the largest texture: scaled down to fit while converting, keeping the shape.
    outWidth = static_cast<int>(w);
    outHeight = static_cast<int>(h);
    if (p.maxSide > 0 && std::max(w, h) > p.maxSide) {
        const double f = static_cast<double>(p.maxSide) / static_cast<double>(std::max(w, h));
        outWidth = std::clamp(static_cast<int>(static_cast<double>(w) * f), 1, p.maxSide);
        outHeight = std::clamp(static_cast<int>(static_cast<double>(h) * f), 1, p.maxSide);
    }
    videoBase = st->time_base;
    videoStart = startOf(st);
    videoStartSeconds = videoStart * av_q2d(videoBase);
    const AVRational rate = av_guess_frame_rate(fmt, fmt->streams[videoIndex], nullptr);
    if (rate.num > 0 && rate.den > 0) frameStep = av_q2d(av_inv_q(rate));
    video = avcodec_alloc_context3(decoder);
    if (!video || avcodec_parameters_to_context(video, st->codecpar) < 0) {
        *why = kUnsupportedMessage;
        return false;
    }
    video->max_pixels = p.maxPixels;  // a stream whose pictures grow past the limit later stops there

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
    // Software: as many threads as the library sees fit, but one for very large pictures, where
    // each thread's frames would cost hundreds of megabytes.
    if (!hwDevice) video->thread_count = w * h > int64_t{4096} * 4096 ? 1 : 0;
    if (avcodec_open2(video, decoder, nullptr) < 0) {
        *why = kUnsupportedMessage;
        return false;
    }
    p.hardwareDecoding = hwDevice != nullptr;
    setUpSound();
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
                if (!decodedAny && !p.stop_) p.lateFailure_ = kNothingDecodedMessage;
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
        decodedAny = true;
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
    const int w = outWidth, h = outHeight;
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
        Probe found;
        found.ok = decoder.setUp(&found.failure);
        if (found.ok) {
            found.width = decoder.outWidth;
            found.height = decoder.outHeight;
            const AVStream* st = decoder.fmt->streams[decoder.videoIndex];
            if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
                found.duration = st->duration * av_q2d(st->time_base);
            else if (decoder.fmt->duration != AV_NOPTS_VALUE && decoder.fmt->duration > 0)
                found.duration = decoder.fmt->duration / double(AV_TIME_BASE);
            found.hasSound = decoder.audio != nullptr;
            found.codecName = decoder.video->codec->name;
        }
        found.done = true;
        bool go = false;
        {
            std::unique_lock lk(lock_);
            probe_ = found;
            wake_.notify_all();
            // The main thread makes the sound stream when it takes the probe; until then nothing
            // is decoded.
            if (found.ok) wake_.wait(lk, [&] { return probeTaken_ || stop_; });
            go = found.ok && !stop_;
        }
        if (go) decoder.loop();
    }
    {
        std::lock_guard lk(lock_);
        decoderGone_ = true;
    }
    wake_.notify_all();
}

}  // namespace zul
