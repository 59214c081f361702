// media/video_encoder.cpp: see video_encoder.h. The caller's thread copies pictures into the queue
// and sound into a ring; the encoder's thread converts (swscale, swresample), encodes and writes
// through an I/O context of ours onto a RecordFile, so that a full disk is met with the room set
// aside and the container can still be finished.
//
// --- Formats and encoders
// --- Setting up the file and the streams
// --- The encoder's thread
// --- The caller's side
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "media/record_file.h"
#include "media/sound_output.h"
#include "media/video_encoder.h"

namespace zul {

// --- Formats and encoders

namespace {

// The container, picture encoder and sound encoder names handed to the library for one
// VideoFormat.
struct FormatParts {
    const char* container;
    const char* video;
    const char* audio;
};

// MkvFfv1 maps to matroska, ffv1 and flac; every other format maps to mp4, libx264 and aac.
FormatParts partsOf(VideoFormat f) {
    return f == VideoFormat::MkvFfv1 ? FormatParts{"matroska", "ffv1", "flac"} : FormatParts{"mp4", "libx264", "aac"};
}

// Holds one encoder name that findEncoder reports as absent, as set by pretendEncoderMissing;
// gMissing is read and written only under this lock.
std::mutex gMissingLock;
std::string gMissing;

// Returns nullptr for the pretended-missing name without asking the library; otherwise returns
// whatever encoder the library has under that name.
const AVCodec* findEncoder(const char* name) {
    {
        std::lock_guard lk(gMissingLock);
        if (gMissing == name) return nullptr;
    }
    return avcodec_find_encoder_by_name(name);
}

VideoFormat otherFormat(VideoFormat f) {
    return f == VideoFormat::Mp4H264 ? VideoFormat::MkvFfv1 : VideoFormat::Mp4H264;
}

// A dot counts as an extension only if it lies after the last slash and is not the first character
// of the file name. So "clip.mkv" becomes "clip.mp4", but "/rec/.take" becomes "/rec/.take.mp4".
std::string withExtension(const std::string& path, VideoFormat f) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExt ? path.substr(0, dot) : path) + formatExtension(f);
}

std::string libraryError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// "1:05" for 65 seconds.
std::string clockText(double seconds) {
    // Negative times count as 0, and the value is rounded to whole seconds. Minutes are not
    // wrapped into hours: 3725.4 s gives "62:05".
    const long s = std::lround(std::max(seconds, 0.0));
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

constexpr int kQueuePictures = 3;
// The ring holds four seconds of stereo frames. The caller can run at most this far ahead of what
// the thread has encoded before pushSound drops blocks.
constexpr int64_t kRingFrames = int64_t(kSoundRate) * 4;  // sound the thread may fall behind by
// With kJoinFrames = kSoundRate / 50, a block that starts within 20 ms of the end of the ring is
// placed right at that end, instead of leaving a gap or an overlap.
constexpr int64_t kJoinFrames = kSoundRate / 50;          // 20 ms: closer blocks are joined
constexpr double kSoundLagSeconds = 0.5;  // sound this far behind the pictures is taken as silence

}  // namespace

const char* formatLabel(VideoFormat f) {
    return f == VideoFormat::MkvFfv1 ? "MKV (FFV1, lossless)" : "MP4 (H.264)";
}

const char* formatExtension(VideoFormat f) { return f == VideoFormat::MkvFfv1 ? ".mkv" : ".mp4"; }

VideoFormat formatForPath(const std::string& path) {
    // Only the last four characters are compared, ignoring case. So "a.MKV" is MkvFfv1, while
    // "a.mp4", "a.webm" and anything shorter than four characters get Mp4H264.
    if (path.size() < 4) return VideoFormat::Mp4H264;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".mkv" ? VideoFormat::MkvFfv1 : VideoFormat::Mp4H264;
}

bool formatAvailable(VideoFormat f) {
    const FormatParts p = partsOf(f);
    // A format is usable only if its picture encoder, its sound encoder and its container are all
    // present. open() relies on this to choose a fallback format.
    return findEncoder(p.video) && findEncoder(p.audio) && av_guess_format(p.container, nullptr, nullptr);
}

void pretendEncoderMissing(const std::string& name) {
    std::lock_guard lk(gMissingLock);
    gMissing = name;
}

// --- Setting up the file and the streams

struct VideoEncoder::Impl {
    EncoderSettings s;
    std::string note;

    // The thread's, once started.
    RecordFile file;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vc = nullptr;
    AVCodecContext* ac = nullptr;
    AVStream* vs = nullptr;
    AVStream* as = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVFrame* vframe = nullptr;
    AVFrame* aframe = nullptr;
    AVPacket* packet = nullptr;
    // Frames per sound frame sent to the encoder. It comes from the encoder's frame_size once
    // sound is set up, or stays 1024 when the encoder states none.
    int soundChunk = 1024;              // frames per sound packet
    std::vector<float> soundOut;        // a chunk taken from the ring
    int64_t soundEncoded = 0;           // frames of sound encoded
    // The highest picture index sent to the encoder. Pictures at or below it are skipped, and it
    // sets the recording's length and the end of its sound.
    int64_t lastEncodedIndex = -1;
    // Becomes true after the first failed muxer write and never goes back to false. From then on
    // packets are still drained but dropped, and run() ends the recording.
    bool writeFailed = false;

    // The hand-over, under `lock`.
    struct Picture {
        std::vector<uint8_t> pixels;
        int64_t index = 0;
        bool bottomUp = false;
    };
    mutable std::mutex lock;
    std::condition_variable wake;   // the thread: work or the end
    std::condition_variable freed;  // the caller: a buffer is free again
    std::deque<Picture> queue;
    std::vector<std::vector<uint8_t>> freeBuffers;
    bool finishing = false;
    // A circular buffer of interleaved stereo frames. Frame position k lives at index (k %
    // kRingFrames) * 2. soundWritten - soundTaken never exceeds kRingFrames, because both
    // fillSilence and pushSound check the room first.
    std::vector<float> ring;  // kRingFrames stereo frames
    int64_t soundWritten = 0, soundTaken = 0;  // frame positions from the start of the recording
    std::string failure;

    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<int64_t> written{0}, dropped{0};
    // Only the caller's thread touches this, so it needs no lock. pushFrame refuses any index that
    // is not above it.
    int64_t lastIndex = -1;  // the caller's
    bool opened = false, finished = false;
    bool finishedOk = true;
    std::string finishError;

    ~Impl() { release(); }

    // fmt is freed with avformat_free_context and the I/O context is freed by hand, because the
    // output goes through our own I/O context. Every pointer is reset, so release() may be called
    // twice: from open() on failure, from finish(), and from the destructor.
    void release() {
        sws_freeContext(sws);
        sws = nullptr;
        swr_free(&swr);
        av_frame_free(&vframe);
        av_frame_free(&aframe);
        av_packet_free(&packet);
        avcodec_free_context(&vc);
        avcodec_free_context(&ac);
        if (fmt) {
            if (fmt->pb) {
                av_freep(&fmt->pb->buffer);
                avio_context_free(&fmt->pb);
            }
            avformat_free_context(fmt);
            fmt = nullptr;
        }
    }

    // Reports the full size on success. On failure it reports errno, or EIO when errno is 0, so
    // that the muxer marks the I/O context as failed.
    static int writePacket(void* opaque, uint8_t* data, int size) {
        RecordFile& f = static_cast<Impl*>(opaque)->file;
        if (writeRecordFile(f, data, static_cast<size_t>(size))) return size;
        return AVERROR(errno ? errno : EIO);
    }
    static int64_t seekFile(void* opaque, int64_t offset, int whence) {
        RecordFile& f = static_cast<Impl*>(opaque)->file;
        // Reports the file's size by seeking to its end, then puts the write position back where
        // it was.
        if (whence == AVSEEK_SIZE) {
            const int64_t here = seekRecordFile(f, 0, SEEK_CUR);
            const int64_t end = seekRecordFile(f, 0, SEEK_END);
            seekRecordFile(f, here, SEEK_SET);
            return end;
        }
        const int64_t r = seekRecordFile(f, offset, whence & ~AVSEEK_FORCE);
        return r < 0 ? AVERROR(errno) : r;
    }

    bool setUpVideo(std::string* err);
    bool setUpSound(std::string* err);
    bool setUp(std::string* err);
    void run();
    bool writePackets(AVCodecContext* c, AVStream* st);
    void encodePicture(const Picture& p);
    void encodeSound(int64_t upTo, bool end);
    void fillSilence(int64_t upTo);
    void endFile();
};

bool VideoEncoder::Impl::setUpVideo(std::string* err) {
    const FormatParts parts = partsOf(s.format);
    const AVCodec* codec = findEncoder(parts.video);
    vc = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!vc) {
        *err = std::string("The video library has no ") + parts.video + " encoder";
        return false;
    }
    const bool h264 = s.format == VideoFormat::Mp4H264;
    // The x264 encoder is given YUV 4:2:0, which needs even sizes, so odd sizes are rounded down:
    // 1281 x 721 encodes as 1280 x 720. The scaler then maps the whole input onto that size.
    vc->width = h264 ? s.width & ~1 : s.width;
    vc->height = h264 ? s.height & ~1 : s.height;
    vc->time_base = AVRational{1, s.fps};
    vc->framerate = AVRational{s.fps, 1};
    if (h264) {
        vc->pix_fmt = AV_PIX_FMT_YUV420P;
        // One key frame every two seconds of pictures. The CRF value is clamped to the 0..51
        // range: a quality of 60 encodes as 51.
        vc->gop_size = s.fps * 2;
        vc->color_range = AVCOL_RANGE_MPEG;
        vc->colorspace = AVCOL_SPC_BT709;
        vc->color_primaries = AVCOL_PRI_BT709;
        vc->color_trc = AVCOL_TRC_BT709;
        av_opt_set(vc->priv_data, "preset", "fast", 0);
        av_opt_set_double(vc->priv_data, "crf", std::clamp(s.quality, 0, 51), 0);
    } else {
        // Lossless RGB: the pictures come back exactly as they were handed over.
        vc->pix_fmt = AV_PIX_FMT_NONE;
        // The preferred formats are tried in order, and the first one the encoder offers wins. If
        // it offers none of them, its own first format is used instead, or BGRA when it lists
        // none.
        for (AVPixelFormat want : {AV_PIX_FMT_BGR0, AV_PIX_FMT_BGRA, AV_PIX_FMT_GBRP})
            for (const AVPixelFormat* p = codec->pix_fmts; p && *p != AV_PIX_FMT_NONE && vc->pix_fmt == AV_PIX_FMT_NONE; ++p)
                if (*p == want) vc->pix_fmt = want;
        if (vc->pix_fmt == AV_PIX_FMT_NONE) vc->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_BGRA;
        vc->level = 3;
        vc->slices = 4;
        vc->thread_count = 2;
        av_opt_set_int(vc->priv_data, "slicecrc", 1, 0);
    }
    // The global-header flag must be set before avcodec_open2. Only then does the encoder put its
    // headers in extradata, which avcodec_parameters_from_context later copies into the stream.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) vc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(vc, codec, nullptr);
    if (r < 0) {
        *err = std::string("Could not start the ") + parts.video + " encoder: " + libraryError(r);
        return false;
    }
    vs = avformat_new_stream(fmt, nullptr);
    if (!vs || avcodec_parameters_from_context(vs->codecpar, vc) < 0) {
        *err = "Could not add the picture to the file";
        return false;
    }
    vs->time_base = vc->time_base;
    vs->avg_frame_rate = vc->framerate;
    vframe = av_frame_alloc();
    vframe->format = vc->pix_fmt;
    vframe->width = vc->width;
    vframe->height = vc->height;
    if (av_frame_get_buffer(vframe, 0) < 0) {
        *err = "Out of memory for the pictures";
        return false;
    }
    // The scaler reads the caller's full s.width x s.height RGBA and writes the encoder's size and
    // format. It is made once here and reused for every picture.
    sws = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, vc->width, vc->height, vc->pix_fmt,
                         SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!sws) {
        *err = "Could not set up the picture conversion";
        return false;
    }
    if (h264) {
        // Full-range RGB in, limited-range BT.709 out, as the stream says.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        // The table selects BT.709 for both sides. The source range is full (1) and the
        // destination range is limited (0). Brightness is 0, and contrast and saturation are 1 <<
        // 16, which is 1.0 in 16.16 fixed point.
        sws_setColorspaceDetails(sws, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
    }
    return true;
}

bool VideoEncoder::Impl::setUpSound(std::string* err) {
    const FormatParts parts = partsOf(s.format);
    const AVCodec* codec = findEncoder(parts.audio);
    ac = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ac) {
        *err = std::string("The video library has no ") + parts.audio + " encoder";
        return false;
    }
    const AVSampleFormat preferred = s.format == VideoFormat::Mp4H264 ? AV_SAMPLE_FMT_FLTP : AV_SAMPLE_FMT_S16;
    // The encoder's first offered sample format is used unless it also offers the preferred one.
    // Planar float is preferred for AAC and 16-bit integer for FLAC.
    ac->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : preferred;
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == preferred) ac->sample_fmt = preferred;
    ac->sample_rate = kSoundRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&ac->ch_layout, &stereo);
    ac->time_base = AVRational{1, kSoundRate};
    if (s.format == VideoFormat::Mp4H264) ac->bit_rate = 192000;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ac->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int r = avcodec_open2(ac, codec, nullptr);
    if (r < 0) {
        *err = std::string("Could not start the ") + parts.audio + " encoder: " + libraryError(r);
        return false;
    }
    // soundChunk is read only after avcodec_open2, because that is when the encoder fills in
    // frame_size.
    soundChunk = ac->frame_size > 0 ? ac->frame_size : 1024;
    as = avformat_new_stream(fmt, nullptr);
    if (!as || avcodec_parameters_from_context(as->codecpar, ac) < 0) {
        *err = "Could not add the sound to the file";
        return false;
    }
    as->time_base = ac->time_base;
    aframe = av_frame_alloc();
    aframe->format = ac->sample_fmt;
    aframe->nb_samples = soundChunk;
    aframe->sample_rate = kSoundRate;
    av_channel_layout_copy(&aframe->ch_layout, &stereo);
    if (av_frame_get_buffer(aframe, 0) < 0) {
        *err = "Out of memory for the sound";
        return false;
    }
    // The rate and layout are the same on both sides. The resampler only turns interleaved float
    // stereo into the encoder's sample format.
    if (swr_alloc_set_opts2(&swr, &stereo, ac->sample_fmt, kSoundRate, &stereo, AV_SAMPLE_FMT_FLT, kSoundRate, 0,
                            nullptr) < 0 ||
        swr_init(swr) < 0) {
        *err = "Could not set up the sound conversion";
        return false;
    }
    soundOut.resize(static_cast<size_t>(soundChunk) * 2);
    ring.assign(static_cast<size_t>(kRingFrames) * 2, 0.0f);
    return true;
}

bool VideoEncoder::Impl::setUp(std::string* err) {
    const FormatParts parts = partsOf(s.format);
    // Everything up to writing the header is set up before the file is opened. A missing encoder
    // or a failure to start one therefore leaves no file on disk.
    if (avformat_alloc_output_context2(&fmt, nullptr, parts.container, s.path.c_str()) < 0 || !fmt) {
        *err = std::string("The video library cannot write ") + parts.container + " files";
        return false;
    }
    // The sound stream exists only when s.sound is set. Elsewhere, ac being null is what marks a
    // recording as silent.
    if (!setUpVideo(err) || (s.sound && !setUpSound(err))) return false;
    if (!openRecordFile(file, s.path, s.reserveBytes, err)) return false;
    constexpr int kBufferBytes = 1 << 16;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferBytes));
    // The write flag 1 and writePacket send every byte the muxer writes to the RecordFile, which
    // can report a full disk. Nothing of the library's own file access is used.
    fmt->pb = buffer ? avio_alloc_context(buffer, kBufferBytes, 1, this, nullptr, writePacket, seekFile) : nullptr;
    if (!fmt->pb) {
        av_free(buffer);
        *err = "Out of memory for the file";
    } else {
        // Marking the output seekable lets the muxer seek back through seekFile to rewrite what it
        // wrote earlier, as the MP4 muxer does when the file is finished.
        fmt->pb->seekable = AVIO_SEEKABLE_NORMAL;
        const int r = avformat_write_header(fmt, nullptr);
        if (r >= 0) {
            packet = av_packet_alloc();
            return true;
        }
        *err = "Could not write " + s.path + ": " +
               (file.diskFull ? std::string("the disk is full") : libraryError(r));
    }
    // Once the file exists, a failure removes it, so that a failed open leaves nothing on disk.
    closeRecordFile(file);
    unlink(s.path.c_str());
    return false;
}

// --- The encoder's thread

bool VideoEncoder::Impl::writePackets(AVCodecContext* c, AVStream* st) {
    while (avcodec_receive_packet(c, packet) == 0) {
        // The muxer may change a stream's time base during avformat_write_header. Packets are
        // therefore rescaled from the codec's base to whatever the stream ended up with.
        av_packet_rescale_ts(packet, c->time_base, st->time_base);
        packet->stream_index = st->index;
        if (!writeFailed && av_interleaved_write_frame(fmt, packet) < 0) writeFailed = true;
        av_packet_unref(packet);
    }
    return !writeFailed;
}

void VideoEncoder::Impl::encodePicture(const Picture& p) {
    if (p.index <= lastEncodedIndex || av_frame_make_writable(vframe) < 0) return;
    const int stride = s.width * 4;
    // Bottom-up pictures start at the last row and are read with a negative stride, so the scaler
    // flips them. For a height of 720 and a stride of 5120 bytes, reading starts at byte 719 *
    // 5120.
    const uint8_t* top = p.bottomUp ? p.pixels.data() + static_cast<size_t>(s.height - 1) * stride : p.pixels.data();
    const int srcStride[1] = {p.bottomUp ? -stride : stride};
    sws_scale(sws, &top, srcStride, 0, s.height, vframe->data, vframe->linesize);
    // The time base is 1/fps, so the index is the timestamp. A skipped index leaves a gap of that
    // many frame times in the file.
    vframe->pts = p.index;
    if (avcodec_send_frame(vc, vframe) < 0) return;
    lastEncodedIndex = p.index;
    writePackets(vc, vs);
    written.fetch_add(1);
}

// Encodes the sound in the ring up to frame position `upTo` (whole chunks, and a last short one
// at the `end`), called without the lock.
void VideoEncoder::Impl::encodeSound(int64_t upTo, bool end) {
    while (ac) {
        int n = 0;
        {
            std::lock_guard lk(lock);
            // Only sound up to upTo and up to what has been written is taken. For example, with
            // soundChunk 1024 and 1500 frames ready, one chunk goes out and the 476 left wait,
            // unless end is set, in which case they go out as a short last frame.
            const int64_t ready = std::min(soundWritten, upTo) - soundTaken;
            if (ready <= 0 || (ready < soundChunk && !end)) return;
            n = static_cast<int>(std::min<int64_t>(ready, soundChunk));
            // The frames are copied out under the lock, so pushSound can keep filling the ring
            // while the conversion and encoding run without it.
            for (int i = 0; i < n; ++i) {
                const size_t at = static_cast<size_t>((soundTaken + i) % kRingFrames) * 2;
                soundOut[2 * i] = ring[at];
                soundOut[2 * i + 1] = ring[at + 1];
            }
            soundTaken += n;
        }
        if (av_frame_make_writable(aframe) < 0) return;
        aframe->nb_samples = n;
        const uint8_t* in = reinterpret_cast<const uint8_t*>(soundOut.data());
        swr_convert(swr, aframe->data, n, &in, n);
        // Sound timestamps count the encoded frames in 1/kSoundRate units. So the track is
        // continuous, and gaps are filled with silence rather than timestamp jumps.
        aframe->pts = soundEncoded;
        soundEncoded += n;
        if (avcodec_send_frame(ac, aframe) >= 0) writePackets(ac, as);
    }
}

// Silence up to frame position `upTo` where no sound came (no sound device, or one that stopped),
// so the track keeps pace with the pictures. Under the lock.
void VideoEncoder::Impl::fillSilence(int64_t upTo) {
    // This stops when the ring is full. If the thread has fallen behind by a whole ring, the
    // silence falls short of upTo.
    while (soundWritten < upTo && soundWritten - soundTaken < kRingFrames) {
        const size_t at = static_cast<size_t>(soundWritten % kRingFrames) * 2;
        ring[at] = ring[at + 1] = 0;
        ++soundWritten;
    }
}

void VideoEncoder::Impl::run() {
    const double fps = s.fps;
    for (;;) {
        Picture p;
        bool taken = false, last = false;
        {
            std::unique_lock lk(lock);
            // The thread wakes for a picture, for the end, for a full disk, or when at least one
            // sound chunk is waiting in the ring.
            wake.wait(lk, [&] {
                return !queue.empty() || finishing || file.diskFull || (ac && soundWritten - soundTaken >= soundChunk);
            });
            // After a full disk or a failed write, queued pictures go back to the free buffers and
            // the loop ends. The file is then finished with what is already encoded.
            if (file.diskFull || writeFailed) {
                for (Picture& q : queue) freeBuffers.push_back(std::move(q.pixels));
                queue.clear();
                last = true;
            } else if (!queue.empty()) {
                p = std::move(queue.front());
                queue.pop_front();
                taken = true;
                // Silence is added only as far as half a second before this picture's time, to
                // leave room for sound that comes late. At 30 fps, picture 90 fills up to 2.5 s.
                if (ac) fillSilence(static_cast<int64_t>((p.index / fps - kSoundLagSeconds) * kSoundRate));
            } else {
                last = finishing;
            }
        }
        // This is notified both before and after encoding. The first wakes callers when a full
        // disk has freed the queued buffers; the second, once this picture's buffer is back.
        freed.notify_all();
        if (taken) {
            encodePicture(p);
            std::lock_guard lk(lock);
            freeBuffers.push_back(std::move(p.pixels));
        }
        freed.notify_all();
        if (last) break;
        // The sound keeps no further ahead of the pictures than they may lag behind it, so a
        // recording that stops early (a full disk) ends its sound with its pictures.
        encodeSound(static_cast<int64_t>(((lastEncodedIndex + 1) / fps + kSoundLagSeconds) * kSoundRate), false);
    }
    endFile();
}

void VideoEncoder::Impl::endFile() {
    // The sound ends with the pictures: silence where it falls short, cut where it runs on.
    const int64_t end = static_cast<int64_t>(std::llround((lastEncodedIndex + 1) * double(kSoundRate) / s.fps));
    if (ac) {
        {
            std::lock_guard lk(lock);
            fillSilence(end);
        }
        encodeSound(end, true);
        // A null frame flushes each encoder's delayed packets, sound before pictures. A null
        // packet to av_interleaved_write_frame then empties the muxer's interleaving queue before
        // the trailer.
        if (avcodec_send_frame(ac, nullptr) >= 0) writePackets(ac, as);
    }
    if (avcodec_send_frame(vc, nullptr) >= 0) writePackets(vc, vs);
    bool ok = !writeFailed;
    if (av_interleaved_write_frame(fmt, nullptr) < 0) ok = false;
    if (av_write_trailer(fmt) < 0) ok = false;
    avio_flush(fmt->pb);
    // A buffered write error can show up only after avio_flush, so the error is checked only after
    // flushing.
    if (fmt->pb->error < 0) ok = false;
    const bool full = file.diskFull;
    if (!closeRecordFile(file)) ok = false;
    const std::string length = clockText((lastEncodedIndex + 1) / double(s.fps));
    {
        std::lock_guard lk(lock);
        // A full disk still leaves a playable file when everything after it succeeded, thanks to
        // the room set aside. The message then gives the length that was kept.
        if (full && ok)
            failure = std::string(kRecordDiskFullMessage) + ": the recording stopped at " + length +
                      " and the file so far is kept";
        else if (full)
            failure = std::string(kRecordDiskFullMessage) + ": the recording could not be finished";
        else if (!ok)
            failure = "Writing the recording failed at " + length;
        // running is cleared under the lock, together with failure. A caller that sees running
        // false can therefore also read the final failure.
        running = false;
    }
    freed.notify_all();  // a caller waiting for a free buffer waits no more
}

// --- The caller's side

VideoEncoder::VideoEncoder() : impl_(std::make_unique<Impl>()) {}

// finish() joins the thread before impl_ is destroyed; the thread holds a reference to it.
VideoEncoder::~VideoEncoder() { finish(nullptr); }

bool VideoEncoder::open(const EncoderSettings& settings, std::string* err) {
    std::string ignored;
    if (!err) err = &ignored;
    // Any earlier recording is finished and joined before its Impl is replaced. The lambda below
    // captures a reference, which stays valid only until the next open() or destruction.
    finish(nullptr);
    impl_ = std::make_unique<Impl>();
    Impl& m = *impl_;
    m.s = settings;
    if (m.s.width < 2 || m.s.height < 2 || m.s.width > 16384 || m.s.height > 16384) {
        *err = "The picture size " + std::to_string(m.s.width) + " x " + std::to_string(m.s.height) +
               " cannot be recorded";
        return false;
    }
    // The frame rate is clamped to 1..240, which also keeps the divisions by fps in run() and
    // endFile() away from zero.
    m.s.fps = std::clamp(m.s.fps, 1, 240);
    av_log_set_level(AV_LOG_FATAL);
    if (!formatAvailable(m.s.format)) {
        const VideoFormat other = otherFormat(m.s.format);
        if (!formatAvailable(other)) {
            *err = "This build of the video library cannot write MP4 (H.264) or MKV (FFV1) videos";
            return false;
        }
        m.note = std::string("This build of the video library cannot write ") + formatLabel(m.s.format) +
                 ": recording " + formatLabel(other) + " instead";
        m.s.format = other;
        // Only the extension is changed to match the fallback format; the note tells the caller of
        // the switch.
        m.s.path = withExtension(m.s.path, other);
    }
    if (!m.setUp(err)) {
        m.release();
        return false;
    }
    // Three buffers of width * height * 4 bytes each. Once the thread holds all of them, pushFrame
    // waits or drops pictures.
    for (int i = 0; i < kQueuePictures; ++i)
        m.freeBuffers.emplace_back(static_cast<size_t>(m.s.width) * m.s.height * 4);
    m.opened = true;
    // running is set before the thread starts, so pushFrame and pushSound accept data as soon as
    // open() returns.
    m.running = true;
    m.thread = std::thread([&m] { m.run(); });
    return true;
}

const EncoderSettings& VideoEncoder::settings() const { return impl_->s; }
const std::string& VideoEncoder::note() const { return impl_->note; }

bool VideoEncoder::pushFrame(const uint8_t* rgba, bool bottomUp, int64_t index, bool wait) {
    Impl& m = *impl_;
    if (!m.running || index <= m.lastIndex) return false;
    std::vector<uint8_t> buffer;
    {
        std::unique_lock lk(m.lock);
        // With wait set, this blocks until a buffer is free or the encoder has stopped. Otherwise
        // a picture arriving with no free buffer is counted as dropped.
        if (wait) m.freed.wait(lk, [&] { return !m.freeBuffers.empty() || !m.running; });
        if (m.freeBuffers.empty()) {
            m.dropped.fetch_add(1);
            return false;
        }
        buffer = std::move(m.freeBuffers.back());
        m.freeBuffers.pop_back();
    }
    // The copy is made outside the lock. rgba must hold width * height * 4 bytes, the size of
    // every buffer.
    std::memcpy(buffer.data(), rgba, buffer.size());
    m.lastIndex = index;
    {
        std::lock_guard lk(m.lock);
        m.queue.push_back({std::move(buffer), index, bottomUp});
    }
    m.wake.notify_one();
    return true;
}

void VideoEncoder::countDropped(int frames) { impl_->dropped.fetch_add(std::max(frames, 0)); }

void VideoEncoder::pushSound(const float* stereo, int frames, double time) {
    Impl& m = *impl_;
    if (!m.running || !m.ac || frames <= 0) return;
    // The time is turned into a frame position from the start of the recording, for example 1.5 s
    // becomes 1.5 * kSoundRate.
    int64_t at = std::llround(time * kSoundRate);
    bool ready = false;
    {
        std::lock_guard lk(m.lock);
        if (std::llabs(at - m.soundWritten) <= kJoinFrames) at = m.soundWritten;
        if (at < m.soundWritten) {  // an overlap: only what is new
            // When the block overlaps sound already written, its first frames are skipped. A block
            // lying wholly in the past is left with no frames and is dropped by the next check.
            const int64_t skip = std::min<int64_t>(m.soundWritten - at, frames);
            stereo += 2 * skip;
            frames -= static_cast<int>(skip);
            at = m.soundWritten;
        }
        const int64_t room = kRingFrames - (m.soundWritten - m.soundTaken);
        // A block that does not fit, counting the silence before it, is dropped whole. This leaves
        // the gap that fillSilence or encoding later closes.
        if (frames <= 0 || at - m.soundWritten + frames > room) return;  // the thread fell behind: a gap
        m.fillSilence(at);
        for (int i = 0; i < frames; ++i) {
            const size_t to = static_cast<size_t>((m.soundWritten + i) % kRingFrames) * 2;
            m.ring[to] = stereo[2 * i];
            m.ring[to + 1] = stereo[2 * i + 1];
        }
        m.soundWritten += frames;
        // The thread is woken only when a whole chunk is waiting, which matches the sound
        // condition of its wait.
        ready = m.soundWritten - m.soundTaken >= m.soundChunk;
    }
    if (ready) m.wake.notify_one();
}

bool VideoEncoder::finish(std::string* err) {
    Impl& m = *impl_;
    if (!m.opened) return true;
    // Calling this again returns the same failure without touching the thread. An empty failure
    // means the recording ended well.
    if (!m.finished) {
        {
            std::lock_guard lk(m.lock);
            m.finishing = true;
        }
        m.wake.notify_all();
        if (m.thread.joinable()) m.thread.join();
        m.release();
        m.finished = true;
    }
    std::lock_guard lk(m.lock);
    if (err) *err = m.failure;
    return m.failure.empty();
}

bool VideoEncoder::running() const { return impl_->running; }

std::string VideoEncoder::failure() const {
    std::lock_guard lk(impl_->lock);
    return impl_->failure;
}

// Counts only the pictures sent to the encoder. Pictures skipped as duplicates or lost to a failed
// send are not counted.
int64_t VideoEncoder::framesWritten() const { return impl_->written; }
int64_t VideoEncoder::framesDropped() const { return impl_->dropped; }

}  // namespace zul
