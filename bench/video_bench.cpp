// bench/video_bench.cpp: video playback cost on a 1920 x 1080 H.264 file made with ffmpeg. (1) Our
// decode + RGBA conversion + texture upload in frames per second, next to the ffmpeg command
// decoding the same file to RGBA in the same run (ratio_to_ffmpeg, goal at least 0.8). (2) The
// engine frame with one playing 1080p video, next to the same show with a still picture.
// Needs a display (xvfb-run); timed frames end with glFinish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/png.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "media/video_player.h"
#include "tests/support/gl_context.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

constexpr int kFrames = 250;  // 10 s at 25 fps

const std::string& fullHdVideo() {
    static const std::string path = [] {
        test::VideoSpec s;
        s.width = 1920;
        s.height = 1080;
        s.numbered = false;  // a moving test card: real picture content
        s.tone = false;
        return test::testVideo(s);
    }();
    return path;
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Frames per second of the ffmpeg command on the file, measured once per process.
double ffmpegFps() {
    static const double fps = [] {
        const auto t0 = std::chrono::steady_clock::now();
        const int status = test::runQuiet("ffmpeg", {"-nostdin", "-i", fullHdVideo(), "-pix_fmt", "rgba", "-f", "null", "-"});
        return status == 0 ? kFrames / since(t0) : 0.0;
    }();
    return fps;
}

// Every frame of the file through the player as fast as it comes: update() waits for each next
// frame, texture() uploads it.
void decodeConvertUpload(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    if (fullHdVideo().empty()) return state.SkipWithError("ffmpeg could not make the test video");
    std::vector<double> rates;
    for (auto _ : state) {
        VideoPlayer p;
        if (!p.open(fullHdVideo(), nullptr)) return state.SkipWithError("the test video does not open");
        p.frameWait = 5;
        const auto t0 = std::chrono::steady_clock::now();
        int frames = 0;
        while (!p.ended) {  // one frame period per update: each takes the next frame
            p.update(0.04, 1, 0, p.duration, 1);
            p.texture();
            glFinish();
            ++frames;
        }
        rates.push_back(frames / since(t0));
    }
    const double ours = median(rates), theirs = ffmpegFps();
    state.counters["ours_fps"] = ours;
    state.counters["ffmpeg_fps"] = theirs;
    state.counters["ratio_to_ffmpeg"] = theirs > 0 ? ours / theirs : 0;
}

BENCHMARK(decodeConvertUpload)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1080p show with one layer: the video playing in real time, or a still 1080p picture.
void engineFrame(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    static Engine* e = [] {
        auto* made = new Engine;
        made->init(nullptr);
        return made;
    }();
    const bool video = state.range(0) == 1;
    std::string media = fullHdVideo();
    if (!video) {
        std::vector<uint8_t> px(1920u * 1080u * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 / 3);
        media = "/tmp/mervok-bench-still.png";
        writePng(media, 1920, 1080, px.data(), nullptr);
    }
    e->comp = Composition{};
    e->comp.width = 1920;
    e->comp.height = 1080;
    e->comp.columns = 1;
    e->addLayer();
    if (!e->setMedia(e->comp.layers[0].clips[0], media)) return state.SkipWithError("the media does not open");
    e->trigger(0, 0);
    e->update(0);
    e->render();
    glFinish();
    std::vector<double> frames;
    auto last = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e->update(std::chrono::duration<double>(t0 - last).count());
        last = t0;
        e->render();
        glFinish();
        frames.push_back(since(t0));
    }
    state.counters["frame_ms"] = median(frames) * 1000;
    e->comp = Composition{};  // the player stops here
}

BENCHMARK(engineFrame)->Arg(0)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Name("engineFrame/still");
BENCHMARK(engineFrame)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Name("engineFrame/video");

}  // namespace
}  // namespace zul
