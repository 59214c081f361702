// tests/support/video_readback.cpp: see video_readback.h. Runs the commands through popen with
// paths the tests made themselves (temporary folders without spaces or quotes).
#include "tests/support/video_readback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zul::test {

namespace {

// Appends the command's standard output in 64 KiB chunks; it is kept even on failure so callers
// can report it. True only when the command exits with 0.
bool runCapture(const std::string& command, std::string* out) {
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    char buf[1 << 16];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out->append(buf, n);
    return pclose(p) == 0;
}

// "key=value" lines of ffprobe's default output, first match.
std::string probeValue(const std::string& text, const std::string& key, const std::string& section) {
    // Finds the section's first codec_type line, then steps back to its [STREAM] header, so keys
    // that come before codec_type in that stream are still found.
    size_t at = text.find("codec_type=" + section);
    // An empty section searches from the start of the text.
    if (section.empty()) at = 0;
    if (at == std::string::npos) return "";
    size_t start = text.rfind("[STREAM]", at);
    if (start == std::string::npos) start = 0;
    // The leading newline matches whole keys only: "width=" never matches inside "coded_width=".
    const size_t k = text.find("\n" + key + "=", start);
    if (k == std::string::npos) return "";
    // Skips the newline and the "=".
    const size_t v = k + key.size() + 2;
    // With no newline after it, the value runs to the end of the text.
    return text.substr(v, text.find('\n', v) - v);
}

}  // namespace

// out is reset first, so on failure it holds defaults plus whatever was read before the failing
// step.
bool readVideo(const std::string& path, ReadVideo* out, std::string* err, bool pictures) {
    *out = ReadVideo{};
    std::string probe;
    // 2>&1 captures ffprobe's complaints in probe, which becomes *err.
    if (!runCapture("ffprobe -v error -show_streams -show_format '" + path + "' 2>&1", &probe)) {
        *err = probe;
        return false;
    }
    out->videoCodec = probeValue(probe, "codec_name", "video");
    out->audioCodec = probeValue(probe, "codec_name", "audio");
    out->width = std::atoi(probeValue(probe, "width", "video").c_str());
    out->height = std::atoi(probeValue(probe, "height", "video").c_str());
    const size_t fmt = probe.find("[FORMAT]");
    // Searching from [FORMAT] with an empty section skips the per-stream durations that come
    // before it.
    if (fmt != std::string::npos) out->duration = std::atof(probeValue(probe.substr(fmt), "duration", "").c_str());
    // A file without a picture stream fails here, so sound-only files cannot be read.
    if (out->width <= 0 || out->height <= 0) {
        *err = "no picture in " + path + ":\n" + probe;
        return false;
    }
    if (!pictures) {
        std::string count;
        // -count_frames decodes every picture; the output is the bare count.
        if (!runCapture("ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames "
                        "-of default=nw=1:nk=1 '" + path + "'", &count)) {
            *err = "ffprobe could not decode the pictures of " + path;
            return false;
        }
        out->frameCount = std::atol(count.c_str());
        return true;
    }
    std::string pixels;
    // passthrough keeps each stored frame without dropping or duplicating to a constant rate; the
    // RGBA bytes go to standard output.
    if (!runCapture("ffmpeg -v error -i '" + path + "' -map 0:v:0 -fps_mode passthrough -f rawvideo -pix_fmt rgba -",
                    &pixels)) {
        *err = "ffmpeg could not decode the pictures of " + path;
        return false;
    }
    // The output is split into whole frames and any trailing partial frame is ignored: 320 x 180
    // gives 230400 bytes a frame.
    const size_t frame = static_cast<size_t>(out->width) * out->height * 4;
    for (size_t at = 0; at + frame <= pixels.size(); at += frame)
        out->frames.emplace_back(pixels.begin() + at, pixels.begin() + at + frame);
    out->frameCount = static_cast<long>(out->frames.size());
    if (!out->audioCodec.empty()) {
        std::string sound;
        // The sound is resampled to 48 kHz interleaved stereo 32-bit floats; mono comes out as two
        // equal channels.
        if (!runCapture("ffmpeg -v error -i '" + path + "' -map 0:a:0 -f f32le -ac 2 -ar 48000 -", &sound)) {
            *err = "ffmpeg could not decode the sound of " + path;
            return false;
        }
        out->sound.resize(sound.size() / sizeof(float));
        // The bytes are copied into the float vector, so the string's alignment never matters;
        // trailing bytes short of a float are dropped.
        std::copy_n(sound.data(), out->sound.size() * sizeof(float), reinterpret_cast<char*>(out->sound.data()));
    }
    return true;
}

double meanRgbDifference(const uint8_t* a, const uint8_t* b, size_t pixels) {
    // Alpha is ignored; zero pixels give 0 instead of dividing by zero.
    if (pixels == 0) return 0;
    double sum = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) sum += std::abs(int(a[4 * i + c]) - int(b[4 * i + c]));
    return sum / (3.0 * pixels);
}

// Gives 0 for zero pixels.
int maxRgbDifference(const uint8_t* a, const uint8_t* b, size_t pixels) {
    int most = 0;
    for (size_t i = 0; i < pixels; ++i)
        for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[4 * i + c]) - int(b[4 * i + c])));
    return most;
}

// A negative `from` starts at 0, and an unpaired last sample is never looked at. Indices are
// sample pairs: at 48 kHz, 24000 means 0.5 s.
long firstLoudFrame(const std::vector<float>& stereo, float level, long from) {
    for (size_t i = static_cast<size_t>(std::max(from, 0L)); 2 * i + 1 < stereo.size(); ++i)
        if (std::fabs(stereo[2 * i]) >= level || std::fabs(stereo[2 * i + 1]) >= level) return static_cast<long>(i);
    return -1;
}

}  // namespace zul::test
